# With libc++, BUILDING.md's libcxx block and a dynamic C++20 build pass every test.
#
# No Mac is here, but its standard library is: clang++ with libc++ stands
# in for Apple's toolchain. The libcxx block of BUILDING.md runs as it
# stands (C++11, linked statically), and the preset again at C++20, linked
# dynamically. Both builds must really use libc++, not libstdc++ behind the
# preset's back.
# Packages: cmake make g++ libc6-dev libgtest-dev locales ninja-build clang libc++-dev libc++abi-dev googletest binutils
# shellcheck source=lib.sh
. "${BASH_SOURCE[0]%/*}/lib.sh"

section "libc++: the documented libcxx block"
documented_block libcxx
run_tests "$own/libcxx.log" bash -eo pipefail "$block"
section "libc++: linked dynamically, at C++20"
cmake --preset libcxx -B "$own/libcxx-20" -DCMAKE_CXX_STANDARD=20 -DTOURS_STATIC_RUNTIME=OFF >/dev/null
cmake --build "$own/libcxx-20"
run_tests "$own/libcxx-20.log" ctest --test-dir "$own/libcxx-20" --output-on-failure --no-tests=error
# The dynamic build loads libc++, and the static one holds its std::__1
# code, which the README's build, linked statically with libstdc++, does not.
grep -q 'libc++\.so' <(ldd "$own/libcxx-20/gentour") || die "the dynamic libc++ build does not load libc++"
readme_build
# (nm writes to files: grep -q would stop reading early, and under pipefail
# nm's broken pipe would fail the check.)
nm -C build/libcxx/gentour >"$own/libcxx.symbols"
nm -C "$readme_tree/build/gentour" >"$own/libstdcxx.symbols"
grep -q 'std::__1::' "$own/libcxx.symbols" || die "the static libc++ build holds no libc++ code"
if grep -q 'std::__1::' "$own/libstdcxx.symbols"; then
  die "the libstdc++ build holds std::__1 code too, so that check tells the libraries apart no more"
fi
echo "the dynamic build loads libc++, and the static one holds libc++'s code"
