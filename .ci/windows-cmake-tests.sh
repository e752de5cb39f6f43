# CMake 4.0.2 for Windows passes the mingw build's CMake-script tests and fails a stale reference.
#
# A Visual Studio build's tests run the output harness with a Windows
# CMake, whose file(WRITE) writes each LF as CR LF and which has no diff
# program beside it. That CMake runs here every test the mingw build
# registers as a CMake script (.ci/with_cmake.py: the harness table and the
# output tests, on the Windows programs), and a test against a stale
# reference must fail and name the line that differs, without a diff.
# Packages: cmake make g++ libc6-dev libgtest-dev locales npm python3 ninja-build googletest g++-mingw-w64-x86-64-posix wine wine64
# shellcheck source=lib.sh
. "${BASH_SOURCE[0]%/*}/lib.sh"

preset_build mingw
windows_cmake_fetched
keep_wineserver_up
/usr/bin/python3 .ci/with_cmake.py build/mingw --drop "$PWD/cmake/run-under-wine" \
  -- cmake/run-under-wine "$windows_cmake_dir/bin/cmake.exe" | tee "$own/windows-cmake.log"
grep -q '^passed  run_program\.crlf_is_lf\.long ' "$own/windows-cmake.log" \
  || die "the Windows CMake did not run the harness table's long case"
# A stale reference fails, and where there is no diff (a Windows desktop
# has none), names the line that differs.
sample_change
cp tests/gentour.expected "$own/stale.expected"
replace_in "$own/stale.expected" "$old_line" "$new_line"
stale_line=$(grep -nxF -- "$new_line" "$own/stale.expected" | cut -d: -f1)
if windows_cmake -D ACTUAL_OUTPUT="$own/stale.out" -D EXPECTED_OUTPUT="$own/stale.expected" -D CRLF_IS_LF=ON \
  -P tests/run_program.cmake -- build/mingw/gentour.exe >"$own/stale.log" 2>&1; then
  die "the Windows CMake passed gentour.exe against a stale reference"
fi
cat "$own/stale.log"
grep -qF "The outputs differ (CR shown here as \r). The first line that differs, line $stale_line:" "$own/stale.log" \
  && grep -qxF "  actual:   \"$old_line\"" "$own/stale.log" || die "the Windows CMake's failure does not name the line that differs"
if grep -q '^@@' "$own/stale.log"; then
  die "the Windows CMake found a diff program under wine, so the failure without one went unseen"
fi
echo "with a stale reference, the Windows CMake's test fails and names the line that differs"
stop_wineserver
