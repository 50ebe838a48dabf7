/*
 * Keeps what the soft keys show in two binding sets and passes changes on to the buttons of the
 * active one. Setters write the stored entry first and then call refreshKey, which reaches a
 * button only for the active set's current page; other changes wait for a later showPage. The
 * keyboard builders clear the pages, set the common keys and then fill in the letters or digits.
 * BtnKeyboardSwitcher moves the buttons to the keyboard set and back, and nested dialogs must be
 * restored innermost first.
 */
#include "ui/model/SoftKeyBar.h"

#include "core/util/Printf.h"
#include "platform/CaseFold.h"
#include "text/sections/AlphabetTexts.h"
#include "text/sections/ButtonsTexts.h"
#include "ui/model/VirtualKeys.h"

namespace softkeys {

namespace {

// Indexed by softkeys::Key, so the order here must match that enum.
constexpr std::array<uint32_t, keyCount> virtualKeys = {
    vk::F10, vk::Tab, vk::Escape, vk::F2, vk::F3, vk::F5, vk::F6, vk::F7, vk::F8, vk::F9,
    vk::Right, vk::Left, vk::Return, vk::Down, vk::Up,
};

// The position is the digit: 0 is on DownKey, 1 to 7 on F2 to F9 without F4, 8 on RightKey and 9
// on LeftKey.
constexpr std::array<int, 10> digitKeys = { DownKey, F2Key, F3Key, F5Key, F6Key, F7Key, F8Key, F9Key, RightKey, LeftKey };

} // namespace

uint32_t virtualKeyOf(int key)
{
    return virtualKeys[key];
}

int keyOfVirtualKey(uint32_t virtualKey)
{
    for (int key = 0; key < keyCount; ++key) {
        if (virtualKeys[key] == virtualKey) {
            return key;
        }
    }
    return -1;
}

Column columnOf(int key)
{
    // Relies on the enum's order: 0 to 4 are left, 5 to 9 bottom, 10 to 14 right.
    if (key < F5Key) {
        return Column::Left;
    }
    return key < RightKey ? Column::Bottom : Column::Right;
}

int digitKey(int digit)
{
    return digitKeys[digit];
}

int digitOfVirtualKey(uint32_t virtualKey)
{
    const int key = keyOfVirtualKey(virtualKey);
    for (int digit = 0; digit < 10; ++digit) {
        if (key >= 0 && digitKeys[digit] == key) {
            return digit;
        }
    }
    return -1;
}

} // namespace softkeys

using namespace softkeys;

namespace {

// Keys with a picture alone point here: a non-null textRef makes labelText() pass over the entry's
// own text.
const LocalizedText noText;

// Decides which set active() returns; changed only by BtnKeyboardSwitcher.
bool keyboardFlag = false;

void toCase(std::wstring& text, wchar_t (*convert)(wchar_t))
{
    for (wchar_t& c : text) {
        c = convert(c);
    }
}

} // namespace

bool SoftKeyEntry::differs(const SoftKeyEntry& other) const
{
    // textRef is compared by address, so a text that changes with the language does not count as a
    // difference here.
    return repeat != other.repeat || enabled != other.enabled || picture != other.picture || text != other.text
        || textRef != other.textRef || secondText != other.secondText || font != other.font
        || secondFont != other.secondFont;
}

bool KeyLetters::parse(std::wstring_view text, std::wstring_view forbiddenChars)
{
    std::wstring copy;
    for (wchar_t c : text) {
        if (forbiddenChars.find(c) == std::wstring_view::npos) {
            copy.push_back(c);
        }
    }
    std::array<std::wstring, 3> parts;
    size_t count = 0;
    size_t start = 0;
    // Splits at '@' and skips empty pieces. After the last piece, start becomes size + 1, which
    // ends the loop.
    while (start <= copy.size()) {
        size_t end = copy.find(L'@', start);
        if (end == std::wstring::npos) {
            end = copy.size();
        }
        if (end > start) {
            if (count == parts.size()) {
                // A fourth non-empty part fails the parse. Members are written only after the
                // count check, so a failure leaves them untouched.
                return false;
            }
            parts[count++] = copy.substr(start, end - start);
        }
        start = end + 1;
    }
    if (count != parts.size()) {
        return false;
    }
    digit = static_cast<int>(std::wcstol(parts[0].c_str(), nullptr, 10));
    // "1@ab1@ab" gives digit 1, cycle "ab1" and a label with "1" above "ab".
    label = parts[0] + L"\n" + parts[2];
    cycle = parts[1];
    secondLabel.clear();
    return true;
}

SoftKeyBar& SoftKeyBar::normal()
{
    static SoftKeyBar set;
    return set;
}

SoftKeyBar& SoftKeyBar::keyboard()
{
    static SoftKeyBar set;
    return set;
}

bool SoftKeyBar::keyboardActive()
{
    return keyboardFlag;
}

SoftKeyBar& SoftKeyBar::active()
{
    return keyboardFlag ? keyboard() : normal();
}

void SoftKeyBar::setKey(int key, KeyPictureId picture, const LocalizedText* textRef, bool enabled, int page)
{
    SoftKeyEntry& e = at(key, page);
    e.enabled = enabled;
    e.textRef = textRef;
    // With a reference set, the old text may stay, because labelText() prefers the reference.
    if (textRef == nullptr) {
        e.text.clear();
    }
    e.picture = picture;
    refreshKey(key, page);
}

void SoftKeyBar::setKeyText(int key, KeyPictureId picture, std::wstring_view text, bool enabled, int page)
{
    SoftKeyEntry& e = at(key, page);
    e.enabled = enabled;
    e.textRef = nullptr;
    e.text = text;
    e.picture = picture;
    refreshKey(key, page);
}

void SoftKeyBar::setKeyTextRef(int key, const LocalizedText* textRef, int page)
{
    SoftKeyEntry& e = at(key, page);
    // A key labelled by setKeyText has a null textRef, so passing null returns here and its text
    // stays.
    if (e.textRef == textRef) {
        return;
    }
    e.textRef = textRef;
    if (textRef == nullptr) {
        e.text.clear();
    }
    refreshKey(key, page);
}

void SoftKeyBar::setKeyEnabled(int key, bool enabled, int page)
{
    if (at(key, page).enabled != enabled) {
        at(key, page).enabled = enabled;
        refreshKey(key, page);
    }
}

void SoftKeyBar::setKeyIcon(int key, KeyPictureId picture, int page)
{
    if (at(key, page).picture != picture) {
        at(key, page).picture = picture;
        refreshKey(key, page);
    }
}

void SoftKeyBar::setKeyFont(int key, KeyFontId font, int page)
{
    if (at(key, page).font != font) {
        at(key, page).font = font;
        refreshKey(key, page);
    }
}

void SoftKeyBar::refreshKey(int key, int page)
{
    // The entry is already stored at this point, so nothing is lost when the set is inactive or
    // another page is shown.
    if (buttons_ == nullptr || !isActive() || page != currentPage_) {
        return;
    }
    const SoftKeyEntry& e = entry(key, page);
    if (e.differs(buttons_->shownEntry(key))) {
        buttons_->showEntry(key, e);
    }
}

void SoftKeyBar::reset(int pages)
{
    // pages must not exceed maxPages, as it bounds the indexes into pages_.
    pageCount_ = pages;
    for (int page = 0; page < pages; ++page) {
        clearPage(page, false, false);
    }
    showPage(true);
}

void SoftKeyBar::resetEnabled(int pages)
{
    pageCount_ = pages;
    for (int page = 0; page < pages; ++page) {
        clearPage(page, true, false);
    }
    showPage(true);
}

void SoftKeyBar::clearPage(int page, bool enabled, bool repeatAll)
{
    for (int key = 0; key < keyCount; ++key) {
        SoftKeyEntry& e = at(key, page);
        e = SoftKeyEntry {};
        // A new entry repeats by default; this limits repeating to the arrow keys unless the
        // caller wants it for the whole page. The buttons are not refreshed here, so callers
        // follow with showPage.
        e.repeat = repeatAll || vk::isArrowKey(virtualKeyOf(key));
        e.enabled = enabled;
        e.font = KeyFontId::Key;
    }
}

void SoftKeyBar::showPage(bool onlyChanged)
{
    if (buttons_ == nullptr || !isActive()) {
        return;
    }
    for (int key = 0; key < keyCount; ++key) {
        if (onlyChanged) {
            refreshKey(key, currentPage_);
        } else {
            buttons_->showEntry(key, entry(key, currentPage_));
        }
    }
}

void SoftKeyBar::selectPage(int page)
{
    // A page at or beyond the count is ignored, as is the current one.
    if (page != currentPage_ && page < pageCount_) {
        currentPage_ = page;
        showPage(true);
    }
}

void SoftKeyBar::nextActivePage()
{
    SoftKeyBar& set = active();
    if (set.pageCount_ >= 2) {
        // With three pages the order is 0, 1, 2 and back to 0.
        set.selectPage(set.currentPage_ + 1 < set.pageCount_ ? set.currentPage_ + 1 : 0);
    }
}

bool SoftKeyBar::IsKeyEnabled(const SoftKeyBar& set, uint32_t virtualKey)
{
    const int key = keyOfVirtualKey(virtualKey);
    // A set without buttons also lets the key pass.
    if (key < 0 || set.buttons_ == nullptr) {
        return true;
    }
    return set.buttons_->isButtonEnabled(key);
}

void SoftKeyBar::setArrowsOkCancel(bool leftEnabled, bool rightEnabled, bool upEnabled, bool downEnabled)
{
    pageCount_ = 1;
    currentPage_ = 0;
    // The entries are written directly, without a refresh for each key; showPage(false) at the end
    // sends the finished page in one go.
    clearPage(0, false, false);
    at(LeftKey, 0).picture = KeyPictureId::Left;
    at(LeftKey, 0).enabled = leftEnabled;
    at(RightKey, 0).picture = KeyPictureId::Right;
    at(RightKey, 0).enabled = rightEnabled;
    at(UpKey, 0).picture = KeyPictureId::Up;
    at(UpKey, 0).enabled = upEnabled;
    at(DownKey, 0).picture = KeyPictureId::Down;
    at(DownKey, 0).enabled = downEnabled;
    at(EnterKey, 0).picture = KeyPictureId::Start;
    at(EnterKey, 0).textRef = &ButtonsTexts.Ok;
    at(EnterKey, 0).enabled = true;
    at(EscKey, 0).picture = KeyPictureId::Stop;
    at(EscKey, 0).textRef = &ButtonsTexts.Cancel;
    at(EscKey, 0).enabled = true;
    showPage(false);
}

void SoftKeyBar::refreshStandardKeyIcons()
{
    SoftKeyBar& set = normal();
    const std::array<std::pair<int, KeyPictureId>, 4> arrows = {
        { { UpKey, KeyPictureId::Up }, { DownKey, KeyPictureId::Down }, { LeftKey, KeyPictureId::Left },
            { RightKey, KeyPictureId::Right } },
    };
    // Changes only picture and label, so each arrow keeps its enabled state and font.
    for (const auto& [key, picture] : arrows) {
        set.setKeyIcon(key, picture);
        set.setKeyTextRef(key, &noText);
    }
}

void SoftKeyBar::relayoutKeyTexts()
{
    if (buttons_ == nullptr) {
        return;
    }
    for (int key = 0; key < keyCount; ++key) {
        buttons_->relayoutText(key);
    }
}

void SoftKeyBar::copyTo(SoftKeyBar& other) const
{
    other.pageCount_ = pageCount_;
    other.currentPage_ = currentPage_;
    other.buttons_ = buttons_;
    // Nothing is drawn here; the receiving set appears at its next showPage.
    other.pages_ = pages_;
}

void SoftKeyBar::attachButtons(SoftKeyButtons* buttons)
{
    buttons_ = buttons;
    // The old entries stay in pages_, but with a count of 0 the set has no valid page until a
    // reset or a builder sets one.
    pageCount_ = 0;
    currentPage_ = 0;
}

void SoftKeyBar::buildKeyboardPages(bool tabEnabled, bool cursorUpDown, int pages)
{
    pageCount_ = pages;
    for (int page = 0; page < pages; ++page) {
        // Repeat is on for every key here, so holding a digit key or backspace repeats it.
        clearPage(page, false, true);
    }
    showPage(true);
    const std::wstring shiftLabel
        = pages == 3 ? printfText(std::wstring_view(L"%s\nA/a/<->"), ButtonsTexts.Shift.str()) : ButtonsTexts.Shift;
    // These keys do the same on each page, so shifting leaves them where they are.
    for (int page = 0; page < pages; ++page) {
        setKey(EnterKey, KeyPictureId::Start, &ButtonsTexts.Ok, true, page);
        setKey(EscKey, KeyPictureId::Stop, &ButtonsTexts.Cancel, true, page);
        setKey(TabKey, KeyPictureId::None, &ButtonsTexts.Tab, tabEnabled, page);
        setKeyText(F10Key, KeyPictureId::None, shiftLabel, true, page);
        setKey(UpKey, KeyPictureId::None, &ButtonsTexts.BackSpace, true, page);
    }
    // The cursor page is the last one, 1 of 2 or 2 of 3. Left, Right and Down enter the digits 9,
    // 8 and 0 on the other pages, so their cursor and delete functions need a page of their own.
    const int cursorPage = pages - 1;
    setKey(LeftKey, KeyPictureId::Left, &noText, true, cursorPage);
    setKey(RightKey, KeyPictureId::Right, &noText, true, cursorPage);
    if (cursorUpDown) {
        setKey(F2Key, KeyPictureId::MirroredUp, &noText, true, cursorPage);
        setKey(F3Key, KeyPictureId::MirroredDown, &noText, true, cursorPage);
    }
    setKey(DownKey, KeyPictureId::None, &ButtonsTexts.Delete, true, cursorPage);
}

void SoftKeyBar::buildNumericKeyboard(bool tabEnabled)
{
    // The tables must be set before fillUpperPage copies their labels into page 0.
    initLetterTables();
    buildKeyboardPages(tabEnabled, false, 2);
    // F2Key to LeftKey are the nine keys of digits 1 to 9. Digit 0 is on DownKey, beyond EnterKey,
    // and gets its font separately.
    for (int key = F2Key; key <= LeftKey; ++key) {
        setKeyFont(key, KeyFontId::Digit, 0);
    }
    setKeyFont(DownKey, KeyFontId::Digit, 0);
    fillUpperPage();
}

void SoftKeyBar::buildTextKeyboard(
    bool tabEnabled, std::wstring_view forbiddenChars, bool cursorUpDown, bool withLowerCase)
{
    loadAlphabet(forbiddenChars);
    if (withLowerCase) {
        // Building clears the pages, so the letters are filled in afterwards: upper case on page
        // 0, lower case on page 1, with the cursor page after them.
        buildKeyboardPages(tabEnabled, cursorUpDown, 3);
        fillUpperPage();
        fillLowerPage();
    } else {
        buildKeyboardPages(tabEnabled, cursorUpDown, 2);
        fillUpperPage();
    }
}

void SoftKeyBar::loadAlphabet(std::wstring_view forbiddenChars)
{
    for (int d = 0; d < 10; ++d) {
        KeyLetters& lower = lower_[d];
        // When a text fails to parse, the item keeps its earlier letters and the case conversion
        // is skipped.
        if (lower.parse(AlphabetTexts.texts[d], forbiddenChars)) {
            toCase(lower.cycle, platform::lowerCase);
            toCase(lower.label, platform::lowerCase);
        }
        KeyLetters& upper = upper_[d];
        if (upper.parse(AlphabetTexts.texts[d], forbiddenChars)) {
            toCase(upper.cycle, platform::upperCase);
            toCase(upper.label, platform::upperCase);
        }
    }
}

void SoftKeyBar::initLetterTables()
{
    for (LetterTable* table : { &upper_, &lower_ }) {
        for (int d = 0; d < 10; ++d) {
            KeyLetters& item = (*table)[d];
            item.digit = d;
            item.label = std::to_wstring(d);
            item.secondLabel = d == 0 ? L".-" : L"";
            // Digit 0 cycles through "0.-"; digit 5 has just "5".
            item.cycle = item.label + item.secondLabel;
        }
    }
}

void SoftKeyBar::fillUpperPage()
{
    fillLetterPage(0, upper_);
}

void SoftKeyBar::fillLowerPage()
{
    fillLetterPage(1, lower_);
}

void SoftKeyBar::fillLetterPage(int page, const LetterTable& table)
{
    for (int d = 0; d < 10; ++d) {
        const int key = digitKey(d);
        // Font and repeat are left alone, so the Digit font set by buildNumericKeyboard survives.
        SoftKeyEntry& e = at(key, page);
        e.text = table[d].label;
        e.textRef = nullptr;
        e.secondText = table[d].secondLabel;
        e.enabled = true;
        e.picture = KeyPictureId::None;
        refreshKey(key, page);
    }
}

void BtnKeyboardSwitcher::activate()
{
    // Read before the flag is raised, because restore() needs to know whether an outer dialog had
    // the buttons.
    wasActive_ = keyboardFlag;
    keyboardFlag = true;
    if (wasActive_) {
        // Has to come before attachButtons, which resets the page count and current page of the
        // outer dialog.
        SoftKeyBar::keyboard().copyTo(saved_);
    }
    SoftKeyBar::keyboard().attachButtons(SoftKeyBar::normal().buttons());
}

void BtnKeyboardSwitcher::restore()
{
    if (wasActive_) {
        // Brings back the outer dialog's entries, page and buttons, but not its letter tables,
        // which copyTo leaves out.
        saved_.copyTo(SoftKeyBar::keyboard());
    } else {
        keyboardFlag = false;
    }
    // The buttons still show the closed dialog's keys, so each entry is applied again without
    // comparing.
    SoftKeyBar::active().showPage(false);
}
