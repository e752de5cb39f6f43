/* The benchmark's floor: the least a process can do to print a program's
 * output. Linked statically, it makes one write(2) of the bytes, which come
 * from floor_text.h, a header the benchmark generates from the program's
 * reference output. */

#include <unistd.h>

#include "floor_text.h"

int main(void)
{
    const ssize_t written = write(STDOUT_FILENO, text, sizeof text);
    return written == (ssize_t)sizeof text ? 0 : 1;
}
