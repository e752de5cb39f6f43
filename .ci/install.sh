# BUILDING.md's install command installs both programs, which print their reference text, and its multi-configuration test command passes.
#
# A packager and a learner who wants the programs on their PATH use the
# install rules; this runs BUILDING.md's command as it stands, with HOME in
# CI's folder, on the tree the README's run command builds. A learner whose
# generator holds several configurations tests with BUILDING.md's command
# for that, run here as it stands with Ninja Multi-Config; and what
# BUILDING.md says CTest does there without -C, it must do.
# Packages: cmake make g++ libc6-dev libgtest-dev locales ninja-build
# shellcheck source=lib.sh
. "${BASH_SOURCE[0]%/*}/lib.sh"

readme_build
install_command='cmake --install build --prefix "$HOME/.local"'
cd "$readme_tree"
HOME=$own/home run_documented BUILDING.md "$install_command"
for program in seqtour gentour; do
  "$own/home/.local/bin/$program" >"$own/$program.installed.out"
  same_output "$own/$program.installed.out" "tests/$program.expected" "the installed $program"
  echo "installed $program prints its reference output"
done

multi_command='cmake -S . -B build-multi -G "Ninja Multi-Config" -DBUILD_TESTING=ON && cmake --build build-multi --config Release && ctest --test-dir build-multi -C Release --output-on-failure --no-tests=error'
copy_tracked "$own/multi"
cd "$own/multi"
run_tests "$own/multi.log" run_documented "$src/BUILDING.md" "$multi_command"
grep -q '^100% tests passed' "$own/multi.log" || die "BUILDING.md's multi-configuration test command did not pass every test"
echo "BUILDING.md's test command for a multi-configuration generator passes every test, as written"
# Without -C, CTest runs only the tests that need no configuration, and
# fails: BUILDING.md states how many pass and how many are not run.
stated=$(grep -noE '^[0-9]+ tests pass and [0-9]+ are not run' "$src/BUILDING.md") \
  || die "BUILDING.md no longer states, at a line's start, 'N tests pass and M are not run' without -C, which this checks"
! ctest --test-dir build-multi >"$own/multi-no-config.log" 2>&1 \
  || die "without -C, CTest passed in the multi-configuration tree, which BUILDING.md says it does not"
passed=$(grep -cE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed ' "$own/multi-no-config.log") || true
not_run=$(grep -cE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*\*\*\*Not Run ' "$own/multi-no-config.log") || true
[ "$(grep -c 'Test not available without configuration' "$own/multi-no-config.log")" = "$not_run" ] \
  && grep -qE "^[0-9]+% tests passed, $not_run tests failed out of $((passed + not_run))\$" "$own/multi-no-config.log" \
  || die "without -C, CTest failed other than by tests not available without configuration: $(tail -n 5 "$own/multi-no-config.log")"
[ "${stated#*:}" = "$passed tests pass and $not_run are not run" ] \
  || die "BUILDING.md line ${stated%%:*} says '${stated#*:}', but without -C CTest did this: make it '$passed tests pass and $not_run are not run'"
echo "and without -C, as BUILDING.md says, $passed tests pass and $not_run are not available without configuration"
