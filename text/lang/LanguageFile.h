#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// White space as the language files know it: the Unicode white-space characters, whatever the
// process locale (loading a language file changes that locale).
bool isWideSpace(wchar_t c);
std::wstring_view trimWideSpace(std::wstring_view text);

// The name of a "[Name]" header line: the text between the first '[' and the first ']' after it,
// exactly as written; none when the line is no header.
std::optional<std::wstring_view> sectionHeaderName(std::wstring_view line);

// A language file: UTF-16LE text read as raw 16-bit units, line by line, the way translators'
// files were always read (at most MaxLineUnits units at a time, a BOM kept as a character).
class LanguageFile {
public:
    static constexpr size_t MaxLineUnits = 1023;
    // A whole translation takes well under a MB; a larger file is not read.
    static constexpr size_t MaxFileBytes = 4 * 1024 * 1024;

    // Reads the whole file, only a regular file of at most MaxFileBytes; an empty file stays closed.
    explicit LanguageFile(const std::filesystem::path& path);

    bool isOpen() const { return open_; }
    // Why the file is not open ("empty" for an empty file).
    std::string errorText() const;

    // The next line with its white space trimmed at both ends; none at the end of the file.
    std::optional<std::wstring> readLine();

private:
    std::u16string units_;
    size_t position_ = 0;
    bool open_ = false;
    int error_ = 0;
};
