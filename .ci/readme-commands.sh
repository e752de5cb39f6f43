# The README's commands, exactly as written and in either order, print the reference text.
#
# A learner's first contact with the project is the README's run and test
# commands, then its way of listing the tests and running one (which builds
# first, so that it never tests a stale program). Each runs as
# it stands in README.md (a changed command fails here until this stage is
# changed too), the run and test commands in both orders on one tree, and
# the programs' output is compared with tests/*.expected. A plain configure
# must be a Release build without the tests, as the README says, where
# accept-output fails, saying how to configure for it.
# Packages: cmake make g++ libc6-dev libgtest-dev locales
# shellcheck source=lib.sh
. "${BASH_SOURCE[0]%/*}/lib.sh"

one_test_command="cmake --build build && ctest --test-dir build -R '^gentour\\.output\$' --output-on-failure"
list_command='ctest --test-dir build -N'

run_readme_command
grep -q '^BUILD_TESTING:BOOL=OFF$' build/CMakeCache.txt || die "a plain configure built the tests"
grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' build/CMakeCache.txt \
  || die "a configure without a build type did not make a Release build"
[ ! -e build/tests ] || die "a plain configure built the tests"
echo "a plain configure makes a Release build without the tests"
# There, accepting an output says what it needs, in a line of its own.
if cmake --build build --target accept-output >"$own/accept-without-tests.log" 2>&1; then
  die "accept-output passed in a tree configured without the tests"
fi
grep -qxF "accept-output needs the tests: configure with -DBUILD_TESTING=ON, as the README's test command does" \
  "$own/accept-without-tests.log" || {
  cat "$own/accept-without-tests.log" >&2
  die "accept-output, without the tests, does not say to configure with -DBUILD_TESTING=ON"
}
echo "and there accept-output fails, saying to configure with -DBUILD_TESTING=ON"
run_tests "$own/readme-test.log" run_documented README.md "$test_command"
run_documented README.md "$one_test_command" | tee "$own/one-test.log"
grep -qx '100% tests passed, 0 tests failed out of 1' "$own/one-test.log" \
  || die "the README's one-test command did not run exactly one passing test"
# It builds first: without gentour, it builds it again and passes.
rm build/gentour
run_documented README.md "$one_test_command" >"$own/one-test-rebuilt.log" 2>&1 && [ -x build/gentour ] || {
  cat "$own/one-test-rebuilt.log" >&2
  die "the README's one-test command did not build gentour before testing it"
}
echo "and builds what it tests first"
run_documented README.md "$list_command" >"$own/list.log"
grep -qx 'Total Tests: [1-9][0-9]*' "$own/list.log" || die "the README's list command lists no test"
# ... and the run command again, now on the tree the test command made.
run_readme_command
echo "the README's commands work, in either order, and the programs print the reference text"
