# BUILDING.md's mingw block passes every test under wine from a new prefix, also at C++11; output is CR LF.
#
# Windows is a learner's desktop as often as Linux is. The mingw block of
# BUILDING.md runs as it stands, starting from a wine prefix that does not
# exist yet, as a first-time user's has not; the Windows programs must print
# the reference text in text mode, each LF written as CR LF; BUILDING.md's
# count of its tests and of Linux's must be what CTest lists in the mingw
# and the dev builds; and the mingw preset builds and passes again at C++11,
# the lowest level.
# Packages: cmake make g++ libc6-dev libgtest-dev locales ninja-build googletest g++-mingw-w64-x86-64-posix wine wine64
# shellcheck source=lib.sh
. "${BASH_SOURCE[0]%/*}/lib.sh"

section "Windows: the documented mingw block, in a new wine prefix"
documented_block mingw
[ ! -e "$WINEPREFIX" ] || die "the wine prefix $WINEPREFIX exists before the documented block"
started=$SECONDS
run_tests "$own/mingw.log" bash -eo pipefail "$block"
echo "the documented mingw block passed in $((SECONDS - started)) s, starting without a wine prefix"
# From here on, one server runs the rest of the stage: one started and
# stopped by the tests could end as a test connects to it ("wine client
# error:0: recvmsg: Connection reset by peer"), as seen in busy full runs.
keep_wineserver_up
# Windows text mode: the reference text with each LF written as CR LF.
for program in seqtour gentour; do
  cmake/run-under-wine "build/mingw/$program.exe" </dev/null >"$own/$program.windows.out"
  sed 's/$/\r/' "tests/$program.expected" >"$own/$program.crlf"
  same_output "$own/$program.windows.out" "$own/$program.crlf" "$program.exe"
  echo "$program.exe prints its reference text with CR LF line ends"
done

# The test counts BUILDING.md states, and the line where they stand.
stated=$(grep -noE 'The MinGW build has [0-9]+ tests where Linux has [0-9]+' BUILDING.md) \
  || die "BUILDING.md no longer states the test counts as 'The MinGW build has N tests where Linux has M', which this checks"
preset_build dev >/dev/null
test_count() { ctest --test-dir "$1" -N | sed -n 's/^Total Tests: //p'; }
counts="The MinGW build has $(test_count build/mingw) tests where Linux has $(test_count build/dev)"
[ "${stated#*:}" = "$counts" ] \
  || die "BUILDING.md line ${stated%%:*} says '${stated#*:}', but CTest lists this: make it '$counts'"
echo "BUILDING.md's test counts are CTest's: $counts"

section "Windows: C++11"
cmake --preset mingw -B "$own/mingw-11" -DCMAKE_CXX_STANDARD=11 >/dev/null
cmake --build "$own/mingw-11"
run_tests "$own/mingw-11.log" ctest --test-dir "$own/mingw-11" --output-on-failure --no-tests=error
stop_wineserver
