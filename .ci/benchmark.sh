# The benchmark meets its targets; a dynamically linked and the libc++ build are reported.
#
# The programs must cost little more than the least a process can do to
# print the same bytes. bench/run measures the default build as HACKING.md
# shows it and fails on a failed measurement or a missed target; the other
# two builds are measured to compare, not held to the targets. It runs with
# nothing else of CI's running, since it measures the machine.
# Packages: cmake make g++ libc6-dev libgtest-dev locales gcc ninja-build valgrind strace clang libc++-dev libc++abi-dev googletest
# shellcheck source=lib.sh
. "${BASH_SOURCE[0]%/*}/lib.sh"

run_documented HACKING.md "bench/run"
section "benchmark of a dynamically linked build (reported, not gated)"
matrix_build g++ 17 OFF
bench/run --quick --report-only --build-dir "$work/matrix-g++-17"
section "benchmark of the libc++ build (reported, not gated)"
preset_build libcxx
bench/run --quick --report-only --build-dir build/libcxx
