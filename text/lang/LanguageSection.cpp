/*
 * Registers the texts of one section and fills a draft language from that section's lines in a
 * file. Registration gives each member a slot, and later steps write only to that slot in the
 * draft, so the texts in force stay untouched until the caller publishes. Each value is cleaned up
 * and, for a format, checked against the English text before it is stored.
 */
#include "text/lang/LanguageSection.h"

#include "core/log/Log.h"
#include "text/lang/LanguageFile.h"
#include "text/lang/PrintfConversions.h"
#include "text/lang/TextSet.h"

#include <algorithm>

LanguageSection::LanguageSection(const wchar_t* name)
    : name_(name ? name : L"")
{
}

void LanguageSection::addText(LocalizedText& member, const wchar_t* key, const wchar_t* defaultText, const wchar_t* note)
{
    // The first registration of a key wins, and a refused one uses up no slot.
    if (!key || !defaultText || findEntry(key) != entries_.size()) {
        return;
    }
    member.defaultText_ = defaultText;
    member.slot_ = TextSet::allocateSlot();
    // The entry keeps views of the key, default and note, so those strings must outlive the
    // section, as literals do.
    entries_.push_back(Entry{&member, key, defaultText, note ? note : L"", isPrintfFormat(defaultText)});
}

void LanguageSection::resetToDefaults(TextSet& draft) const
{
    for (const Entry& entry : entries_) {
        draft.setDefault(entry.member->slot_);
    }
}

size_t LanguageSection::findEntry(std::wstring_view key) const
{
    size_t i = 0;
    while (i < entries_.size() && entries_[i].key != key) {
        ++i;
    }
    return i;
}

void LanguageSection::read(LanguageFile& file, TextSet& draft)
{
    // Files usually list the keys in registration order, so the entry after the last one found is
    // tried first; a miss falls back to a search from the start.
    size_t expected = 0;
    while (auto line = file.readLine()) {
        size_t equals = line->find(L'=');
        if (equals == std::wstring::npos || equals == 0) {
            return; // an empty line, a comment or any other line without a key ends the block
        }
        std::wstring_view text(*line);
        std::wstring_view key = trimWideSpace(text.substr(0, equals));
        size_t found = expected < entries_.size() && entries_[expected].key == key ? expected : findEntry(key);
        if (found == entries_.size()) {
            // No entry is expected after an unknown key, so the next line is searched from the
            // start.
            expected = entries_.size();
            continue;
        }
        setEntryText(draft, entries_[found], text.substr(equals + 1));
        expected = found + 1;
    }
}

void LanguageSection::setEntryText(TextSet& draft, Entry& entry, std::wstring_view value)
{
    std::wstring_view text = trimWideSpace(value);
    if (size_t note = text.find(L'#'); note != std::wstring_view::npos) {
        text = trimWideSpace(text.substr(0, note));
    }
    // A text of stars only finds no other character; the limit to its size then leaves it empty.
    text.remove_prefix(std::min(text.find_first_not_of(L'*'), text.size()));

    std::wstring result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a backslash followed by 'n' is replaced; any other backslash is kept as written.
        if (text[i] == L'\\' && i + 1 < text.size() && text[i + 1] == L'n') {
            result.push_back(L'\n');
            ++i;
        } else {
            result.push_back(text[i]);
        }
    }

    if (entry.isFormat && !keepsPrintfConversions(entry.defaultText, result)) {
        if (!entry.rejectionLogged) {
            // The flag stays set in the entry, so loading again does not repeat the message.
            entry.rejectionLogged = true;
            Log::instance().print(0, L"Language: [%s] %s: the translation \"%s\" takes other values than \"%s\"; the English text is used",
                std::wstring(name_), std::wstring(entry.key), result, std::wstring(entry.defaultText));
        }
        draft.setDefault(entry.member->slot_);
        return;
    }
    draft.setText(entry.member->slot_, result);
}
