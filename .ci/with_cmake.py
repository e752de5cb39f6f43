"""Runs a build's CMake-script tests again, with another CMake.

    with_cmake.py BUILD_DIR [--drop PROGRAM] -- CMAKE [ARGUMENT...]

Each test that CTest would run in BUILD_DIR as "<the build's cmake> ... -P
<script>" runs here as "CMAKE [ARGUMENT...] ... -P <script>", in the test's
working folder and environment, several side by side. --drop removes
PROGRAM where it stands first after the script's "--": the emulator that a
cross build runs its programs under, which the other CMake, itself run
under that emulator, does not need.

It passes when every such test exits with status 0 and, where the test
has a FAIL_REGULAR_EXPRESSION, prints nothing that one of its expressions
finds, as CTest judges it. It fails where there is none, and on a test
whose passing CTest would judge by another rule (a pass expression, an
expected failure or a skip rule), which it does not stand in for.
"""

import json
import os
import re
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor

# Properties that do not change how a test passes, or that are applied here.
HANDLED = {"WORKING_DIRECTORY", "ENVIRONMENT", "TIMEOUT", "LABELS", "_BACKTRACE_TRIPLES", "FAIL_REGULAR_EXPRESSION"}


def fail(message):
    print(f"with_cmake.py: {message}", file=sys.stderr)
    sys.exit(1)


def cached(build_dir, name):
    with open(os.path.join(build_dir, "CMakeCache.txt"), encoding="utf-8") as cache:
        for line in cache:
            key, _, value = line.rstrip("\n").partition("=")
            if key.split(":")[0] == name:
                return value
    fail(f"{build_dir}/CMakeCache.txt has no {name}")


def script_tests(build_dir):
    listing = subprocess.run(
        ["ctest", "--test-dir", build_dir, "--show-only=json-v1"],
        check=True, capture_output=True, text=True,
    ).stdout
    build_cmake = cached(build_dir, "CMAKE_COMMAND")
    tests = []
    for test in json.loads(listing)["tests"]:
        command = test.get("command", [])
        if not command or command[0] != build_cmake or "-P" not in command:
            continue
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        unhandled = sorted(set(properties) - HANDLED)
        if unhandled:
            fail(f"{test['name']}: cannot stand in for its properties {', '.join(unhandled)}")
        tests.append((test["name"], command[1:], properties))
    return tests


def run(test, cmake, drop):
    name, arguments, properties = test
    if drop and "--" in arguments:
        after = arguments.index("--") + 1
        if arguments[after:after + 1] == [drop]:
            arguments = arguments[:after] + arguments[after + 1:]
    environment = dict(os.environ)
    for setting in properties.get("ENVIRONMENT", []):
        key, _, value = setting.partition("=")
        environment[key] = value
    started = time.monotonic()
    result = subprocess.run(
        cmake + arguments,
        cwd=properties.get("WORKING_DIRECTORY"),
        env=environment,
        stdin=subprocess.DEVNULL,
        capture_output=True,
        text=True,
        errors="replace",
        timeout=float(properties.get("TIMEOUT", 600)) or None,
    )
    return name, result, time.monotonic() - started


def main():
    usage = "usage: with_cmake.py BUILD_DIR [--drop PROGRAM] -- CMAKE [ARGUMENT...]"
    arguments = sys.argv[1:]
    if "--" not in arguments:
        fail(usage)
    split = arguments.index("--")
    options, cmake = arguments[:split], arguments[split + 1:]
    drop = None
    if len(options) == 3 and options[1] == "--drop":
        drop = options[2]
    elif len(options) != 1 or not cmake:
        fail(usage)
    build_dir = options[0]
    # The tests run in folders of their own.
    if os.sep in cmake[0]:
        cmake[0] = os.path.abspath(cmake[0])

    tests = script_tests(build_dir)
    if not tests:
        fail(f"{build_dir} has no test that runs a CMake script")
    failed = []
    # Under wine, a run spends most of its time waiting rather than
    # computing, so many more run at once than there are cores.
    with ThreadPoolExecutor(max_workers=8 * len(os.sched_getaffinity(0))) as pool:
        for (name, result, seconds), (_, _, properties) in zip(pool.map(lambda test: run(test, cmake, drop), tests), tests):
            # CTest's expressions are few and plain: Python's re reads them alike.
            found = [expression for expression in properties.get("FAIL_REGULAR_EXPRESSION", [])
                     if re.search(expression, result.stdout + result.stderr)]
            if result.returncode == 0 and not found:
                print(f"passed  {name} ({seconds:.1f} s)")
                continue
            failed.append(name)
            why = f"status {result.returncode}" + (f", printed what {found[0]!r} finds" if found else "")
            print(f"FAILED  {name} ({why}, {seconds:.1f} s):")
            print(result.stdout + result.stderr)
    print(f"{len(tests) - len(failed)} of {len(tests)} script tests passed with {' '.join(cmake)}")
    if failed:
        fail(f"failed with {' '.join(cmake)}: {', '.join(failed)}")


if __name__ == "__main__":
    main()
