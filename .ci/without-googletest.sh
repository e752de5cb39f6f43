# Without GoogleTest the programs build, and asking for the tests stops, naming libgtest-dev.
#
# A learner who only wants to run the programs need not install GoogleTest;
# one who asks for the tests without it must be told what to install, not
# left with CMake's generic message.
# Packages: cmake make g++ libc6-dev
# shellcheck source=lib.sh
. "${BASH_SOURCE[0]%/*}/lib.sh"

cmake -S . -B "$own/no-gtest" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >/dev/null
cmake --build "$own/no-gtest" >/dev/null
echo "the programs build where GoogleTest cannot be found"
if cmake -S . -B "$own/no-gtest-tests" -DBUILD_TESTING=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  >"$own/no-gtest.log" 2>&1; then
  die "asking for tests without GoogleTest did not stop the configure"
fi
grep -q 'libgtest-dev' "$own/no-gtest.log" || die "the missing-GoogleTest error does not name libgtest-dev"
echo "asking for tests without GoogleTest stops, naming libgtest-dev"
