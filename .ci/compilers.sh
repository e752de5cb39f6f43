# g++ 12 and clang++ 14 and 19, at C++11 to C++23: no warning, and every test passes.
#
# The programs are C++11 and must stay warning-free under the strict set
# (-Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow
# -Wold-style-cast) at every level a learner's compiler may default to. g++
# 12 and clang++ 14, Debian 12's own, build at C++11, 14, 17, 20 and 23;
# clang++ 19, the newest compiler here (with g++ 12's libstdc++), at the
# lowest and the highest; each with the warnings as errors. One level per
# compiler is linked dynamically: there, and only there, a program that took
# up the user's locale through iostreams would show it.
# Packages: cmake make g++ libc6-dev libgtest-dev locales ninja-build clang clang-19
# shellcheck source=lib.sh
. "${BASH_SOURCE[0]%/*}/lib.sh"

builds=()
for build in g++:11,14,17,20,23:17 clang++:11,14,17,20,23:17 clang++-19:11,23:23; do
  IFS=: read -r compiler standards dynamic <<<"$build"
  for standard in ${standards//,/ }; do
    static=ON
    [ "$standard" = "$dynamic" ] && static=OFF
    builds+=("$compiler $standard $static")
  done
done
# A configure runs one process at a time (the compiler's checks, the
# static-linking probe), so the builds are configured side by side first,
# as many at once as there are cores.
section "configuring the ${#builds[@]} builds, $(nproc) at a time"
for build in "${builds[@]}"; do
  read -r compiler standard static <<<"$build"
  while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do
    wait -n || true
  done
  { matrix_configure "$compiler" "$standard" "$static" && touch "$own/configured-$compiler-$standard"; } \
    >"$own/configure-$compiler-$standard.log" 2>&1 &
done
wait
for build in "${builds[@]}"; do
  read -r compiler standard static <<<"$build"
  [ -e "$own/configured-$compiler-$standard" ] || {
    tail -n 30 "$own/configure-$compiler-$standard.log" >&2
    die "the $compiler C++$standard build (static runtime $static) did not configure"
  }
done
for build in "${builds[@]}"; do
  read -r compiler standard static <<<"$build"
  section "$compiler, C++$standard, static runtime $static"
  cmake --build "$work/matrix-$compiler-$standard"
  # The harness's own tests run CMake scripts, which no compiler or
  # language level touches; every other ctest run in CI runs them.
  run_tests "$own/matrix.log" ctest --test-dir "$work/matrix-$compiler-$standard" --output-on-failure \
    --no-tests=error -E '^run_program\.'
done
