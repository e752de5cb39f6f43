#!/usr/bin/python3
"""Runs the steps of one job of a GitHub Actions workflow here, as its runner
would run them, or checks the steps that cannot run here.

  workflow.py run WORKFLOW JOB WORKSPACE [--expect-failure-of WORD]
  workflow.py check-cmd WORKFLOW JOB

run: each `run:` step of a macOS or Linux job, in order, in WORKSPACE (a
copy of the repository, standing for the runner's checkout). A step's script
is written to a file and started with the shell the runner would choose: the
step's own `shell`, else the job's `defaults.run.shell`, else the workflow's,
else the runner's default for an unspecified shell, `bash -e {0}` (`sh -e
{0}` where there is no bash). Built-in shells take the runner's templates:
`bash` is `bash --noprofile --norc -eo pipefail {0}`, `sh` is `sh -e {0}`.
It exits 0 when every step passed and stops at the first failing step, as the
runner does.

With --expect-failure-of WORD, for a control on a broken copy, every step
runs whatever came before, and it exits 0 only when each step whose script
runs the command WORD failed (and at least one does).

check-cmd: a Windows job's `cmd` steps cannot run here. cmd.exe goes on after
a failing line and ends with the status of the last one, so each line of
such a step must end in `|| exit /b N` (N not 0); this checks that they do.

What the runner does that this does not: expressions (`${{ }}`), `if:`,
`continue-on-error`, actions other than the checkout, and other shells.
A job that uses any of them is refused rather than run differently.
"""

import argparse
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

import yaml

BUILT_IN_SHELLS = {
    "bash": "bash --noprofile --norc -eo pipefail {0}",
    "sh": "sh -e {0}",
}
STEP_KEYS = {"name", "run", "shell", "uses", "env", "working-directory"}
CMD_LINE_STOPS = re.compile(r"\|\|\s*exit\s+/b\s+0*[1-9][0-9]*\s*$", re.IGNORECASE)


class Refused(Exception):
    """The workflow asks for something this runner stand-in does not do."""


def load_job(workflow_path, job_id):
    with open(workflow_path, encoding="utf-8") as stream:
        workflow = yaml.safe_load(stream)
    jobs = workflow.get("jobs") or {}
    if job_id not in jobs:
        raise Refused(f"{workflow_path} has no job '{job_id}' (it has: {', '.join(jobs)})")
    return workflow, jobs[job_id]


def default_shell(workflow, job):
    """The shell a step without `shell:` gets: the job's default, else the
    workflow's, else None (the runner's own default)."""
    for level in (job, workflow):
        shell = ((level.get("defaults") or {}).get("run") or {}).get("shell")
        if shell:
            return shell
    return None


def runs_on_windows(job):
    labels = job.get("runs-on")
    labels = labels if isinstance(labels, list) else [labels]
    return any(str(label).lower().startswith("windows") for label in labels)


def step_name(index, step):
    return step.get("name") or step.get("uses") or f"step {index + 1}"


def shell_command(shell, script_path):
    """The command line the runner starts for a shell keyword or template."""
    if shell is None:
        # The runner's default where a step names no shell.
        template = "bash -e {0}" if shutil.which("bash") else "sh -e {0}"
    elif shell in BUILT_IN_SHELLS:
        template = BUILT_IN_SHELLS[shell]
    elif "{0}" in shell:
        template = shell
    else:
        raise Refused(f"the shell '{shell}' cannot run here")
    return [word.replace("{0}", script_path) for word in shlex.split(template)]


def runs_command(script, word):
    """Whether a script runs WORD as a command: at a line's start or after
    one of && || | ; ( { or the keywords then, do, else."""
    pattern = r"(^|&&|\|\||[|;({]|\b(then|do|else)\s)\s*" + re.escape(word) + r"(\s|$)"
    return any(re.search(pattern, line) for line in script.splitlines())


def check_runnable(workflow, job_id, job):
    for level in (workflow, job):
        unknown = set((level.get("defaults") or {}).get("run") or {}) - {"shell"}
        if unknown:
            raise Refused(f"defaults.run sets {', '.join(sorted(unknown))}, which this stand-in does not do")
    if runs_on_windows(job):
        raise Refused(f"job '{job_id}' runs on Windows; only its cmd steps can be checked here")
    for key in ("if", "continue-on-error", "container", "services", "strategy"):
        if key in job:
            raise Refused(f"job '{job_id}' uses '{key}', which this stand-in does not do")
    for index, step in enumerate(job.get("steps") or []):
        name = step_name(index, step)
        unknown = set(step) - STEP_KEYS
        if unknown:
            raise Refused(f"step '{name}' uses {', '.join(sorted(unknown))}, which this stand-in does not do")
        uses = step.get("uses")
        if uses and (not uses.startswith("actions/checkout@") or "with" in step):
            raise Refused(f"step '{name}' uses {uses}; only a plain actions/checkout is stood in for")
        if "${{" in str(step.get("run", "")):
            raise Refused(f"step '{name}' holds an expression, which this stand-in does not evaluate")


def masked_failures(job, shell_default):
    """Lines before a script's last that hold an && list. Under bash -e (with
    pipefail or without) a command that fails before the list's last && does
    not stop the script: the next line runs and its status counts instead."""
    problems = []
    for index, step in enumerate(job.get("steps") or []):
        if (step.get("shell") or shell_default or "bash") not in BUILT_IN_SHELLS:
            continue
        lines = [line for line in str(step.get("run", "")).splitlines() if line.strip()]
        for line in lines[:-1]:
            if "&&" in line:
                problems.append(f"step '{step_name(index, step)}': a failure in this && list would not stop "
                                f"the step, since a line follows it: {line.strip()}")
    return problems


def run_job(workflow_path, job_id, workspace, expected_failure_of):
    workflow, job = load_job(workflow_path, job_id)
    check_runnable(workflow, job_id, job)
    shell_default = default_shell(workflow, job)
    problems = masked_failures(job, shell_default)
    for problem in problems:
        print(f"workflow.py: {problem}", file=sys.stderr)
    if problems:
        return 1
    workspace = os.path.abspath(workspace)
    environment = dict(os.environ)
    environment.update({"CI": "true", "GITHUB_ACTIONS": "true", "GITHUB_WORKSPACE": workspace})
    environment.update({key: str(value) for key, value in (workflow.get("env") or {}).items()})
    environment.update({key: str(value) for key, value in (job.get("env") or {}).items()})

    results = []
    with tempfile.TemporaryDirectory(prefix="runner-temp.", dir=os.path.dirname(workspace)) as runner_temp:
        environment["RUNNER_TEMP"] = runner_temp
        for index, step in enumerate(job.get("steps") or []):
            name = step_name(index, step)
            if "run" not in step:
                print(f"---- step '{name}': the workspace is already checked out", flush=True)
                continue
            shell = step.get("shell") or shell_default
            script_path = os.path.join(runner_temp, f"step-{index + 1}.sh")
            with open(script_path, "w", encoding="utf-8") as script:
                script.write(step["run"])
            command = shell_command(shell, script_path)
            step_environment = dict(environment)
            step_environment.update({key: str(value) for key, value in (step.get("env") or {}).items()})
            directory = os.path.join(workspace, step.get("working-directory", "."))
            print(f"---- step '{name}': {' '.join(command[:-1])} <script>", flush=True)
            status = subprocess.run(command, cwd=directory, env=step_environment, check=False).returncode
            print(f"---- step '{name}': exit status {status}", flush=True)
            results.append((name, status, step["run"]))
            if status != 0 and expected_failure_of is None:
                print(f"workflow.py: job '{job_id}' failed at step '{name}'", file=sys.stderr)
                return 1

    print(f"---- job '{job_id}', step by step:")
    for name, status, _ in results:
        print(f"  exit status {status}: {name}")
    if expected_failure_of is None:
        return 0

    concerned = [(name, status) for name, status, script in results if runs_command(script, expected_failure_of)]
    if not concerned:
        print(f"workflow.py: no step of job '{job_id}' runs {expected_failure_of}", file=sys.stderr)
        return 1
    passed = [name for name, status in concerned if status == 0]
    if passed:
        print(f"workflow.py: steps that run {expected_failure_of} passed on a broken tree: {'; '.join(passed)}",
              file=sys.stderr)
        return 1
    print(f"every step of job '{job_id}' that runs {expected_failure_of} failed: {'; '.join(name for name, _ in concerned)}")
    return 0


def check_cmd_steps(workflow_path, job_id):
    workflow, job = load_job(workflow_path, job_id)
    shell_default = default_shell(workflow, job)
    problems = []
    checked = 0
    for index, step in enumerate(job.get("steps") or []):
        if "run" not in step:
            continue
        name = step_name(index, step)
        shell = step.get("shell") or shell_default
        if shell != "cmd":
            problems.append(f"step '{name}' runs under {shell or 'the default shell'}, not cmd")
            continue
        for line in step["run"].splitlines():
            line = line.strip()
            if not line or re.match(r"(rem\b|::)", line, re.IGNORECASE):
                continue
            checked += 1
            if not CMD_LINE_STOPS.search(line):
                problems.append(f"step '{name}': a failure here would not stop the step: {line}")
    if checked == 0:
        problems.append(f"job '{job_id}' has no cmd step to check")
    for problem in problems:
        print(f"workflow.py: {problem}", file=sys.stderr)
    if problems:
        return 1
    print(f"job '{job_id}': each of its {checked} cmd lines stops its step on failure")
    return 0


def main(arguments):
    parser = argparse.ArgumentParser(description="Runs or checks the steps of one job of a GitHub Actions workflow.")
    commands = parser.add_subparsers(dest="command", required=True)
    run = commands.add_parser("run", help="run a macOS or Linux job's steps here")
    run.add_argument("workflow")
    run.add_argument("job")
    run.add_argument("workspace")
    run.add_argument("--expect-failure-of", metavar="WORD",
                     help="run every step; pass only if each step that runs WORD failed")
    check = commands.add_parser("check-cmd", help="check that a Windows job's cmd steps stop on failure")
    check.add_argument("workflow")
    check.add_argument("job")
    options = parser.parse_args(arguments)
    try:
        if options.command == "run":
            return run_job(options.workflow, options.job, options.workspace, options.expect_failure_of)
        return check_cmd_steps(options.workflow, options.job)
    except Refused as refusal:
        print(f"workflow.py: {refusal}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
