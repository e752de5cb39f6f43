# The hosted workflow's macOS job passes on Linux stand-ins for the Mac, run as its runner would.
#
# The workflow has never run on GitHub, and no Mac is here. What can be run
# is each step of its macOS job, with the shell the runner would start for
# it (.ci/workflow.py), on stand-ins: clang++ with libc++ (through CXX and
# CXXFLAGS, which a first configure takes up), a GoogleTest built for libc++
# and installed into a prefix as Homebrew installs one (found through
# CMAKE_PREFIX_PATH, ahead of Debian's, which is built for libstdc++), and a
# brew that installs nothing. Every step must pass on the tree, and two
# controls must fail the steps they break: a changed output the ctest step,
# a CMakeLists.txt that does not parse the cmake steps. A step that holds an
# && list before its last line, whose failure bash -e would not stop at,
# must be refused.
# Packages: cmake make g++ libc6-dev libgtest-dev locales ninja-build clang libc++-dev libc++abi-dev googletest binutils python3-yaml
# shellcheck source=lib.sh
. "${BASH_SOURCE[0]%/*}/lib.sh"

mac=$own
# run_macos_job WORKSPACE [--expect-failure-of WORD]: the job's steps on the
# stand-ins, in WORKSPACE.
run_macos_job() {
  PATH=$mac/bin:$PATH CXX=clang++ CXXFLAGS=-stdlib=libc++ CMAKE_PREFIX_PATH=$mac/homebrew \
    /usr/bin/python3 .ci/workflow.py run .github/workflows/ci.yml macos "$@"
}
cmake -S /usr/src/googletest -B "$mac/googletest-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-stdlib=libc++ -DBUILD_GMOCK=OFF \
  -DCMAKE_INSTALL_PREFIX="$mac/homebrew" >/dev/null
cmake --build "$mac/googletest-build" >/dev/null
cmake --install "$mac/googletest-build" >/dev/null
mkdir "$mac/bin"
printf '#!/bin/sh\necho "brew (a stand-in that installs nothing): $*"\n' >"$mac/bin/brew"
chmod +x "$mac/bin/brew"
copy_tracked "$mac/tree"
run_macos_job "$mac/tree"
grep -qx "GTest_DIR:PATH=$mac/homebrew/lib/cmake/GTest" "$mac/tree/build/CMakeCache.txt" \
  || die "the macOS job's tests did not use the stand-in GoogleTest"
nm -C "$mac/tree/build/gentour" >"$mac/gentour.symbols"
grep -q 'std::__1::' "$mac/gentour.symbols" || die "the macOS job's programs were not built with libc++"
echo "every step of the macOS job passes on the tree, with libc++ and the stand-in GoogleTest"

echo
echo "the control: with one character of gentour's output changed, every step that runs ctest must fail"
copy_tracked "$mac/changed-output"
change_a_label "$mac/changed-output"
run_macos_job "$mac/changed-output" --expect-failure-of ctest

echo
echo "the control: with a CMakeLists.txt that does not parse, every step that runs cmake must fail"
copy_tracked "$mac/broken-cmake"
echo 'add_executable(' >>"$mac/broken-cmake/CMakeLists.txt"
run_macos_job "$mac/broken-cmake" --expect-failure-of cmake

# The control of the rule that an && list stands only on a step's last
# line: a copy with one on an earlier line must fail before any step runs.
sed 's|^\( *\)\./build/seqtour >actual$|\1./build/seqtour >actual \&\& true|' .github/workflows/ci.yml >"$own/masked.yml"
if cmp -s .github/workflows/ci.yml "$own/masked.yml"; then
  die "the control's edit no longer applies to the macOS job"
fi
if /usr/bin/python3 .ci/workflow.py run "$own/masked.yml" macos "$own/no-workspace" 2>"$own/masked.log"; then
  die "workflow.py runs a macOS step whose && list is followed by another line"
fi
cat "$own/masked.log"
# (The workspace does not exist, so only the refusal's own message shows
# that it was the && rule, and not the missing folder, that stopped it.)
grep -q "a failure in this && list would not stop the step" "$own/masked.log" \
  || die "workflow.py failed on the && control, but not for its && list"
echo "and a step with an && list before its last line is refused"
