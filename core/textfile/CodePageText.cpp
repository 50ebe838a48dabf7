/*
 * Converts between 8-bit text in a Windows code page and wide text by way of iconv. Each call
 * builds a Converter for one direction, which opens the iconv handle and closes it when the call
 * ends. Decoding goes on past bad input and marks it, while encoding makes a single pass and gives
 * up at the first character that has no form.
 */
#include "core/textfile/CodePageText.h"

#include <cerrno>
#include <iconv.h>
#include <string>

namespace {

// Builds the name iconv expects: 0 becomes 1252 and so "CP1252", while 65001 is "UTF-8".
std::string charsetOf(int codePage)
{
    if (codePage == 0) {
        codePage = systemAnsiCodePage;
    }
    return codePage == 65001 ? std::string("UTF-8") : "CP" + std::to_string(codePage);
}

// A converter for the code page, or for the system code page when iconv does not know it.
class Converter {
public:
    Converter(int codePage, bool toWide)
    {
        handle_ = open(charsetOf(codePage), toWide);
        if (handle_ == invalid()) {
            handle_ = open(charsetOf(systemAnsiCodePage), toWide);
        }
    }
    ~Converter()
    {
        if (handle_ != invalid()) {
            iconv_close(handle_);
        }
    }
    // A copy would hold the same handle, and both destructors would close it.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return handle_ != invalid(); }
    iconv_t get() const { return handle_; }

private:
    // iconv_open reports failure as (iconv_t)-1, not as a null pointer.
    static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }
    static iconv_t open(const std::string& charset, bool toWide)
    {
        // wchar_t holds UTF-32 in the machine's (little-endian) order.
        return toWide ? iconv_open("UTF-32LE", charset.c_str()) : iconv_open(charset.c_str(), "UTF-32LE");
    }

    iconv_t handle_;
};

} // namespace

std::wstring decodeCodePage(std::string_view bytes, int codePage)
{
    std::wstring text;
    Converter converter(codePage, true);
    if (!converter.valid()) {
        return text;
    }
    text.resize(bytes.size());
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    size_t done = 0;
    while (inLeft > 0) {
        char* out = reinterpret_cast<char*>(text.data() + done);
        size_t outLeft = (text.size() - done) * sizeof(wchar_t);
        size_t result = iconv(converter.get(), &in, &inLeft, &out, &outLeft);
        // Turns the unused room back into a count of characters: with 10 slots and 28 bytes left,
        // 10 - 28 / 4 = 3 are filled.
        done = text.size() - outLeft / sizeof(wchar_t);
        if (result == static_cast<size_t>(-1)) {
            // EILSEQ is an invalid sequence, EINVAL one cut off by the end of the input. iconv
            // leaves `in` at its first byte, so one U+FFFD stands for that byte and decoding
            // resumes at the next. Another error ends the loop with the text so far.
            if (errno != EILSEQ && errno != EINVAL) {
                break;
            }
            text[done++] = 0xFFFD;
            ++in;
            --inLeft;
        }
    }
    text.resize(done);
    return text;
}

bool encodeCodePage(std::wstring_view text, int codePage, std::string& bytes)
{
    Converter converter(codePage, false);
    if (!converter.valid()) {
        return false;
    }
    // Four bytes per character cover every code page, the multi-byte ones included.
    bytes.assign(text.size() * 4, '\0');
    char* in = reinterpret_cast<char*>(const_cast<wchar_t*>(text.data()));
    size_t inLeft = text.size() * sizeof(wchar_t);
    char* out = bytes.data();
    size_t outLeft = bytes.size();
    bool ok = iconv(converter.get(), &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1);
    // Cuts the unused tail before returning, so after a failure `bytes` holds what was converted
    // up to the refused character.
    bytes.resize(bytes.size() - outLeft);
    return ok;
}
