# CMake 4.0.2 for Windows passes the mingw build's CMake-script tests and fails a stale reference with a diff.
#
# A Visual Studio build's tests run the output harness with a Windows
# CMake, whose file(WRITE) writes each LF as CR LF and which has no diff
# program beside it. That CMake runs here every test the mingw build
# registers as a CMake script (.ci/with_cmake.py: the harness table, whose
# changed_line case runs with no PATH, and the output tests, on the Windows
# programs), and a test against a stale reference must fail and show the
# changed line as one '-' line and one '+' line, from the harness's own diff.
# Packages: cmake make g++ libc6-dev libgtest-dev locales npm python3 ninja-build googletest g++-mingw-w64-x86-64-posix wine wine64
# shellcheck source=lib.sh
. "${BASH_SOURCE[0]%/*}/lib.sh"

preset_build mingw
windows_cmake_fetched
keep_wineserver_up
/usr/bin/python3 .ci/with_cmake.py build/mingw --drop "$PWD/cmake/run-under-wine" \
  -- cmake/run-under-wine "$windows_cmake_dir/bin/cmake.exe" | tee "$own/windows-cmake.log"
for case in long changed_line; do
  grep -q "^passed  run_program\.crlf_is_lf\.$case " "$own/windows-cmake.log" \
    || die "the Windows CMake did not pass the harness table's $case case"
done
# A stale reference fails with a diff of the changed line.
sample_change
cp tests/gentour.expected "$own/stale.expected"
replace_in "$own/stale.expected" "$old_line" "$new_line"
stale_line=$(grep -nxF -- "$new_line" "$own/stale.expected" | cut -d: -f1)
if windows_cmake -D ACTUAL_OUTPUT="$own/stale.out" -D EXPECTED_OUTPUT="$own/stale.expected" -D CRLF_IS_LF=ON \
  -P tests/run_program.cmake -- build/mingw/gentour.exe >"$own/stale.log" 2>&1; then
  die "the Windows CMake passed gentour.exe against a stale reference"
fi
cat "$own/stale.log"
# (Its lines may end in CR LF, as the Windows CMake writes them.)
tr -d '\r' <"$own/stale.log" >"$own/stale.lf"
grep -qxF -- "-$new_line" "$own/stale.lf" && grep -qxF -- "+$old_line" "$own/stale.lf" \
  && [ "$(grep -c '^[-+][^-+]' "$own/stale.lf")" = 2 ] \
  || die "the Windows CMake's failure does not show the changed line as one '-' line and one '+' line"
echo "with a stale reference, the Windows CMake's test fails with a diff of line $stale_line alone"
stop_wineserver
