# CI's helpers and set-up say what failed: a silent stage, a skipped or failed test, a helper's command, a block, a document, a name.
#
# The stages lean on lib.sh and the set-up to say why they fail. Shown on
# small cases: run_tests fails on a skipped test and names a failed one; a
# command that fails inside a helper names itself and its line, in one
# line; documented_block refuses an && list before a block's last line;
# the documented-commands check fails on a document it cannot read; and on
# nested runs, a stage that fails saying nothing is reported as such, and
# no stage starts after it; one that another runs first is named, once;
# the set-up copies a tracked file whose name is not ASCII, in a TMPDIR
# named "odd name+(1", and names one missing from the working tree; an
# argument that holds two stages' names is no stage;
# format fails on a badly formatted -odd.cc and odd.h; a relative TMPDIR
# works; and with CI=true the oldest-toolchain stage fails without the
# shared folder.
# Packages: git cmake python3-markdown-it
# shellcheck source=lib.sh
. "${BASH_SOURCE[0]%/*}/lib.sh"

# probe WANTED CODE: runs CODE in a stage process of its own, named probe,
# which must fail with one line "CI failed in stage probe: WANTED" (WANTED
# an extended regular expression).
probe() {
  local status=0
  CI_STAGE=probe bash -c '. "$0" && eval "$1"' "$src/.ci/lib.sh" "$2" >"$own/probe.log" 2>&1 || status=$?
  [ "$status" = 1 ] && [ "$(grep -c '^CI failed' "$own/probe.log")" = 1 ] \
    && grep -qxE "CI failed in stage probe: $1" "$own/probe.log" \
    || { cat "$own/probe.log" >&2 && die "$2 did not fail with the one line: CI failed in stage probe: $1"; }
  echo "$2: $(grep '^CI failed' "$own/probe.log")"
}

section "run_tests, a helper's command, a block, a document"
mkdir "$own/fixture"
cat >"$own/fixture/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.22)
project(fixture NONE)
enable_testing()
add_test(NAME skips COMMAND sh -c "exit 77")
set_tests_properties(skips PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME fails COMMAND sh -c "exit 1")
add_test(NAME passes COMMAND sh -c "exit 0")
CMAKE
cmake -S "$own/fixture" -B "$own/tests" >/dev/null
probe 'a test was skipped: .*skips.*' "run_tests '$own/ctest.log' ctest --test-dir '$own/tests' -R '^skips\$'"
probe 'ctest .* failed with status 8; the tests that failed: [0-9]+ - fails \(Failed\)' \
  "run_tests '$own/ctest.log' ctest --test-dir '$own/tests' -R '^(fails|passes)\$'"
probe 'status 1 at \.ci/lib\.sh line [0-9]+: cmake --preset .*' 'cd "$src" && preset_build no-such-preset'
copy_tracked "$own/blocks"
sed -i 's/^cmake --preset aarch64 && .*$/&\necho done/' "$own/blocks/BUILDING.md"
grep -qx 'echo done' "$own/blocks/BUILDING.md" || die "the control's edit no longer applies to BUILDING.md"
probe "BUILDING.md's aarch64 block has an && list before its last line, and a failure in it would not stop the\
 block: .*" \
  "cd '$own/blocks' && documented_block aarch64"
! markdown check /dev/null .github/workflows/ci.yml "$own/UNREADABLE.md" 2>"$own/unreadable.err" \
  && grep -q '^could not read .*UNREADABLE\.md: ' "$own/unreadable.err" \
  || die "the documented-commands check did not refuse a document it cannot read"

section "a silent stage, a stage that another runs first, and the set-up's copy"
git_copy "$own/run"
# One argument is one stage's name, though it holds two, with a space between.
stand_in static-analysis ':' && stand_in format ':'
nested run "static-analysis format"
expect "one argument that holds two stages' names" 2 "CI: there is no stage 'static-analysis format'\. The stages are:" \
  "CI failed in the set-up: there is no stage 'static-analysis format'; the stages are listed above"
stand_in compilers 'exit 3'
stand_in presets 'touch "$checkout/../presets-started"'
nested run compilers presets
expect "a stage that fails saying nothing" 1 \
  'CI failed in stage compilers \(status 3\), without saying why: its output is above'
[ ! -e "$own/presets-started" ] || control_failed "a stage started after the first failure"
stand_in windows-accept learner_copy
stand_in change-a-program 'die "the stand-in fails"'
nested run windows-accept
expect "a stage that another runs first" 1 'CI failed in stage change-a-program: the stand-in fails'
[ "$(grep -c '^CI failed' "$log")" = 1 ] ||
  control_failed "a stage that another runs first: more than one line 'CI failed'"
stand_in format 'cmp -s "übung notes.txt" <(echo notes) || die "the copy lacks the file with a non-ASCII name"'
echo notes >"$own/run/übung notes.txt"
git -C "$own/run" add "übung notes.txt"
mkdir "$own/odd name+(1"
nested_env=(TMPDIR="$own/odd name+(1")
nested run format
expect "a tracked file whose name is not ASCII, in a TMPDIR named 'odd name+(1'" 0
[ -z "$(ls -A "$own/odd name+(1")" ] || control_failed "a run in a TMPDIR named 'odd name+(1' left a folder behind"
rm "$own/run/übung notes.txt"
nested run format
expect "a tracked file missing from the working tree" 1 \
  'CI failed in the set-up: git tracks übung notes.txt, missing from the working tree: restore with git restore, or'\
' remove from git with git rm'
git -C "$own/run" rm -q --cached "übung notes.txt"
# format reads every C and C++ file git tracks, whatever its name.
for file in -odd.cc odd.h; do
  stand_in format "$(sed -n '/^\. /,$p' "$src/.ci/format.sh")"
  printf 'int  main() {}\n' >"$own/run/$file" && git -C "$own/run" add -- "$file"
  nested run format
  expect "a badly formatted $file" 1 "CI failed in stage format: .*"
  git -C "$own/run" rm -q -f -- "$file"
done
# A relative TMPDIR is taken from where the run starts.
nested_env=(TMPDIR=relative-tmp)
mkdir "$own/run/relative-tmp"
nested run format
expect "a relative TMPDIR" 0
nested_env=(CI=true)
nested run oldest-toolchain
missing_file='.*/shared/toolchains/cmake-3\.22\.1-linux-x86_64\.tar\.xz is missing .*'
expect "CI=true, without the shared folder" 1 "CI failed in stage oldest-toolchain: it cannot run: $missing_file"
echo "the helpers and the set-up say what failed"
