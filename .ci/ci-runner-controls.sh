# The runner keeps its promises: daemons, signals, namespaces, environment, packages, HOME, skips, documented commands.
#
# On nested runs in a git copy whose stages are stand-ins: a daemon that
# leaves its session, clears its environment and ignores SIGTERM is gone
# after a pass, a failure and each signal; a failure is named, a pass prints
# no failure line; Ctrl-C pressed 3 times leaves no folder of 100,000 files,
# and the stop line names the stage (or the set-up, during the configure or
# mktemp), as it does on SIGUSR1; under nohup a hangup stops no Ninja build;
# after SIGKILL nothing of the run goes on (without a PID namespace, nothing
# but what the stage started), and a later run passes; the stop line names
# the steps that CTest's report shows running, or the step that ended last,
# or that every step ended, on signals sent as a stage ends, between steps,
# after a stage's time limit, which is named too, and after a stage printed
# that another passed; an unshare or a setpriv that runs nothing, drops a
# status or makes no namespace fails the run; a stage that a signal of its
# own ends, or its time limit, is named, as is one that failed before a
# stop; no line a stage prints (CTest's lines of other steps, its own pass
# line, another stage's failure) changes what the run says, a stage's kill
# 0 ends that stage alone, and a step killed from outside is named; a
# missing tee, ctest, setpriv or env is named, and a failing tee fails the
# run; CDPATH steers no cd, nor CTEST_OUTPUT_ON_FAILURE, BASH_ENV, BASHOPTS
# or SHELLOPTS the run, nor GTEST_FILTER and GTEST_OUTPUT a unit test,
# CXXFLAGS=-w a warning or MAKEFLAGS=-i a failing command, and a parallel
# level that is no number is refused; 40 early signals with every core busy
# each end the run as they should; a TMPDIR that holds a newline or
# 3,000 characters, or a ';' or a '\' in TMPDIR or the checkout, is refused
# with nothing written; CI_JUNIT that names a device, a FIFO or a link to
# one is refused, no earlier run's file survives a stopped or a refused
# run, and a failed
# write fails the run; a bad CI_TIMEOUT or CI_JUNIT is refused, a relative
# TMPDIR is taken from where the run starts, the runner's own variables set
# outside change nothing, and the settings do not reach a stage; an env, a
# setsid or a setpriv without the option the runner needs is named; the
# runner edited in place during its run runs on; the benchmark's figures
# are shown at the end, and CI_JUNIT keeps every step's output; a skipped
# stage shows as one; without PID namespaces a full run passes, saying so;
# the documents checked are CI's copy; without root a missing package is
# named, and a read-only folder is removed; HOME stays empty; and no way of
# hiding a block escapes the check.
# Packages: git cmake ninja-build python3-markdown-it util-linux procps make g++ libc6-dev libgtest-dev
# shellcheck source=lib.sh
. "${BASH_SOURCE[0]%/*}/lib.sh"

export HOME=$own/home STAND_IN_READY=$own/ready STAND_IN_MARK="tours-ci-stand-in-daemon-$$"
mkdir "$HOME"
git_copy "$own/run"
# The stand-ins, and the commands that stand in for the runner's, set these two in their own lines.
printf -v line 'export STAND_IN_READY=%q STAND_IN_MARK=%q' "$STAND_IN_READY" "$STAND_IN_MARK" && stand_in_env=("$line")
# command_in DIR NAME BODY: a command NAME, a sh script, in the new folder $own/DIR.
command_in() {
  mkdir "$own/$1" && printf '#!/bin/sh\n%s\n%s\n' "${stand_in_env[0]}" "$3" >"$own/$1/$2" && chmod +x "$own/$1/$2"
}
daemon='setsid env -i bash -c '\''trap "" TERM; exec -a "$0" sleep 300'\'' "$STAND_IN_MARK"'
daemon+=' </dev/null >/dev/null 2>&1 &'
# nothing_left WHAT: fails unless no folder is left, nor a daemon where the
# nested run made PID namespaces (else it says so, and the daemon is killed).
nothing_left() {
  ! pgrep -f -- "^$STAND_IN_MARK" >/dev/null ||
    { pkill -KILL -f -- "^$STAND_IN_MARK" && grep -q '^CI: no PID namespace' "$log"; } \
    || control_failed "$1: a daemon outlived the run"
  [ -z "$(ls -A "$own/tmp")" ] || control_failed "$1: the run left this behind: $(ls -A "$own/tmp")"
  echo "$1: status $status, nothing left"
}
# expect_left WHAT STATUS [LINE...]: expect, and nothing_left.
expect_left() { expect "$@" && nothing_left "$1"; }

section "daemons, and a failing stage"
command_in known tours-ci-never-known :
stand_in compilers "# Packages: tours-ci-never-known"$'\n'"$daemon"
stand_in presets "$daemon"$'\n''die "the stand-in fails"'
nested_env=(PATH="$own/known:$PATH")
nested run compilers
expect_left "a passing run" 0
! grep -E '^([0-9]+: )?CI failed' "$log" || control_failed "a passing run printed a failure line"
nested run compilers presets
expect_left "a failing stage" 1 'CI failed in stage presets: the stand-in fails' \
  '[[:space:]]*[0-9]+ - presets \(Failed\)'

section "signals"
# stop HOW SIGNAL...: runs the compilers stand-in (or the stages that stop_stages lists) in a
# session of its own, every signal at its default (under nohup, HUP ignored, if HOW says so), and
# once it is ready (or once its output has a line that stop_when matches) and stop_after seconds
# more have gone, sends each SIGNAL, 0.2 s apart: TERM and KILL to the runner alone, as kill
# does, INT and HUP to its process group, as Ctrl-C and a hangup do. A run still there after
# 2 minutes is killed.
stop_stages=(compilers) stop_when='' stop_after=0
stop() {
  local how=$1 runner watchdog signal ignore=() && shift
  rm -f "$STAND_IN_READY" "$STAND_IN_READY.ended" "$own/watchdog"
  [ "$how" != nohup ] || ignore=(--ignore-signal=HUP)
  (cd "$own/run" && exec setsid env --default-signal "${ignore[@]}" "${contributor[@]}" TMPDIR="$own/tmp" \
    "${nested_env[@]}" bash .ci/run "${stop_stages[@]}") </dev/null >"$own/stopped.log" 2>&1 &
  runner=$! log=$own/stopped.log
  (sleep 120 && touch "$own/watchdog" && kill -KILL -- "-$runner") 2>/dev/null &
  watchdog=$!
  for _ in $(seq 600); do
    if [ -n "$stop_when" ]; then grep -qE -- "$stop_when" "$log" && break; else [ -e "$STAND_IN_READY" ] && break; fi
    sleep 0.1
  done
  sleep "$stop_after"
  for signal in "$@"; do
    case $signal in
    TERM | KILL) kill "-$signal" "$runner" ;;
    *) kill "-$signal" -- "-$runner" ;;
    esac 2>/dev/null || true
    sleep 0.2
  done
  status=0 && { wait "$runner" 2>/dev/null || status=$?; }
  kill "$watchdog" 2>/dev/null || [ ! -e "$own/watchdog" ] ||
    control_failed "a run stopped by $*: it had not ended in 2 minutes"
}
# The stand-in is a real build, whose one step marks it ready, then runs for 5 s: ninja, which handles
# SIGHUP itself, stops on one only if the signal reaches it.
mkdir "$own/slow" && cat >"$own/slow/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(slow NONE)
add_custom_target(slow ALL COMMAND touch "$ENV{STAND_IN_READY}" COMMAND sleep 5)
CMAKE
stand_in compilers "$daemon
mkdir \"\$own/many\" && (cd \"\$own/many\" && seq 100000 | xargs touch)
cmake -S '$own/slow' -B \"\$own/build\" -G Ninja >/dev/null && cmake --build \"\$own/build\"
touch \"\$STAND_IN_READY.ended\""
for signals in TERM HUP "INT INT INT" USR1; do
  # shellcheck disable=SC2086 # one signal a word
  stop plain $signals
  signal=${signals%% *}
  expect_left "SIG$signals, with 100,000 files in the folder" $((128 + $(kill -l "$signal")))
  [ "$(tail -n 1 "$log")" = "CI stopped by SIG$signal in stage compilers" ] \
    || control_failed "SIG$signals: the last line is not the stop line"
  [ ! -e "$STAND_IN_READY.ended" ] || control_failed "SIG$signals: the stage ran to its end"
  ! grep -E '^([0-9]+: )?CI failed' "$log" ||
    control_failed "SIG$signals: a run that a signal stopped printed a failure line"
done
stop nohup HUP
expect_left "a hangup under nohup" 0
[ -e "$STAND_IN_READY.ended" ] || control_failed "a hangup under nohup: the build did not run to its end"
grep -q 'interrupted by user' "$log" && control_failed "a hangup under nohup reached ninja"
# SIGKILL: the runner cannot remove its folder, but nothing of the run goes on, and a later run passes.
stop plain KILL
expect "SIGKILL to the runner" 137
sleep 1
# Without a PID namespace, what the stage started (its build, the daemon) may outlive it; nothing of the run's own
# may: ctest, the step, the stage's script.
! pgrep -af -- "$own/tmp/tours ci[^/]*/(ctest|src/\.ci/)" ||
  control_failed "SIGKILL to the runner: a process of the run's own goes on"
if grep -q '^CI: no PID namespace' "$log"; then
  pkill -KILL -f -- "$own/tmp/tours ci|^$STAND_IN_MARK" && sleep 0.5
else
  ! pgrep -af -- "$own/tmp/tours ci|^$STAND_IN_MARK" ||
    control_failed "SIGKILL to the runner: something of its run goes on"
fi
left=$(ls -A "$own/tmp") && [ -n "$left" ] ||
  control_failed "SIGKILL to the runner: it left no folder, which it cannot remove"
stand_in presets ':'
nested run presets
expect "a run after one that SIGKILL ended, in the same TMPDIR" 0
[ "$(ls -A "$own/tmp")" = "$left" ] || control_failed "a run after a SIGKILL: its folder was not the only one left"
rm -rf -- "${own:?}/tmp/$left"
echo "SIGKILL to the runner: nothing of its run went on, and a later run passed"
# A signal while the runner configures .ci/CMakeLists.txt, which the copy makes slow.
sed -i "/^project/a execute_process(COMMAND touch \"$STAND_IN_READY\" COMMAND sleep 5)" \
  "$own/run/.ci/CMakeLists.txt"
stop plain TERM
expect_left "SIGTERM during the configure of .ci/" 143
[ "$(tail -n 1 "$log")" = "CI stopped by SIGTERM in the set-up" ] \
  || control_failed "SIGTERM during the configure: the last line is not the stop line"
git -C "$own/run" checkout -q -- .ci/CMakeLists.txt
echo "SIGTERM during the configure: the stop line names the set-up"
# Early signals, with every core busy: each ends the run with 128 plus its number, its stop line last (or, before
# the runner has set its traps, no line at all), no error of bash's and nothing left. (bash ignores SIGQUIT until
# then, so it is not sent here.)
stand_in compilers 'sleep 1' && busy=()
for _ in $(seq "$(nproc)"); do timeout 120 sh -c 'while :; do :; done' & busy+=($!); done
for _ in $(seq 40); do
  early=(HUP INT PIPE ALRM TERM USR1 USR2) && signal=${early[RANDOM % 7]} && printf -v delay '0.%03d' $((RANDOM % 30))
  log=$own/early.log && : >"$log" # (a run ended before its redirection leaves it empty)
  (cd "$own/run" && exec setsid env --default-signal "${contributor[@]}" TMPDIR="$own/tmp" bash .ci/run compilers) \
    </dev/null >"$log" 2>&1 &
  runner=$!
  for _ in $(seq 2000); do kill -0 -- "-$runner" 2>/dev/null && break; sleep 0.001; done # the delay: from its session
  sleep "$delay" # (a run that has already ended is judged by its status)
  case $signal in INT | HUP) kill "-$signal" -- "-$runner" ;; *) kill "-$signal" "$runner" ;; esac 2>/dev/null || :
  status=0 && { wait "$runner" 2>/dev/null || status=$?; }
  [ "$status" = $((128 + $(kill -l "$signal"))) ] || control_failed "SIG$signal after $delay s: status $status"
  [ ! -s "$log" ] || tail -n 1 "$log" | grep -q "^CI stopped by SIG$signal " ||
    control_failed "SIG$signal after $delay s: the last line is not the stop line"
  ! grep -E '^[^ ]+: line [0-9]+: ' "$log" || control_failed "SIG$signal after $delay s: bash printed an error"
  nothing_left "SIG$signal after $delay s" >/dev/null
done
kill "${busy[@]}" 2>/dev/null || true
wait "${busy[@]}" 2>/dev/null || true
echo "40 early signals, with every core busy: each ended the run as it should"

section "the stop line names what CTest's report shows running, or the step it came after"
# as_reported WHAT: fails unless the stop line, the log's last, names the steps that the
# log's CTest lines show started and not ended, or, where none is, says that the run
# stopped between steps, after the one they show ended last.
as_reported() {
  local stop name named unended=() ended
  stop=$(tail -n 1 "$log")
  while read -r name; do
    grep -qE "^ *[0-9]+/[0-9]+ +Test +#[0-9]+: $name " "$log" || unended+=("$name")
  done < <(sed -nE 's/^ +Start +[0-9]+: ([^ ]+)$/\1/p' "$log")
  ended=$(sed -nE 's/^ *[0-9]+\/[0-9]+ +Test +#[0-9]+: ([^ ]+) .*/\1/p' "$log" | tail -n 1)
  case $stop in
  "CI stopped by SIGTERM after every step ended")
    [ ${#unended[@]} = 0 ] && [ "$ended" = report ] && grep -q '100% tests passed' "$log" ||
      control_failed "$1: '$stop', where CTest shows ${unended[*]:-nothing} running, and $ended ended last"
    ;;
  "CI stopped by SIGTERM between steps, after "*)
    [ ${#unended[@]} = 0 ] && { [ "$stop" = "CI stopped by SIGTERM between steps, after stage $ended ended" ] ||
      [ "$stop" = "CI stopped by SIGTERM between steps, after the $ended ended" ]; } ||
      control_failed "$1: '$stop', where CTest shows ${unended[*]:-nothing} running, and $ended ended last"
    ;;
  "CI stopped by SIGTERM in "*)
    named=$(sed -E 's/^CI stopped by SIGTERM in //; s/(^| and )(stage|the) / /g; s/^ //' <<<"$stop")
    [ "$named" = "${unended[*]}" ] ||
      control_failed "$1: '$stop', where CTest shows ${unended[*]:-nothing} running"
    ;;
  *) control_failed "$1: the last line is not the stop line" ;;
  esac
}
# SIGTERM as the stage ends, or the report runs: the line names what was running. (A signal
# that comes once the run has ended finds nothing to stop.)
stand_in compilers 'touch "$STAND_IN_READY" && sleep 0.3'
for stop_after in 0.1 0.2 0.26 0.28 0.29 0.295; do
  stop plain TERM
  if [ "$status" = 0 ]; then
    expect_left "SIGTERM $stop_after s after the stage started, after the run's end" 0
  else
    expect_left "SIGTERM $stop_after s after the stage started" 143
    as_reported "SIGTERM $stop_after s after the stage started"
  fi
  echo "  $stop_after s: $(tail -n 1 "$log")"
done
stop_after=0
# Between steps, as a ctest whose report shows the set-up and a stage ended holds it.
command_in between ctest 'cat <<REPORT
Test project $PWD
    Start  1: set-up
1/3 Test  #1: set-up ...........................   Passed    0.10 sec
    Start  5: compilers
2/3 Test  #5: compilers ........................   Passed    0.20 sec
REPORT
touch "$STAND_IN_READY" && exec sleep 30'
nested_env=(PATH="$own/between:$PATH")
stop plain TERM
expect_left "SIGTERM between steps" 143 'CI stopped by SIGTERM between steps, after stage compilers ended'
as_reported "SIGTERM between steps"
# Between steps, the step that ended last, not the one that started last; and after every step ended, while
# CTest writes its summary.
rm -rf "$own/between" && command_in between ctest 'cat <<REPORT
Test project $PWD
    Start  1: set-up
1/4 Test  #1: set-up ...........................   Passed    0.10 sec
    Start  5: compilers
    Start 21: without-googletest
2/4 Test #21: without-googletest ...............   Passed    0.20 sec
3/4 Test  #5: compilers ........................   Passed    0.30 sec
REPORT
[ ! -e "$STAND_IN_READY.all" ] || printf "    Start  2: report\n4/4 Test  #2: report .....   Passed  0.1 sec\n\n%s\n" \
  "100% tests passed, 0 tests failed out of 4"
touch "$STAND_IN_READY" && exec sleep 30'
stop_stages=(compilers without-googletest)
stop plain TERM
expect_left "SIGTERM between steps that ended in another order" 143 \
  'CI stopped by SIGTERM between steps, after stage compilers ended'
as_reported "SIGTERM between steps that ended in another order"
touch "$STAND_IN_READY.all"
stop plain TERM
expect_left "SIGTERM after every step ended" 143 'CI stopped by SIGTERM after every step ended'
as_reported "SIGTERM after every step ended"
rm "$STAND_IN_READY.all"
# A stage whose output holds CTest's line that the other stage passed, and which fails: it still runs, and the
# one that failed is named.
nested_env=() stop_when='Test +#[0-9]+: compilers .*Failed'
stand_in compilers 'echo "3/4 Test #21: without-googletest ...............   Passed    0.20 sec" && die "it forges"'
stand_in without-googletest 'sleep 1 && touch "$STAND_IN_READY" && sleep 30'
stop plain TERM
expect_left "SIGTERM after a stage printed that another passed" 143 \
  'CI stopped by SIGTERM in stage without-googletest' \
  "CI failed in stage compilers, before the stop \\(CTest's line for it is above\\)"
awk '$0 == "CI stopped by SIGTERM in stage without-googletest" { print before } { before = $0 }' "$log" |
  grep -q 'compilers, before the stop' ||
  control_failed "SIGTERM after a stage failed: the stop line is not preceded by the failure"
# And during mktemp, which the run waits on.
command_in slow-mktemp mktemp 'touch "$STAND_IN_READY" && sleep 2 && exec /usr/bin/mktemp "$@"'
nested_env=(PATH="$own/slow-mktemp:$PATH") stop_stages=(compilers) stop_when=''
stop plain INT
expect_left "SIGINT during mktemp" 130 'CI stopped by SIGINT in the set-up'
[ "$(tail -n 1 "$log")" = "CI stopped by SIGINT in the set-up" ] || control_failed "SIGINT during mktemp: no stop line"
# A stage past its time limit, in one chain, and a signal while the other chain's stage runs.
stand_in compilers 'sleep 60'
stand_in without-googletest 'sleep 2'
stand_in workflow-macos 'sleep 60'
stop_stages=(compilers without-googletest workflow-macos)
stop_when='Test +#[0-9]+: compilers .*Timeout'
nested_env=(CI_TIMEOUT=3)
stop plain TERM
expect_left "SIGTERM after a stage ran past its limit" 143 \
  'CI failed in stage compilers: it ran past its limit of 3 s, and CTest stopped it' \
  'CI stopped by SIGTERM in stage workflow-macos'
as_reported "SIGTERM after a stage ran past its limit"
stop_stages=(compilers) stop_when='' nested_env=()
echo "the stop line names what CTest shows running, or the step that ended last, and a step past its limit"

section "a step passes only if it ran to its end, and every failure is named"
# lying COMMAND BODY: the nested runs find first on their PATH a COMMAND (unshare, setpriv) that does
# BODY, what it does wrong.
lying() {
  rm -rf "$own/lying" && command_in lying "$1" "$2"
  nested_env=(PATH="$own/lying:$PATH")
}
stand_in compilers 'echo the stand-in ran'
lying unshare 'exit 0'
nested run compilers
expect "an unshare that exits 0 and runs nothing" 1 \
  "CI failed in the set-up: it did not run to its end, and said nothing of why; .*"
lying unshare "/usr/bin/unshare \"\$@\"; exit 0"
stand_in presets 'die "the stand-in fails"'
nested run presets
expect "an unshare that drops the status" 1 'CI failed in stage presets: the stand-in fails' \
  '[[:space:]]*[0-9]+ - presets \(Failed\)'
lying unshare 'while [ "${1#-}" != "$1" ]; do shift; done && exec "$@"'
nested run compilers
expect "an unshare that makes no namespace" 1 \
  'CI failed in the set-up: this is not the first process of a new PID namespace, .*'
lying setpriv 'exit 0'
nested run compilers
expect "a setpriv that exits 0 and runs nothing" 1 'CI failed in (the runner|the set-up): .*'
# (It drops a step's status alone: where no namespace can be made, a probe of one would pass too.)
lying setpriv 'case " $* " in *"/.ci/stage "*) ;; *) exec /usr/bin/setpriv "$@" ;; esac
while [ "${1#-}" != "$1" ] || [ "$1" = KILL ]; do shift; done; "$@"; exit 0'
nested run presets
expect "a setpriv that drops the status" 1 'CI failed in stage presets: the stand-in fails'
echo "an unshare or a setpriv that runs nothing, drops a status or makes no namespace: each run failed, naming it"
nested_env=()
stand_in compilers 'kill -KILL $$'
nested run compilers
expect_left "a stage that a signal of its own ends" 1 \
  'CI failed in stage compilers: it ended with status 137, as SIGKILL ends a process, which this run did not send'
stand_in compilers 'exit 130'
nested run compilers
expect_left "a stage that exits 130" 1 \
  'CI failed in stage compilers: it ended with status 130, as SIGINT ends a process, which this run did not send'
stand_in compilers "$daemon"$'\n''sleep 60'
nested_env=(CI_TIMEOUT=3)
nested run compilers
expect_left "a stage past its time limit" 1 \
  'CI failed in stage compilers: it ran past its limit of 3 s, and CTest stopped it'
nested_env=()

section "no line a step prints steers what the run says, nor a step's kill 0 the run"
# A stage that prints CTest's lines for other steps, the benchmark past its limit and the report passed, then
# fails; one that prints its own pass line and fails; one that ends its process group (kill 0) beside another
# stage, which runs on to its end; and one that something outside kills.
stand_in compilers ':'
stand_in presets 'printf "    Start 28: benchmark\n4/6 Test #28: benchmark ....***Timeout 2.00 sec\n"
echo "5/6 Test #2: report ...   Passed    0.01 sec" && die "the stand-in forges"'
nested run presets compilers
expect_left "a failing stage that prints CTest's lines" 1 'CI failed in stage presets: the stand-in forges' \
  '[[:space:]]*[0-9]+ - presets \(Failed\)'
tail -n 3 "$log" | grep -qxF 'CI failed in stage presets: the stand-in forges' ||
  control_failed "a failing stage that prints CTest's lines: its failure is not among the last lines"
stand_in compilers 'echo "CI: step compilers ran to its end, in run $CI_RUN" && exit 1'
nested run compilers
expect_left "a stage that prints its pass line and exits 1" 1 \
  'CI failed in stage compilers \(status 1\), without saying why: its output is above'
stand_in compilers 'echo "CI: step compilers ran to its end, in run $CI_RUN" && exit_said'
nested run compilers
expect_left "a stage that prints its pass line and exits 1, as if it had said why" 1 \
  "CI failed in stage compilers: it did not run to its end, and said nothing of why; .*"
# Of a failed step's lines, those that name it are its last lines, even after a line it left unended.
stand_in compilers 'echo "CI failed in stage benchmark: the stand-in forges"
printf partial && die "the real reason"'
nested run compilers
expect_left "a stage that names another, then fails after a line left unended" 1 \
  '([0-9]+: )?CI failed in stage benchmark: the stand-in forges' 'CI failed in stage compilers: the real reason'
tail -n 3 "$log" >"$own/last" # the last line may be the no-namespace one
grep -qxF 'CI failed in stage compilers: the real reason' "$own/last" && ! grep -q benchmark "$own/last" ||
  control_failed "a stage that names another: the last lines are not its own reason alone"
stand_in compilers 'trap "kill 0" EXIT && sleep 1'
stand_in without-googletest 'sleep 3 && touch "$checkout/../without-googletest-ended"'
nested run compilers without-googletest
expect_left "a stage that ends its process group" 1 "CI failed in stage compilers: (it ended with status 143, as\
 SIGTERM ends a process, which this run did not send|it did not run to its end, and said nothing of why; .*)"
[ -e "$own/without-googletest-ended" ] || control_failed "a stage's kill 0 ended the other stage"
lying setpriv 'for last; do :; done; [ "$last" != compilers ] || kill -SEGV $$; exec /usr/bin/setpriv "$@"'
stand_in compilers ':'
nested run compilers
expect_left "a step killed from outside" 1 \
  'CI failed in stage compilers: it did not run to its end, and said nothing of why; .*'
grep -qE 'compilers .*Exception: SegFault' "$log" || control_failed "a step killed from outside: CTest saw no SegFault"
# What runs the steps, missing (each named so) or failing.
for tool in tee ctest setpriv env; do
  rm -rf "$own/without" && mkdir "$own/without"
  for dir in ${PATH//:/ }; do for file in "$dir"/*; do ln -s "$file" "$own/without/" 2>/dev/null || :; done; done
  rm "$own/without/$tool" && status=0 log=$own/without.log
  (cd "$own/run" && /usr/bin/env "${contributor[@]}" PATH="$own/without" TMPDIR="$own/tmp" /bin/bash .ci/run presets) \
    </dev/null >"$log" 2>&1 || status=$?
  expect_left "without $tool" 1 "CI failed in the set-up: $tool is missing"
done
lying tee 'exit 1'
nested run presets
expect_left "a tee that fails" 1 \
  'CI failed in the runner: ctest ended with status [0-9]+, and its report names no step that failed: .*'
nested_env=()
echo "a step's lines, its kill 0 and what kills it from outside steer nothing; what runs the steps is named"

section "the caller's environment: CDPATH, TMPDIR"
cp -a "$own/run" "$own/other" && echo 'die "the other checkout ran"' >>"$own/other/.ci/presets.sh"
stand_in presets ':'
nested_env=(CDPATH="$own/other")
nested run presets
expect_left "a CDPATH that names another checkout" 0
rm -rf "$own/other"
# Settings of the caller's that would put a step's output into CTest's report, have every shell of the run
# pass a step, or change the runner's own globbing and redirections.
echo 'case $0 in */stage) echo "CI: step $1 ran to its end, in run $CI_RUN" && exit 0 ;; esac' >"$own/bash_env"
stand_in presets 'printf "    Start 28: benchmark\n4/6 Test #28: benchmark ....***Timeout 2.00 sec\n"; exit 3'
stand_in compilers ':'
nested_env=(CTEST_OUTPUT_ON_FAILURE=1 BASH_ENV="$own/bash_env" BASHOPTS=failglob SHELLOPTS=noclobber)
nested run presets compilers
expect_left "CTEST_OUTPUT_ON_FAILURE, BASH_ENV, BASHOPTS and SHELLOPTS set" 1 \
  "CI failed in stage presets \\(status 3\\), without saying why: its output is above"
# GoogleTest's variables would hide a failing unit test and write its XML outside the run, CXXFLAGS=-w a warning,
# and MAKEFLAGS=-i a failing command; a parallel level that is no number is refused.
mkdir "$own/fixture" && cat >"$own/fixture/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(fixture CXX)
find_package(GTest REQUIRED)
enable_testing()
add_executable(unit unit.cpp)
target_link_libraries(unit GTest::gtest_main)
add_test(NAME unit COMMAND unit)
add_executable(warns warns.cpp)
target_compile_options(warns PRIVATE -Wall -Werror)
add_custom_target(fails COMMAND false)
CMAKE
printf '#include <gtest/gtest.h>\nTEST(Unit, Broken) { EXPECT_EQ(1, 2); }\n' >"$own/fixture/unit.cpp"
printf 'int main() {\n  int unused = 0;\n  return 0;\n}\n' >"$own/fixture/warns.cpp"
configure="cmake -S '$own/fixture' -B \"\$own/build\" -G 'Unix Makefiles' >/dev/null"
stand_in presets "$configure && cmake --build \"\$own/build\" --target unit
run_tests \"\$own/unit.log\" ctest --test-dir \"\$own/build\" --no-tests=error"
nested_env=(GTEST_FILTER=-\* GTEST_OUTPUT="xml:$own/gtest-xml/")
nested run presets
expect_left "GTEST_FILTER=-* and GTEST_OUTPUT set, with a failing unit test" 1 \
  'CI failed in stage presets: ctest .* failed with status 8; the tests that failed: [0-9]+ - unit \(Failed\)'
[ ! -e "$own/gtest-xml" ] || control_failed "GTEST_OUTPUT set: the unit test wrote outside the run"
stand_in presets "$configure && cmake --build \"\$own/build\" --target warns"
nested_env=(CXXFLAGS=-w)
nested run presets
expect_left "CXXFLAGS=-w, with a warning" 1 'CI failed in stage presets: status [0-9]+ at .*: cmake --build .*'
grep -q "warns.cpp.*unused" "$log" || control_failed "CXXFLAGS=-w, with a warning: the warning is not shown"
stand_in presets "$configure && ! cmake --build \"\$own/build\" --target fails || die 'a failing command passed'"
nested_env=(MAKEFLAGS=-i)
nested run presets
expect_left "MAKEFLAGS=-i, on a correct build" 0
for setting in CMAKE_BUILD_PARALLEL_LEVEL=abc CTEST_PARALLEL_LEVEL=0; do
  nested_env=("$setting")
  nested run presets
  expect "$setting" 1 "CI failed in the set-up: $setting is not a whole number of jobs from 1 to 9999"
done
stand_in presets ':'
newline=$own/new$'\n'line long=$own/long
for _ in $(seq 30); do long+=/$(printf '%099d' 0); done
mkdir "$newline" && mkdir -p "$long"
nested_env=(TMPDIR="$newline")
nested run presets
expect "a TMPDIR that holds a newline" 1 "CI failed in the set-up: the path \\$'.*/new\\\\nline' holds a ';', \
a '\\\\' or a newline, which CMake would misread; .*"
[ -z "$(ls -A "$newline")" ] || control_failed "a TMPDIR that holds a newline: the run wrote files"
nested_env=(TMPDIR="$long")
nested run presets
expect "a TMPDIR of 3,000 characters" 1 "CI failed in the set-up: the path .* is longer than 1000 characters, .*"
[ -z "$(ls -A "$long")" ] || control_failed "a TMPDIR of 3,000 characters: the run wrote files"
rm -rf "$newline" "$own/long"
nested_env=()
echo "CDPATH steers no cd, and a TMPDIR that CTest cannot hold is refused with nothing written"

section "CI_JUNIT is written as a file, never over one"
# A device node or a FIFO, named or through a link, is refused and left as it was; a run stopped early leaves no
# earlier run's file; a run that cannot write the file fails, saying so.
if [ "$CI_ROOT" = yes ]; then mknod "$own/node" c 1 3; else mkfifo "$own/node"; fi
ln -s node "$own/node-link"
for file in node node-link; do
  nested_env=(CI_JUNIT="$own/$file")
  nested run presets
  expect "CI_JUNIT=$file" 1 "CI failed in the set-up: CI_JUNIT=.* is not a file \(a device, a FIFO, a folder are\
 not\), in a folder that exists"
  [ -c "$own/node" ] || [ -p "$own/node" ] || control_failed "CI_JUNIT=$file: the node was replaced"
done
rm "$own/node" "$own/node-link"
echo '<testsuite failures="0"/>' >"$own/steps.xml"
nested_env=(CI_JUNIT="$own/steps.xml")
stand_in compilers 'touch "$STAND_IN_READY" && sleep 30'
stop plain TERM
expect_left "CI_JUNIT, in a run stopped early" 143 'CI stopped by SIGTERM in stage compilers'
[ ! -s "$own/steps.xml" ] || control_failed "CI_JUNIT, in a run stopped early: an earlier run's file is left"
lying cat '[ "$2" != "$(dirname "$2")/junit.xml" ] || exit 1; exec /usr/bin/cat "$@"'
nested_env+=(CI_JUNIT="$own/steps.xml")
nested run presets
expect_left "CI_JUNIT that cannot be written" 1 \
  "CI failed in the runner: the steps' JUnit XML could not be written to CI_JUNIT=.*"
nested_env=() && rm "$own/steps.xml"
echo "CI_JUNIT: a node is refused, an earlier file does not survive, and a failed write fails the run"

section "paths that CMake would misread"
for name in 'semi;colon' 'back\slash'; do
  mkdir "$own/$name"
  nested_env=(TMPDIR="$own/$name" CI_JUNIT="$own/steps.xml")
  nested run presets
  expect "a TMPDIR named $name" 1 "CI failed in the set-up: the path .* holds a ';', a '\\\\' or a newline, .*"
  [ -z "$(ls -A "$own/$name")" ] && [ ! -e "$own/semi" ] && [ ! -e "$own/steps.xml" ] ||
    control_failed "a TMPDIR named $name, with CI_JUNIT set: the run wrote files"
  nested_env=()
  cp -a "$own/run" "$own/$name/run"
  nested "$name/run" presets
  expect "a checkout named $name" 1 "CI failed in the set-up: the path .* holds a ';', a '\\\\' or a newline, .*"
  rm -rf -- "${own:?}/$name"
  echo "a TMPDIR and a checkout named $name: refused, with nothing written"
done
[ -z "$(ls -A "$own/tmp")" ] || control_failed "a path that CMake would misread: the run wrote files"

section "what the run is given, and what starts its children"
# Each setting is checked before anything is written, a relative TMPDIR from the folder the
# run starts in; none of the runner's own variables comes from outside, nor reaches a stage
# from the settings; and a tool too old is named, with the release that has what it needs.
stand_in presets '[ -z "${CI_JUNIT:-}${CI_TIMEOUT:-}" ] || die "the stage sees CI_JUNIT or CI_TIMEOUT"'
for setting in CI_TIMEOUT=abc CI_TIMEOUT=0 CI_TIMEOUT=1.5 CI_TIMEOUT=10000001 "CI_JUNIT=$own/no-such/s.xml" \
  "TMPDIR=$own/no-such"; do
  echo '<testsuite failures="0"/>' >"$own/steps.xml" && nested_env=(CI_JUNIT="$own/steps.xml" "$setting")
  nested run presets
  expect "$setting" 1 "CI failed in the set-up: ${setting%%=*}=.* (is not a whole number of seconds from 1 to\
 10000000, CTest's largest limit|is not a file \(a device, a FIFO, a folder are not\), in a folder that exists|is\
 not a folder)"
  [ -z "$(ls -A "$own/tmp")" ] && [ ! -e "$own/no-such" ] || control_failed "$setting: the run wrote files"
  [[ $setting == CI_JUNIT=* ]] || [ ! -s "$own/steps.xml" ] ||
    control_failed "$setting: the refused run left an earlier run's XML in CI_JUNIT"
done
nested_env=(CI_JUNIT="$own/steps.xml" CI_TIMEOUT=60 CI_STAGE=presets CI_PLACE=elsewhere CI_WORK="$own")
nested run presets
expect_left "settings that the stages do not see, and the runner's own variables set outside" 0
mkdir "$own/run/tests/relative-tmp"
log=$own/relative.log
(cd "$own/run/tests" && env "${contributor[@]}" TMPDIR=relative-tmp bash ../.ci/run presets) >"$log" 2>&1 \
  && [ -z "$(ls -A "$own/run/tests/relative-tmp")" ] \
  || control_failed "a TMPDIR relative to the folder the run starts in: the run failed, or left files there"
rmdir "$own/run/tests/relative-tmp"
while IFS='|' read -r name option release; do
  lying "$name" "case \" \$* \" in *\" $option \"*) echo \"$name: unrecognized option '$option'\" >&2 && exit 1 ;; esac
exec /usr/bin/$name \"\$@\""
  nested run presets
  expect "a $name without $option" 1 "CI failed in the set-up: '$name $option( KILL)? true' failed: the runner needs\
 $name to take $option, which $release and newer have"
done <<'TOOLS'
env|--default-signal|coreutils 8.31
setsid|--wait|util-linux 2.24
setpriv|--pdeathsig|util-linux 2.33
TOOLS
rm "$own/run/README.md"
nested_env=(CI_STAGE=presets)
nested run presets
expect "a tracked file missing, with CI_STAGE set outside" 1 \
  "CI failed in the set-up: git tracks README.md, missing from the working tree: .*"
git -C "$own/run" checkout -q -- README.md
nested_env=()
# The runner, edited in place during a run, as an editor that writes the file anew does.
stand_in presets 'printf "# a line that the run did not read\n" | cat - "$checkout/.ci/run" >"$own/run.edited"
cat "$own/run.edited" >"$checkout/.ci/run" && sleep 1'
nested run presets
expect_left "the runner edited during its run" 0
git -C "$own/run" checkout -q -- .ci/run
echo "settings are checked, a tool too old is named, and the runner reads itself whole"

section "what a stage reports, and every step's output kept"
stand_in compilers 'echo "the compilers stand-in ran"'
stand_in benchmark 'reported "the stand-in'\''s figures" echo "ratio: 1.00"'
nested_env=(CI_JUNIT="$own/steps.xml")
nested run compilers benchmark
expect_left "a run with the benchmark" 0 '==== what stage benchmark reported' 'ratio: 1.00'
grep -q 'the compilers stand-in ran' "$own/steps.xml" && grep -q 'ratio: 1.00' "$own/steps.xml" \
  || control_failed "CI_JUNIT: $own/steps.xml does not hold what each stage printed"
nested_env=()

section "a skipped stage"
nested run oldest-toolchain
missing_file=".*/shared/toolchains/cmake-3\\.22\\.1-linux-x86_64\\.tar\\.xz is missing"
missing_file+=" \\(it comes with the project's shared folder, beside the checkout\\)"
expect "without the shared folder" 0 '[[:space:]]*[0-9]+ - oldest-toolchain \(Skipped\)' \
  "CI: the oldest-toolchain stage was skipped: $missing_file"

section "a full run without PID namespaces, whose report reads CI's copy"
command_in no-unshare unshare 'echo "unshare: unshare failed: Operation not permitted" >&2 && exit 1'
for file in "$own"/run/.ci/*.sh; do
  name=${file##*/} && [ "$name" = lib.sh ] || stand_in "${name%.sh}" ':'
done
# The stand-in readme-commands records what the documents show now as run,
# then adds a command to the checkout's HACKING.md, as an edit during a run does.
(cd "$own/run" && git ls-files -z -- '*.md' | xargs -0 /usr/bin/python3 .ci/markdown.py sh-lines) >"$own/documented"
unrun='echo a command that no stage runs'
record="cat '$own/documented' >>\"\$documented_ran\""
stand_in readme-commands "$record"$'\n'"sed -i 's/^bash \\.ci\\/run format\$/&\\n$unrun/' \"\$checkout/HACKING.md\""
nested_env=(PATH="$own/no-unshare:$PATH")
# Started as "nohup bash .ci/run &" starts it.
nested_ignored=INT,HUP
nested run
nested_ignored=''
fallback='CI: no PID namespace can be made here \(unshare .* true failed: .*\), so only the parent-death signal'
fallback+=' ends a stage, .*'
expect "a full run without PID namespaces, with INT and HUP ignored, and the checkout changed during the run" 0
head -n 1 "$log" | grep -qxE "$fallback" && tail -n 2 "$log" | head -n 1 | grep -qxE "$fallback" \
  || control_failed "without PID namespaces, the run does not say so in its first line and above its verdict"
grep -qxF "$unrun" "$own/run/HACKING.md" || control_failed "the stand-in did not change HACKING.md"
# The other way round: the checkout holds the command, until the stand-in takes it out.
stand_in readme-commands "$record"$'\n'"cp '$src/HACKING.md' \"\$checkout/HACKING.md\""
nested run
expect "a command in CI's copy of HACKING.md" 1 \
  "CI failed in the check of the documented commands: HACKING.md shows a command CI does not run: $unrun"
nested_env=()

section "HOME, and a run without root"
stand_in windows-accept 'touch "$HOME/.menu"'
nested run windows-accept
expect "a Windows stage that writes into HOME" 1 \
  "CI failed in stage windows-accept: the stage wrote into its HOME, which the user's would be: ./.menu"
[ -z "$(ls -A "$HOME")" ] || die "a nested run wrote into HOME: $(ls -A "$HOME")"
# (The last runs in this copy: as root, they go to a user without root.)
stand_in format "# Packages: tours-ci-no-such-package"
stand_in presets 'mkdir -p "$own/read-only/sub" && touch "$own/read-only/sub/file"
chmod a-w "$own/read-only/sub" "$own/read-only"'
[ "$CI_ROOT" = no ] || { chown -R nobody:nogroup "$own/run" "$own/tmp" && chmod o+x "$work" "$own"; }
[ "$CI_ROOT" = no ] || nested_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
nested run presets
expect_left "a stage that leaves a read-only folder, without root" 0
nested run format
[ "$CI_CONTAIN" = none ] || ! grep -q '^CI: no PID namespace' "$log" ||
  control_failed "a run without root made no PID namespace"
expect "a missing package, without root" 1 "CI failed in the set-up: the stages chosen need packages that are not\
 installed: tours-ci-no-such-package; install them with: sudo apt-get install tours-ci-no-such-package"

section "each way of hiding a block from the documented-commands check"
cd "$own"
# Each block, and how the check's one line about it begins.
while IFS='|' read -r text wanted; do
  printf '# Notes\n\n%b\n' "$text" >notes.md
  ! markdown check /dev/null "$src/.github/workflows/ci.yml" notes.md 2>notes.err \
    && [ "$(wc -l <notes.err)" = 1 ] && [[ "$(cat notes.err)" == "notes.md$wanted"* ]] \
    || die "on a document holding '$text', the check said: $(cat notes.err)"
done <<'BLOCKS'
- a step:\n\n  ```sh\n  echo hidden\n  ```| shows a command CI does not run: echo hidden
~~~sh\necho hidden\n~~~| shows a command CI does not run: echo hidden
````sh\necho hidden\n````| shows a command CI does not run: echo hidden
```SH\necho hidden\n```| shows a command CI does not run: echo hidden
```bash\necho hidden\n```| line 3: a bash block, whose commands CI would not check; show them in an sh block
    echo hidden| line 3: an indented code block, whose commands CI would not check; fence it, as sh for a command
<pre>\necho hidden\n</pre>| line 3: an HTML <pre> block, whose commands CI would not check; show them in a fenced block
BLOCKS
[ "$(printf '%s\n' a.MD b.mkd c.mdown d.markdown e.md notes.txt | markdown_documents | wc -l)" = 5 ] \
  || die "markdown_documents does not read .MD, .mkd, .mdown, .markdown and .md files alike"
echo "the runner keeps each promise on its nested runs"
