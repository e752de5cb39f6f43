# The runner keeps its promises on daemons, signals, namespaces, packages, HOME, skipping and the documented commands.
#
# Each promise is shown on nested runs of the runner, in git copies of CI's
# copy whose stage files are stand-ins of a few seconds:
# - a daemon that leaves its session, clears its environment and ignores
#   SIGTERM is gone after a pass, a failure, SIGTERM and SIGHUP; a failing
#   stage fails the run, naming it; a passing run prints no "CI failed"
#   line, though dpkg never knew a package that its stage names;
# - a run started with SIGHUP ignored, as nohup starts it, goes on after a
#   hangup; Ctrl-C pressed three times, 0.2 s apart, while a stage holds
#   100,000 files, leaves no folder;
# - a skipped oldest-toolchain stage shows as skipped, saying why, and with
#   CI=true fails the set-up instead;
# - where no PID namespace can be made, a full run passes and says so in
#   its first and last lines, and its check of the documented commands
#   reads CI's copy, not the checkout; where unshare makes none but exits 0,
#   the steps fail;
# - without root, a missing package is named with its apt-get command;
# - a Windows stage that writes into its HOME fails, and no run writes into
#   the user's;
# - the documented-commands check refuses each way of hiding a block, and
#   reads Markdown files whatever the case of their extension.
# Packages: git cmake python3-markdown-it util-linux procps
# shellcheck source=lib.sh
. "${BASH_SOURCE[0]%/*}/lib.sh"

export HOME=$own/home STAND_IN_READY=$own/ready STAND_IN_MARK="tours-ci-stand-in-daemon-$$"
mkdir "$HOME" "$own/known" "$own/no-unshare" "$own/lying"
git_copy "$own/run"
# stand_in COPY STAGE BODY: the stage's file in the copy, replaced by BODY.
stand_in() {
  # shellcheck disable=SC2016 # expanded by the stand-in
  printf '%s\n' "# A stand-in for the $2 stage." '. "${BASH_SOURCE[0]%/*}/lib.sh"' "$3" >"$own/$1/.ci/$2.sh"
  git -C "$own/$1" add -A
}
daemon='setsid env -i bash -c '\''trap "" TERM; exec -a "$0" sleep 300'\'' "$STAND_IN_MARK" </dev/null >/dev/null 2>&1 &'
# nothing_left WHAT: fails unless no folder is left and no stand-in daemon
# runs, where the nested run made PID namespaces (else it says so, and the
# daemon is killed here).
nothing_left() {
  if pgrep -f -- "^$STAND_IN_MARK" >/dev/null; then
    pkill -KILL -f -- "^$STAND_IN_MARK"
    grep -q '^CI: no PID namespace can be made here' "$log" || control_failed "$1: a daemon outlived the run"
  fi
  [ -z "$(ls -A "$own/tmp")" ] || control_failed "$1: the run left this behind: $(ls -A "$own/tmp")"
  echo "$1: status $status, nothing left"
}

section "daemons, and a failing stage"
printf '#!/bin/sh\n' >"$own/known/tours-ci-never-known"
chmod +x "$own/known/tours-ci-never-known"
stand_in run compilers "# Packages: tours-ci-never-known"$'\n'"$daemon"
stand_in run presets "$daemon"$'\n''die "the stand-in fails"'
nested_env=(PATH="$own/known:$PATH")
nested run compilers
expect "a passing run" 0
! grep '^CI failed' "$log" || control_failed "a passing run printed a failure line"
nothing_left "a passing run"
nested run compilers presets
expect "a failing stage" 1 'CI failed in stage presets: the stand-in fails' '[[:space:]]*[0-9]+ - presets \(Failed\)'
nothing_left "a failing stage"
nested_env=()

section "signals"
# stop HOW SIGNAL...: starts a run of the compilers stand-in in a process
# group of its own, as a terminal does (with SIGHUP ignored if HOW is
# nohup), and once the stage is ready sends each SIGNAL, 0.2 s apart: INT
# to the group, as Ctrl-C does, any other to the runner alone.
stop() {
  local how=$1 runner watchdog signal
  shift
  rm -f "$STAND_IN_READY"
  set -m
  (if [ "$how" = nohup ]; then trap '' HUP; fi && cd "$own/run" && exec env -u CI TMPDIR="$own/tmp" bash .ci/run compilers) \
    </dev/null >"$own/stopped.log" 2>&1 &
  runner=$! log=$own/stopped.log
  set +m
  rm -f "$own/watchdog"
  (sleep 120 && touch "$own/watchdog" && kill -KILL -- "-$runner") 2>/dev/null &
  watchdog=$!
  for _ in $(seq 600); do [ -e "$STAND_IN_READY" ] && break; sleep 0.1; done
  for signal in "$@"; do
    if [ "$signal" = INT ]; then kill -INT -- "-$runner"; else kill "-$signal" "$runner"; fi
    sleep 0.2
  done
  status=0
  wait "$runner" 2>/dev/null || status=$?
  kill "$watchdog" 2>/dev/null || true
  [ ! -e "$own/watchdog" ] || control_failed "a run stopped by $*: it had not ended 2 minutes later"
}
stand_in run compilers "$daemon"$'\n''touch "$STAND_IN_READY"; sleep 5'
for signal in TERM HUP; do
  stop plain "$signal"
  [ "$status" = $((128 + $(kill -l "$signal"))) ] && [ "$(tail -n 1 "$log")" = "CI stopped by SIG$signal in stage compilers" ] \
    || control_failed "SIG$signal: the run did not end with status 128 + $(kill -l "$signal") and the stop line"
  nothing_left "SIG$signal"
done
stop nohup HUP
expect "a hangup under nohup" 0
nothing_left "a hangup under nohup"
stand_in run compilers 'mkdir "$own/many" && (cd "$own/many" && seq 100000 | xargs touch) && touch "$STAND_IN_READY" && sleep 300'
stop plain INT INT INT
expect "Ctrl-C three times" 130 'CI stopped by SIGINT in stage compilers'
nothing_left "Ctrl-C three times, with 100,000 files in the folder"

section "a skipped stage"
nested run oldest-toolchain
missing_file=".*/shared/toolchains/cmake-3\\.22\\.1-linux-x86_64\\.tar\\.xz is missing \\(it comes with the project's shared folder, beside the checkout\\)"
expect "without the shared folder" 0 '[[:space:]]*[0-9]+ - oldest-toolchain \(Skipped\)' "CI: the oldest-toolchain stage was skipped: $missing_file"
nested_env=(CI=true)
nested run oldest-toolchain
expect "CI=true, without the shared folder" 1 "CI failed in the set-up: the oldest-toolchain stage cannot run: $missing_file"

section "a full run without PID namespaces, whose report reads CI's copy"
printf '#!/bin/sh\necho "unshare: unshare failed: Operation not permitted" >&2\nexit 1\n' >"$own/no-unshare/unshare"
chmod +x "$own/no-unshare/unshare"
for file in "$own"/run/.ci/*.sh; do
  name=${file##*/} && name=${name%.sh}
  [ "$name" = lib ] || stand_in run "$name" ':'
done
# The stand-in readme-commands records as run what the documents show now,
# and then changes the checkout's HACKING.md, as an edit during a run does.
(cd "$own/run" && git ls-files -z -- '*.md' | xargs -0 /usr/bin/python3 .ci/markdown.py sh-lines) >"$own/documented"
cp "$own/run/HACKING.md" "$own/HACKING.md.clean"
unrun='echo a command that no stage runs'
stand_in run readme-commands "cat '$own/documented' >>\"\$documented_ran\""$'\n'"sed -i 's/^bash \\.ci\\/run format\$/&\\n$unrun/' \"\$checkout/HACKING.md\""
nested_env=(PATH="$own/no-unshare:$PATH")
nested run
fallback='CI: no PID namespace can be made here \(unshare .* true failed\), so only the parent-death signal ends a stage, .*'
expect "a full run without PID namespaces, with the checkout changed during the run" 0
head -n 1 "$log" | grep -qxE "$fallback" && tail -n 1 "$log" | grep -qxE "$fallback" \
  || control_failed "without PID namespaces, the run does not say so in its first and last lines"
grep -qxF "$unrun" "$own/run/HACKING.md" || control_failed "the stand-in did not change HACKING.md"
# The other way round: the checkout holds the command when the run starts,
# and the stand-in takes it out.
stand_in run readme-commands "cat '$own/documented' >>\"\$documented_ran\""$'\n'"cp '$own/HACKING.md.clean' \"\$checkout/HACKING.md\""
nested run
expect "a command in CI's copy of HACKING.md" 1 "CI failed in the check of the documented commands: HACKING.md shows a command CI does not run: $unrun"
printf '#!/bin/sh\nwhile [ "${1#-}" != "$1" ]; do shift; done\nexec "$@"\n' >"$own/lying/unshare"
chmod +x "$own/lying/unshare"
nested_env=(PATH="$own/lying:$PATH")
nested run compilers
expect "an unshare that makes no namespace" 1 'CI failed in the set-up: this is not the first process of a new PID namespace, .*'
nested_env=()

section "HOME, and a run without root"
stand_in run windows-accept 'touch "$HOME/.menu"'
nested run windows-accept
expect "a Windows stage that writes into HOME" 1 "CI failed in stage windows-accept: the stage wrote into its HOME, which the user's would be: ./.menu"
[ -z "$(ls -A "$HOME")" ] || die "a nested run wrote into HOME: $(ls -A "$HOME")"
# (The last run in this copy: as root, it goes to a user without root.)
stand_in run format "# Packages: tours-ci-no-such-package"
as=()
if [ "$CI_ROOT" = yes ]; then
  chown -R nobody:nogroup "$own/run" "$own/tmp"
  chmod o+x "$work" "$own"
  as=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi
log=$own/user.log status=0
(cd "$own/run" && "${as[@]}" env -u CI TMPDIR="$own/tmp" timeout 300 bash .ci/run format) </dev/null >"$log" 2>&1 || status=$?
expect "a missing package, without root" 1 "CI failed in the set-up: the stages chosen need packages that are not installed: tours-ci-no-such-package; install them with: sudo apt-get install tours-ci-no-such-package"

section "each way of hiding a block from the documented-commands check"
cd "$own"
while IFS='|' read -r text wanted; do
  printf '# Notes\n\n%b\n' "$text" >notes.md
  if markdown check /dev/null "$src/.github/workflows/ci.yml" notes.md 2>notes.err; then
    die "the documented-commands check passed a document holding: $text"
  fi
  grep -qxF "notes.md$wanted" notes.err || die "on a document holding '$text', the check said: $(cat notes.err)"
done <<'BLOCKS'
- a step:\n\n  ```sh\n  echo hidden\n  ```| shows a command CI does not run: echo hidden
~~~sh\necho hidden\n~~~| shows a command CI does not run: echo hidden
````sh\necho hidden\n````| shows a command CI does not run: echo hidden
```SH\necho hidden\n```| shows a command CI does not run: echo hidden
```bash\necho hidden\n```| line 3: a bash block, whose commands CI would not check; show them in an sh block
    echo hidden| line 3: an indented code block, whose commands CI would not check; fence it, as sh for a command that CI runs or text for output
<pre>\necho hidden\n</pre>| line 3: an HTML <pre> block, whose commands CI would not check; show them in a fenced block, as sh for a command that CI runs or text for output
BLOCKS
[ "$(printf '%s\n' a.MD b.mkd c.mdown d.markdown e.md notes.txt | markdown_documents | wc -l)" = 5 ] \
  || die "markdown_documents does not read .MD, .mkd, .mdown, .markdown and .md files alike"
echo "the runner keeps each promise on its nested runs"
