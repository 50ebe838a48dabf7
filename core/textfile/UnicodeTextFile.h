#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/stream/StreamFile.h"

// A text file that knows its byte-order mark: read as UTF-16 (either order) when it has one,
// else as 8-bit text in a code page; written as UTF-16LE with the mark FF FE. The settings files
// are kept in this form.
class UnicodeTextFile : public k6200::StreamFile {
public:
    static constexpr uint16_t markLittleEndian = 0xFEFF; // bytes FF FE
    static constexpr uint16_t markBigEndian = 0xFFFE; // bytes FE FF

    // Code page 0 is the system's (SystemAnsiCodePage); 8-bit bytes it does not define read as U+FFFD.
    bool openRead(const std::filesystem::path& path, int codePage);
    bool openWrite(const std::filesystem::path& path, int codePage);

    bool writeUnicode(std::wstring_view text);
    // With a mark the text ends at its first NUL; an empty rest of file leaves `text` unchanged.
    bool readAll(std::wstring& text);
    bool readLines(std::vector<std::wstring>& lines);

    int codePage() const { return codePage_; }
    // The mark read by openRead as a little-endian u16, 0 when the file has none.
    uint16_t byteOrderMark() const { return mark_; }
    // The stream's error code of the last failed step, 0 when none failed.
    int32_t lastError() const { return lastError_; }

private:
    bool fail();

    int codePage_ = 0;
    uint16_t mark_ = 0;
    int32_t lastError_ = 0;
};

// The bytes of a UTF-16LE text file: the mark FF FE and the text.
std::string unicodeFileBytes(std::wstring_view text);

bool createUnicodeFile(const std::filesystem::path& path);
// Rewrites any file that is not UTF-16LE with the mark as such a file; the rewrite replaces the
// file only once the new copy is complete.
bool convertToUnicode(const std::filesystem::path& path, int codePage);
// Makes `path` a UTF-16LE file with the mark, creating it when missing: 0, or the error number
// of the failing step. Only a regular file of a settings file's size is taken (see
// platform::readRegularFile and platform::maxProfileBytes); anything else is left as it is.
int ensureUnicodeFile(const std::filesystem::path& path);
