# BUILDING.md's install command installs both programs, which print their reference text, and its multi-configuration test command passes.
#
# A packager and a learner who wants the programs on their PATH use the
# install rules; this runs BUILDING.md's command as it stands, with HOME in
# CI's folder, on the tree the README's run command builds. A learner whose
# generator holds several configurations tests with BUILDING.md's command
# for that, run here as it stands with Ninja Multi-Config.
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
# Without -C, as BUILDING.md says, CTest runs none of them.
if ctest --test-dir build-multi >"$own/multi-no-config.log" 2>&1; then
  die "without -C, CTest passed in the multi-configuration tree, which BUILDING.md says it cannot"
fi
grep -q 'Test not available without configuration' "$own/multi-no-config.log" \
  || die "without -C, CTest did not report the tests as not available without configuration, as BUILDING.md says"
echo "and without -C, CTest reports the tests as not available without configuration"
