# With CMake 3.22.1, g++ 11 and GoogleTest 1.11.0, the README's commands and the dev preset pass.
#
# The README promises CMake 3.22 and the oldest desktop learners still
# widely use. Its CMake and GoogleTest come from the project's shared folder
# beside the checkout (each file's SHA-256 pinned here), unpacked into CI's
# folder; g++ 11 is Debian's. GoogleTest is built with that toolchain and
# installed into a prefix, as a distribution installs it, and the README's
# two commands must find it there ahead of Debian's 1.12 and compile the
# unit tests against its headers; a changed label must fail its one test
# with no CMake error; then the dev preset at C++11 and C++23,
# warnings as errors. GoogleTest 1.11.0 declares CMake 2.8.12, which CMake 4
# refuses: it is built here only, with CMake 3.22.1. CI always has the shared
# folder; a clone elsewhere may not. There, with CI=true, this stage fails;
# without, it is skipped (CTest's status 77), saying why, and the runner's
# last lines say so too.
# Packages: g++-11 libc6-dev ninja-build libgtest-dev locales xz-utils
# shellcheck source=lib.sh
. "${BASH_SOURCE[0]%/*}/lib.sh"

toolchains=$(cd "$checkout/.." && pwd)/shared/toolchains
oldest_cmake=cmake-3.22.1-linux-x86_64.tar.xz
oldest_googletest=googletest-1.11.0.tar.xz
for file in "$oldest_cmake" "$oldest_googletest"; do
  [ -f "$toolchains/$file" ] && continue
  missing="$toolchains/$file is missing (it comes with the project's shared folder, beside the checkout)"
  [ "${CI:-}" != true ] || die "it cannot run: $missing"
  echo "$missing" | tee "$work/oldest-skipped"
  exit 77
done
oldest=$own
# unpack_checked FILE SHA256: unpacks FILE of the shared toolchains into
# $oldest, once its SHA-256 is the one given.
unpack_checked() {
  [ "$(sha256sum <"$toolchains/$1")" = "$2  -" ] || die "$toolchains/$1 does not have the SHA-256 $2"
  tar -xJf "$toolchains/$1" -C "$oldest"
}
unpack_checked "$oldest_cmake" 4da257fe344d698f92561e4227abcaba056fcbe4cd4b42b0c2a4b5dbf924ac34
unpack_checked "$oldest_googletest" 69052a9105deb6a68686e236dd76671bc4a5fcb034a754cc19e6549e85a1599d
copy_tracked "$oldest/tree"
PATH=$oldest/cmake-3.22.1-linux-x86_64/bin:$PATH
export CC=gcc-11 CXX=g++-11 CMAKE_PREFIX_PATH=$oldest/googletest
cmake --version | grep -qx 'cmake version 3.22.1' && [ "$(command -v ctest)" = "$oldest/cmake-3.22.1-linux-x86_64/bin/ctest" ] \
  || die "CMake 3.22.1 is not the cmake and ctest on the PATH"
cmake -S "$oldest/googletest-1.11.0" -B "$oldest/googletest-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$oldest/googletest" >"$oldest/googletest.log" 2>&1 \
  && cmake --build "$oldest/googletest-build" >>"$oldest/googletest.log" 2>&1 \
  && cmake --install "$oldest/googletest-build" >>"$oldest/googletest.log" 2>&1 || {
  tail -n 30 "$oldest/googletest.log" >&2
  die "GoogleTest 1.11.0 did not build and install with CMake 3.22.1 and g++ 11"
}
echo "GoogleTest 1.11.0 built with g++ 11 and installed into $oldest/googletest"
cd "$oldest/tree"
run_readme_command
run_tests "$own/oldest-test.log" bash -c "$test_command"
grep -qx 'CMAKE_CXX_COMPILER:FILEPATH=/usr/bin/g++-11' build/CMakeCache.txt || die "the README's commands did not build with g++ 11"
# found_oldest_googletest DIR: fails unless the build tree DIR found
# GoogleTest 1.11.0 in its prefix, not Debian's.
found_oldest_googletest() {
  grep -qx "GTest_DIR:PATH=$oldest/googletest/lib/cmake/GTest" "$1/CMakeCache.txt" \
    || die "the build in $1 did not find GoogleTest 1.11.0 in its prefix"
}
found_oldest_googletest build
# Debian's GoogleTest 1.12 headers are in /usr/include, which the
# compiler searches anyway: the unit tests must have read 1.11.0's. (The
# dependency file writes a space in a path as "\ ".)
depends=build/tests/CMakeFiles/add_test.dir/add_test.cpp.o.d
grep -qF "${oldest// /\\ }/googletest/include/gtest/gtest.h" "$depends" && ! grep -q '/usr/include/gtest/' "$depends" \
  || die "the unit tests were not compiled against GoogleTest 1.11.0's headers ($depends)"
echo "the README's commands work with CMake 3.22.1, g++ 11 and GoogleTest 1.11.0, and every test passes"
# A changed output fails its one test with what differs and the next step,
# and no CMake error, on this CMake too (the copy is this stage's own).
change_a_label .
if bash -c "$test_command" >"$own/changed.log" 2>&1; then
  die "with CMake 3.22.1, the README's test command passed after gentour's output changed"
fi
failed=$(failed_tests "$own/changed.log")
[ "$failed" = gentour.output ] && grep -qxF 'The standard output differs from its reference.' "$own/changed.log" \
  && grep -qF "then show it in gentour's block in README.md" "$own/changed.log" && ! grep -q 'CMake Error' "$own/changed.log" || {
  tail -n 40 "$own/changed.log" >&2
  die "with CMake 3.22.1, a changed label failed '$failed', not gentour.output alone with what differs and the next step and no CMake error"
}
echo "with CMake 3.22.1, a changed label fails gentour.output alone, with no CMake error"
cp "$src/gentour/main.cpp" gentour/main.cpp
for standard in 11 23; do
  section "the oldest toolchain: the dev preset at C++$standard"
  cmake --preset dev -B "$oldest/dev-$standard" -DCMAKE_CXX_STANDARD="$standard" >/dev/null
  found_oldest_googletest "$oldest/dev-$standard"
  cmake --build "$oldest/dev-$standard"
  # The harness's own tests are CMake scripts, which the README's test
  # command has just run with this CMake.
  run_tests "$own/oldest-dev.log" ctest --test-dir "$oldest/dev-$standard" --output-on-failure --no-tests=error \
    -E '^run_program\.'
done
