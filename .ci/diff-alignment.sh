# The output test's diff applies and is as short as GNU diff's, on 332 edits of outputs like ours.
#
# The output and README tests align what differs with tests/diff.cmake, in
# CMake alone, so that a failure reads the same where no diff program
# exists. Here tests/run_program.cmake compares 300 outputs like the
# programs' and 32 of up to 2,000 lines with the same outputs edited
# (labels changed, lines added and removed, blocks moved and swapped, lines
# repeated; all at random but two swaps that only the search aligns as
# diff -u does): each diff it prints must turn the reference into the
# output under patch, and change no more lines than GNU diff -u does. It
# reports how many diff -u prints the same. Controls show that a diff with
# a change left out, and a diff that rewrites every line, fail the check.
# Last, 10,000 shuffled lines of 10 texts, past the search's budget: the
# diff must change at most 1.25 times diff -u's lines, and the failing run
# take at most 20 times the passing one, both timed in this run.
# Packages: cmake python3 diffutils patch
# shellcheck source=lib.sh
. "${BASH_SOURCE[0]%/*}/lib.sh"

/usr/bin/python3 .ci/diff_alignment.py "$own" 300 30 || die "the output test's diff does not hold to GNU diff's"
