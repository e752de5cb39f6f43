# BUILDING.md's mingw block passes every test under wine from a new prefix, also at C++11; output is CR LF.
#
# Windows is a learner's desktop as often as Linux is. The mingw block of
# BUILDING.md runs as it stands, starting from a wine prefix that does not
# exist yet, as a first-time user's has not; the Windows programs must print
# the reference text in text mode, each LF written as CR LF; and the mingw
# preset builds and passes again at C++11, the lowest level.
. "${BASH_SOURCE[0]%/*}/lib.sh"

section "Windows: the documented mingw block, in a new wine prefix"
documented_block mingw
[ ! -e "$WINEPREFIX" ] || die "the wine prefix $WINEPREFIX exists before the documented block"
started=$SECONDS
run_tests "$own/mingw.log" bash -eo pipefail "$block"
echo "the documented mingw block passed in $((SECONDS - started)) s, starting without a wine prefix"
# Windows text mode: the reference text with each LF written as CR LF.
for program in seqtour gentour; do
  cmake/run-under-wine "build/mingw/$program.exe" </dev/null >"$own/$program.windows.out"
  sed 's/$/\r/' "tests/$program.expected" >"$own/$program.crlf"
  same_output "$own/$program.windows.out" "$own/$program.crlf" "$program.exe"
  echo "$program.exe prints its reference text with CR LF line ends"
done

section "Windows: C++11"
cmake --preset mingw -B "$own/mingw-11" -DCMAKE_CXX_STANDARD=11 >/dev/null
cmake --build "$own/mingw-11"
run_tests "$own/mingw-11.log" ctest --test-dir "$own/mingw-11" --output-on-failure --no-tests=error
