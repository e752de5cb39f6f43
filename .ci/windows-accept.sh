# Under wine, accept-output writes the references Linux wrote, CRs kept, and every test passes on them.
#
# A learner on Windows accepts a changed output as one on Linux does, and
# the reference must not depend on where it was accepted: the Windows
# programs print CR LF, and exactly each CR LF pair is an LF. In the
# learner's copy, where gentour prints the changed label and CRs of its own,
# the references are made stale first, so that only a written file can
# pass; then accept-output runs with the mingw preset, its programs under
# wine, and must write what Linux accepted.
# Packages: cmake make g++ libc6-dev libgtest-dev locales python3-markdown-it ninja-build googletest g++-mingw-w64-x86-64-posix wine wine64
# shellcheck source=lib.sh
. "${BASH_SOURCE[0]%/*}/lib.sh"

learner_copy
cd "$learner"
for program in seqtour gentour; do
  echo stale >"tests/$program.expected"
done
cmake --preset mingw >/dev/null
cmake --build --preset mingw --target accept-output
for program in seqtour gentour; do
  cmp -s "tests/$program.expected" "$accepted_on_linux/$program.expected" || {
    diff -u "$accepted_on_linux/$program.expected" "tests/$program.expected" | head -n 20 | cat -A >&2 || true
    die "accept-output under wine wrote another tests/$program.expected than on Linux"
  }
done
echo "under wine, accept-output writes the references byte for byte as on Linux, gentour's CRs kept"
cmake --build --preset mingw
# One server for all the tests, as windows-mingw keeps.
keep_wineserver_up
run_tests "$own/mingw-learner.log" ctest --preset mingw
echo "and every test of the mingw build passes on them"
stop_wineserver
