# The runner keeps its promises on daemons, signals, namespaces, packages, HOME, skipping and the documented commands.
#
# On nested runs in a git copy whose stages are stand-ins: a daemon that
# leaves its session, clears its environment and ignores SIGTERM is gone
# after a pass, a failure and each signal; a failure is named, a pass prints
# no failure line; Ctrl-C pressed 3 times leaves no folder of 100,000 files;
# nohup's hangups change nothing; a skipped stage shows as one; without PID
# namespaces a full run passes, saying so, and a lying unshare is found out;
# the documents checked are CI's copy; a missing package is named without
# root; HOME stays empty; and no way of hiding a block escapes the check.
# Packages: git cmake python3-markdown-it util-linux procps
# shellcheck source=lib.sh
. "${BASH_SOURCE[0]%/*}/lib.sh"

export HOME=$own/home STAND_IN_READY=$own/ready STAND_IN_MARK="tours-ci-stand-in-daemon-$$"
mkdir "$HOME"
git_copy "$own/run"
# command_in DIR NAME BODY: a command NAME, a sh script, in the new folder $own/DIR.
command_in() { mkdir "$own/$1" && printf '#!/bin/sh\n%s\n' "$3" >"$own/$1/$2" && chmod +x "$own/$1/$2"; }
daemon='setsid env -i bash -c '\''trap "" TERM; exec -a "$0" sleep 300'\'' "$STAND_IN_MARK" </dev/null >/dev/null 2>&1 &'
# nothing_left WHAT: fails unless no folder is left, nor a daemon where the
# nested run made PID namespaces (else it says so, and the daemon is killed).
nothing_left() {
  ! pgrep -f -- "^$STAND_IN_MARK" >/dev/null || { pkill -KILL -f -- "^$STAND_IN_MARK" && grep -q '^CI: no PID namespace' "$log"; } \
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
expect_left "a failing stage" 1 'CI failed in stage presets: the stand-in fails' '[[:space:]]*[0-9]+ - presets \(Failed\)'

section "signals"
# stop HOW SIGNAL...: runs the compilers stand-in in a session of its own (under nohup if HOW says
# so), and once it is ready sends each SIGNAL, 0.2 s apart: TERM to the runner alone, as kill does,
# INT and HUP to its process group, as Ctrl-C and a hangup do. A run still there after 2 minutes is killed.
stop() {
  local how=$1 runner watchdog signal && shift
  rm -f "$STAND_IN_READY" "$STAND_IN_READY.ended" "$own/watchdog"
  (if [ "$how" = nohup ]; then trap '' HUP; fi && cd "$own/run" \
    && exec setsid env --default-signal=INT -u CI TMPDIR="$own/tmp" bash .ci/run compilers) </dev/null >"$own/stopped.log" 2>&1 &
  runner=$! log=$own/stopped.log
  (sleep 120 && touch "$own/watchdog" && kill -KILL -- "-$runner") 2>/dev/null &
  watchdog=$!
  for _ in $(seq 600); do [ -e "$STAND_IN_READY" ] && break; sleep 0.1; done
  for signal in "$@"; do
    if [ "$signal" = TERM ]; then kill -TERM "$runner"; else kill "-$signal" -- "-$runner"; fi 2>/dev/null || true
    sleep 0.2
  done
  status=0 && { wait "$runner" 2>/dev/null || status=$?; }
  kill "$watchdog" 2>/dev/null || [ ! -e "$own/watchdog" ] || control_failed "a run stopped by $*: it had not ended in 2 minutes"
}
stand_in compilers "$daemon"$'\n''mkdir "$own/many" && (cd "$own/many" && seq 100000 | xargs touch) && touch "$STAND_IN_READY"'$'\n''sleep 5 && touch "$STAND_IN_READY.ended"'
for signals in TERM HUP "INT INT INT"; do
  # shellcheck disable=SC2086 # one signal a word
  stop plain $signals
  signal=${signals%% *}
  expect_left "SIG$signals, with 100,000 files in the folder" $((128 + $(kill -l "$signal")))
  [ "$(tail -n 1 "$log")" = "CI stopped by SIG$signal in stage compilers" ] || control_failed "SIG$signals: the last line is not the stop line"
  [ ! -e "$STAND_IN_READY.ended" ] || control_failed "SIG$signals: the stage ran to its end"
  ! grep -E '^([0-9]+: )?CI failed' "$log" || control_failed "SIG$signals: a run that a signal stopped printed a failure line"
done
stop nohup HUP
expect_left "a hangup under nohup" 0
[ -e "$STAND_IN_READY.ended" ] || control_failed "a hangup under nohup: the stage did not run to its end"

section "a skipped stage"
nested run oldest-toolchain
missing_file=".*/shared/toolchains/cmake-3\\.22\\.1-linux-x86_64\\.tar\\.xz is missing \\(it comes with the project's shared folder, beside the checkout\\)"
expect "without the shared folder" 0 '[[:space:]]*[0-9]+ - oldest-toolchain \(Skipped\)' "CI: the oldest-toolchain stage was skipped: $missing_file"

section "a full run without PID namespaces, whose report reads CI's copy"
command_in no-unshare unshare 'echo "unshare: unshare failed: Operation not permitted" >&2 && exit 1'
for file in "$own"/run/.ci/*.sh; do
  name=${file##*/} && [ "$name" = lib.sh ] || stand_in "${name%.sh}" ':'
done
# The stand-in readme-commands records what the documents show now as run,
# then adds a command to the checkout's HACKING.md, as an edit during a run does.
(cd "$own/run" && git ls-files -z -- '*.md' | xargs -0 /usr/bin/python3 .ci/markdown.py sh-lines) >"$own/documented"
unrun='echo a command that no stage runs'
stand_in readme-commands "cat '$own/documented' >>\"\$documented_ran\""$'\n'"sed -i 's/^bash \\.ci\\/run format\$/&\\n$unrun/' \"\$checkout/HACKING.md\""
nested_env=(PATH="$own/no-unshare:$PATH")
nested run
fallback='CI: no PID namespace can be made here \(unshare .* true failed\), so only the parent-death signal ends a stage, .*'
expect "a full run without PID namespaces, with the checkout changed during the run" 0
head -n 1 "$log" | grep -qxE "$fallback" && tail -n 1 "$log" | grep -qxE "$fallback" \
  || control_failed "without PID namespaces, the run does not say so in its first and last lines"
grep -qxF "$unrun" "$own/run/HACKING.md" || control_failed "the stand-in did not change HACKING.md"
# The other way round: the checkout holds the command, until the stand-in takes it out.
stand_in readme-commands "cat '$own/documented' >>\"\$documented_ran\""$'\n'"cp '$src/HACKING.md' \"\$checkout/HACKING.md\""
nested run
expect "a command in CI's copy of HACKING.md" 1 "CI failed in the check of the documented commands: HACKING.md shows a command CI does not run: $unrun"
command_in lying unshare 'while [ "${1#-}" != "$1" ]; do shift; done && exec "$@"'
nested_env=(PATH="$own/lying:$PATH")
nested run compilers
expect "an unshare that makes no namespace" 1 'CI failed in the set-up: this is not the first process of a new PID namespace, .*'
nested_env=()

section "HOME, and a run without root"
stand_in windows-accept 'touch "$HOME/.menu"'
nested run windows-accept
expect "a Windows stage that writes into HOME" 1 "CI failed in stage windows-accept: the stage wrote into its HOME, which the user's would be: ./.menu"
[ -z "$(ls -A "$HOME")" ] || die "a nested run wrote into HOME: $(ls -A "$HOME")"
# (The last run in this copy: as root, it goes to a user without root.)
stand_in format "# Packages: tours-ci-no-such-package"
[ "$CI_ROOT" = no ] || { chown -R nobody:nogroup "$own/run" "$own/tmp" && chmod o+x "$work" "$own"; }
[ "$CI_ROOT" = no ] || nested_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
nested run format
[ "$CI_CONTAIN" = none ] || ! grep -q '^CI: no PID namespace' "$log" || control_failed "a run without root made no PID namespace"
expect "a missing package, without root" 1 "CI failed in the set-up: the stages chosen need packages that are not installed: tours-ci-no-such-package; install them with: sudo apt-get install tours-ci-no-such-package"

section "each way of hiding a block from the documented-commands check"
cd "$own"
while IFS='|' read -r text wanted; do
  printf '# Notes\n\n%b\n' "$text" >notes.md
  ! markdown check /dev/null "$src/.github/workflows/ci.yml" notes.md 2>notes.err \
    && grep -qxF "notes.md$wanted" notes.err || die "on a document holding '$text', the check said: $(cat notes.err)"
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
