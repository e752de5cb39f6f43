# The benchmark meets its targets; a dynamically linked and the libc++ build are reported.
#
# The programs must cost little more than the least a process can do to
# print the same bytes. bench/run measures the default build as HACKING.md
# shows it and fails on a failed measurement or a missed target; the other
# two builds are measured to compare, not held to the targets. It runs with
# nothing else of CI's running, since it measures the machine. Its figures,
# all three builds', are shown again at the end of the run.
# Packages: cmake make g++ libc6-dev libgtest-dev locales gcc ninja-build valgrind strace clang libc++-dev libc++abi-dev googletest
# shellcheck source=lib.sh
. "${BASH_SOURCE[0]%/*}/lib.sh"

# The gated build's failure waits until the other two are measured, so that
# the figures of all three are shown.
gated=0
reported "benchmark of the default build (gated)" run_documented HACKING.md "bench/run" || gated=$?
matrix_build g++ 17 OFF
reported "benchmark of a dynamically linked build (reported, not gated)" \
  bench/run --quick --report-only --build-dir "$work/matrix-g++-17"
preset_build libcxx
reported "benchmark of the libc++ build (reported, not gated)" bench/run --quick --report-only --build-dir build/libcxx
[ "$gated" = 0 ] || die "bench/run failed on the default build with status $gated: what it said is above"
