# CMake 4.0.2 for Windows accepts the references byte for byte, the learner's CRs kept.
#
# A Visual Studio build's accept-output runs the harness with a Windows
# CMake, whose file(WRITE) would write each LF as CR LF. Accepting the
# Windows programs' output with that CMake must write the references as
# they are, and in the learner's copy, where gentour prints CRs of its own,
# exactly what Linux accepted there. The commands are the accept-output
# target's, run directly: the target itself is built by the Linux CMake.
# Packages: cmake make g++ libc6-dev libgtest-dev locales npm python3-markdown-it ninja-build googletest g++-mingw-w64-x86-64-posix wine wine64
# shellcheck source=lib.sh
. "${BASH_SOURCE[0]%/*}/lib.sh"

preset_build mingw
learner_copy
preset_build mingw "$learner"
windows_cmake_fetched
keep_wineserver_up
# accept_with_windows_cmake DIR SUFFIX: accepts each Windows program's
# output in DIR, as accept-output does, into $own/PROGRAM.SUFFIX.
accept_with_windows_cmake() {
  local program
  for program in seqtour gentour; do
    echo stale >"$own/$program.$2"
    windows_cmake -D ACTUAL_OUTPUT="$own/$program.$2.out" -D EXPECTED_OUTPUT="$own/$program.$2" -D ACCEPT=ON \
      -D CRLF_IS_LF=ON -P "$1/tests/run_program.cmake" -- "$1/build/mingw/$program.exe"
  done
}
accept_with_windows_cmake . windows-accepted
for program in seqtour gentour; do
  cmp -s "$own/$program.windows-accepted" "tests/$program.expected" \
    || die "the Windows CMake accepted other bytes for $program.exe than tests/$program.expected"
done
accept_with_windows_cmake "$learner" windows-learner
for program in seqtour gentour; do
  cmp -s "$own/$program.windows-learner" "$accepted_on_linux/$program.expected" || {
    diff -u "$accepted_on_linux/$program.expected" "$own/$program.windows-learner" | head -n 20 | cat -A >&2 || true
    die "in the learner's copy, the Windows CMake accepted other bytes for $program.exe than Linux did"
  }
done
stop_wineserver
echo "the Windows CMake accepts the references byte for byte, and in the learner's copy what Linux accepted, CRs kept"
