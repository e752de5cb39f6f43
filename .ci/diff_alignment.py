"""The output test's diff against GNU diff's, on random edits of outputs like ours.

usage: diff_alignment.py WORK_DIR CASES

Each case is an output like the programs' (a heading, then labelled lines,
each followed by a blank line) against the same with one to three edits: a
label changed, a labelled line added or removed, a line added or removed.
tests/run_program.cmake compares the two, as a reference and a program's
output, and prints its diff. Each diff must be one that patch applies to
turn the reference into the output, and must add and remove no more lines
than diff -u's. The count of those that diff -u prints the same is reported.
A control first shows that the check rejects a diff that patch cannot apply.
"""

import concurrent.futures
import os
import random
import subprocess
import sys

WORDS = ["Integers", "Doubles", "full name", "ages", "spaces", "colon", "sum", "total"]


def edited_pair(rng):
    """A reference and an output that differs from it by a few edits."""
    def label():
        return "Your %s is: %d" % (rng.choice(WORDS), rng.randint(0, 99))

    reference = ["Working with Templates", ""]
    for _ in range(rng.randint(1, 8)):
        reference += [label(), ""]
    output = list(reference)
    for _ in range(rng.randint(1, 3)):
        edit, pairs = rng.random(), len(output) // 2
        if edit < 0.35 and pairs:
            output[rng.randrange(pairs) * 2] = label()
        elif edit < 0.6:
            at = rng.randint(0, pairs) * 2
            output[at:at] = [label(), ""]
        elif edit < 0.8 and pairs > 1:
            at = rng.randrange(pairs) * 2
            del output[at:at + 2]
        elif edit < 0.9:
            output.insert(rng.randint(0, len(output)), label())
        elif output:
            del output[rng.randrange(len(output))]
    return ["%s\n" % line for line in reference], ["%s\n" % line for line in output]


def changed_lines(hunks):
    return sum(1 for line in hunks if line[:1] in "+-")


def applies(folder, hunks, reference, output):
    """Whether patch turns the reference into the output with these hunks."""
    patched = os.path.join(folder, "patched")
    with open(patched, "w") as f:
        f.writelines(reference)
    with open(os.path.join(folder, "diff"), "w") as f:
        f.writelines(["--- patched\n", "+++ patched\n"] + hunks)
    done = subprocess.run(["patch", "-s", "-f", "--fuzz=0", patched, os.path.join(folder, "diff")],
                          capture_output=True, text=True)
    with open(patched) as f:
        return done.returncode == 0 and f.readlines() == output


def run_case(work, number, reference, output):
    """(the diff's hunks, diff -u's hunks, a fault or None) for one case."""
    folder = os.path.join(work, "case-%d" % number)
    os.makedirs(folder, exist_ok=True)
    for name, lines in (("reference", reference), ("output", output)):
        with open(os.path.join(folder, name), "w") as f:
            f.writelines(lines)
    reference_file, output_file = os.path.join(folder, "reference"), os.path.join(folder, "output")
    run = subprocess.run(
        ["cmake", "-D", "ACTUAL_OUTPUT=" + os.path.join(folder, "actual"), "-D", "EXPECTED_OUTPUT=" + reference_file,
         "-D", "JUDGED_BY_OUTPUT=ON", "-P", "tests/run_program.cmake", "--", "cmake", "-E", "cat", output_file],
        capture_output=True, text=True)
    printed = run.stdout.splitlines(keepends=True)
    # The hunks stand between the "+++" line and the next step.
    starts = [i for i, line in enumerate(printed) if line.startswith("+++ ")]
    ends = [i for i, line in enumerate(printed) if line.startswith("standard output differs from ")]
    if run.returncode != 0 or len(starts) != 1 or len(ends) != 1:
        return [], [], "run_program.cmake printed no diff (status %d):\n%s%s" % (run.returncode, run.stdout, run.stderr)
    ours = printed[starts[0] + 1:ends[0]]
    theirs = subprocess.run(["diff", "-u", reference_file, output_file],
                            capture_output=True, text=True).stdout.splitlines(keepends=True)[2:]
    if not applies(folder, ours, reference, output):
        return ours, theirs, "patch does not turn the reference into the output with this diff"
    if changed_lines(ours) > changed_lines(theirs):
        return ours, theirs, "it changes more lines than diff -u"
    return ours, theirs, None


def main():
    work, cases = sys.argv[1], int(sys.argv[2])
    rng = random.Random(48)
    pairs = []
    while len(pairs) < cases:
        reference, output = edited_pair(rng)
        if reference != output:
            pairs.append((reference, output))

    # The control: a diff with one of its changes left out must not pass.
    ours, _, fault = run_case(work, 0, *pairs[0])
    changed = [i for i, line in enumerate(ours) if line[:1] in "+-" and not line.startswith("@@")]
    if fault or applies(os.path.join(work, "case-0"), ours[:changed[0]] + ours[changed[0] + 1:], *pairs[0]):
        sys.exit("CI: the control failed: %s" % (fault or "a diff with a change left out passed as applying"))

    with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
        results = list(pool.map(lambda n: run_case(work, n, *pairs[n]), range(cases)))
    same = 0
    for number, (ours, theirs, fault) in enumerate(results):
        if fault:
            reference, output = pairs[number]
            sys.exit("CI: case %d: %s\nreference:\n%soutput:\n%sits diff:\n%sdiff -u:\n%s" % (
                number, fault, "".join(reference), "".join(output), "".join(ours), "".join(theirs)))
        same += ours == theirs
    print("%d random edits: every diff applies and changes no more lines than diff -u's; "
          "%d are as diff -u prints them, the other %d are other alignments as short" % (cases, same, cases - same))


if __name__ == "__main__":
    main()
