# The dev preset, as HACKING.md shows it, and the asan preset pass every test.
#
# The presets are what a contributor builds with: dev (Debug, the strict
# warnings as errors), run exactly as HACKING.md shows it, and asan, where
# AddressSanitizer and UndefinedBehaviorSanitizer stop at the first error.
. "${BASH_SOURCE[0]%/*}/lib.sh"

section "preset dev"
dev_command='cmake --preset dev && cmake --build --preset dev && ctest --preset dev'
documented HACKING.md "$dev_command"
run_tests "$own/preset.log" bash -c "$dev_command"
section "preset asan"
preset_build asan
run_tests "$own/preset.log" ctest --preset asan
