/*
 * Reads text files whose encoding is told by a byte-order mark, and creates or converts files to
 * UTF-16LE with that mark. Opening for reading consumes the mark and remembers it, and reading
 * then picks the conversion from it, so the open has to come first. Creating and converting build
 * the complete bytes in memory and hand them to platform::replaceFile instead of writing through
 * the stream.
 */
#include "core/textfile/UnicodeTextFile.h"

#include <cerrno>
#include <cwchar>

#include "core/stream/StreamFile.h"
#include "core/textfile/StringUtils.h"
#include "core/util/CodePages.h"
#include "platform/FileReplace.h"
#include "platform/Profile.h"
#include "platform/RegularFile.h"
#include "platform/WideText.h"

// Copies the stream's code and returns false, so callers can end with `|| fail()`. The stream
// keeps its code across opens, whereas lastError_ is reset by each one.
bool UnicodeTextFile::fail()
{
    lastError_ = error();
    return false;
}

bool UnicodeTextFile::openRead(const std::filesystem::path& path, int codePage)
{
    close();
    codePage_ = codePage;
    mark_ = 0;
    lastError_ = 0;
    if (!StreamFile::openRead(path)) {
        codePage_ = 0;
        return fail();
    }
    // Too short to hold a mark, so the content is left to the code page, from position 0.
    if (length() < 2) {
        return true;
    }
    uint16_t first = 0;
    if (!readU16(first)) {
        close();
        codePage_ = 0;
        return fail();
    }
    // The two bytes are read as a little-endian number: FF FE gives 0xFEFF and FE FF gives 0xFFFE.
    // The position stays at 2, so readAll starts after the mark.
    if (first == markLittleEndian || first == markBigEndian) {
        mark_ = first;
        return true;
    }
    // Without a mark these two bytes belong to the text and have to be read again.
    if (!rewind()) {
        close();
        codePage_ = 0;
        return fail();
    }
    return true;
}

bool UnicodeTextFile::openWrite(const std::filesystem::path& path, int codePage)
{
    close();
    codePage_ = codePage;
    mark_ = 0;
    lastError_ = 0;
    return openCreate(path) || fail();
}

bool UnicodeTextFile::writeUnicode(std::wstring_view text)
{
    // The mark goes out with every call, not once per file.
    std::string bytes = unicodeFileBytes(text);
    return write(bytes.data(), static_cast<uint32_t>(bytes.size())) || fail();
}

bool UnicodeTextFile::readAll(std::wstring& text)
{
    int64_t position = tell();
    int64_t size = length();
    if (position < 0 || size < 0) {
        setError(InterfaceError::Read);
        return fail();
    }
    if (size <= position) {
        return true;
    }
    // Takes the rest of the file from the current position, which openRead has left after a mark
    // or at the start.
    std::string bytes(static_cast<size_t>(size - position), '\0');
    if (!read(bytes.data(), static_cast<uint32_t>(bytes.size()))) {
        return fail();
    }
    if (mark_ == 0) {
        // A UTF-8 signature says more about the file than any code page.
        constexpr std::string_view utf8Signature = "\xEF\xBB\xBF";
        if (bytes.starts_with(utf8Signature)) {
            text = platform::fromUtf8(std::string_view(bytes).substr(3));
        } else {
            text.clear();
            multiByteToWide(bytes, static_cast<uint32_t>(codePage_), text);
        }
        return true;
    }
    if (mark_ == markBigEndian) {
        // Swaps each pair into little-endian order, so 00 41 becomes 41 00 for "A". The bound i +
        // 1 leaves an odd last byte alone.
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            std::swap(bytes[i], bytes[i + 1]);
        }
    }
    text = platform::fromUtf16le(bytes);
    text.resize(std::wcslen(text.c_str()));
    return true;
}

bool UnicodeTextFile::readLines(std::vector<std::wstring>& lines)
{
    // Starts empty, so a file with nothing left to read adds no lines and still succeeds.
    std::wstring text;
    if (!readAll(text)) {
        return false;
    }
    splitLines(text, lines);
    return true;
}

std::string unicodeFileBytes(std::wstring_view text)
{
    return "\xFF\xFE" + platform::toUtf16le(text);
}

// Through a replacement, so a crash never leaves the file there but without its mark.
bool createUnicodeFile(const std::filesystem::path& path)
{
    return platform::replaceFile(path, unicodeFileBytes({}));
}

bool convertToUnicode(const std::filesystem::path& path, int codePage)
{
    UnicodeTextFile file;
    if (!file.openRead(path, codePage)) {
        return false;
    }
    // Already in the wanted form, so the file is not rewritten. Big-endian and 8-bit files go on.
    if (file.byteOrderMark() == UnicodeTextFile::markLittleEndian) {
        return true;
    }
    std::wstring text;
    if (!file.readAll(text)) {
        return false;
    }
    // The whole text is in memory by now, so the old file can be let go before it is replaced.
    file.close();
    return platform::replaceFile(path, unicodeFileBytes(text));
}

int ensureUnicodeFile(const std::filesystem::path& path)
{
    std::string bytes;
    const int error = platform::readRegularFile(path, platform::maxProfileBytes, bytes);
    if (error == ENOENT) {
        return createUnicodeFile(path) ? 0 : EIO;
    }
    // One return serves both cases: a read error is passed on, and a file that already has the
    // mark gives 0.
    if (error != 0 || bytes.starts_with("\xFF\xFE")) {
        return error;
    }
    // The conversion tells only success or failure, so EIO stands for whichever step failed.
    return convertToUnicode(path, 0) ? 0 : EIO;
}
