#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

// One text of a text section, read as the text of the language in force: its English default
// until a language file replaces it. A language is published whole (see TextSet.h), so a thread
// that reads texts while the user changes the language gets every text from the old set or from
// the new one, never a text half written and never a half-loaded language.
// Texts never move: code keeps references to them and shows their current text later.
class LocalizedText {
public:
    LocalizedText() = default;
    LocalizedText(const LocalizedText&) = delete;
    LocalizedText& operator=(const LocalizedText&) = delete;

    // The reference stays valid for the life of the process, also across language changes.
    const std::wstring& str() const;
    operator const std::wstring&() const { return str(); }
    operator std::wstring_view() const { return str(); }
    const wchar_t* c_str() const { return str().c_str(); }
    bool empty() const { return str().empty(); }

    friend bool operator==(const LocalizedText& text, std::wstring_view other)
    {
        return std::wstring_view(text.str()) == other;
    }

private:
    friend class LanguageSection;

    static constexpr uint32_t NoSlot = std::numeric_limits<uint32_t>::max();

    std::wstring defaultText_;
    uint32_t slot_ = NoSlot; // its place in the published text sets; none until registered
};
