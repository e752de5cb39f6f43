# The runner prints its usage, lists the stages, refuses an unknown one, runs one alone as HACKING.md shows, and fails on a background stage's failure.
#
# A contributor who changes one thing runs only the stages that check it,
# with HACKING.md's commands. This runs them as they stand: --help (and -h)
# must print the runner's header and exit 0; the list must name every stage
# file; an unknown name must fail before any set-up, listing the stages;
# and a nested run of the format stage, in a git checkout of its own, must
# pass and say that it was not a full run, and, on a copy with one file
# badly formatted, fail and name that stage. HACKING.md's table of the
# stages must say what each stage's file says it proves. And on nested runs
# whose stages are stand-ins, a failing background stage fails the run and
# is named, beside foreground stages that pass and when it is the only
# stage, and no later stage starts. The nested runs keep their temporary
# folders inside this run's.
. "${BASH_SOURCE[0]%/*}/lib.sh"

list_command='bash .ci/run --list'
one_stage_command='bash .ci/run format'
nested_runs

section "the usage"
help_command='bash .ci/run --help'
documented HACKING.md "$help_command"
bash -c "$help_command" >"$own/help.txt"
bash .ci/run -h | cmp -s - "$own/help.txt" || die "bash .ci/run -h prints other text than --help"
sed -n '2,/^set /{/^set /d; s/^# \{0,1\}//; p}' .ci/run | cmp -s - "$own/help.txt" \
  || die "bash .ci/run --help does not print the runner's header"
grep -qF 'bash .ci/run --list ' "$own/help.txt" || die "the runner's usage does not show --list"
head -n 3 "$own/help.txt"
[ -z "$(ls -A "$TMPDIR")" ] || die "the runner made a temporary folder to print its usage"

section "the list of stages"
documented HACKING.md "$list_command"
bash -c "$list_command" | tee "$own/stages.list"
for file in .ci/*.sh; do
  name=$(basename "$file" .sh)
  [ "$name" = lib ] && continue
  purpose=$(sed -n '1s/^# //p' "$file")
  grep -qxF "$(printf '%-21s %s' "$name" "$purpose")" "$own/stages.list" \
    || die "the list of stages does not name $name with its purpose"
  # HACKING.md's table of the stages says the same, and names the file.
  grep -qxF "| \`$name\` | $purpose | \`.ci/$name.sh\` |" HACKING.md \
    || die "HACKING.md's table of the stages has no row for $name, with its purpose as $file says it"
done

section "an unknown stage"
if bash .ci/run no-such-stage >"$own/unknown.log" 2>&1; then
  die "the runner ran, given a stage that does not exist"
fi
sed 's/^/  | /' "$own/unknown.log"
grep -q "no-such-stage" "$own/unknown.log" && grep -qx '  format' "$own/unknown.log" \
  || die "the runner's refusal of an unknown stage does not name it and list the stages"
[ -z "$(ls -A "$TMPDIR")" ] || die "the runner made a temporary folder before it refused an unknown stage"

section "one stage alone, as HACKING.md shows"
git_copy "$own/nested"
documented HACKING.md "$one_stage_command"
# What a nested run prints is shown indented, so that its lines are not
# taken for this run's.
(cd "$own/nested" && bash -c "$one_stage_command") >"$own/nested.log" 2>&1 || {
  sed 's/^/  | /' "$own/nested.log"
  die "a run of the format stage failed"
}
sed 's/^/  | /' "$own/nested.log"
tail -n 1 "$own/nested.log" | grep -q '^==== not a full run: stage format passed; .* the check that every documented command ran were left out' \
  || die "a run of one stage does not end by saying that it was not a full run, and what it left out"

section "one stage alone, failing"
git_copy "$own/nested-broken"
sed -i 's/^int main/int  main/' "$own/nested-broken/seqtour/main.cpp"
grep -q '^int  main' "$own/nested-broken/seqtour/main.cpp" || die "the formatting control's edit no longer applies to seqtour/main.cpp"
git -C "$own/nested-broken" add -A
if (cd "$own/nested-broken" && bash -c "$one_stage_command") >"$own/nested-broken.log" 2>&1; then
  die "a run of the format stage passed on a badly formatted file"
fi
tail -n 5 "$own/nested-broken.log" | sed 's/^/  | /'
grep -q '^CI failed in stage format: ' "$own/nested-broken.log" \
  || die "a failing run of one stage does not name the stage"
[ -z "$(ls -A "$TMPDIR")" ] || die "the nested runs left a temporary folder behind: $(ls "$TMPDIR")"
echo "the runner lists the stages, refuses an unknown one, runs one alone and names it when it fails"

section "a background stage that fails, beside foreground stages that pass, and alone"
# (This is checked here, in the foreground, since a runner that lost the
# background lane's failures would lose those of stages run there.)
git_copy "$own/lanes"
stand_in lanes newest-cmake 'die "the stand-in fails"'
# The foreground stage ends once the background stage has failed, so that
# the next one would start after that failure.
stand_in lanes compilers 'for _ in $(seq 300); do [ -e "$work/runner/lane.failed" ] && break; sleep 0.1; done'
stand_in lanes presets ':'
nested lanes newest-cmake compilers presets
expect "a failing background stage" 1 'CI failed in stage newest-cmake: the stand-in fails' \
  'CI failed in stage newest-cmake: it ran in the background, and its output is above'
not_started "a failing background stage" presets
stand_in lanes newest-cmake 'exit 1'
nested lanes newest-cmake
expect "a background stage alone that fails" 1 \
  'CI failed in stage newest-cmake: it ran in the background, and its output is above'
echo "and a failing background stage fails the run, alone too, and no later stage starts"
