# Under valgrind memcheck both programs print their reference text, with no error and no leak.
#
# The sanitizers see what the compiler instrumented; memcheck sees the whole
# process, the runtime included, and every block still held at exit. It runs
# the dev preset's build, which is linked dynamically as valgrind prefers.
# Packages: cmake make g++ libc6-dev libgtest-dev locales ninja-build valgrind
# shellcheck source=lib.sh
. "${BASH_SOURCE[0]%/*}/lib.sh"

preset_build dev
for program in seqtour gentour; do
  valgrind --quiet --error-exitcode=1 --leak-check=full --show-leak-kinds=all \
    --errors-for-leak-kinds=all "build/dev/$program" >"$own/$program.out"
  same_output "$own/$program.out" "tests/$program.expected" "$program under valgrind"
  echo "$program: no memory error, no leak, output as expected"
done
