// gentour: one generic function, add, used at three types.
//
// The same template sums two integers, two doubles and two strings (joining
// a first and a last name); each result is printed as one labelled line
// followed by a blank line.

#include "add.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <string>

namespace {

// std::cout's buffer, watched. A stream whose write has failed writes
// nothing more, so in a long output the write that fails can come long
// before the final flush, and errno may have changed by then. This buffer
// hands each write on to std::cout's own and reads errno the moment one
// fails, keeping the first reason for the message.
class WriteReasonKeeper : public std::streambuf {
  public:
    // Takes over std::cout's buffer for as long as it lives. A call that
    // gives std::cout a buffer of its own, such as
    // std::ios::sync_with_stdio(false), belongs before it.
    WriteReasonKeeper() : destination_(std::cout.rdbuf(this)) {}
    ~WriteReasonKeeper() override
    {
        if (std::cout.rdbuf() == this) {
            std::cout.rdbuf(destination_);
        }
    }
    WriteReasonKeeper(const WriteReasonKeeper&) = delete;
    WriteReasonKeeper& operator=(const WriteReasonKeeper&) = delete;

    // Pushes the buffered output to its destination and turns a failed
    // write into a message and a failing exit status. Without this check
    // the program would exit 0 even when its output never arrived (a full
    // disk, a closed descriptor), and the caller would take a loss for a
    // success.
    int flushStandardOutput()
    {
        if (std::cout.flush()) {
            return EXIT_SUCCESS;
        }
        std::cerr << "gentour: write error";
        if (reason_ != 0) {
            std::cerr << ": " << std::strerror(reason_);
        }
        std::cerr << '\n';
        return EXIT_FAILURE;
    }

  private:
    std::streamsize xsputn(const char* bytes, std::streamsize count) override
    {
        errno = 0;
        const std::streamsize written = destination_->sputn(bytes, count);
        keepReasonIf(written != count);
        return written;
    }

    int_type overflow(int_type byte) override
    {
        if (traits_type::eq_int_type(byte, traits_type::eof())) {
            return traits_type::not_eof(byte);
        }
        errno = 0;
        const int_type written = destination_->sputc(traits_type::to_char_type(byte));
        keepReasonIf(traits_type::eq_int_type(written, traits_type::eof()));
        return written;
    }

    int sync() override
    {
        errno = 0;
        const int result = destination_->pubsync();
        keepReasonIf(result != 0);
        return result;
    }

    // Keeps the errno of the first write that failed; it stays 0 if the
    // write that failed did not say why.
    void keepReasonIf(bool failed)
    {
        if (failed && reason_ == 0) {
            reason_ = errno;
        }
    }

    std::streambuf* destination_;
    int reason_ = 0;
};

}  // namespace

int main()
{
    // From here on, a failed write to std::cout is reported at the end of
    // main, with its reason.
    WriteReasonKeeper writes;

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

    return writes.flushStandardOutput();
}
