# BUILDING.md's aarch64 block passes every test under qemu, and the programs print their text there.
#
# ARM is the other processor a learner's machine may have. No ARM hardware
# is here, so the aarch64 block of BUILDING.md runs as it stands, with every
# test under qemu-aarch64, and the programs must be AArch64 programs that
# print the same bytes.
# Packages: cmake make g++ libc6-dev libgtest-dev locales ninja-build googletest g++-aarch64-linux-gnu qemu-user binutils
# shellcheck source=lib.sh
. "${BASH_SOURCE[0]%/*}/lib.sh"

documented_block aarch64
run_tests "$own/aarch64.log" bash -eo pipefail "$block"
for program in seqtour gentour; do
  grep -q 'Machine:.*AArch64' <(readelf -h "build/aarch64/$program") || die "build/aarch64/$program is not an AArch64 program"
  env QEMU_LD_PREFIX=/usr/aarch64-linux-gnu qemu-aarch64 "build/aarch64/$program" >"$own/$program.aarch64.out"
  same_output "$own/$program.aarch64.out" "tests/$program.expected" "$program under qemu-aarch64"
  echo "$program, an AArch64 program, prints its reference text under qemu"
done
