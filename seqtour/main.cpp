// seqtour: a walk through a vector and a string with the standard library.
//
// It totals a vector of ages with an index loop and with a range loop,
// echoes a sentence, counts the spaces in it with std::count and finds two
// characters in it with std::string::find. Each result is printed as one
// labelled line followed by a blank line.

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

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
    std::cerr << "seqtour: write error";
    if (writeError != 0) {
        std::cerr << ": " << std::strerror(writeError);
    }
    std::cerr << '\n';
    return EXIT_FAILURE;
}

}  // namespace

int main()
{
    const std::vector<int> ages{14, 33, 24, 53, 20};
    int forLoopTotal = 0;
    int rangedForTotal = 0;
    int position = 0;
    int spaceCount = 0;
    const std::string sentence = "This is a sentence being stored in a std::string instance";

    std::cout << "Working with the standard template library & iterators\n\n";

    // std::size_t is the vector's own unsigned size type, so the comparison
    // with ages.size() mixes no signed and unsigned values. The index loop
    // is written out on purpose, to set beside the range loop below.
    // NOLINTNEXTLINE(modernize-loop-convert)
    for (std::size_t index = 0; index < ages.size(); ++index) {
        forLoopTotal += ages[index];
    }
    std::cout << "using a for loop, the total of all ages is: " << forLoopTotal << "\n\n";

    // The range loop hides the iterators: begin, compare with end, read,
    // advance. Each element is an int, cheap enough to take by value.
    for (const int age : ages) {
        rangedForTotal += age;
    }
    std::cout << "using a ranged for loop, the total of all ages is: " << rangedForTotal << "\n\n";

    std::cout << "Working with strings like: " << sentence << "\n\n";

    // std::count returns the iterator's difference type; the count of a
    // 57-character sentence fits an int with room to spare.
    spaceCount = static_cast<int>(std::count(sentence.begin(), sentence.end(), ' '));
    std::cout << "My sentence contains " << spaceCount << " spaces.\n\n";

    // find returns an unsigned offset; both characters are present, so the
    // offset is small and converts to int unchanged.
    position = static_cast<int>(sentence.find('T'));
    std::cout << "The first 'T' is at postion " << position << "\n\n";

    position = static_cast<int>(sentence.find(':'));
    std::cout << "The first colon is at postion " << position << "\n\n";

    return flushStandardOutput();
}
