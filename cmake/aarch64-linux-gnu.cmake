# Cross build for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu, run
# under qemu-aarch64 (package qemu-user), as on an ARM laptop or board.
#
# The programs are linked statically, as by default on x86-64; the tests and
# GoogleTest are not, so qemu looks up their shared libraries in the
# target's tree. It is told so by QEMU_LD_PREFIX rather than by its -L
# option, because cmake -P takes -L from a command line for itself, even
# after "--", and the whole-program tests run through cmake -P.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Headers and libraries come from the target's tree; tools from the host's.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR env QEMU_LD_PREFIX=/usr/aarch64-linux-gnu qemu-aarch64)
