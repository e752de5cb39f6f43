# The runner prints its usage, lists the stages, refuses an unknown one, and runs one alone as HACKING.md shows.
#
# A contributor who changes one thing runs only the stages that check it,
# with HACKING.md's commands. This runs them as they stand: --help (and -h)
# must print the runner's header and exit 0; the list must name every stage
# file with what its first line says; an unknown name must fail before any
# set-up, listing the stages; and a nested run of the format stage, in a
# git checkout of its own, must pass and say that it was not a full run,
# and, on a copy with one file badly formatted, fail and name that stage.
# HACKING.md's table of the stages must say what each stage's file says it
# proves. The nested runs keep their temporary folders inside this run's.
# Packages: git clang-format
# shellcheck source=lib.sh
. "${BASH_SOURCE[0]%/*}/lib.sh"

list_command='bash .ci/run --list'
one_stage_command='bash .ci/run format'
# The nested runs make their folders in this stage's.
export TMPDIR=$own/tmp
mkdir "$TMPDIR"

section "the usage"
help_command='bash .ci/run --help'
run_documented HACKING.md "$help_command" >"$own/help.txt"
bash .ci/run -h | cmp -s - "$own/help.txt" || die "bash .ci/run -h prints other text than --help"
# Each line it prints is a line of the runner's header, with "# " before it
# (or "#" alone, for an empty one), in the header's order.
while IFS= read -r line; do
  printf '#%s\n' "${line:+ $line}"
done <"$own/help.txt" >"$own/help.as-comments"
head -n "$(($(wc -l <"$own/help.as-comments") + 1))" .ci/run | tail -n +2 | cmp -s - "$own/help.as-comments" \
  || die "bash .ci/run --help does not print the runner's header, the comment under its first line"
grep -qF 'bash .ci/run --list ' "$own/help.txt" || die "the runner's usage does not show --list"
head -n 3 "$own/help.txt"
[ -z "$(ls -A "$TMPDIR")" ] || die "the runner made a temporary folder to print its usage"

section "the list of stages"
run_documented HACKING.md "$list_command" | tee "$own/stages.list"
for file in .ci/*.sh; do
  name=$(basename "$file" .sh)
  [ "$name" = lib ] && continue
  # The line that names it, its name padded to 21 characters, must hold
  # what the first line of its file says, after "# ".
  listed=$(grep -E "^$name +" "$own/stages.list") || die "the list of stages does not name $name"
  purpose=${listed:22}
  [ "$(head -n 1 "$file")" = "# $purpose" ] || die "the list of stages does not give $name the purpose its file states"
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
# What a nested run prints is shown indented, so that its lines are not
# taken for this run's.
(cd "$own/nested" && run_documented "$src/HACKING.md" "$one_stage_command") >"$own/nested.log" 2>&1 || {
  sed 's/^/  | /' "$own/nested.log"
  die "a run of the format stage failed"
}
sed 's/^/  | /' "$own/nested.log"
tail -n 1 "$own/nested.log" | grep -qx 'CI: not a full run: it ran format alone; the 25 other stages and the check that every documented command ran were left out' \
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
