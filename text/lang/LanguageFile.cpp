/*
 * Loads a language file into memory in one go and then hands it out as trimmed lines. The
 * constructor does all the file access and joins the bytes into 16-bit units; readLine only moves
 * a position through them. The free functions split such lines further and are shared with the
 * section reader.
 */
#include "text/lang/LanguageFile.h"

#include "platform/RegularFile.h"
#include "platform/WideText.h"

#include <algorithm>

bool isWideSpace(wchar_t c)
{
    switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20:
    case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

std::wstring_view trimWideSpace(std::wstring_view text)
{
    while (!text.empty() && isWideSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isWideSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<std::wstring_view> sectionHeaderName(std::wstring_view line)
{
    size_t open = line.find(L'[');
    if (open == std::wstring_view::npos) {
        return std::nullopt;
    }
    // "x[Menu]y" gives "Menu", while "[]" and an unclosed "[Menu" are no headers.
    size_t close = line.find(L']', open + 1);
    if (close == std::wstring_view::npos || close == open + 1) {
        return std::nullopt;
    }
    return line.substr(open + 1, close - open - 1);
}

LanguageFile::LanguageFile(const std::filesystem::path& path)
{
    std::string bytes;
    error_ = platform::readRegularFile(path, MaxFileBytes, bytes);
    // An empty file holds no language: it is refused as one that cannot be read.
    if (error_ != 0 || bytes.empty()) {
        return;
    }
    units_.reserve(bytes.size() / 2);
    // The low byte comes first, so 41 00 becomes 0x0041. An odd last byte is dropped.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        units_.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                               (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    }
    open_ = true;
}

std::string LanguageFile::errorText() const
{
    return error_ == 0 ? "empty" : platform::readFailureText(error_, MaxFileBytes);
}

std::optional<std::wstring> LanguageFile::readLine()
{
    if (position_ >= units_.size()) {
        return std::nullopt;
    }
    // A longer line is returned in pieces: 2000 units without a line feed come as 1023 and then
    // 977, each trimmed by itself. A blank line gives an empty string, not the end of the file.
    size_t limit = std::min(units_.size(), position_ + MaxLineUnits);
    size_t end = position_;
    while (end < limit && units_[end] != u'\n') {
        ++end;
    }
    if (end < limit) {
        ++end; // the line feed belongs to its line
    }
    std::u16string_view line(units_.data() + position_, end - position_);
    position_ = end;
    return std::wstring(trimWideSpace(platform::fromUtf16(line)));
}
