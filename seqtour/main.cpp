// seqtour: a walk through a vector and a string with the standard library.
//
// It totals a vector of ages with an index loop and with a range loop,
// echoes a sentence, counts the spaces in it with std::count and finds two
// characters in it with std::string::find. Each result is printed as one
// labelled line followed by a blank line.

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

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
        std::cerr << "seqtour: write error";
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

    return writes.flushStandardOutput();
}
