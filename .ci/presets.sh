# The dev preset, as HACKING.md shows it, and the asan preset pass every test.
#
# The presets are what a contributor builds with: dev (Debug, the strict
# warnings as errors), run exactly as HACKING.md shows it, and asan, where
# AddressSanitizer and UndefinedBehaviorSanitizer stop at the first error.
# Packages: cmake make g++ libc6-dev libgtest-dev locales ninja-build
# shellcheck source=lib.sh
. "${BASH_SOURCE[0]%/*}/lib.sh"

section "preset dev"
dev_command='cmake --preset dev && cmake --build --preset dev && ctest --preset dev'
run_tests "$own/preset.log" run_documented HACKING.md "$dev_command"
section "preset asan"
preset_build asan
run_tests "$own/preset.log" ctest --preset asan
