#pragma once

#include <string>
#include <string_view>
#include <vector>

class LanguageFile;

// Base of the text sections. A section object keeps each of its texts in a wide-string member that
// the user interface reads directly; the constructor registers every member with its key and English
// default, so that a language file can replace the texts by key. Members never move: code keeps
// references to them (the soft-key bar shows a member's current text).
class LanguageSection {
public:
    struct Entry {
        std::wstring* member;
        std::wstring_view key;
        std::wstring_view defaultText;
        std::wstring_view note; // for translators only; empty when there is none
    };

    explicit LanguageSection(const wchar_t* name);
    LanguageSection(const LanguageSection&) = delete;
    LanguageSection& operator=(const LanguageSection&) = delete;

    std::wstring_view name() const { return name_; }
    const std::vector<Entry>& entries() const { return entries_; }

    void resetToDefaults();

    // Reads this section's key lines, up to and including the line that ends the block.
    void read(LanguageFile& file);

    // Stores a text as written in a language file: trimmed, a '#' note cut off, leading '*' removed,
    // and each backslash-n made a line feed.
    void setEntryText(const Entry& entry, std::wstring_view value);

protected:
    ~LanguageSection() = default;

    // Sets the member to its default and registers it; a missing key or default, or a key already
    // registered, leaves everything as it was.
    void addText(std::wstring& member, const wchar_t* key, const wchar_t* defaultText, const wchar_t* note = nullptr);

private:
    size_t findEntry(std::wstring_view key) const;

    std::wstring_view name_;
    std::vector<Entry> entries_;
};
