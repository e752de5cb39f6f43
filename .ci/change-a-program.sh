# The README's way of changing a program: a diff, accept-output, the README check, CRs kept.
#
# The README tells a learner to edit a program, see the output test fail,
# accept the new output and update the README's block. This walks that path
# in a copy of its own, with one of gentour's labels changed: the test
# command fails with a diff of that line, accept-output rewrites only
# gentour's reference, every test passes, and the README check fails,
# naming gentour's block, until that block is updated. Accepting the output
# of a program that fails must leave its reference as it was. Then a second
# change puts a CR before each of gentour's LFs, which a diff does not show:
# the failure must say that only CRs differ and where, and accepting must
# keep every byte. The copy it leaves is lib.sh's learner's copy, whose output
# the Windows stages accept again under wine.
. "${BASH_SOURCE[0]%/*}/lib.sh"

copy_tracked "$learner"
change_a_label "$learner"
cd "$learner"
if bash -c "$test_command" >"$own/changed.log" 2>&1; then
  die "the README's test command passed after gentour's output changed"
fi
grep -qxF -- "-$old_line" "$own/changed.log" && grep -qxF -- "+$new_line" "$own/changed.log" || {
  tail -n 40 "$own/changed.log" >&2
  die "the failing output test shows no diff of the changed line"
}
echo "the README's test command fails, showing the changed line:"
grep -E '^(---|\+\+\+|[-+]Your sum)|tests failed|\(Failed\)' "$own/changed.log"
documented README.md "$accept_command"
bash -c "$accept_command"
grep -qxF -- "$new_line" tests/gentour.expected || die "accept-output did not write gentour's new output to tests/gentour.expected"
cmp -s tests/seqtour.expected "$src/tests/seqtour.expected" \
  || die "accept-output changed tests/seqtour.expected, though seqtour's output did not change"
run_tests "$own/accepted.log" bash -c "$test_command"
echo "accept-output made gentour's new output its reference, and every test passes"
# A program that fails (here, with its standard output closed) must leave
# its reference as it was.
echo unchanged >"$own/kept.expected"
if cmake -D ACTUAL_OUTPUT="$own/kept.out" -D EXPECTED_OUTPUT="$own/kept.expected" -D ACCEPT=ON \
  -P tests/run_program.cmake -- build/tests/broken_stdout closed build/gentour >"$own/kept.log" 2>&1; then
  die "accepting the output of a program that failed did not fail"
fi
[ "$(cat "$own/kept.expected")" = unchanged ] || die "accepting the output of a program that failed rewrote the reference"
echo "accepting the output of a failing program fails and leaves the reference as it was:"
cat "$own/kept.log"
if readme_blocks_match . 2>"$own/readme-check.log"; then
  die "the README check passed while README.md still shows gentour's old output"
fi
cat "$own/readme-check.log"
grep -qF "block under '### \`gentour\`' in README.md" "$own/readme-check.log" \
  || die "the README check's message does not name the block and the file to edit"
sed -i "s/^$old_line\$/$new_line/" README.md
readme_blocks_match .
echo "the README check failed, naming gentour's block, until that block was updated"

# A second change, whose output holds CRs that the program prints itself,
# each before an LF, where CMake's text reading would drop them: a diff
# shows the changed lines as unchanged, so the failure must say what
# differs, and accepting must keep every byte.
sed -i 's/newLine = "\\n\\n";/newLine = "\\r\\n\\r\\n";/' gentour/main.cpp
grep -qF 'newLine = "\r\n\r\n";' gentour/main.cpp || die "the CR change no longer applies to gentour/main.cpp"
if bash -c "$test_command" >"$own/changed-cr.log" 2>&1; then
  die "the README's test command passed after gentour's output gained a CR"
fi
grep -qF 'The outputs differ only in carriage returns (CR, shown here as \r). The first line that differs, line 1:' \
  "$own/changed-cr.log" \
  && grep -qxF '  actual:   "Working with Templates(Generic Data Structures)\r"' "$own/changed-cr.log" || {
  tail -n 40 "$own/changed-cr.log" >&2
  die "the failing output test does not say that only a CR differs, and where"
}
echo "the README's test command fails, saying that only a CR differs, and where:"
grep -m 1 -A 2 'The outputs differ only in carriage returns' "$own/changed-cr.log"
bash -c "$accept_command"
./build/gentour >"$own/gentour.cr.out"
cmp -s tests/gentour.expected "$own/gentour.cr.out" || {
  diff -u "$own/gentour.cr.out" tests/gentour.expected | cat -A | head -n 20 >&2 || true
  die "accept-output wrote other bytes to tests/gentour.expected than gentour prints"
}
run_tests "$own/accepted-cr.log" bash -c "$test_command"
echo "accept-output wrote exactly the bytes gentour prints, its CRs included, and every test passes"
mkdir -p "$accepted_on_linux"
for program in seqtour gentour; do
  cp "tests/$program.expected" "$accepted_on_linux/$program.expected"
done
made learner
