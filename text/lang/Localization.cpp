/*
 * Keeps the registered sections and switches the whole application from one language to another. A
 * load takes a draft, resets it to English, lets each section named in the file fill in its own
 * lines, and publishes the result in one step. Only then are the code page and locale taken from
 * the new texts. The lock is recursive because the public operations call one another while
 * holding it. The same sections also serve to write the English file that translators start from.
 */
#include "text/lang/Localization.h"

#include "core/log/Log.h"
#include "core/util/CodePageText.h"
#include "platform/FileReplace.h"
#include "platform/FsPath.h"
#include "platform/WideText.h"
#include "text/lang/LanguageFile.h"
#include "text/lang/LanguageSection.h"
#include "text/lang/TextSet.h"
#include "text/sections/LocalizationTexts.h"
#include "text/sections/TextSections.h"

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <limits>

namespace {

// The decimal number at the start of a text (after white space, with an optional sign), as the C
// runtime reads it; 0 without digits, clamped where it would overflow.
int32_t parseLeadingInteger(std::wstring_view text)
{
    size_t i = 0;
    while (i < text.size() && isWideSpace(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
        negative = text[i] == L'-';
        ++i;
    }
    int64_t value = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        // Clamping at each digit keeps the 64-bit product from overflowing however long the number
        // is. " -12ab" gives -12, and a number too large for 32 bits gives 2147483647.
        value = std::min<int64_t>(value * 10 + (text[i] - L'0'), std::numeric_limits<int32_t>::max());
    }
    return static_cast<int32_t>(negative ? -value : value);
}

} // namespace

Localization& Localization::instance()
{
    static Localization localization;
    return localization;
}

void Localization::addSection(LanguageSection& section)
{
    std::lock_guard guard(lock_);
    // Sections are found by name when a file is read, so a second one with the same name could not
    // be reached.
    if (section.name().empty() || findSection(section.name()) != sections_.size()) {
        return;
    }
    // Only the address is kept, so the section must live as long as the manager uses it.
    sections_.push_back(&section);
}

void Localization::registerSections()
{
    std::lock_guard guard(lock_);
    for (LanguageSection* section : applicationTextSections()) {
        addSection(*section);
    }
}

void Localization::resetToDefaults()
{
    std::lock_guard guard(lock_);
    auto draft = TextSet::draftFromCurrent();
    for (LanguageSection* section : sections_) {
        section->resetToDefaults(*draft);
    }
    TextSet::publish(std::move(draft));
}

size_t Localization::findSection(std::wstring_view name) const
{
    size_t i = 0;
    while (i < sections_.size() && sections_[i]->name() != name) {
        ++i;
    }
    // The number of sections as a result means that the name is unknown.
    return i;
}

void Localization::load(const std::filesystem::path& path)
{
    std::lock_guard guard(lock_);
    auto draft = TextSet::draftFromCurrent();
    const bool opened = read(path, *draft);
    // The draft is published even when the file was not read; it then holds English for the
    // registered sections.
    TextSet::publish(std::move(draft));
    if (!opened) {
        return;
    }

    // These texts are read through the published set, so this must come after publish; before it,
    // the code page of the previous language would be used.
    int32_t codePage = parseLeadingInteger(LocalizationTexts.CodePageNum);
    setLanguageCodePage(codePage == 0 ? DefaultLanguageCodePage : static_cast<uint32_t>(codePage));
    applyLocale();
}

bool Localization::read(const std::filesystem::path& path, TextSet& draft)
{
    std::lock_guard guard(lock_);
    // Texts the file leaves out must be English again, also when one language replaces another.
    for (LanguageSection* section : sections_) {
        section->resetToDefaults(draft);
    }
    LanguageFile file(path);
    if (!file.isOpen()) {
        Log::instance().print(0, L"language file %s not read: %s", platform::widePath(path),
            platform::fromUtf8(file.errorText()));
        return false;
    }
    readFile(file, draft);
    return true;
}

void Localization::readFile(LanguageFile& file, TextSet& draft)
{
    // A file in registration order finds each section at the expected position with one comparison.
    size_t expected = 0;
    while (auto line = file.readLine()) {
        auto name = sectionHeaderName(*line);
        if (!name) {
            continue;
        }
        // The name must match exactly, including case and any spaces inside the brackets.
        size_t found = expected < sections_.size() && sections_[expected]->name() == *name ? expected : findSection(*name);
        if (found == sections_.size()) {
            expected = sections_.size();
            continue;
        }
        // The section takes the following lines from the same file object, so this loop continues
        // after the line that ended its block.
        sections_[found]->read(file, draft);
        expected = found + 1;
    }
}

bool Localization::writeEnglishFile(const std::filesystem::path& path) const
{
    std::lock_guard guard(lock_);
    // A byte-order mark lets editors recognise the encoding; the reader ignores text before '['.
    std::wstring content = L"\xFEFF";
    for (const LanguageSection* section : sections_) {
        content += L'[';
        content += section->name();
        content += L"]\n";
        for (const LanguageSection::Entry& entry : section->entries()) {
            content += entry.key;
            content += L'=';
            for (wchar_t c : entry.defaultText) {
                // A line feed inside a text would end its line in the file, so it is written as a
                // backslash and 'n', which setEntryText turns back.
                content += c == L'\n' ? std::wstring_view(L"\\n") : std::wstring_view(&c, 1);
            }
            if (!entry.note.empty()) {
                content += L" # ";
                content += entry.note;
            }
            content += L'\n';
        }
        // This blank line ends the block. The section reader consumes the line that stops it, so a
        // header placed directly after the last key would be lost.
        content += L'\n';
    }
    return platform::replaceFile(path, platform::toUtf16le(content));
}

void Localization::applyLocale()
{
    std::string locale = platform::toUtf8(LocalizationTexts.Locale);
    // A refused name returns null and leaves the locale as it was, hence the second attempt.
    // LC_ALL covers the number format too, so the LC_NUMERIC call has to stay last; placed
    // earlier, it would be overwritten and a decimal comma could appear.
    if (!std::setlocale(LC_ALL, locale.c_str())) {
        std::setlocale(LC_ALL, "English");
    }
    // Numbers are written and read with a '.' in every language.
    std::setlocale(LC_NUMERIC, "C");
}

