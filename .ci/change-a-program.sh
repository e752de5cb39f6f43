# The README's way of changing a program: a diff, accept-output, the block and size, a last LF dropped, CRs kept.
#
# The README tells a learner to edit a program, see the output test fail,
# accept the new output, update the README's block and the size above it,
# and run the test command again. This walks that path in a copy of its
# own, with CI's own mark added to one of gentour's labels (a change that a
# learner's commit cannot already hold): the test command fails in
# gentour.output alone, with a diff of that line, opening with what failed
# and ending with the command that accepts it; accept-output rewrites only
# gentour's reference, saying so with both sizes; the test command then
# fails in readme.gentour alone, naming in one run the README's line of the
# stale size and of the stale block, with what belongs there, as CI's own
# CommonMark reading of the README does; with both updated every test
# passes. A second change drops gentour's last LF, which the block cannot
# show: readme.gentour asks for the block's blank last line to go and for
# the size to count a byte fewer, saying why once, and followed, every test
# passes. Two spaces left at the end of a line of the block, which a
# terminal does not show, must be said so in words, and the report followed
# must give back the README as it was. Accepting the output of a program
# that fails must leave its reference as it was, and its test must not offer
# to; a debug print to standard error must be named by a write-error test
# too. Those tests find the reason of the write that failed past a thousand
# lines, and with std::ios::sync_with_stdio(false) after main's first
# declaration; placed after the first output, that call is named, with where
# it belongs. They tell a program that prints nothing that they need output.
# A program not built is named, with the command that builds it. Then a
# third change puts a CR before each of gentour's LFs, which a diff does not
# show: the failure must say that only CRs differ, where, and in words which
# line ends in one, accepting must keep every byte, and with the size
# updated (the block shows no CR) every test passes. The copy it leaves is
# lib.sh's learner's copy, whose output the Windows stages accept again
# under wine.
# Packages: cmake make ninja-build g++ libc6-dev libgtest-dev locales python3-markdown-it
# shellcheck source=lib.sh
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
# Only the output test holds gentour to its reference: the others pass.
failed=$(failed_tests "$own/changed.log")
[ "$failed" = gentour.output ] || die "a changed label failed the tests '$failed', not gentour.output alone"
! grep -q 'CMake Error' "$own/changed.log" || die "the failed output test shows a CMake error"
echo "the README's test command fails, in gentour.output alone, showing the changed line:"
grep -E '^(---|\+\+\+|[-+]Your sum)|tests failed|\(Failed\)' "$own/changed.log"
# It opens with what failed, naming both files, and ends with the next
# step: the command that accepts the output, for this tree, and the README.
grep -qxF 'The standard output differs from its reference.' "$own/changed.log" \
  && grep -qxF "  reference: $learner/tests/gentour.expected" "$own/changed.log" \
  && grep -qxF "  output:    $learner/build/tests/gentour.output.out" "$own/changed.log" || {
  tail -n 40 "$own/changed.log" >&2
  die "the failing output test does not open by saying that the output differs from its reference, naming both files"
}
tr -s '\n ' '  ' <"$own/changed.log" >"$own/changed.flat"
grep -qF "cmake --build $(as_printed "$learner/build") --target accept-output" "$own/changed.flat" \
  && grep -qF "(this rewrites tests/gentour.expected)" "$own/changed.flat" \
  && grep -qF "then show it in gentour's block in README.md, with the size that accepting reports." "$own/changed.flat" || {
  tail -n 40 "$own/changed.log" >&2
  die "the failing output test does not end with the command that accepts the output and the README's block to update"
}
echo "and opens with what failed, then ends with the next step:"
grep -A 2 -xF 'The standard output differs from its reference.' "$own/changed.log" | head -n 3
grep -B 1 -A 3 -F "(this rewrites" "$own/changed.log" | head -n 6
size_before=$(wc -c <tests/gentour.expected)
run_documented README.md "$accept_command" | tee "$own/accept.log"
grep -qxF -- "$new_line" tests/gentour.expected || die "accept-output did not write gentour's new output to tests/gentour.expected"
cmp -s tests/seqtour.expected "$src/tests/seqtour.expected" \
  || die "accept-output changed tests/seqtour.expected, though seqtour's output did not change"
size_after=$(wc -c <tests/gentour.expected)
[ "$size_after" != "$size_before" ] || die "the sample change no longer changes the size of gentour's output"
grep -qxF -- "-- $learner/tests/gentour.expected: changed, from $size_before bytes to $size_after bytes" \
    "$own/accept.log" \
  && grep -qxF -- "-- $learner/tests/seqtour.expected: already the same ($(wc -c <tests/seqtour.expected) bytes)" \
    "$own/accept.log" || die "accept-output does not say which reference changed, from what size to what, and which was the same"
echo "accept-output made gentour's new output its reference, and said so"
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
# Where the program failed, accepting is not the fix, and is not offered.
if cmake -D ACTUAL_OUTPUT="$own/failing.out" -D EXPECTED_OUTPUT="$own/kept.expected" -D "ACCEPT_COMMAND=$accept_command" \
  -P tests/run_program.cmake -- build/tests/broken_stdout closed build/gentour >"$own/failing.log" 2>&1; then
  die "the test of a program that failed passed"
fi
if grep -q 'accept' "$own/failing.log"; then
  cat "$own/failing.log" >&2
  die "the test of a program that failed offers to accept its output"
fi
echo "and its test says nothing of accepting"
# A debug print to standard error, in a copy of its own: writing it flushes
# the standard output first, and that is the write that fails. Its reason
# is kept, so the write-error test finds the message it expects, and says
# only to remove the print.
copy_tracked "$own/debug"
sed -i 's/^\(    std::cout << "Working with Templates.*\)$/\1\n    std::cerr << "debug\\n";/' "$own/debug/gentour/main.cpp"
grep -qF 'std::cerr << "debug\n";' "$own/debug/gentour/main.cpp" || die "the debug print no longer applies to gentour/main.cpp"
cmake -S "$own/debug" -B "$own/debug/build" -DBUILD_TESTING=ON >/dev/null
# debug_print_named: gentour's test of a closed standard output fails, saying only to remove the print.
debug_print_named() {
  cmake --build "$own/debug/build" --target gentour broken_stdout >/dev/null
  local wanted='this one line, which is there as expected: remove what writes to standard error.'
  ! ctest --test-dir "$own/debug/build" -R '^gentour\.write_error\.closed_stdout$' --output-on-failure \
    >"$own/debug.log" 2>&1 && grep -qF "$wanted" "$own/debug.log" || {
    cat "$own/debug.log" >&2
    die "with a debug print to standard error $1, the write-error test does not say only to remove it"
  }
}
debug_print_named "after the first write"
# The print as main's first line, before anything is written.
sed -i '/std::cerr << "debug\\n";/d; /^int main()$/{n;s/$/\n    std::cerr << "debug\\n";/}' \
  "$own/debug/gentour/main.cpp"
grep -A 2 -x 'int main()' "$own/debug/gentour/main.cpp" | grep -qxF '    std::cerr << "debug\n";' \
  || die "the debug print no longer goes first in gentour's main"
debug_print_named "first in main"
echo "with a debug print to standard error, after the first write or first in main, the write-error test says"
echo "only to remove it"
# A learner's loop of a thousand lines, well past the standard output's
# buffer, so that the write that fails comes long before the end: each
# write-error test still finds its reason.
copy_tracked "$own/long"
sed -i 's/^    return flushStandardOutput();$/    for (int line = 1; line <= 1000; ++line) {\n\
        std::cout << "Line " << line << newLine;\n    }\n&/' "$own/long/gentour/main.cpp"
grep -qxF '        std::cout << "Line " << line << newLine;' "$own/long/gentour/main.cpp" \
  || die "the loop of a thousand lines no longer applies to gentour/main.cpp"
cmake -S "$own/long" -B "$own/long/build" -DBUILD_TESTING=ON >/dev/null
cmake --build "$own/long/build" --target gentour broken_stdout >/dev/null
[ "$("$own/long/build/gentour" | wc -c)" -gt 10000 ] \
  || die "the loop of a thousand lines no longer makes gentour print over 10,000 bytes"
run_tests "$own/long.log" ctest --test-dir "$own/long/build" -R '^gentour\.write_error\.' --no-tests=error
# The same lines put a character at a time, so that the write that fails is a put().
replace_in "$own/long/gentour/main.cpp" '        std::cout << "Line " << line << newLine;' \
  "        std::cout.put('L').put('i').put('n').put('e').put('\\n');"
grep -qF "std::cout.put('L')" "$own/long/gentour/main.cpp" \
  || die "the loop of puts no longer applies to gentour/main.cpp"
cmake --build "$own/long/build" --target gentour >/dev/null
run_tests "$own/long.log" ctest --test-dir "$own/long/build" -R '^gentour\.write_error\.' --no-tests=error
echo "with a thousand more lines, written by << or by put(), each write-error test finds the reason of the"
echo "write that failed"
# write_errors_say BUILD LOG WANTED GOT WHY: with gentour rebuilt in BUILD, its write-error tests fail, and each
# whose standard error CTest shows as the line GOT says WANTED; else the stage fails, saying WHY.
write_errors_say() {
  cmake --build "$1" --target gentour >/dev/null
  ! ctest --test-dir "$1" -R '^gentour\.write_error\.' --output-on-failure >"$2" 2>&1 && grep -qF -- "$3" "$2" &&
    [ "$(grep -cF -- "$3" "$2")" = "$(grep -cxF -- "$4" "$2")" ] || { cat "$2" >&2 && die "$5"; }
}
# A file that is missing, opened after the write that failed, leaves errno its own reason: the tests say to open
# it before anything is written, and done so, as main's first line, they pass; then it is taken back.
sed -i 's/^#include <string>$/#include <fstream>\n&/; s/^    return flushStandardOutput();$/\
    std::ifstream settings("settings.txt");\n&/' "$own/long/gentour/main.cpp"
grep -B 1 -xF '    return flushStandardOutput();' "$own/long/gentour/main.cpp" | grep -qF 'std::ifstream settings' \
  || die "the missing file no longer goes before the return of gentour's main"
write_errors_say "$own/long/build" "$own/opened.log" \
  'sets errno (opening a file that is missing, say): make that call before anything is written.' \
  '[gentour: write error: No such file or directory' \
  "with a missing file opened after the failed write, the write-error tests do not say to open it first"
sed -i '/^    std::ifstream settings("settings.txt");$/d' "$own/long/gentour/main.cpp"
sed -i '/^int main()$/{n;s/$/\n    std::ifstream settings("settings.txt");/}' "$own/long/gentour/main.cpp"
cmake --build "$own/long/build" --target gentour >/dev/null
run_tests "$own/long.log" ctest --test-dir "$own/long/build" -R '^gentour\.write_error\.' --no-tests=error
sed -i '/^    std::ifstream settings("settings.txt");$/d' "$own/long/gentour/main.cpp"
echo "with a missing file opened after the failed write, the write-error tests say to open it first, and done"
echo "so they pass"
# With std::ios::sync_with_stdio(false) after main's first declaration, where such a line usually goes,
# std::cout has a buffer of its own: the reason of the write that failed is still found.
sed -i 's/^    const std::string newLine = "\\n\\n";$/&\n    std::ios::sync_with_stdio(false);/' \
  "$own/long/gentour/main.cpp"
grep -qxF '    std::ios::sync_with_stdio(false);' "$own/long/gentour/main.cpp" \
  || die "sync_with_stdio(false) no longer applies after the first declaration of gentour's main"
cmake --build "$own/long/build" --target gentour >/dev/null
run_tests "$own/long.log" ctest --test-dir "$own/long/build" -R '^gentour\.write_error\.' --no-tests=error
echo "with sync_with_stdio(false) after main's first declaration too, each write-error test finds that reason"
# The same copy, printing nothing: the write-error tests fail, saying that they need output.
sed -i '/^int main()$/{n;s/$/\n    return flushStandardOutput();/}' "$own/long/gentour/main.cpp"
grep -A 2 -x 'int main()' "$own/long/gentour/main.cpp" | grep -qxF '    return flushStandardOutput();' \
  || die "the early return no longer goes first in gentour's main"
cmake --build "$own/long/build" --target gentour >/dev/null
unwritable='^gentour\.(write_error\..*|no_reader_ends_by_sigpipe)$'
! ctest --test-dir "$own/long/build" -R "$unwritable" --output-on-failure >"$own/silent.log" 2>&1 \
  && [ "$(grep -cE '(either )?it printed nothing, and these tests need output' "$own/silent.log")" \
    = "$(ctest --test-dir "$own/long/build" -N -R "$unwritable" | grep -c 'Test *#')" ] || {
  cat "$own/silent.log" >&2
  die "with gentour printing nothing, the tests of an unwritable output do not each say that they need output"
}
echo "with gentour printing nothing, each test of an unwritable output says that it needs output"
# sync_with_stdio(false) in a copy of its own: after main's first declaration every test passes. Called
# after the first output, where libstdc++ loses the failed write's reason, each test whose message lacks it
# says to call it before anything is written; done so, as main's first line, they pass.
copy_tracked "$own/unsynced"
sed -i 's/^    const std::string newLine = "\\n\\n";$/&\n    std::ios::sync_with_stdio(false);/' \
  "$own/unsynced/gentour/main.cpp"
cmake -S "$own/unsynced" -B "$own/unsynced/build" -DBUILD_TESTING=ON >/dev/null
cmake --build "$own/unsynced/build" >/dev/null
run_tests "$own/unsynced.log" ctest --test-dir "$own/unsynced/build" --no-tests=error
sed -i '/^    std::ios::sync_with_stdio(false);$/d; s/^    return flushStandardOutput();$/\
    std::ios::sync_with_stdio(false);\n&/' "$own/unsynced/gentour/main.cpp"
grep -B 1 -xF '    return flushStandardOutput();' "$own/unsynced/gentour/main.cpp" | grep -qF 'sync_with_stdio' \
  || die "sync_with_stdio(false) no longer goes before the return of gentour's main"
write_errors_say "$own/unsynced/build" "$own/late.log" \
  'std::ios::sync_with_stdio(false) comes after the first output: call it before anything is written.' \
  '[gentour: write error' \
  "with sync_with_stdio(false) after the first output, the tests that lose the reason do not say where it belongs"
! grep -q 'got 0\.' "$own/late.log" || die "with sync_with_stdio(false) after the first output, a program exited 0"
sed -i '/^    std::ios::sync_with_stdio(false);$/d; /^int main()$/{n;s/$/\n    std::ios::sync_with_stdio(false);/}' \
  "$own/unsynced/gentour/main.cpp"
cmake --build "$own/unsynced/build" --target gentour >/dev/null
run_tests "$own/unsynced.log" ctest --test-dir "$own/unsynced/build" -R '^gentour\.write_error\.' --no-tests=error
echo "with sync_with_stdio(false) after main's first declaration, every test passes; after the first output,"
echo "the write-error tests say to call it before anything is written, and with it first in main they pass"
# A program that is not there, as after building one configuration of a
# multi-configuration tree and testing another: the test names it, and the
# command that builds it for that tree, in one line, and shows no diff.
# missing_program_named PROGRAM COMMAND CTEST-ARGUMENT...: gentour.output, run by ctest with those
# arguments, fails with the one line that names PROGRAM and the COMMAND that builds it.
missing_program_named() {
  local wanted="The program $1 does not exist; build it with: $2"
  shift 2
  ! ctest "$@" -R '^gentour\.output$' --output-on-failure >"$own/missing.log" 2>&1 \
    && grep -qxF "$wanted" "$own/missing.log" && ! grep -qE '^(@@|CMake Error)' "$own/missing.log" || {
    cat "$own/missing.log" >&2
    die "with gentour not built, gentour.output does not fail with the one line: $wanted"
  }
}
rm "$own/debug/build/gentour"
missing_program_named "$own/debug/build/gentour" "cmake --build $(as_printed "$own/debug/build")" \
  --test-dir "$own/debug/build"
cmake -S "$own/debug" -B "$own/multi" -G "Ninja Multi-Config" -DBUILD_TESTING=ON >/dev/null
cmake --build "$own/multi" --config Debug --target gentour >/dev/null
missing_program_named "$own/multi/Release/gentour" "cmake --build $(as_printed "$own/multi") --config Release" \
  --test-dir "$own/multi" -C Release
echo "with gentour not built, its output test names it and the command that builds it, in a single-"
echo "and in a multi-configuration tree:"
grep -F 'does not exist' "$own/missing.log"
# The README's test command now fails on the README, which still shows the
# old output: one run names the block's line and the stated size's, with
# what belongs there.
if bash -c "$test_command" >"$own/stale-readme.log" 2>&1; then
  die "the README's test command passed while README.md still shows gentour's old output"
fi
failed=$(failed_tests "$own/stale-readme.log")
[ "$failed" = readme.gentour ] || die "with the README stale, the tests '$failed' failed, not readme.gentour alone"
size_line=$(grep -n "($size_before bytes)" README.md | cut -d: -f1)
block_line=$(grep -nxF -- "$old_line" README.md | cut -d: -f1)
grep -qxF "The README's size for gentour differs from tests/gentour.expected's: README.md line $size_line says ($size_before bytes); make it ($size_after bytes)." \
  "$own/stale-readme.log" \
  && grep -qF "The README's block for gentour differs from tests/gentour.expected: " "$own/stale-readme.log" \
  && grep -A 2 -xF "README.md line $block_line:" "$own/stale-readme.log" | tr '\n' '|' | grep -qxF -- "README.md line $block_line:|-$old_line|+$new_line|" || {
  tail -n 30 "$own/stale-readme.log" >&2
  die "readme.gentour does not name the stale size (line $size_line) and block (line $block_line) with what belongs there"
}
echo "the README's test command fails in readme.gentour, naming both lines of README.md to edit:"
grep -E "^The README's" "$own/stale-readme.log"
# CI's own reading of the README, with a CommonMark parser, agrees.
if readme_blocks_match . 2>"$own/readme-check.log"; then
  die "the README check passed while README.md still shows gentour's old output"
fi
grep -qF "block under '### \`gentour\`' in README.md" "$own/readme-check.log" \
  || die "the README check's message does not name the block and the file to edit"
replace_in README.md "$old_line" "$new_line"
replace_in README.md "($size_before bytes)" "($size_after bytes)"
run_tests "$own/accepted.log" bash -c "$test_command"
readme_blocks_match .
echo "with the block and the size updated, every test passes, and CI's README check agrees"

# A change that drops the LF after gentour's last line, which a block cannot
# show: the README's test asks for the block to end with that line and for
# the size to count one byte fewer, and says why, once. Followed as it says,
# every test passes; then the change is taken back for the next one.
cp gentour/main.cpp "$own/main.cpp.kept"
cp README.md "$own/README.md.kept"
cp tests/gentour.expected "$own/gentour.expected.kept"
sed -i 's/<< fullName << newLine;/<< fullName;/' gentour/main.cpp
grep -qF '<< fullName;' gentour/main.cpp \
  || die "the change that drops gentour's last LF no longer applies to gentour/main.cpp"
bash -c "$accept_command" >/dev/null
no_lf_size=$(wc -c <tests/gentour.expected)
[ -n "$(tail -c 1 tests/gentour.expected)" ] \
  || die "gentour's output still ends with an LF after its last line changed"
if bash -c "$test_command" >"$own/no-lf.log" 2>&1; then
  die "the README's test command passed while README.md shows gentour's last line with an LF that it no longer prints"
fi
failed=$(failed_tests "$own/no-lf.log")
[ "$failed" = readme.gentour ] \
  || die "with gentour's last LF dropped, the tests '$failed' failed, not readme.gentour alone"
size_line=$(grep -n "($size_after bytes)" README.md | cut -d: -f1)
blank_line=$(($(grep -n '^Your full name is: ' README.md | cut -d: -f1) + 1))
grep -A 1 -xF "The README's size for gentour differs from tests/gentour.expected's: README.md line $size_line says \
($size_after bytes); make it ($no_lf_size bytes)." "$own/no-lf.log" | tail -n 1 \
  | grep -qxF "tests/gentour.expected's last line ends without an LF, which the block cannot show and the size \
does not count." \
  && [ "$(grep -c 'without an LF' "$own/no-lf.log")" = 1 ] \
  && grep -A 1 -xF "README.md line $blank_line:" "$own/no-lf.log" | tr '\n' '|' \
  | grep -qxF -- "README.md line $blank_line:|-|" || {
  tail -n 30 "$own/no-lf.log" >&2
  die "readme.gentour does not name the size (line $size_line), once why it is a byte short," \
    "and the blank line $blank_line"
}
echo "with gentour's last LF dropped, readme.gentour names the size, says once why, and the line to remove:"
grep -E "^The README's|without an LF" "$own/no-lf.log"
replace_in README.md "($size_after bytes)" "($no_lf_size bytes)"
sed -i "${blank_line}d" README.md
run_tests "$own/no-lf-followed.log" bash -c "$test_command"
readme_blocks_match .
echo "followed as it says, every test passes, and CI's README check agrees"
cp "$own/main.cpp.kept" gentour/main.cpp
cp "$own/README.md.kept" README.md
bash -c "$accept_command" >/dev/null
cmp -s tests/gentour.expected "$own/gentour.expected.kept" \
  || die "taking back the LF change did not give back gentour's reference"

# Two spaces left at the end of a line of gentour's block, which a terminal
# does not show: readme.gentour names the line, says so in words, and shows
# the line as it must be; with it put there as shown, the test passes.
name_line=$(grep -n '^Your full name is: ' README.md | cut -d: -f1)
reference_line=$(grep -n '^Your full name is: ' tests/gentour.expected | cut -d: -f1)
sed -i "${name_line}s/\$/  /" README.md
wanted="README.md line $name_line ends in two spaces and tests/gentour.expected's line $reference_line does not, \
which a terminal does not show."
! ctest --test-dir build -R '^readme\.gentour$' --output-on-failure >"$own/trailing.log" 2>&1 \
  && grep -A 3 -xF "README.md line $name_line:" "$own/trailing.log" | tail -n 1 | grep -qxF "$wanted" || {
  cat "$own/trailing.log" >&2
  die "with two spaces after README.md line $name_line, readme.gentour does not say so: $wanted"
}
as_is=$(grep -A 1 -xF "README.md line $name_line:" "$own/trailing.log" | tail -n 1)
as_due=$(grep -A 2 -xF "README.md line $name_line:" "$own/trailing.log" | tail -n 1)
replace_in README.md "${as_is#-}" "${as_due#+}"
run_tests "$own/trailing-followed.log" ctest --test-dir build -R '^readme\.gentour$' --no-tests=error
cmp -s README.md "$own/README.md.kept" || die "following readme.gentour's report did not give back README.md as it was"
echo "with two spaces after a line of gentour's block, readme.gentour says so in words; followed, it passes:"
grep -A 3 -xF "README.md line $name_line:" "$own/trailing.log"

# A second change, whose output holds CRs that the program prints itself,
# each before an LF, where CMake's text reading would drop them: a diff
# shows the changed lines as unchanged, so the failure must say what
# differs, and accepting must keep every byte.
sed -i 's/newLine = "\\n\\n";/newLine = "\\r\\n\\r\\n";/' gentour/main.cpp
grep -qF 'newLine = "\r\n\r\n";' gentour/main.cpp || die "the CR change no longer applies to gentour/main.cpp"
if bash -c "$test_command" >"$own/changed-cr.log" 2>&1; then
  die "the README's test command passed after gentour's output gained a CR"
fi
grep -qF "The outputs differ only in carriage returns (CR, shown here as \\r). The first line that differs, line 1: \
the output's ends in a CR and the reference's does not." "$own/changed-cr.log" \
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
# The README's block shows no CR, and the size above it counts them.
cr_size=$(wc -c <tests/gentour.expected)
replace_in README.md "($size_after bytes)" "($cr_size bytes)"
run_tests "$own/accepted-cr.log" bash -c "$test_command"
echo "accept-output wrote exactly the bytes gentour prints, its CRs included, and with the README's size updated every test passes"
mkdir -p "$accepted_on_linux"
for program in seqtour gentour; do
  cp "tests/$program.expected" "$accepted_on_linux/$program.expected"
done
made learner
