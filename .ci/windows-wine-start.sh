# run-under-wine starts wine with address randomization off, and as before where that is refused.
#
# Where Linux puts a process's heap over wine's shared user data, wine fails
# before the program starts, now and then and by chance: run-under-wine
# turns address randomization off for wine (setarch -R), and for whatever
# wine starts. A stress loop would take too long here, so what is checked is
# that the remedy is in effect: the personality flag ADDR_NO_RANDOMIZE
# (0x0040000) in real wine's processes and in a stand-in wine's; and that
# where setarch is refused (a stand-in), wine runs as before, with the
# program's status and output unchanged and nothing added.
# Packages: wine wine64 util-linux
# shellcheck source=lib.sh
. "${BASH_SOURCE[0]%/*}/lib.sh"

no_randomization=0x0040000
randomization_off() { (( 16#$1 & no_randomization )); }
! randomization_off "$(cat /proc/self/personality)" \
  || die "CI itself runs with address randomization off, so it cannot tell whether run-under-wine turns it off"
# A stand-in wine records its personality and arguments, and prints and
# exits as a program would; a stand-in setarch refuses, as setarch does
# where seccomp forbids personality(2).
stand_ins=$own/wine-stand-ins
mkdir -p "$stand_ins/wine" "$stand_ins/refusing"
cat >"$stand_ins/wine/wine" <<'STAND_IN'
#!/bin/sh
echo "$(cat /proc/self/personality) $*" >>"$STARTS"
[ "$1" = wineboot ] && exit 0
echo "out: $*"
echo "err: $*" >&2
exit 3
STAND_IN
cp "$stand_ins/wine/wine" "$stand_ins/refusing/wine"
printf '#!/bin/sh\necho "setarch: failed to set personality to $1: Operation not permitted" >&2\nexit 1\n' \
  >"$stand_ins/refusing/setarch"
chmod +x "$stand_ins"/*/*
# wine_starts_on_stand_ins DIR: runs run-under-wine with the stand-ins of
# DIR first on the PATH, fails unless the program's status, standard output
# and standard error come through unchanged, and writes the personality of
# each wine start, wineboot's and the program's, to $own/starts.
wine_starts_on_stand_ins() {
  local status=0
  rm -f "$own/starts"
  PATH=$stand_ins/$1:$PATH STARTS=$own/starts cmake/run-under-wine prog.exe "two words" \
    >"$own/stand-in.out" 2>"$own/stand-in.err" || status=$?
  [ "$status" = 3 ] && [ "$(cat "$own/stand-in.out")" = "out: prog.exe two words" ] \
    && [ "$(cat "$own/stand-in.err")" = "err: prog.exe two words" ] || {
    cat "$own/stand-in.err" >&2
    die "with the stand-ins of $1, run-under-wine changed the program's status ($status), output or error output"
  }
  [ "$(cut -d' ' -f2- "$own/starts" | tr '\n' '|')" = "wineboot|prog.exe two words|" ] \
    || die "with the stand-ins of $1, run-under-wine did not start wineboot and then the program: $(cat "$own/starts")"
}
if setarch "$(uname -m)" -R true 2>"$own/setarch.err"; then
  wine_starts_on_stand_ins wine
  while read -r personality command; do
    randomization_off "$personality" || die "run-under-wine starts '$command' with address randomization on"
  done <"$own/starts"
  echo "run-under-wine starts wineboot and the program with address randomization off"
  # Real wine: a cmd.exe that starts another and waits on its standard
  # input, so that both can be looked at while they run.
  mkfifo "$own/hold"
  cmake/run-under-wine cmd.exe /c "cmd.exe /c set /p held=" <"$own/hold" >/dev/null 2>&1 &
  held=$!
  exec {hold}>"$own/hold"
  # held_cmds: the two cmd.exe, of this run's wine prefix only, since
  # another run of CI on the machine may hold two of its own.
  held_cmds() {
    local pid
    for pid in $(pgrep -f '^(C:\\windows\\system32\\)?cmd\.exe /c (cmd\.exe /c )?set /p held=' || true); do
      if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -xF "WINEPREFIX=$WINEPREFIX" >/dev/null; then
        echo "$pid"
      fi
    done
  }
  for _ in $(seq 300); do
    [ "$(held_cmds | wc -l)" -ge 2 ] && break
    sleep 0.1
  done
  mapfile -t held_pids < <(held_cmds)
  [ ${#held_pids[@]} = 2 ] || die "the two cmd.exe under wine were not found running in 30 s (found ${#held_pids[@]})"
  for pid in "${held_pids[@]}"; do
    personality=$(cat "/proc/$pid/personality")
    randomization_off "$personality" \
      || die "under run-under-wine, '$(tr '\0' ' ' <"/proc/$pid/cmdline" | sed 's/ *$//')' runs with address randomization on"
  done
  exec {hold}>&-
  wait "$held" || die "cmd.exe under wine failed when its standard input ended"
  echo "under run-under-wine, a Windows program and the one it starts run with address randomization off"
else
  echo "CI: this system refuses setarch -R ($(cat "$own/setarch.err")): only the fallback is checked"
fi
wine_starts_on_stand_ins refusing
while read -r personality command; do
  ! randomization_off "$personality" || die "with setarch refused, '$command' still started with address randomization off"
done <"$own/starts"
echo "where setarch is refused, run-under-wine runs wine as before, saying nothing more"
