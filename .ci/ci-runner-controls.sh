# The runner keeps its promises on failures, skipped tests, documented commands, the oldest toolchain and signals.
#
# Each promise is shown on a nested run of the runner, in a git copy of
# CI's copy whose stage files are small stand-ins, a few seconds each:
# - a stage that fails without a message is reported, and no stage starts
#   after the first failure;
# - run_tests fails on a skipped test, and names a failed one in its one
#   line, as a failure inside a helper prints one line;
# - the documented-commands check fails on one more command in an sh
#   block, on a block of another shell and on a document it cannot read,
#   and a BUILDING.md block with an && list before its last line is refused;
# - with CI unset and no shared folder the oldest-toolchain stage is
#   skipped, saying so in the last line; with CI=true the set-up fails,
#   naming the missing file;
# - however a run is stopped (SIGTERM or SIGHUP to the runner alone,
#   Ctrl-C's SIGINT to its process group, a stage failing in the
#   foreground) while stand-ins in both lanes run ctest -j over tests that
#   sleep (and, for SIGTERM, one more sleeper has left the run's process
#   groups for a session of its own), no process of it is left and its
#   temporary folder is empty.
# That a failure in the background lane fails the run, which this stage's
# own failure relies on in a full run, is shown in the foreground by the
# ci-runner stage.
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
# The stand-in readme-commands records as run what the documents show, read
# here the simplest way: every line of an sh block, comments aside.
export STAND_IN_DOCUMENTED=$own/documented
for doc in "$own"/docs/*.md; do
  awk '/^```sh$/ { inside = 1; next } inside && /^```$/ { inside = 0 } inside' "$doc"
done | sed 's/^#.*$//; s/[[:space:]][[:space:]]*#.*$//' | grep -v '^[[:space:]]*$' >"$STAND_IN_DOCUMENTED"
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
cp "$own/HACKING.md.kept" "$own/docs/HACKING.md"
ln -s no-such-file "$own/docs/UNREADABLE.md"
git -C "$own/docs" add UNREADABLE.md
nested docs
expect "a document that cannot be read" 1 \
  'CI failed in the check of the documented commands: could not read UNREADABLE.md'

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

section "a run stopped while both lanes run tests"
git_copy "$own/stopped"
sleepers="$configure_fixture"$'\n''ctest --test-dir "$own/tests" -j 3 -R "^sleeps"'
stand_in stopped newest-cmake "$sleepers"
# sleepers_running N: waits up to 60 s until N sleeping tests have started.
sleepers_running() {
  local _
  for _ in $(seq 600); do
    [ "$(grep -c '^sleeper ' "$STAND_IN_PIDS")" -ge "$1" ] && return
    sleep 0.1
  done
  return 1
}
# left_behind: the processes that the sleeping tests recorded, and any
# process whose environment places it in a nested run's folder, still there.
left_behind() {
  local pid
  for pid in $(awk '{ print $2; print $3 }' "$STAND_IN_PIDS") \
    $(grep -lsz "^CI_WORK=$TMPDIR/" /proc/[0-9]*/environ | cut -d/ -f3 || true); do
    if [ -e "/proc/$pid" ] && ! grep -q '^State:.*Z' "/proc/$pid/status" 2>/dev/null; then
      echo "$pid"
    fi
  done | sort -u
}
for how in SIGTERM SIGHUP SIGINT failure; do
  : >"$STAND_IN_PIDS"
  sleeping=6
  if [ "$how" = failure ]; then
    # It fails once the background stage's three tests sleep.
    stand_in stopped compilers 'for _ in $(seq 600); do [ "$(grep -c "^sleeper " "$STAND_IN_PIDS")" -ge 3 ] && break; sleep 0.1; done
die "the stand-in fails while the background stage runs its tests"'
  elif [ "$how" = SIGTERM ]; then
    # One more sleeper leaves the run's process groups, in a session of its
    # own, as a daemon does: only the run's environment still names it.
    stand_in stopped compilers 'setsid sh -c '\''echo "sleeper $$ $$" >>"$STAND_IN_PIDS"; exec sleep 300'\'' </dev/null >/dev/null 2>&1 &'$'\n'"$sleepers"
    sleeping=7
  else
    stand_in stopped compilers "$sleepers"
  fi
  log=$own/stopped.$how.log
  # A group of its own, as a terminal gives a command it starts, and in
  # which SIGINT is not ignored, as it is for a background command.
  set -m
  (cd "$own/stopped" && exec env -u CI bash .ci/run newest-cmake compilers) </dev/null >"$log" 2>&1 &
  runner=$!
  set +m
  if [ "$how" != failure ] && ! sleepers_running "$sleeping"; then
    kill -KILL -- "-$runner" 2>/dev/null || true
    control_failed "a run stopped by $how: the $sleeping sleepers did not all start in 60 s"
  fi
  case $how in
  SIGINT) kill -INT -- "-$runner" ;;
  failure) ;;
  *) kill "-${how#SIG}" "$runner" ;;
  esac
  status=0
  wait "$runner" || status=$?
  tail -n 2 "$log" | sed 's/^/  | /'
  leftover=$(left_behind)
  if [ -n "$leftover" ]; then
    ps -o pid,pgid,args -p "$(paste -sd, <<<"$leftover")" >&2 || true
    # shellcheck disable=SC2086 # one PID a word
    kill -KILL $leftover 2>/dev/null || true
    control_failed "a run stopped by $how left these processes behind (now killed)"
  fi
  [ -z "$(ls -A "$TMPDIR")" ] || control_failed "a run stopped by $how left this in its TMPDIR: $(ls -A "$TMPDIR")"
  case $how in
  failure) expect "a run whose foreground stage fails" 1 \
    'CI failed in stage compilers: the stand-in fails while the background stage runs its tests' ;;
  *)
    number=$(kill -l "${how#SIG}")
    expect "a run stopped by $how" $((128 + number)) \
      "CI stopped by $how in stage compilers, with stage newest-cmake running in the background"
    [ "$(tail -n 1 "$log")" = "CI stopped by $how in stage compilers, with stage newest-cmake running in the background" ] \
      || control_failed "a run stopped by $how: its last line does not say so" ;;
  esac
  echo "stopped by $how: no process left, and its TMPDIR is empty"
done
echo "the runner keeps each promise on its nested runs"
