# clang-tidy and cppcheck find nothing in the project's sources.
#
# Two analysers, because each finds what the other does not: clang-tidy
# runs with the tidy preset on every file the build compiles, findings as
# errors; cppcheck reads every C and C++ source git tracks but the
# GoogleTest suite, whose macros it does not parse without GoogleTest's
# headers (clang-tidy checks that file).
# Packages: cmake make g++ libc6-dev libgtest-dev locales ninja-build clang-tidy cppcheck
# shellcheck source=lib.sh
. "${BASH_SOURCE[0]%/*}/lib.sh"

section "clang-tidy"
preset_build tidy

section "cppcheck"
mapfile -d '' -t checked < <(tracked_sources | grep -zvx 'tests/add_test.cpp')
cppcheck --enable=warning,performance,portability --error-exitcode=1 --inline-suppr --quiet \
  --std=c++11 -I gentour -I tests "${checked[@]/#/./}"
echo "cppcheck: ${#checked[@]} files, no finding"
