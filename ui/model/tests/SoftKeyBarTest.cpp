/*
 * Checks the soft key bar, which keeps key entries by page and passes them on to the buttons on
 * the screen. There are two shared sets: the normal one for pages and the keyboard one, which a
 * dialog makes active through BtnKeyboardSwitcher. Only the shown page of the active set reaches
 * the buttons; other changes are stored until their page is shown. Dialogs may nest, so each
 * activate needs its restore, the inner one first. The key mapping and the letter parser are
 * tested without buttons.
 */
#include "ui/model/SoftKeyBar.h"

#include <gtest/gtest.h>

#include "text/sections/AlphabetTexts.h"
#include "text/sections/ButtonsTexts.h"
#include "ui/model/VirtualKeys.h"

using namespace softkeys;

namespace {

// Buttons that record what they were told to show.
class RecordingButtons : public SoftKeyButtons {
public:
    const SoftKeyEntry& shownEntry(int key) const override { return shown[key]; }
    void showEntry(int key, const SoftKeyEntry& entry) override
    {
        shown[key] = entry;
        // Counts calls, not differences, so a needless redraw with an equal entry shows up as
        // well.
        ++updates;
    }
    bool isButtonEnabled(int key) const override { return shown[key].enabled; }
    void relayoutText(int) override { }

    std::array<SoftKeyEntry, keyCount> shown {};
    int updates = 0;
};

// Gives each test its own recording buttons on the shared normal set.
class SoftKeyBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SoftKeyBar::normal().attachButtons(&buttons);
        // The set outlives a single test, so it goes back to one page here; otherwise pages left
        // by an earlier test would carry over.
        SoftKeyBar::normal().resetEnabled(1);
    }
    // The buttons die with the fixture while the shared set lives on, so it must let go of them
    // here or keep a dangling pointer.
    void TearDown() override { SoftKeyBar::normal().attachButtons(nullptr); }

    RecordingButtons buttons;
};

} // namespace

TEST(SoftKeys, KeysMapToTheirVirtualKeysAndBack)
{
    EXPECT_EQ(virtualKeyOf(F10Key), vk::F10);
    EXPECT_EQ(virtualKeyOf(UpKey), vk::Up);
    EXPECT_EQ(keyOfVirtualKey(vk::Return), EnterKey);
    // Keys without a soft key, such as F4 and Space, map to -1. IsKeyEnabled has no button to ask
    // for them and lets them pass.
    EXPECT_EQ(keyOfVirtualKey(vk::F4), -1);
    EXPECT_EQ(keyOfVirtualKey(vk::Space), -1);
    EXPECT_EQ(columnOf(F3Key), Column::Left);
    EXPECT_EQ(columnOf(F9Key), Column::Bottom);
    EXPECT_EQ(columnOf(RightKey), Column::Right);
    EXPECT_EQ(digitOfVirtualKey(vk::Down), 0);
    EXPECT_EQ(digitOfVirtualKey(vk::Left), 9);
    EXPECT_EQ(digitOfVirtualKey(vk::Return), -1);
}

TEST_F(SoftKeyBarTest, ChangesReachTheButtonsOnlyOnTheShownPageOfTheActiveSet)
{
    SoftKeyBar& normal = SoftKeyBar::normal();
    normal.reset(2);
    normal.setKeyText(F5Key, KeyPictureId::None, L"A", true, 0);
    EXPECT_EQ(buttons.shown[F5Key].text, L"A");
    // The last argument is the page. Page 1 is stored but not shown yet, so the button keeps the
    // text of page 0.
    normal.setKeyText(F5Key, KeyPictureId::None, L"B", true, 1);
    EXPECT_EQ(buttons.shown[F5Key].text, L"A");
    normal.selectPage(1);
    EXPECT_EQ(buttons.shown[F5Key].text, L"B");

    // While a dialog holds the buttons, the page's changes wait for its end.
    BtnKeyboardSwitcher dialog;
    dialog.activate();
    SoftKeyBar::keyboard().reset(1);
    normal.setKeyText(F5Key, KeyPictureId::None, L"C", true, 1);
    // The button shows the empty entry of the dialog's set; the new text waits in the normal set,
    // although its page 1 is the current one.
    EXPECT_EQ(buttons.shown[F5Key].text, L"");
    dialog.restore();
    // restore shows the current page of the normal set again, including what changed in the
    // meantime.
    EXPECT_EQ(buttons.shown[F5Key].text, L"C");
    EXPECT_FALSE(SoftKeyBar::keyboardActive());
}

TEST_F(SoftKeyBarTest, AnInnerDialogGivesTheOuterDialogItsKeysBack)
{
    BtnKeyboardSwitcher outer;
    outer.activate();
    SoftKeyBar::keyboard().reset(2);
    SoftKeyBar::keyboard().setKeyText(F2Key, KeyPictureId::None, L"outer", true, 1);
    SoftKeyBar::keyboard().selectPage(1);

    BtnKeyboardSwitcher inner;
    inner.activate();
    EXPECT_EQ(SoftKeyBar::keyboard().currentPage(), 0);
    // Both dialogs use the same keyboard set, so this reset wipes the outer dialog's keys. They
    // come back only because the switcher kept them, together with the page.
    SoftKeyBar::keyboard().reset(1);
    SoftKeyBar::keyboard().setKeyText(F2Key, KeyPictureId::None, L"inner", true);
    EXPECT_EQ(buttons.shown[F2Key].text, L"inner");
    inner.restore();

    // restore returns to the state before its own activate, which was the outer dialog, so the
    // keyboard set stays active until the outer one is restored too.
    EXPECT_TRUE(SoftKeyBar::keyboardActive());
    EXPECT_EQ(SoftKeyBar::keyboard().currentPage(), 1);
    EXPECT_EQ(buttons.shown[F2Key].text, L"outer");
    outer.restore();
    EXPECT_FALSE(SoftKeyBar::keyboardActive());
}

TEST_F(SoftKeyBarTest, SettingTheSameReferenceAgainDoesNotRedraw)
{
    SoftKeyBar& normal = SoftKeyBar::normal();
    normal.setKey(EnterKey, KeyPictureId::Start, &ButtonsTexts.Ok, true);
    // The count is taken after the first setting, so the two calls below, which repeat text and
    // state, must add nothing to it.
    const int updates = buttons.updates;
    normal.setKeyTextRef(EnterKey, &ButtonsTexts.Ok);
    normal.setKeyEnabled(EnterKey, true);
    EXPECT_EQ(buttons.updates, updates);
    EXPECT_EQ(buttons.shown[EnterKey].labelText(), ButtonsTexts.Ok);
}

TEST_F(SoftKeyBarTest, NextPageCyclesOnlyThroughSetsOfTwoOrMorePages)
{
    SoftKeyBar& normal = SoftKeyBar::normal();
    SoftKeyBar::nextActivePage();
    // The fixture leaves one page, so there is nothing to cycle through.
    EXPECT_EQ(normal.currentPage(), 0);
    normal.reset(3);
    std::vector<int> pages;
    for (int i = 0; i < 4; ++i) {
        SoftKeyBar::nextActivePage();
        pages.push_back(normal.currentPage());
    }
    // With three pages the fourth step is already in the second round: 1, 2, back to 0, then 1.
    EXPECT_EQ(pages, (std::vector<int> { 1, 2, 0, 1 }));
}

TEST_F(SoftKeyBarTest, KeyEnabledFollowsTheButtonAndKeysWithoutOnePass)
{
    SoftKeyBar& normal = SoftKeyBar::normal();
    normal.reset(1);
    normal.setKeyEnabled(EnterKey, false);
    EXPECT_FALSE(SoftKeyBar::IsKeyEnabled(normal, vk::Return));
    EXPECT_TRUE(SoftKeyBar::IsKeyEnabled(normal, vk::F4));
    EXPECT_TRUE(SoftKeyBar::IsKeyEnabled(normal, vk::Space));
    normal.setKeyEnabled(EnterKey, true);
    EXPECT_TRUE(SoftKeyBar::IsKeyEnabled(normal, vk::Return));
}

TEST(KeyLetters, ParsesDigitCycleAndLabel)
{
    struct Case {
        std::wstring_view text;
        std::wstring_view forbidden;
        bool parsed;
        std::wstring_view cycle;
        std::wstring_view label;
    };
    // The text has three parts separated by @: the digit, the characters the key cycles through
    // and its caption. Forbidden characters are dropped from the cycle, and the label is the
    // digit, a line break and the caption. Fewer or more than three non-empty parts make parse
    // fail and leave cycle and label empty.
    const Case cases[] = {
        { L"2@abc2@abc", L"", true, L"abc2", L"2\nabc" },
        { L"0@0.,;-+_/?!:<>%@.,;", L"/", true, L"0.,;-+_?!:<>%", L"0\n.,;" },
        { L"1@ 1@space", L"", true, L" 1", L"1\nspace" },
        { L"2@@abc2@abc", L"", true, L"abc2", L"2\nabc" }, // empty parts are dropped
        { L"3@def3@", L"", false, L"", L"" },
        { L"3@def@3@x", L"", false, L"", L"" },
    };
    for (const Case& c : cases) {
        KeyLetters letters;
        EXPECT_EQ(letters.parse(c.text, c.forbidden), c.parsed) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(letters.cycle, c.cycle);
        EXPECT_EQ(letters.label, c.label);
    }
    KeyLetters zero;
    zero.parse(L"0@0.,;-+_/?!:<>%@.,;", L"/");
    // Fourteen characters are given for the key, and the forbidden slash is taken out.
    EXPECT_EQ(zero.count(), 13);
}

TEST_F(SoftKeyBarTest, TextKeyboardHasUpperLowerAndCursorPages)
{
    BtnKeyboardSwitcher switcher;
    switcher.activate();
    SoftKeyBar& set = SoftKeyBar::keyboard();
    set.buildTextKeyboard(false, L"", true, true);

    // Page 0 holds the capitals, page 1 the small letters and page 2 the cursor keys. The letter
    // lists are indexed by digit.
    EXPECT_EQ(set.pageCount(), 3);
    EXPECT_EQ(set.upperLetters()[2].cycle, L"ABC2");
    EXPECT_EQ(set.lowerLetters()[2].cycle, L"abc2");
    EXPECT_EQ(set.entry(digitKey(2), 0).text, L"2\nABC");
    EXPECT_EQ(set.entry(digitKey(2), 1).text, L"2\nabc");
    EXPECT_EQ(set.entry(F10Key, 0).text, L"Shift\nA/a/<->");
    EXPECT_FALSE(set.entry(TabKey, 0).enabled);
    EXPECT_EQ(set.entry(LeftKey, 2).picture, KeyPictureId::Left);
    EXPECT_EQ(set.entry(F2Key, 2).picture, KeyPictureId::MirroredUp);
    EXPECT_EQ(set.entry(DownKey, 2).labelText(), ButtonsTexts.Delete);
    // The keyboard set is already active, so building it brings page 0 to the buttons at once.
    EXPECT_EQ(buttons.shown[digitKey(2)].text, L"2\nABC");
    // The active set is shared state, so it must be given back before the test ends, or the next
    // test would start with the keyboard still active.
    switcher.restore();
}

TEST_F(SoftKeyBarTest, NumericKeyboardEntersDigitsAndZeroCyclesPointAndMinus)
{
    BtnKeyboardSwitcher switcher;
    switcher.activate();
    SoftKeyBar& set = SoftKeyBar::keyboard();
    set.buildNumericKeyboard(true);
    EXPECT_EQ(set.pageCount(), 2);
    // Zero also enters the point and the minus, while 7 has only itself in its cycle and enters it
    // directly.
    EXPECT_EQ(set.upperLetters()[0].cycle, L"0.-");
    EXPECT_EQ(set.upperLetters()[7].cycle, L"7");
    // The extra characters of zero go into a second text, where the text keyboard puts digit and
    // letters into one label with a line break.
    EXPECT_EQ(set.entry(digitKey(0), 0).secondText, L".-");
    EXPECT_EQ(set.entry(digitKey(5), 0).font, KeyFontId::Digit);
    EXPECT_EQ(set.entry(F10Key, 0).text, ButtonsTexts.Shift);
    EXPECT_TRUE(set.entry(TabKey, 0).enabled);
    switcher.restore();
}
