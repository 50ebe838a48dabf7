/*
 * Converts between wide and 8-bit texts by running iconv between the WCHAR_T charset and one named
 * after the code page number. Both public functions cut the text at its first NUL, resolve code
 * page 0 and hand the raw bytes to a converter that lives for one call. If none opens for the code
 * page, they try once more with the ANSI code page. Units that cannot be converted are replaced
 * and not reported, so a false result means that neither conversion could be opened, and out is
 * assigned only after success.
 */
#include "core/util/CodePages.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <optional>

namespace {

// glibc's name for a Windows code page.
std::string charsetName(uint32_t codePage)
{
    switch (codePage) {
    case 20127:
        return "ASCII";
    case 20866:
        return "KOI8-R";
    case 21866:
        return "KOI8-U";
    case 65000:
        return "UTF-7";
    case Utf8CodePage:
        return "UTF-8";
    default:
        break;
    }
    // These numbers are 28590 plus the part of the standard: 28591 gives ISO-8859-1, 28605 gives
    // ISO-8859-15.
    if (codePage >= 28591 && codePage <= 28606) {
        return fmt::format("ISO-8859-{}", codePage - 28590);
    }
    // The number is not checked here: 1252 gives CP1252, and a name iconv does not know shows up
    // when the converter fails to open.
    return fmt::format("CP{}", codePage);
}

// Owns one iconv descriptor. Copying is deleted because two owners would close it twice; check
// isOpen() before calling convert().
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (isOpen()) {
            iconv_close(cd_);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool isOpen() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts all of input; a unit of unitSize bytes that cannot be converted becomes replacement.
    std::string convert(std::string_view input, size_t unitSize, std::string_view replacement)
    {
        // Four output bytes per input byte hold a single-byte text decoded to 4-byte wchar_t; the
        // minimum of 16 keeps the size above zero, so that doubling it always gains room.
        std::string output(std::max<size_t>(16, input.size() * 4), '\0');
        size_t written = 0;
        char* in = const_cast<char*>(input.data());
        size_t inLeft = input.size();
        while (inLeft > 0) {
            char* out = output.data() + written;
            size_t outLeft = output.size() - written;
            // iconv moves in and inLeft past what it has converted even when it fails, so the next
            // pass resumes where this one stopped.
            size_t result = iconv(cd_, &in, &inLeft, &out, &outLeft);
            written = output.size() - outLeft;
            if (result != static_cast<size_t>(-1)) {
                break;
            }
            // Only the room ran out: the part that fitted is kept, and the next pass takes a fresh
            // pointer because resize may move the buffer.
            if (errno == E2BIG) {
                output.resize(output.size() * 2);
                continue;
            }
            if (output.size() - written < replacement.size()) {
                output.resize(output.size() * 2 + replacement.size());
            }
            // An invalid unit and a sequence cut off by the end of the input both arrive here. In
            // UTF-8 the lone bytes E2 82 fail one after the other and give two replacements.
            std::memcpy(output.data() + written, replacement.data(), replacement.size());
            written += replacement.size();
            // Never more than is left, or inLeft would wrap around.
            size_t skipped = std::min(unitSize, inLeft);
            in += skipped;
            inLeft -= skipped;
        }
        // Stateful encodings may owe a final shift sequence.
        for (;;) {
            char* out = output.data() + written;
            size_t outLeft = output.size() - written;
            // Null input makes iconv write just that sequence and return to its initial state;
            // this output can run out of room too, hence the loop.
            size_t result = iconv(cd_, nullptr, nullptr, &out, &outLeft);
            written = output.size() - outLeft;
            if (result != static_cast<size_t>(-1) || errno != E2BIG) {
                break;
            }
            output.resize(output.size() * 2);
        }
        output.resize(written);
        return output;
    }

private:
    iconv_t cd_;
};

// Without a NUL, find gives npos and substr keeps the whole text.
std::string_view untilNul(std::string_view text)
{
    return text.substr(0, text.find('\0'));
}

std::wstring_view untilNul(std::wstring_view text)
{
    return text.substr(0, text.find(L'\0'));
}

// None when the system has no such conversion.
std::optional<std::string> convertCharset(const std::string& to, const std::string& from, std::string_view input,
                                          size_t unitSize, std::string_view replacement)
{
    if (to.empty() || from.empty()) {
        return std::nullopt;
    }
    Converter converter(to.c_str(), from.c_str());
    if (!converter.isOpen()) {
        return std::nullopt;
    }
    return converter.convert(input, unitSize, replacement);
}

// The charset in the memory layout of wchar_t, so converted bytes can be copied straight into a
// wstring.
const std::string WideCharset = "WCHAR_T";

std::optional<std::string> decodeToWideBytes(std::string_view bytes, uint32_t codePage)
{
    // The replacement is appended as raw bytes, so it must already be in the output's encoding,
    // here one wchar_t.
    constexpr wchar_t replacement = 0xFFFD;
    return convertCharset(WideCharset, charsetName(codePage), bytes, 1,
                          {reinterpret_cast<const char*>(&replacement), sizeof replacement});
}

std::optional<std::string> encodeFromWide(std::wstring_view text, uint32_t codePage)
{
    // Skipping a whole wchar_t at a time keeps the input aligned to characters after a failure.
    return convertCharset(charsetName(codePage), WideCharset,
                          {reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t)}, sizeof(wchar_t), "?");
}

uint32_t systemCodePage(uint32_t codePage)
{
    return codePage == 0 ? SystemAnsiCodePage : codePage;
}

} // namespace

bool multiByteToWide(std::string_view text, uint32_t codePage, std::wstring& out)
{
    std::string_view bytes = untilNul(text);
    auto wide = decodeToWideBytes(bytes, systemCodePage(codePage));
    // The fallback is for a code page without a converter; undecodable bytes do not lead here.
    if (!wide) {
        wide = decodeToWideBytes(bytes, SystemAnsiCodePage);
    }
    if (!wide) {
        return false;
    }
    out.resize(wide->size() / sizeof(wchar_t));
    std::memcpy(out.data(), wide->data(), out.size() * sizeof(wchar_t));
    return true;
}

bool wideToMultiByte(std::wstring_view text, uint32_t codePage, std::string& out)
{
    std::wstring_view wide = untilNul(text);
    auto narrow = encodeFromWide(wide, systemCodePage(codePage));
    if (!narrow) {
        narrow = encodeFromWide(wide, SystemAnsiCodePage);
    }
    if (!narrow) {
        return false;
    }
    out = std::move(*narrow);
    return true;
}
