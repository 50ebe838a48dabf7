#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/lang/LocalizedText.h"

// The 15 soft keys beside the instrument's function keys: what each key shows on each page of a
// binding set, the keyboards for entry fields, and the switch between the pages' set and the
// dialogs' set. The buttons themselves are windows behind the SoftKeyButtons interface.
namespace softkeys {

inline constexpr int keyCount = 15;
inline constexpr int maxPages = 3;

// Key indexes: left column top to bottom, bottom row left to right, right column bottom to top.
enum Key : int {
    F10Key = 0,
    TabKey = 1,
    EscKey = 2,
    F2Key = 3,
    F3Key = 4,
    F5Key = 5,
    F6Key = 6,
    F7Key = 7,
    F8Key = 8,
    F9Key = 9,
    RightKey = 10,
    LeftKey = 11,
    EnterKey = 12,
    DownKey = 13,
    UpKey = 14,
};

// Where a key's button stands; it decides the key's background and the placing of its label.
enum class Column : int { Left = 0, Right = 1, Bottom = 2 };

uint32_t virtualKeyOf(int key);
// -1 for a key without a soft key (F4, Space and every other key).
int keyOfVirtualKey(uint32_t virtualKey);
Column columnOf(int key);
// Digit keys of the keyboards: digit d is entered with the soft key digitKey(d).
int digitKey(int digit);
// The digit of a virtual key on a keyboard page, -1 for a key that is no digit key.
int digitOfVirtualKey(uint32_t virtualKey);

} // namespace softkeys

// The shared key pictures an entry may show.
enum class KeyPictureId : uint8_t { None, Up, Down, Left, Right, Start, Stop, MirroredUp, MirroredDown, MirroredStop };
// The fonts of soft-key labels, made by the drawing resources.
enum class KeyFontId : uint8_t { None, Key, Digit };

// What one key shows on one page.
struct SoftKeyEntry {
    bool repeat = true; // holding the button repeats the key
    bool enabled = false;
    KeyPictureId picture = KeyPictureId::None;
    std::wstring text;
    // A language text that is the label when set, so that the label follows the language.
    const LocalizedText* textRef = nullptr;
    std::wstring secondText; // a small line below the label
    KeyFontId font = KeyFontId::None;
    KeyFontId secondFont = KeyFontId::None;

    const std::wstring& labelText() const { return textRef != nullptr ? textRef->str() : text; }
    bool differs(const SoftKeyEntry& other) const;
};

// The characters one digit key enters on a keyboard page by repeated presses.
struct KeyLetters {
    int digit = 0;
    std::wstring cycle;
    std::wstring label;
    std::wstring secondLabel;

    int count() const { return static_cast<int>(cycle.size()); }
    // Reads "digit@cycle@label" with the forbidden characters taken out; a text that does not
    // have exactly three non-empty parts leaves the item as it was.
    bool parse(std::wstring_view text, std::wstring_view forbiddenChars);
};

using LetterTable = std::array<KeyLetters, 10>;

// The row of 15 buttons that the active binding set drives.
class SoftKeyButtons {
public:
    virtual ~SoftKeyButtons() = default;
    virtual const SoftKeyEntry& shownEntry(int key) const = 0;
    virtual void showEntry(int key, const SoftKeyEntry& entry) = 0;
    // What the user sees: a disabled button swallows its key.
    virtual bool isButtonEnabled(int key) const = 0;
    // Lays the label out again after the fonts were made anew.
    virtual void relayoutText(int key) = 0;
};

// A binding set: up to three pages of 15 entries. Two sets exist for the whole run: the pages'
// (normal) set and the set of dialogs and keyboards; a flag says which one drives the buttons.
// A change reaches the buttons only when its set is active and its page is the current one.
class SoftKeyBar {
public:
    static SoftKeyBar& normal();
    static SoftKeyBar& keyboard();
    static bool keyboardActive();
    static SoftKeyBar& active();

    bool isActive() const { return this == &active(); }

    void setKey(int key, KeyPictureId picture, const LocalizedText* textRef, bool enabled, int page = 0);
    void setKeyText(int key, KeyPictureId picture, std::wstring_view text, bool enabled, int page = 0);
    void setKeyTextRef(int key, const LocalizedText* textRef, int page = 0);
    void setKeyEnabled(int key, bool enabled, int page = 0);
    void setKeyIcon(int key, KeyPictureId picture, int page = 0);
    void setKeyFont(int key, KeyFontId font, int page = 0);
    // Shows the entry when its set is active, its page current and the button shows something else.
    void refreshKey(int key, int page);

    // Clears the first `pages` pages with every key disabled (resetEnabled: enabled); the current
    // page stays and is shown.
    void reset(int pages);
    void resetEnabled(int pages);
    void clearPage(int page, bool enabled, bool repeatAll);
    // Nothing unless active; all entries are applied whatever the buttons show unless onlyChanged.
    void showPage(bool onlyChanged);
    void selectPage(int page);
    // The next page of the active set when it has two or more, after the last the first.
    static void nextActivePage();

    // Whether the button of a key is enabled; keys without a soft key pass.
    static bool IsKeyEnabled(const SoftKeyBar& set, uint32_t virtualKey);

    // One page: the arrows with their pictures, OK and Cancel.
    void setArrowsOkCancel(bool leftEnabled, bool rightEnabled, bool upEnabled, bool downEnabled);
    // The arrow pictures on page 0 of the normal set, with empty labels.
    static void refreshStandardKeyIcons();
    void relayoutKeyTexts();

    // Copies pages, page state and buttons; not the letter tables.
    void copyTo(SoftKeyBar& other) const;
    void attachButtons(SoftKeyButtons* buttons);
    SoftKeyButtons* buttons() const { return buttons_; }

    int pageCount() const { return pageCount_; }
    int currentPage() const { return currentPage_; }
    int lastPage() const { return pageCount_ - 1; }
    const SoftKeyEntry& entry(int key, int page = 0) const { return pages_[page][key]; }

    // Keyboards for entry fields: pages of digit keys and a cursor page.
    void buildKeyboardPages(bool tabEnabled, bool cursorUpDown, int pages);
    void buildNumericKeyboard(bool tabEnabled);
    void buildTextKeyboard(bool tabEnabled, std::wstring_view forbiddenChars, bool cursorUpDown, bool withLowerCase);
    void loadAlphabet(std::wstring_view forbiddenChars);
    void initLetterTables();
    void fillUpperPage();
    void fillLowerPage();
    const LetterTable& upperLetters() const { return upper_; }
    const LetterTable& lowerLetters() const { return lower_; }

private:
    void fillLetterPage(int page, const LetterTable& table);
    SoftKeyEntry& at(int key, int page) { return pages_[page][key]; }

    int pageCount_ = 0;
    int currentPage_ = 0;
    SoftKeyButtons* buttons_ = nullptr;
    // No braces: every entry has its own initialisers, and "{}" here crashes clang 14.
    std::array<std::array<SoftKeyEntry, softkeys::keyCount>, softkeys::maxPages> pages_;
    LetterTable upper_ {};
    LetterTable lower_ {};
};

// Lends the buttons to the keyboard set for a dialog or keyboard, and gives them back. Opened
// inside another dialog, it saves the outer dialog's keys and puts them back on restore.
class BtnKeyboardSwitcher {
public:
    void activate();
    // Destroying a switcher does not restore: its owner calls restore().
    void restore();

private:
    bool wasActive_ = false;
    SoftKeyBar saved_;
};
