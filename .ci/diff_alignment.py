"""The output test's diff against GNU diff's, on random edits of outputs like ours.

usage: diff_alignment.py WORK_DIR CASES LONG_CASES

Each case is an output like the programs' (a heading, then labelled lines,
each followed by a blank line) against the same with one to three edits: a
label changed, a labelled line added or removed, a line added or removed, a
block moved, two blocks swapped, a line or a block repeated. CASES have up
to 18 lines; LONG_CASES up to 2,000, with one edit each, whose blocks hold
up to 220 lines; two more swap blocks that only the search aligns as diff -u
does. tests/run_program.cmake compares the two, as a reference and a
program's output, and prints its diff. Each diff must be one that patch
applies to turn the reference into the output, and must add and remove no
more lines than diff -u's. The count of those that diff -u prints the same
is reported. Controls first show that the check rejects a diff that patch
cannot apply, and a diff that applies but rewrites every line.

Last, alone, 10,000 lines of 10 texts in turn against the same shuffled,
where no line stands once and the search cannot end within its budget: the
diff must apply, change at most 1.25 times the lines diff -u does, and the
failing run take at most 20 times the passing one (the reference as the
output), both timed here, each the least of three runs.
"""

import concurrent.futures
import os
import random
import subprocess
import sys
import time

WORDS = ["Integers", "Doubles", "full name", "ages", "spaces", "colon", "sum", "total"]


def edited_pair(rng, pairs=None, numbers=99, edits=3, block_pairs=None):
    """A reference and an output that differs from it by one to <edits> edits.

    The reference has <pairs> labelled lines (else one to eight), labels
    numbered up to <numbers>; a block moved, swapped or repeated holds up to
    <block_pairs> of them (else up to a quarter of the output's lines)."""
    def label():
        return "Your %s is: %d" % (rng.choice(WORDS), rng.randint(0, numbers))

    def block(lines):
        """A run of whole labelled lines: where it starts and ends."""
        size = rng.randint(1, block_pairs or max(1, len(lines) // 4)) * 2
        at = rng.randrange(0, max(1, len(lines) - size + 1), 2)
        return at, min(at + size, len(lines))

    reference = ["Working with Templates", ""]
    for _ in range(pairs or rng.randint(1, 8)):
        reference += [label(), ""]
    output = list(reference)
    for _ in range(rng.randint(1, edits)):
        edit, pairs = rng.random(), len(output) // 2
        if edit < 0.2 and pairs:
            output[rng.randrange(pairs) * 2] = label()
        elif edit < 0.35:
            at = rng.randint(0, pairs) * 2
            output[at:at] = [label(), ""]
        elif edit < 0.45 and pairs > 1:
            at = rng.randrange(pairs) * 2
            del output[at:at + 2]
        elif edit < 0.5:
            output.insert(rng.randint(0, len(output)), label())
        elif edit < 0.55 and output:
            del output[rng.randrange(len(output))]
        elif edit < 0.7:
            # A block moved.
            start, end = block(output)
            moved, rest = output[start:end], output[:start] + output[end:]
            at = rng.randrange(0, len(rest) + 1, 2)
            output = rest[:at] + moved + rest[at:]
        elif edit < 0.85:
            # Two blocks swapped.
            first_start, first_end = block(output)
            second_start, second_end = block(output[first_end:])
            second_start, second_end = second_start + first_end, second_end + first_end
            output = (output[:first_start] + output[second_start:second_end] + output[first_end:second_start]
                      + output[first_start:first_end] + output[second_end:])
        elif output:
            # Lines repeated: a line, or a block, printed again later or at once.
            start, end = block(output)
            if rng.random() < 0.5:
                end = start + 1
            at = rng.randint(end, len(output))
            output[at:at] = output[start:end]
    return ["%s\n" % line for line in reference], ["%s\n" % line for line in output]


def swapped_pair(rng, sizes):
    """A reference of labelled lines, and the same with two blocks swapped:
    sizes are the labelled lines before, in the first block, between, in the
    second and after. Where the first block holds more labels than what
    stands between, the lines that stand once in each keep the first block;
    diff -u keeps what stands between and aligns the empty lines of the two
    blocks with each other, which changes fewer lines: only the search finds
    that."""
    reference = []
    for _ in range(sum(sizes)):
        reference += ["Your %s is: %d" % (rng.choice(WORDS), rng.randint(0, 99999)), ""]
    ends = [2 * sum(sizes[:n + 1]) for n in range(len(sizes))]
    before, first, between, second, after = (reference[start:end] for start, end in zip([0] + ends, ends))
    output = before + second + between + first + after
    return ["%s\n" % line for line in reference], ["%s\n" % line for line in output]


def shuffled_repeats(rng, lines=10000, texts=10):
    """A reference of <lines> lines that repeat <texts> texts in turn, and
    the same lines shuffled: no line stands once, and diff -u keeps about
    half of them, which only its heuristic past its cost limit finds."""
    reference = ["Line%d\n" % (i % texts) for i in range(lines)]
    output = list(reference)
    rng.shuffle(output)
    return reference, output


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


def run_program(folder, reference_file, output_file):
    """tests/run_program.cmake run as the output test runs it, with the
    output file for the program's output: (its run, the seconds it took)."""
    started = time.monotonic()
    run = subprocess.run(
        ["cmake", "-D", "ACTUAL_OUTPUT=" + os.path.join(folder, "actual"), "-D", "EXPECTED_OUTPUT=" + reference_file,
         "-D", "JUDGED_BY_OUTPUT=ON", "-P", "tests/run_program.cmake", "--", "cmake", "-E", "cat", output_file],
        capture_output=True, text=True)
    return run, time.monotonic() - started


def run_case(work, number, reference, output):
    """(the diff's hunks, diff -u's hunks, a fault or None) for one case."""
    ours, theirs, fault, _ = timed_case(work, number, reference, output)
    return ours, theirs, fault


def timed_case(work, number, reference, output):
    """run_case()'s three, and the seconds the failing run took."""
    folder = os.path.join(work, "case-%d" % number)
    os.makedirs(folder, exist_ok=True)
    for name, lines in (("reference", reference), ("output", output)):
        with open(os.path.join(folder, name), "w") as f:
            f.writelines(lines)
    reference_file, output_file = os.path.join(folder, "reference"), os.path.join(folder, "output")
    run, seconds = run_program(folder, reference_file, output_file)
    printed = run.stdout.splitlines(keepends=True)
    # The hunks stand between the "+++" line and the next step.
    starts = [i for i, line in enumerate(printed) if line.startswith("+++ ")]
    ends = [i for i, line in enumerate(printed) if line.startswith("standard output differs from ")]
    if run.returncode != 0 or len(starts) != 1 or len(ends) != 1:
        fault = "run_program.cmake printed no diff (status %d):\n%s%s" % (run.returncode, run.stdout, run.stderr)
        return [], [], fault, seconds
    ours = printed[starts[0] + 1:ends[0]]
    theirs = subprocess.run(["diff", "-u", reference_file, output_file],
                            capture_output=True, text=True).stdout.splitlines(keepends=True)[2:]
    return ours, theirs, fault_of(folder, ours, theirs, reference, output), seconds


def fault_of(folder, ours, theirs, reference, output):
    """What is wrong with a diff against diff -u's hunks, or None."""
    if not applies(folder, ours, reference, output):
        return "patch does not turn the reference into the output with this diff"
    if changed_lines(ours) > changed_lines(theirs):
        return "it changes more lines than diff -u (%d, not %d)" % (changed_lines(ours), changed_lines(theirs))
    return None


# Past its search's budget the diff still keeps the lines in common: on a
# shuffle of repeating lines it changes at most this many times the lines
# diff -u does, and the output test that fails takes at most this many times
# the one that passes, measured in the same run.
SHUFFLE_CHANGED = 1.25
SHUFFLE_COST = 20


def shuffle_fault(work, number, reference, output):
    """(a fault or None, what was measured) for a shuffle of repeating lines.
    Each run's time is the least of three, which the machine's other work
    disturbs the least, as ctest would time the output test."""
    ours, theirs, fault, failing = timed_case(work, number, reference, output)
    folder = os.path.join(work, "case-%d" % number)
    output_file = os.path.join(folder, "output")
    if not ours:
        return fault, ""
    if not applies(folder, ours, reference, output):
        return "patch does not turn the reference into the output with this diff", ""
    reference_file = os.path.join(folder, "reference")
    failing = min([failing] + [run_program(folder, reference_file, output_file)[1] for _ in range(2)])
    # The passing run: the reference as the output.
    runs = [run_program(folder, reference_file, reference_file) for _ in range(3)]
    if any(run.returncode != 0 or run.stdout for run, _ in runs):
        return "the run with the reference as the output did not pass:\n%s" % runs[0][0].stdout, ""
    passing = min(seconds for _, seconds in runs)
    measured = ("%d changed lines against diff -u's %d (%.2f times), the failing run %.2f s against the passing "
                "one's %.2f s (%.1f times)" % (changed_lines(ours), changed_lines(theirs),
                                               changed_lines(ours) / changed_lines(theirs), failing, passing,
                                               failing / passing))
    if changed_lines(ours) > SHUFFLE_CHANGED * changed_lines(theirs):
        return "it changes more than %.2f times the lines diff -u does" % SHUFFLE_CHANGED, measured
    if failing > SHUFFLE_COST * passing:
        return "the failing run takes more than %d times the passing one" % SHUFFLE_COST, measured
    return None, measured


def main():
    work, cases, long_cases = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    rng = random.Random(48)
    pairs = []
    while len(pairs) < cases + long_cases:
        # The long ones: up to 2,000 lines, one edit each, whose blocks hold
        # up to 220 lines, so that even two swapped are within the budget of
        # tests/diff.cmake's search.
        long = len(pairs) >= cases
        reference, output = edited_pair(rng, *((rng.randint(200, 999), 99999, 1, 110) if long else ()))
        if reference != output:
            pairs.append((reference, output))
    pairs += [swapped_pair(rng, sizes) for sizes in ((60, 138, 123, 53, 200), (10, 150, 140, 60, 40))]

    # The controls: a diff with one of its changes left out, and a diff
    # that rewrites every line, must each fail the check.
    ours, theirs, fault = run_case(work, 0, *pairs[0])
    changed = [i for i, line in enumerate(ours) if line[:1] in "+-"]
    folder = os.path.join(work, "case-0")
    if fault or not fault_of(folder, ours[:changed[0]] + ours[changed[0] + 1:], theirs, *pairs[0]):
        sys.exit("CI: the control failed: %s" % (fault or "a diff with a change left out passed"))
    reference, output = pairs[0]
    rewrite = ["@@ -1,%d +1,%d @@\n" % (len(reference), len(output))]
    rewrite += ["-" + line for line in reference] + ["+" + line for line in output]
    if not fault_of(folder, rewrite, theirs, reference, output):
        sys.exit("CI: the control failed: a diff that rewrites every line passed")

    with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
        results = list(pool.map(lambda n: run_case(work, n, *pairs[n]), range(len(pairs))))
    same = 0
    for number, (ours, theirs, fault) in enumerate(results):
        if fault:
            reference, output = pairs[number]
            sys.exit("CI: case %d: %s\nreference:\n%soutput:\n%sits diff:\n%sdiff -u:\n%s" % (
                number, fault, "".join(reference), "".join(output), "".join(ours), "".join(theirs)))
        same += ours == theirs
    print("%d edits (%d of outputs up to 2,000 lines): every diff applies and changes no more lines than "
          "diff -u's; %d are as diff -u prints them, the other %d are other alignments as short"
          % (len(pairs), len(pairs) - cases, same, len(pairs) - same))

    # Alone, after the others, so that its times are not shared.
    fault, measured = shuffle_fault(work, len(pairs), *shuffled_repeats(rng))
    if fault:
        sys.exit("CI: 10,000 shuffled lines of 10 texts: %s\n%s" % (fault, measured))
    print("10,000 shuffled lines of 10 texts: %s" % measured)


if __name__ == "__main__":
    main()
