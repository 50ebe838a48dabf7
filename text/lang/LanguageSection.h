#pragma once

#include "text/lang/LocalizedText.h"

#include <string>
#include <string_view>
#include <vector>

class LanguageFile;
class TextSet;

// Base of the text sections. A section object keeps each of its texts in a member that the user
// interface reads directly; the constructor registers every member with its key and English
// default, so that a language file can replace the texts by key. Members never move: code keeps
// references to them (the soft-key bar shows a member's current text).
class LanguageSection {
public:
    struct Entry {
        LocalizedText* member;
        std::wstring_view key;
        std::wstring_view defaultText;
        std::wstring_view note; // for translators only; empty when there is none
        bool isFormat; // the default is a printf format, so a translation must keep its conversions
        bool rejectionLogged = false;
    };

    explicit LanguageSection(const wchar_t* name);
    LanguageSection(const LanguageSection&) = delete;
    LanguageSection& operator=(const LanguageSection&) = delete;

    std::wstring_view name() const { return name_; }
    const std::vector<Entry>& entries() const { return entries_; }

    // The texts of the next language are set in a draft that is published whole when it is complete.
    void resetToDefaults(TextSet& draft) const;
    // Reads this section's key lines, up to and including the line that ends the block.
    void read(LanguageFile& file, TextSet& draft);
    // Stores a text as written in a language file: trimmed, a '#' note cut off, leading '*' removed,
    // and each backslash-n made a line feed. A translation of a format that takes other arguments
    // than the English text is refused (logged once per key) and the English text kept.
    void setEntryText(TextSet& draft, Entry& entry, std::wstring_view value);

protected:
    ~LanguageSection() = default;

    // Gives the member its default and registers it; a missing key or default, or a key already
    // registered, leaves everything as it was.
    void addText(LocalizedText& member, const wchar_t* key, const wchar_t* defaultText, const wchar_t* note = nullptr);

private:
    size_t findEntry(std::wstring_view key) const;

    std::wstring_view name_;
    std::vector<Entry> entries_;
};
