# The runner prints its usage, lists the stages, refuses an unknown one, and runs one alone as HACKING.md shows.
#
# A contributor who changes one thing runs only the stages that check it,
# with HACKING.md's commands, run here as they stand: --help (and -h)
# prints the runner's header; the list names every stage file with what its
# first line says, as HACKING.md's table does; the benchmark runs alone and
# last; an unknown name fails before any set-up, listing the stages, with
# its verdict last and CI_JUNIT emptied; --help to a reader that has gone
# ends as SIGPIPE ends a filter; and a
# nested run of the format stage passes, says that it was not a full run
# and ends with its verdict, and on a copy with one file badly formatted
# fails, naming the stage, in its last line; read by head -n 1, it ends as
# SIGPIPE ends a filter; and a pre-commit hook of a linked worktree that
# runs a stage making nested runs commits only what was staged.
# Packages: git clang-format
# shellcheck source=lib.sh
. "${BASH_SOURCE[0]%/*}/lib.sh"

export TMPDIR=$own/tmp && mkdir "$TMPDIR" # the nested runs' folders

section "the usage"
run_documented HACKING.md 'bash .ci/run --help' >"$own/help.txt"
bash .ci/run -h | cmp -s - "$own/help.txt" || die "bash .ci/run -h prints other text than --help"
# Each line it prints is a line of the header, after "# " ("#" alone for an empty one).
sed 's/^/# /; s/^# $/#/' "$own/help.txt" | cmp -s - <(sed -n "2,$(($(wc -l <"$own/help.txt") + 1))p" .ci/run) \
  || die "bash .ci/run --help does not print the runner's header, the comment under its first line"
grep -qF 'bash .ci/run --list ' "$own/help.txt" || die "the runner's usage does not show --list"

section "the list of stages"
run_documented HACKING.md 'bash .ci/run --list' | tee "$own/stages.list"
for file in .ci/*.sh; do
  name=$(basename "$file" .sh) purpose=$(sed -n '1s/^# //p' "$file")
  [ "$name" = lib ] && continue
  grep -qxF "$(printf '%-21s %s' "$name" "$purpose")" "$own/stages.list" \
    || die "the list of stages does not give $name the purpose its file states"
  grep -qxF "| \`$name\` | $purpose | \`.ci/$name.sh\` |" HACKING.md \
    || die "HACKING.md's table of the stages has no row for $name, with its purpose as $file says it"
done

section "the schedule: CI's own tests, in this run's folder"
ctest --test-dir "$work/ctest" --show-only=json-v1 >"$own/tests.json"
/usr/bin/python3 - "$own/tests.json" <<'PY' ||
import json, sys
listed = json.load(open(sys.argv[1]))["tests"]
tests = {t["name"]: {p["name"]: p["value"] for p in t.get("properties", [])} for t in listed}
benchmark = tests["benchmark"]
stages = set(tests) - {"set-up", "report", "benchmark"}
sys.exit(not (benchmark.get("RUN_SERIAL") and stages <= set(benchmark["DEPENDS"])))
PY
  die "the benchmark is not RUN_SERIAL, or does not depend on every other stage"

section "an unknown stage"
! bash .ci/run no-such-stage >"$own/unknown.log" 2>&1 || die "the runner ran, given a stage that does not exist"
grep -q "no-such-stage" "$own/unknown.log" && grep -qx '  format' "$own/unknown.log" \
  || die "the runner's refusal of an unknown stage does not name it and list the stages"
log=$own/unknown.log
[ "$(tail -n 1 "$log")" = "CI failed in the set-up: there is no stage 'no-such-stage'; the stages are \
listed above" ] || control_failed "the refusal of an unknown stage does not end with its verdict"
echo '<testsuites/>' >"$own/earlier.xml"
CI_JUNIT=$own/earlier.xml bash .ci/run no-such-stage >"$log" 2>&1 && status=0 || status=$?
[ "$status" = 2 ] && [ ! -s "$own/earlier.xml" ] ||
  control_failed "refusing an unknown stage ended with status $status, or left an earlier run's XML in CI_JUNIT"
# --help to a reader that has gone before it writes: its pipe's read end closed first, as Python can.
/usr/bin/python3 -c 'import os, subprocess, sys
read, write = os.pipe()
os.close(read)
sys.exit(subprocess.call(["bash", ".ci/run", "--help"], stdout=write, stderr=open(sys.argv[1], "w")))' \
  "$own/help-gone.err" </dev/null && status=0 || status=$?
log=$own/help-gone.err
[ "$status" = 141 ] && [ "$(tail -n 1 "$log")" = "CI stopped by SIGPIPE in the set-up" ] ||
  control_failed "--help to a reader that has gone: status $status, not 141 with the stop line last"
[ -z "$(ls -A "$TMPDIR")" ] || die "the runner made a folder to print its usage or to refuse a stage"

section "one stage alone, as HACKING.md shows, and failing"
git_copy "$own/run"
log=$own/run.log status=0
(cd "$own/run" && run_documented "$src/HACKING.md" 'bash .ci/run format') >"$log" 2>&1 || status=$?
expect "a run of the format stage, its output shown as it goes" 0 \
  '[0-9]+: clang-format: [0-9]+ files, every one formatted'
left_out='the [0-9]+ other stages and the check that every documented command ran are left out'
tail -n 2 "$log" | grep -qxE "CI: not a full run: it runs format alone; $left_out" \
  || control_failed "a run of one stage does not say in its last lines that it was not a full run"
[ "$(tail -n 1 "$log")" = "CI passed: 3 of the run's 3 steps" ] ||
  control_failed "a passing run's last line is not its verdict"
# A reader that goes away: the run ends as SIGPIPE ends a filter, and says so on standard error.
(cd "$own/run" && env --default-signal "${contributor[@]}" TMPDIR="$TMPDIR" bash .ci/run format 2>"$own/pipe.err" |
  head -n 1 >/dev/null; exit "${PIPESTATUS[0]}") </dev/null && status=0 || status=$?
log=$own/pipe.err
[ "$status" = 141 ] || control_failed "a run read by head -n 1: status $status, not 141"
tail -n 1 "$log" | grep -qx 'CI stopped by SIGPIPE .*' || control_failed "a run read by head -n 1: no stop line last"
! grep -q 'write error\|Broken pipe' "$log" || control_failed "a run read by head -n 1 printed a write error"
[ -z "$(ls -A "$TMPDIR")" ] || die "a run read by head -n 1 left a folder behind: $(ls "$TMPDIR")"
sed -i 's/^int main/int  main/' "$own/run/seqtour/main.cpp"
grep -q '^int  main' "$own/run/seqtour/main.cpp" ||
  die "the formatting control's edit no longer applies to seqtour/main.cpp"
nested run format
expect "a badly formatted file" 1 'CI failed in stage format: .*' '[[:space:]]*[0-9]+ - format \(Failed\)'
tail -n 1 "$log" | grep -q '^CI failed in stage format: ' ||
  control_failed "a failed run's last line is not its verdict"
git -C "$own/run" checkout -q -- seqtour/main.cpp

section "a pre-commit hook in a linked worktree, running a stage that makes nested runs"
# git hands its hooks GIT_DIR and GIT_INDEX_FILE (under commit -a, index.lock): a nested run's git commands must
# touch only the copy they were given, so the commit holds what was staged and nothing of the stand-ins'.
git_copy "$own/hooked" && git -C "$own/hooked" -c user.name=CI -c user.email=ci@ci.invalid commit -qm start
git -C "$own/hooked" worktree add -q "$own/linked" && log=$own/hook.log
printf '%s\n' '# A stand-in that makes a nested run.' '. "${BASH_SOURCE[0]%/*}/lib.sh"' \
  'git_copy "$own/run" && stand_in format : && nested run format && expect "the nested run" 0' \
  >"$own/linked/.ci/ci-helpers.sh"
git -C "$own/linked" -c user.name=CI -c user.email=ci@ci.invalid commit -qam "the stand-in"
printf '#!/bin/sh\nexec bash .ci/run ci-helpers </dev/null\n' >"$own/hooked/.git/hooks/pre-commit"
chmod +x "$own/hooked/.git/hooks/pre-commit" && echo >>"$own/linked/BUILDING.md"
env "${contributor[@]}" TMPDIR="$TMPDIR" git -C "$own/linked" -c user.name=CI -c user.email=ci@ci.invalid \
  commit -qam "a blank line" >"$log" 2>&1 || control_failed "the commit with the pre-commit hook failed"
grep -qx 'CI passed: .*' "$log" || control_failed "the pre-commit hook's run did not pass"
committed=$(git -C "$own/linked" show --name-only --format= HEAD | paste -sd ' ' -)
[ "$committed" = BUILDING.md ] || control_failed "the commit made with the pre-commit hook holds: $committed"
[ -z "$(git -C "$own/linked" status --porcelain)" ] || control_failed "the hook's run left the worktree changed"
[ -z "$(ls -A "$TMPDIR")" ] || die "the nested runs left a folder behind: $(ls "$TMPDIR")"
echo "the runner lists the stages, refuses an unknown one, runs one alone and names it when it fails"
