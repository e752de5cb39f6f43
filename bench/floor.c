/* The benchmark's floor: the least a process can do to print a program's
 * output. Linked statically, it makes one write(2) of the bytes, which come
 * from floor_text.h, a header the benchmark generates from the program's
 * reference output.
 *
 * Built with -DEXTRA_MIB=N it first touches N MiB of memory of its own: the
 * benchmark's control, which must read N MiB more than the floor. */

#include <unistd.h>

#include "floor_text.h"

#ifdef EXTRA_MIB
static char extra[EXTRA_MIB << 20];
#endif

int main(void)
{
#ifdef EXTRA_MIB
    /* One write per page makes every page resident. */
    for (unsigned long offset = 0; offset < sizeof extra; offset += 4096) {
        ((volatile char*)extra)[offset] = 1;
    }
#endif
    const ssize_t written = write(STDOUT_FILENO, text, sizeof text);
    return written == (ssize_t)sizeof text ? 0 : 1;
}
