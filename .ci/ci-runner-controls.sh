# The runner keeps its promises on failures, tests, documents, packages, signals and what a run leaves.
#
# Each promise is shown on a nested run of the runner, in a git copy of
# CI's copy whose stage files are small stand-ins, a few seconds each:
# - a stage that fails without a message is reported, and no stage starts
#   after the first failure;
# - run_tests fails on a skipped test, and names a failed one in its one
#   line, as a failure inside a helper prints one line;
# - the documented-commands check passes on the documents as they are, and
#   fails on one more command in an sh block, on a block of another shell,
#   on each way of hiding a block (an indented sh block in a list, ~~~, a
#   four-backtick fence, SH, an indented code block) and on a document it
#   cannot read; a BUILDING.md block with an && list before its last line
#   is refused;
# - with CI unset and no shared folder the oldest-toolchain stage is
#   skipped, saying so in the last line; with CI=true the set-up fails,
#   naming the missing file;
# - the set-up copies a tracked file with a non-ASCII name, names a tracked
#   file missing from the working tree, and, without root, names a missing
#   package with the command that installs it;
# - a daemon that leaves its session, clears its environment and ignores
#   SIGTERM is gone when its stage ends, when the next starts, and after a
#   pass, a failure, SIGTERM, SIGHUP and SIGINT; so, in a TMPDIR whose name
#   holds a space, a + and a (;
# - in the lane, a daemon does not reach the next stage, and a failure
#   fails the run once the stage in the foreground has ended, naming the
#   stage, and no stage starts after it;
# - signals at 22 moments, from the start through the set-up, the lane's
#   first stage, a stage and the report, each end the run with 128 plus
#   the signal's number, leave nothing running and no folder, and end what
#   it printed with the stop line;
# - a run started with SIGINT and SIGHUP ignored gives its stages every
#   signal at its default;
# - a process that took the ID of the run's lane, once it ended, is not
#   signalled when the run is stopped later;
# - where unshare fails, the run says so in its first and last lines.
# Packages: git cmake python3-markdown-it util-linux procps
# shellcheck source=lib.sh
. "${BASH_SOURCE[0]%/*}/lib.sh"

nested_runs
# What else the stand-ins use, outside the nested runs' folders: the file
# the sleeping tests record their PIDs in, and a CMake project whose tests
# sleep, are skipped, fail or pass.
export STAND_IN_PIDS=$own/pids STAND_IN_FIXTURE=$own/fixture
mkdir "$STAND_IN_FIXTURE"
cat >"$STAND_IN_FIXTURE/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.22)
project(stand_in_tests NONE)
enable_testing()
foreach(n RANGE 1 3)
  add_test(NAME sleeps.${n} COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/sleeper.sh")
endforeach()
add_test(NAME skips COMMAND sh -c "exit 77")
set_tests_properties(skips PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME fails COMMAND sh -c "exit 1")
add_test(NAME passes COMMAND sh -c "exit 0")
CMAKE
printf '%s\n' 'echo "sleeper $$ $PPID" >>"$STAND_IN_PIDS"' 'exec sleep 300' >"$STAND_IN_FIXTURE/sleeper.sh"
configure_fixture='cmake -S "$STAND_IN_FIXTURE" -B "$own/tests" >/dev/null'

section "a stage that fails without a message"
git_copy "$own/silent"
stand_in silent compilers 'exit 3'
stand_in silent presets ':'
nested silent compilers presets
expect "a silent failure" 1 'CI failed in stage compilers \(status 3\), without saying why: its output is above'
not_started "a silent failure" presets

section "run_tests: a skipped test, a failed one, and a failure inside a helper"
git_copy "$own/tests"
stand_in tests compilers "$configure_fixture"$'\n''run_tests "$own/ctest.log" ctest --test-dir "$own/tests" -R "^skips$"'
nested tests compilers
expect "a skipped test" 1 'CI failed in stage compilers: a test was skipped: .*skips.*'
stand_in tests compilers "$configure_fixture"$'\n''run_tests "$own/ctest.log" ctest --test-dir "$own/tests" -R "^(fails|passes)$"'
nested tests compilers
expect "a failed test" 1 \
  'CI failed in stage compilers: ctest --test-dir .*/tests -R \^\(fails\|passes\)\$ failed with status 8; the tests that failed: [0-9]+ - fails \(Failed\)'
one_failure_line "a failed test"
stand_in tests compilers 'preset_build no-such-preset'
nested tests compilers
expect "a failure inside a helper" 1 'CI failed in stage compilers: status 1 at \.ci/lib\.sh line [0-9]+: cmake --preset .*'
one_failure_line "a failure inside a helper"
stand_in tests windows-accept 'learner_copy'
stand_in tests change-a-program 'die "the stand-in fails"'
nested tests windows-accept
expect "a failure in a stage that another runs first" 1 'CI failed in stage change-a-program: the stand-in fails'
one_failure_line "a failure in a stage that another runs first"

section "the check that every documented command ran"
git_copy "$own/docs"
for file in "$own"/docs/.ci/*.sh; do
  name=$(basename "$file" .sh)
  [ "$name" = lib ] || stand_in docs "$name" ':'
done
# The stand-in readme-commands records as run what the documents show.
export STAND_IN_DOCUMENTED=$own/documented
(cd "$own/docs" && git ls-files -z -- '*.md' | xargs -0 /usr/bin/python3 .ci/markdown.py sh-lines) >"$STAND_IN_DOCUMENTED"
stand_in docs readme-commands 'cat "$STAND_IN_DOCUMENTED" >>"$documented_ran"'
nested docs
expect "the documents as they are" 0 'README.md: [1-9][0-9]* commands, all run above' \
  'BUILDING.md: [1-9][0-9]* commands, all run above' 'HACKING.md: [1-9][0-9]* commands, all run above'
cp "$own/docs/HACKING.md" "$own/HACKING.md.kept"
sed -i 's/^bash \.ci\/run format$/&\necho a command that no stage runs/' "$own/docs/HACKING.md"
grep -qx 'echo a command that no stage runs' "$own/docs/HACKING.md" || die "the control's edit no longer applies to HACKING.md"
nested docs
expect "one more command in an sh block" 1 \
  'CI failed in the check of the documented commands: HACKING.md shows a command CI does not run: echo a command that no stage runs'
for language in bash console; do
  cp "$own/HACKING.md.kept" "$own/docs/HACKING.md"
  fence=$(($(wc -l <"$own/docs/HACKING.md") + 2))
  printf '\n```%s\necho a command in a %s block\n```\n' "$language" "$language" >>"$own/docs/HACKING.md"
  nested docs
  expect "a $language block" 1 \
    "CI failed in the check of the documented commands: HACKING.md line $fence: a $language block, whose commands CI would not check; show them in an sh block"
done
# Each way of writing a block that a reader by hand would miss, in a
# document of a folder below the top: each must be read as a block.
# shellcheck disable=SC2034 # read as \${!wanted}, below
unrun='CI failed in the check of the documented commands: docs/notes.md shows a command CI does not run: echo hidden'
# shellcheck disable=SC2034
indented='CI failed in the check of the documented commands: docs/notes.md line 3: an indented code block, whose commands CI would not check; fence it, as sh for a command that CI runs or text for output'
cp "$own/HACKING.md.kept" "$own/docs/HACKING.md"
mkdir -p "$own/docs/docs"
while IFS='|' read -r what text wanted; do
  printf '# Notes\n\n%b\n' "$text" >"$own/docs/docs/notes.md"
  git -C "$own/docs" add docs/notes.md
  nested docs
  expect "$what" 1 "${!wanted}"
done <<'FENCES'
an sh block indented in a list item|- a step:\n\n  ```sh\n  echo hidden\n  ```|unrun
a ~~~sh block|~~~sh\necho hidden\n~~~|unrun
a four-backtick fence|````sh\necho hidden\n````|unrun
an info string in capitals|```SH\necho hidden\n```|unrun
an indented code block|    echo hidden|indented
FENCES
git -C "$own/docs" rm -qf docs/notes.md
cp "$own/HACKING.md.kept" "$own/docs/HACKING.md"
ln -s no-such-file "$own/docs/UNREADABLE.md"
git -C "$own/docs" add UNREADABLE.md
nested docs
expect "a document that cannot be read" 1 \
  'CI failed in the check of the documented commands: could not read UNREADABLE.md: .*'

section "a BUILDING.md block with an && list before its last line"
git_copy "$own/blocks"
stand_in blocks aarch64 'documented_block aarch64'
nested blocks aarch64
expect "the aarch64 block as it is" 0
sed -i 's/^cmake --preset aarch64 && .*$/&\necho done/' "$own/blocks/BUILDING.md"
grep -qx 'echo done' "$own/blocks/BUILDING.md" || die "the control's edit no longer applies to BUILDING.md"
nested blocks aarch64
expect "an && list before a block's last line" 1 \
  "CI failed in stage aarch64: BUILDING.md's aarch64 block has an && list before its last line, and a failure in it would not stop the block: cmake --preset aarch64 && .*"

section "the oldest toolchain's folder missing"
git_copy "$own/oldest"
nested oldest oldest-toolchain
missing_file=".*/shared/toolchains/cmake-3\\.22\\.1-linux-x86_64\\.tar\\.xz is missing \\(it comes with the project's shared folder, beside the checkout\\)"
expect "CI unset, without the shared folder" 0 "CI: the oldest-toolchain stage will be skipped: $missing_file"
tail -n 1 "$log" | grep -qE "^==== not a full run: stage oldest-toolchain was skipped, because $missing_file; " \
  || control_failed "CI unset, without the shared folder: the last line does not say that the oldest-toolchain stage was skipped"
nested_env=CI=true nested oldest oldest-toolchain
expect "CI=true, without the shared folder" 1 "CI failed in the set-up: the oldest-toolchain stage cannot run: $missing_file"


section "what the set-up copies, and what it names"
git_copy "$own/names"
stand_in names format 'cmp -s "übung notes.txt" <(echo notes) || die "the copy lacks the file with a non-ASCII name"'
echo notes >"$own/names/übung notes.txt"
git -C "$own/names" add "übung notes.txt"
nested names format
expect "a tracked file with a non-ASCII name" 0
rm "$own/names/übung notes.txt"
nested names format
expect "a tracked file missing from the working tree" 1 \
  'CI failed in the set-up: git tracks übung notes.txt, missing from the working tree: restore it with git restore, or remove it from git with git rm'
git -C "$own/names" rm -q --cached "übung notes.txt"

section "a run without root"
# A user of its own, without root, owns a copy of its own.
git_copy "$own/user"
stand_in user format ':'
sed -i 's/^# A stand-in for the format stage\.$/&\n# Packages: tours-ci-no-such-package/' "$own/user/.ci/format.sh"
chown -R nobody:nogroup "$own/user" "$STAND_IN_STARTS"
setpriv_run() { setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"; }
nested_user() {
  local copy=$own/user
  log=$copy.log
  status=0
  (cd "$copy" && setpriv_run env --default-signal -u CI HOME="$copy" TMPDIR="$own/user-tmp" timeout 300 bash .ci/run format) \
    </dev/null >"$log" 2>&1 || status=$?
  tail -n 3 "$log" | sed 's/^/  | /'
}
mkdir "$own/user-tmp"
chown nobody:nogroup "$own/user-tmp"
# The run's folder is its owner's alone; the user may pass through to its copy.
chmod o+x "$work" "$own"
nested_user
expect "a missing package, without root" 1 \
  'CI failed in the set-up: the stages chosen need packages that are not installed: tours-ci-no-such-package; install them with: sudo apt-get install tours-ci-no-such-package'
sed -i '/^# Packages: tours-ci-no-such-package$/d' "$own/user/.ci/format.sh"
stand_in user format '[ "$(id -u)" = 0 ] || [ "$CI_ROOT" = no ] || die "a run without root took itself for root"'
sed -i 's/^# A stand-in for the format stage\.$/&\n# Packages: git/' "$own/user/.ci/format.sh"
chown -R nobody:nogroup "$own/user"
nested_user
expect "a stage without root, with its packages there" 0
grep -q '^CI: no PID namespace' "$log" && control_failed "a run without root made no PID namespace"
[ -z "$(ls -A "$own/user-tmp")" ] || control_failed "a run without root left this in its TMPDIR: $(ls -A "$own/user-tmp")"

section "daemons, signals and what a run leaves"
git_copy "$own/stopped"
# A daemon: it leaves its session, clears its environment, ignores SIGTERM
# and is found by the name it runs under, made for this stage.
export STAND_IN_MARK="tours-ci-stand-in-daemon-$$"
daemon='setsid env -i bash -c '\''trap "" TERM; exec -a "$0" sleep 300'\'' "$STAND_IN_MARK" </dev/null >/dev/null 2>&1 &'
# daemons_left: whether a stand-in daemon still runs (its own zombie aside).
daemons_left() {
  local file
  for file in /proc/[0-9]*/cmdline; do
    grep -qsaF -- "$STAND_IN_MARK" "$file" 2>/dev/null && ! grep -qs '^State:.*Z' "${file%/cmdline}/status" && return 0
  done
  return 1
}
# nothing_left WHAT: fails unless no daemon runs and TMPDIR is empty.
nothing_left() {
  if daemons_left; then
    pkill -KILL -f -- "$STAND_IN_MARK" || true
    control_failed "$1: a stand-in daemon outlived the run (now killed)"
  fi
  [ -z "$(ls -A "$TMPDIR")" ] || control_failed "$1: the run left this in its TMPDIR: $(ls -A "$TMPDIR")"
}
# compilers starts a daemon and passes; presets checks that it is gone.
stand_in stopped compilers "$daemon"
stand_in stopped presets "$(declare -f daemons_left)"$'\n''! daemons_left || die "the daemon of the stage before still runs"'
nested stopped compilers presets
expect "a daemon of a passing stage" 0
nothing_left "a daemon of a passing stage"
stand_in stopped presets "$daemon"$'\n''die "the stand-in fails"'
nested stopped compilers presets
expect "a daemon of a failing stage" 1 'CI failed in stage presets: the stand-in fails'
nothing_left "a daemon of a failing stage"
# So in a TMPDIR whose name a pattern would read other than as it stands.
kept_tmpdir=$TMPDIR
export TMPDIR="$own/tmp/odd name+(1"
mkdir "$TMPDIR"
nested stopped compilers presets
expect "a daemon, in a TMPDIR named '${TMPDIR##*/}'" 1 'CI failed in stage presets: the stand-in fails'
nothing_left "a daemon, in a TMPDIR named '${TMPDIR##*/}'"
rmdir "$TMPDIR"
TMPDIR=$kept_tmpdir

# The lane: a daemon of one of its stages does not reach the next, and a
# stage that fails there fails the run once the stage in the foreground
# has ended, with the lane's output shown, and no stage starts after it.
stand_in stopped without-googletest "$daemon"
stand_in stopped workflow-schema "$(declare -f daemons_left)"$'\n''! daemons_left || die "the daemon of the stage before still runs"'
stand_in stopped compilers 'sleep 1'
stand_in stopped presets ':'
nested stopped without-googletest workflow-schema compilers presets
expect "the lane" 0 '==== stage workflow-schema, in the background: .*' ' +[0-9]+ s  workflow-schema \(in the background\)'
nothing_left "the lane"
stand_in stopped without-googletest 'die "the stand-in fails"'
nested stopped without-googletest workflow-schema compilers presets
expect "a failure in the lane" 1 'CI failed in stage without-googletest: the stand-in fails'
[ "$(tail -n 1 "$log")" = "CI failed in stage without-googletest: it ran in the background, and its output is above" ] \
  || control_failed "a failure in the lane: the last line does not name the stage in the background"
not_started "a failure in the lane" workflow-schema presets

# Signals. A signal for a moment named (a step, or the lane's stage) lands
# while that step waits, however slow the machine: the step named in
# STAND_IN_PAUSE waits 30 s once it has said what runs, and every stage
# a second, so that a signal after a delay lands in any of them.
pause='[ "${STAND_IN_PAUSE:-}" != "$(cat "$CI_RUNNING")" ] || sleep 30'
sed -i "s/^  record_place \"the \(set-up\|report\)\"\$/&\n  $(sed 's/[&/\]/\\&/g' <<<"$pause")/" "$own/stopped/.ci/step"
[ "$(grep -cxF "  $pause" "$own/stopped/.ci/step")" = 2 ] || die "the signal controls' edit no longer applies to .ci/step"
for name in without-googletest compilers presets; do
  stand_in stopped "$name" "$daemon"$'\n'"$pause"$'\n''sleep 1'
done
git -C "$own/stopped" add -A
# running_now [lane.]: what the nested run says runs in the foreground, or
# in the lane, once its folder has that file.
running_now() { cat "$TMPDIR"/tours-ci.*/runner/"${1:-}"running 2>/dev/null || true; }
# stop_at WHEN SIGNAL: starts a nested run in a process group of its own,
# as a terminal starts a command, and sends SIGNAL to the runner alone
# (SIGINT: to its group, as Ctrl-C does) after WHEN: a number of seconds
# after it starts, or the moment it says that WHEN runs.
stop_at() {
  local when=$1 signal=$2 runner _
  log=$own/stopped.log
  set -m
  local pause=
  [[ "$when" == [0-9]* ]] || pause=$when
  (cd "$own/stopped" && exec env --default-signal -u CI STAND_IN_PAUSE="$pause" bash .ci/run without-googletest compilers presets) \
    </dev/null >"$log" 2>&1 &
  runner=$!
  set +m
  # Delays count from when the runner's script starts, not its parent's.
  for _ in $(seq 300); do
    grep -qsaF .ci/run "/proc/$runner/cmdline" && break
    sleep 0.001
  done
  if [[ "$when" == [0-9]* ]]; then
    sleep "$when"
  else
    lane=
    [ "$when" = "stage without-googletest" ] && lane=lane.
    # One read a round, judged as read: a second read could land while a
    # step rewrites the file.
    for _ in $(seq 6000); do
      said=$(running_now "$lane")
      [ "$said" = "$when" ] && break
      sleep 0.01
    done
    [ "$said" = "$when" ] || control_failed "a signal in $when: the run did not say in 60 s that $when runs (it said: $said)"
  fi
  if [ "$signal" = INT ]; then kill -INT -- "-$runner"; else kill "-$signal" "$runner"; fi
  what="SIG$signal at $when"
  wait_limited "$runner" "$what"
  [ "$status" = $((128 + $(kill -l "$signal"))) ] || control_failed "$what: the nested run ended with status $status, not $((128 + $(kill -l "$signal")))"
  nothing_left "$what"
  [ ! -s "$log" ] || tail -n 1 "$log" | grep -qxE "CI stopped by SIG$signal in ((the set-up|stage (without-googletest|compilers|presets))(, with $in_lane running in the background)?|$in_lane, in the background|the report)" \
    || control_failed "$what: the last line is not the stop line"
  [[ "$when" == [0-9]* ]] || [[ "$(tail -n 1 "$log")" == "CI stopped by SIG$signal in "*"$when"* ]] \
    || control_failed "$what: the stop line does not name $when"
  echo "$what: status $status, nothing left${log:+, $(tail -n 1 "$log")}"
}
# wait_limited PID WHAT: waits up to 60 s for the nested run PID to end,
# leaving its status in $status; one that does not is killed and fails WHAT.
wait_limited() {
  local _
  for _ in $(seq 600); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$1" 2>/dev/null; then
    kill -KILL -- "-$1" 2>/dev/null || kill -KILL "$1"
    wait "$1" 2>/dev/null || true
    control_failed "$2: the nested run had not ended 60 s after it was stopped"
  fi
  status=0
  # (bash's note that the job was stopped by a signal is the control's own.)
  { wait "$1" || status=$?; } 2>/dev/null
}
in_lane="stage without-googletest"
signals=(TERM HUP INT)
n=0
for when in 0 0.001 0.002 0.005 0.01 0.02 0.04 0.08 "the set-up" "the set-up" "$in_lane" "$in_lane" \
  "stage compilers" "stage compilers" "stage presets" "stage presets" "the report" "the report" 0.6 1.1 1.5 1.9; do
  stop_at "$when" "${signals[n % 3]}"
  n=$((n + 1))
done

section "a run started with SIGINT and SIGHUP ignored"
stand_in stopped compilers 'grep -qx "SigIgn:[[:space:]]*0*" /proc/self/status || die "the stage started with signals ignored: $(grep SigIgn /proc/self/status)"'
stand_in stopped presets ':'
git -C "$own/stopped" add -A
log=$own/ignored.log
status=0
(cd "$own/stopped" && trap '' INT HUP && exec env -u CI timeout 120 bash .ci/run compilers presets) </dev/null >"$log" 2>&1 \
  || status=$?
expect "a run started with SIGINT and SIGHUP ignored" 0

section "a process that took an ID the run had"
# The lane (without-googletest, a moment long) ends while compilers runs:
# its ID, the runner's child that ends first, goes to a process of the
# control's, which must get no signal when the run is later stopped, by
# SIGTERM or by a failure.
stand_in stopped without-googletest 'touch "$STAND_IN_LANE"; sleep 0.5'
stand_in stopped compilers 'sleep 3'
stand_in stopped presets 'sleep 300'
git -C "$own/stopped" add -A
decoy_log=$own/decoy.log
export STAND_IN_LANE=$own/lane.started STAND_IN_DECOY=$own/decoy.ready
for how in TERM failure; do
  [ "$how" = TERM ] || stand_in stopped presets 'for _ in $(seq 100); do [ -e "$STAND_IN_DECOY" ] && break; sleep 0.1; done; die "the stand-in fails"'
  : >"$decoy_log"
  rm -f "$STAND_IN_DECOY" "$STAND_IN_LANE"
  log=$own/decoy-run.log
  (cd "$own/stopped" && exec env --default-signal -u CI bash .ci/run without-googletest compilers presets) </dev/null >"$log" 2>&1 &
  runner=$!
  for _ in $(seq 6000); do [ -e "$STAND_IN_LANE" ] && break; sleep 0.01; done
  [ -e "$STAND_IN_LANE" ] || control_failed "a decoy: the lane's stage did not start in 60 s"
  children=$(cat "/proc/$runner/task/$runner/children" 2>/dev/null || true)
  lane_id=
  for _ in $(seq 6000); do
    for pid in $children; do [ -e "/proc/$pid" ] || lane_id=$pid; done
    [ -n "$lane_id" ] && break
    sleep 0.01
  done
  [ -n "$lane_id" ] || control_failed "a decoy: none of the runner's children ($children) ended in 60 s"
  decoy=
  for _ in $(seq 50); do
    echo $((lane_id - 1)) >/proc/sys/kernel/ns_last_pid
    # The decoy leads a process group of its own, which a signal sent to
    # the lane's group would reach.
    set -m
    bash -c 'trap "echo got SIGTERM >>$0" TERM; trap "echo got SIGHUP >>$0" HUP; trap "echo got SIGINT >>$0" INT; sleep 30 & wait; wait' "$decoy_log" &
    decoy=$!
    set +m
    [ "$decoy" = "$lane_id" ] && break
    kill -KILL "$decoy"
    wait "$decoy" 2>/dev/null || true
    decoy=
  done
  [ -n "$decoy" ] || control_failed "a decoy: no process of the control's could take the ID $lane_id"
  touch "$STAND_IN_DECOY"
  [ "$how" = failure ] || {
    for _ in $(seq 1000); do [ "$(running_now)" = "stage presets" ] && break; sleep 0.01; done
    kill -TERM "$runner"
  }
  wait_limited "$runner" "a decoy, the run ended by $how"
  kill -0 "$decoy" 2>/dev/null || control_failed "a decoy with the ID $lane_id of the run's lane was killed when the run ended by $how"
  [ ! -s "$decoy_log" ] || control_failed "a decoy with the ID $lane_id of the run's lane, when the run ended by $how: $(cat "$decoy_log")"
  kill -KILL "$decoy"
  wait "$decoy" 2>/dev/null || true
  echo "a run ended by $how did not signal the process that took the ID $lane_id of its lane"
done

section "where no PID namespace can be made"
mkdir -p "$own/no-unshare"
printf '#!/bin/sh\necho "unshare: unshare failed: Operation not permitted" >&2\nexit 1\n' >"$own/no-unshare/unshare"
chmod +x "$own/no-unshare/unshare"
stand_in stopped compilers ':'
stand_in stopped presets ':'
git -C "$own/stopped" add -A
nested_env="PATH=$own/no-unshare:$PATH" nested stopped compilers presets
expect "without PID namespaces" 0
fallback='CI: no PID namespace can be made here \(unshare .* true failed\), so each step runs as a process group of its own, and a process that leaves its group outlives the run'
head -n 1 "$log" | grep -qxE "$fallback" && tail -n 1 "$log" | grep -qxE "$fallback" \
  || control_failed "without PID namespaces, the run does not say so in its first and last lines"
echo "the runner keeps each promise on its nested runs"
