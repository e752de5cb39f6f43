// gentour: one generic function, add, used at three types.
//
// The same template sums two integers, two doubles and two strings (joining
// a first and a last name); each result is printed as one labelled line
// followed by a blank line.

#include "add.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace {

// Pushes the buffered output to its destination and turns a failed write
// into a message and a failing exit status. Without this check the program
// would exit 0 even when its output never arrived (a full disk, a closed
// descriptor), and the caller would take a loss for a success.
//
// A stream whose write has failed writes nothing more, so errno still holds
// that write's reason here, however early it failed: the output is flushed,
// with errno cleared first, only while neither std::cout nor C's stdout has
// failed. (std::cout writes through stdout unless sync_with_stdio(false)
// gives it a buffer of its own; called after the first output, that call
// hands what was written to stdout, and std::cout looks good again.) The
// limits: a call that fails after the failed write (opening a missing file,
// say) leaves its own errno, and a late sync_with_stdio(false) loses the
// reason of a write that it makes itself.
int flushStandardOutput()
{
    if (std::cout && std::ferror(stdout) == 0) {
        errno = 0;
        std::cout.flush();
    }
    if (std::cout && std::ferror(stdout) == 0) {
        return EXIT_SUCCESS;
    }
    const int writeError = errno;
    std::cerr << "gentour: write error";
    if (writeError != 0) {
        std::cerr << ": " << std::strerror(writeError);
    }
    std::cerr << '\n';
    return EXIT_FAILURE;
}

}  // namespace

int main()
{
    // One separator object, written after every line.
    const std::string newLine = "\n\n";
    const std::string firstName = "Zarvo ";
    const std::string lastName = "Kelbry";
    std::string fullName;
    int intSum = 0;
    double doubleSum = 0.0;

    std::cout << "Working with Templates(Generic Data Structures)" << newLine;

    // add<int>, deduced from the two int literals.
    intSum = add(4, 5);
    std::cout << "Your sum for the two Integers is: " << intSum << newLine;

    // add<double>. The stream's default format, six significant digits,
    // prints the sum as 76.9.
    doubleSum = add(15.4, 61.5);
    std::cout << "Your sum for the two Doubles is: " << doubleSum << newLine;

    // add<std::string> receives copies of both names and returns a new
    // string, which is moved into fullName. The space comes from firstName:
    // add inserts nothing between its operands.
    fullName = add(firstName, lastName);
    std::cout << "Your full name is: " << fullName << newLine;

    return flushStandardOutput();
}
