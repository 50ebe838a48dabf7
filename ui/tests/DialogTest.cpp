/*
 * Runs modal dialogs with scripted answers and checks their results, texts, keys and layout.
 * runModal returns only when the dialog has ended, so the key presses are queued before it starts.
 * Dialogs the test owns go through runWithKeys, while functions that open dialogs themselves are
 * answered by whenLoopRuns or a DialogAnswerer set up beforehand. What exists only while a dialog
 * is open is read in a callback and compared there or after the run.
 */
#include <gtest/gtest.h>

#include "core/settings/GlobalSettings.h"
#include "core/units/Unit.h"
#include "testing/GuiTestSupport.h"
#include "testing/WaitUntil.h"
#include "text/sections/ButtonsTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/CTextEditDlg.h"
#include "ui/dialogs/DlgImage.h"
#include "ui/dialogs/DlgSelectValue.h"
#include "ui/keys/BtnWindows.h"
#include "ui/keys/KeyRouting.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/model/VirtualKeys.h"
#include "ui/pages/ScreenModul.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"


#include <QTimer>

#include <cfloat>
#include <cstdlib>

using namespace guitest;
using namespace softkeys;

namespace {

class DialogTest : public ::testing::Test {
protected:
    // Runs the dialog with the keys pressed once it is open, and returns its result.
    int runWithKeys(MyDialog& dialog, std::vector<uint32_t> keys, std::function<void()> whileOpen = {})
    {
        // Queued first, because runModal does not return while the dialog is open. The keys and
        // the callback are copied; the reference to the dialog holds, as this method stays in
        // runModal until the dialog has ended.
        whenLoopRuns([keys, whileOpen, &dialog] {
            // Calling an empty function object would throw. The callback comes before the keys, so
            // it sees the dialog as it opened.
            if (whileOpen) {
                whileOpen();
            }
            for (uint32_t key : keys) {
                pressKey(key);
            }
            // Ends a dialog that none of the keys closed, so the test gets -1 instead of waiting
            // forever. A dialog already closed keeps its result.
            dialog.endIfRunning(-1); // unanswered
        });
        return dialog.runModal();
    }

    MainWindowFixture fixture;
};

} // namespace

TEST_F(DialogTest, MessageBoxAnswersWithTheFlagsOfItsKeys)
{
    struct Case {
        uint32_t flags;
        std::vector<uint32_t> keys;
        int answer;
    };
    // Flags of 0 behave like a box with OK. 0x1C0000 sets three bits, and its cases show three
    // separate answers on Right, Left and Return. The second case expects -1, the result of
    // runWithKeys for a box still open after its keys.
    const Case cases[] = {
        { 0, { vk::Return }, answer::Ok },
        { answer::Ok, { vk::Escape, vk::F2 }, -1 }, // no answer on those keys: the box stays
        { answer::YesNo, { vk::Escape }, answer::No },
        { answer::YesNo, { vk::Return }, answer::Yes },
        { answer::OkCancel, { vk::Escape }, answer::Cancel },
        { 0x1C0000, { vk::Right }, answer::Custom1 },
        { 0x1C0000, { vk::Left }, answer::Custom2 },
        { 0x1C0000, { vk::Return }, answer::Custom3 },
    };
    for (const Case& c : cases) {
        // Each case gets a new box, so no result or key state carries over.
        CMsgDlg box(L"Question", c.flags);
        EXPECT_EQ(runWithKeys(box, c.keys), c.answer) << std::hex << c.flags;
    }
}

TEST_F(DialogTest, MessageBoxSizesItselfToItsTexts)
{
    const PixelRect& area = GuiResources::instance().layout().pageArea;
    QRect withoutDetail;
    QRect withDetail;
    QRect wrapped;
    CMsgDlg plain(L"Short", answer::Ok);
    // The geometry is taken while the box is open and compared after the run.
    runWithKeys(plain, { vk::Return }, [&] { withoutDetail = plain.geometry(); });
    CMsgDlg detailed(L"Short", answer::Ok, 0, L"A detail line");
    runWithKeys(detailed, { vk::Return }, [&] { withDetail = detailed.geometry(); });
    // The space is the only place to break between words, so this text needs at least two lines
    // once it is wider than the page area.
    CMsgDlg longText(std::wstring(60, L'w') + L" " + std::wstring(60, L'w'), answer::Ok);
    runWithKeys(longText, { vk::Return }, [&] { wrapped = longText.geometry(); });

    const int mainHeight = textExtent(GuiResources::instance().font(GuiFont::Dialog), L"Short").height();
    // One line of text plus a fixed 19 pixels gives the height of the plain box. The other two
    // boxes are measured against the same allowance.
    EXPECT_EQ(withoutDetail.height(), mainHeight + 19);
    EXPECT_GT(withDetail.height(), withoutDetail.height() + 19);
    // Both halves are whole-number divisions, done separately. Taking half of the difference
    // instead could be one pixel off for odd widths.
    EXPECT_EQ(withoutDetail.left(), area.left + area.width() / 2 - withoutDetail.width() / 2);
    EXPECT_LE(wrapped.width(), area.width());
    EXPECT_GE(wrapped.height(), 2 * mainHeight + 19);
}

TEST_F(DialogTest, TheDialogsKeysComeAndGoWithIt)
{
    // The page's caption goes into the normal key bar before any dialog opens. It has to be hidden
    // while one runs and come back unchanged.
    SoftKeyBar::normal().setKeyText(F5Key, KeyPictureId::None, L"Page", true);
    CMsgDlg outer(L"Outer", answer::YesNo);
    std::wstring outerEnterDuringInner;
    std::wstring enterAfterInner;
    // The inner box runs inside the outer one's callback. The Esc for the outer box is pressed
    // only after this callback returns, so it cannot reach the inner one.
    runWithKeys(outer, { vk::Escape }, [&] {
        EXPECT_EQ(BtnWindows::instance().button(EnterKey)->entry().labelText(), ButtonsTexts.Yes.str());
        EXPECT_FALSE(BtnWindows::instance().button(F5Key)->isEnabled());
        CMsgDlg inner(L"Inner", answer::Ok);
        runWithKeys(inner, { vk::Return }, [&] {
            // Despite its name, this holds the caption of the Enter key while the inner box owns
            // the keys, hence OK and not Yes.
            outerEnterDuringInner = BtnWindows::instance().button(EnterKey)->entry().labelText();
        });
        // Read after the inner box has closed but with the outer one still open: the keys go back
        // one dialog at a time, not straight to the page.
        enterAfterInner = BtnWindows::instance().button(EnterKey)->entry().labelText();
    });
    EXPECT_EQ(outerEnterDuringInner, ButtonsTexts.Ok.str());
    EXPECT_EQ(enterAfterInner, ButtonsTexts.Yes.str());
    EXPECT_EQ(BtnWindows::instance().button(F5Key)->entry().labelText(), L"Page");
    EXPECT_TRUE(BtnWindows::instance().button(F5Key)->isEnabled());
}

TEST_F(DialogTest, WhileADialogRunsThePageIsOffAndTheWindowStaysOpen)
{
    Screen* page = fixture.window().currentPage();
    // Both flags start with the value that fails, so a callback that never ran cannot pass the
    // test.
    bool pageEnabled = true;
    bool closed = true;
    CMsgDlg box(L"Busy", answer::Ok);
    runWithKeys(box, { vk::Return }, [&] {
        pageEnabled = page->isEnabled();
        // close returns false because the window refuses to close under a running dialog.
        closed = fixture.window().close();
    });
    EXPECT_FALSE(pageEnabled);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(page->isEnabled());
}

// A termination signal ends the program: the open dialog ends as after Esc and a dialog opened
// afterwards does not wait. That state is for good, so it is tried in a process of its own.
TEST(DialogAtProgramEnd, TheOpenDialogAndAnyLaterOneEndAsAfterEsc)
{
    // In this style the child process starts the test program afresh instead of going on from a
    // bare fork, which is the sounder way when threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit code carries the outcome: 0 if both dialogs returned 2, the result of Esc, 1 if
    // either did not, and 3 if the timer had to stop a dialog that was still waiting after 60
    // seconds. An OK box normally stays open on Esc, so the 2 comes from the program's end and not
    // from a key.
    EXPECT_EXIT(
        {
            MainWindowFixture fixture;
            QTimer::singleShot(60000, [] { std::_Exit(3); }); // a dialog that waits for a user
            CMsgDlg open(L"The disc is full", answer::Ok);
            whenLoopRuns([] { MyDialog::endAllForProgramEnd(); });
            const int openCode = open.runModal();
            CMsgDlg later(L"Save the changes?", answer::Yes | answer::No);
            const int laterCode = later.runModal();
            std::_Exit(openCode == 2 && laterCode == 2 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(DialogTest, DeleteQuestionIsYesOrNo)
{
    bool answeredNo = true;
    // askDeleteQuestion builds and runs its own box, so the key is queued before the call.
    whenLoopRuns([] { pressKey(vk::Escape); });
    answeredNo = !askDeleteQuestion(L"P1");
    EXPECT_TRUE(answeredNo);
    whenLoopRuns([] { pressKey(vk::Return); });
    EXPECT_TRUE(askDeleteQuestion(L"P1"));
}

TEST_F(DialogTest, TextEntryTakesTheTypedTextOrKeepsTheOldOne)
{
    CTextEditDlg entry(L"Name", L"old");
    // Esc ends with 2 and leaves the old text; Enter, in the second half, ends with 1 and takes
    // what was typed.
    EXPECT_EQ(runWithKeys(entry, { vk::Escape }), 2);
    EXPECT_EQ(entry.text(), L"old");

    // The whole text is selected at first, so the first letter replaces it.
    CTextEditDlg typed(L"Name", L"old");
    EXPECT_EQ(runWithKeys(typed, { vk::F3, vk::F5, vk::Tab, vk::Return }), 1);
    EXPECT_EQ(typed.text(), L"AD");
}

TEST_F(DialogTest, MultiTapCyclesTheKeysLetters)
{
    CTextEditDlg entry(L"Name", L"");
    std::wstring afterThree;
    bool selected = false;
    std::wstring afterOther;
    runWithKeys(entry, { vk::Return }, [&] {
        MyDisplay& field = entry.entryField();
        const uint32_t key2 = virtualKeyOf(digitKey(2));
        // Repeated presses of one key replace the pending letter instead of adding more, so three
        // presses leave one letter, the third of that key. It stays selected while it can still
        // change.
        for (int i = 0; i < 3; ++i) {
            pressKey(key2);
        }
        afterThree = field.displayText();
        selected = field.hasSelectedText();
        // Another key fixes the pending C and starts a letter of its own behind it.
        pressKey(virtualKeyOf(digitKey(3)));
        afterOther = field.displayText();
        // Holding waits for the commit: the pending letter stays.
        EXPECT_TRUE(testing_support::waitUntil([&] {
            // The commit comes with time, so events are handled until no key is pending. Then the
            // selection is gone and the cursor stands behind both letters, at 2.
            processEvents();
            return field.pendingKey() < 0;
        }));
        EXPECT_FALSE(field.hasSelectedText());
        EXPECT_EQ(field.cursorPosition(), 2);
        pressKey(vk::Up); // backspace
        EXPECT_EQ(field.displayText(), L"C");
    });
    EXPECT_EQ(afterThree, L"C");
    EXPECT_TRUE(selected);
    EXPECT_EQ(afterOther, L"CD");
    EXPECT_EQ(entry.text(), L"C");
}

TEST_F(DialogTest, NumericEntryInsertsDigitsAndShowsInvalidValues)
{
    // The last argument makes the entry numeric: digits go in at once, and no key is left pending.
    CTextEditDlg entry(L"Speed", L"", 0, {}, true);
    runWithKeys(entry, { vk::Return }, [&] {
        MyDisplay& field = entry.entryField();
        pressKey(virtualKeyOf(digitKey(1)));
        pressKey(virtualKeyOf(digitKey(2)));
        EXPECT_EQ(field.displayText(), L"12");
        EXPECT_EQ(field.pendingKey(), -1);
        // 12 lies outside 0 to 10. The call returns DBL_MAX as its sign for no valid value and
        // also puts the notice into the field.
        EXPECT_EQ(field.valueInRange(0, 10), DBL_MAX);
        EXPECT_TRUE(field.isInvalidShown());
        EXPECT_EQ(field.text().toStdWString(), L"INVALID");
        // The entry is replaced while the notice still covers it. text gives what the field shows,
        // displayText the entry itself, so 7 appears once the notice goes away by itself.
        field.setDisplayText(L"7");
        EXPECT_TRUE(testing_support::waitUntil([&] {
            processEvents();
            return !field.isInvalidShown();
        }));
        EXPECT_EQ(field.displayText(), L"7");
        EXPECT_EQ(field.valueInRange(0, 10), 7.0);
    });
    EXPECT_EQ(entry.parsedNumber(), 7.0);
}

TEST_F(DialogTest, NumericEntrySaysWhenTheTextIsNoNumber)
{
    CTextEditDlg entry(L"Speed", L"", 0, {}, true);
    runWithKeys(entry, { vk::Return }, [&] { entry.entryField().setDisplayText(L"7abc"); });
    // The whole text must be a number here, unlike in MyDisplay::value, which reads 7 from the
    // same text. number gives 0.0 in this case, so only parsedNumber can tell a bad text from a
    // typed zero.
    EXPECT_EQ(entry.parsedNumber(), std::nullopt);
    EXPECT_EQ(entry.number(), 0.0);
}

TEST_F(DialogTest, SpeedEntryInTheDisplayUnitRefusesSpeedsAboveTheLimit)
{
    // The speed variable is in hertz and the dialog in RPM: 10.0 is shown as 600.000, and -1500
    // comes back as 1500 / 60 = 25.0 with its sign dropped.
    GlobalSettings::live().speedUnit = k6200::UnitRpm;
    std::vector<std::wstring> entries { L"-7200000", L"-1500" };
    std::vector<std::wstring> shownTexts;
    std::vector<std::wstring> errors;
    DialogAnswerer answerer([&](QWidget& open) {
        // Called for each dialog that opens. An entry dialog uses up one prepared text, so there
        // must be as many texts as entry dialogs; the error box between them is confirmed with
        // Return.
        if (auto* entry = dynamic_cast<CTextEditDlg*>(&open)) {
            shownTexts.push_back(entry->entryField().text().toStdWString());
            entry->entryField().setText(QString::fromStdWString(entries.front()));
            entries.erase(entries.begin());
            pressKey(vk::Return);
        } else if (auto* message = dynamic_cast<CMsgDlg*>(&open)) {
            errors.push_back(message->mainText() + L"|" + message->detailText());
            pressKey(vk::Return);
        }
    });
    double speed = 10.0;
    EXPECT_TRUE(ScreenModul::enterSpeed(speed));
    EXPECT_DOUBLE_EQ(speed, 25.0);
    // The second entry opens with the refused text, so the user can correct it instead of starting
    // from the old speed.
    EXPECT_EQ(shownTexts, (std::vector<std::wstring> { L"600.000", L"-7200000" }));
    EXPECT_EQ(errors, (std::vector<std::wstring> { L"Error|Speed: must be less or equal to 6000000 RPM" }));
    // The live settings are not local to this test, so the unit is set back.
    GlobalSettings::live().speedUnit = k6200::UnitHertz;
}

TEST_F(DialogTest, CancelledSpeedEntryLeavesNoSpeed)
{
    DialogAnswerer answerer([](QWidget& open) {
        if (dynamic_cast<CTextEditDlg*>(&open) != nullptr) {
            pressKey(vk::Escape);
        }
    });
    double speed = 12.5;
    EXPECT_FALSE(ScreenModul::enterSpeed(speed));
    // Cancelling overwrites the caller's 12.5 with 0. Callers that want to keep the old speed must
    // hold a copy and look at the returned false.
    EXPECT_EQ(speed, 0.0);
}

TEST_F(DialogTest, ValueErrorsNameTheLabelAndTheLimit)
{
    struct Case {
        std::function<void()> show;
        std::wstring detail;
    };
    // The detail is made from the label and the limit; the refused value, such as 1e6, does not
    // appear in it. With an empty label the detail stays empty, though a limit was given.
    const Case cases[] = {
        { [] { showTooSmallExclusiveMessage(L"Lines", L"0", L"0"); }, L"Lines: must be greater than 0" },
        { [] { showTooSmallMessage(L"Lines", L"0", L"100"); }, L"Lines: must be greater or equal to 100" },
        { [] { showTooLargeMessage(L"Range", L"1e6", L"25600 Hz"); }, L"Range: must be less or equal to 25600 Hz" },
        { [] { showZeroValueMessage(L"Averages", L"0"); }, L"Averages: invalid value" },
        { [] { showTooLargeMessage(L"", L"9", L"5"); }, L"" },
    };
    for (const Case& c : cases) {
        // Fresh strings for each case: if no box opens, they stay empty and the comparison with
        // Error fails.
        std::wstring main;
        std::wstring detail;
        DialogAnswerer answerer([&](QWidget& open) {
            if (auto* message = dynamic_cast<CMsgDlg*>(&open)) {
                main = message->mainText();
                detail = message->detailText();
                pressKey(vk::Return);
            }
        });
        c.show();
        EXPECT_EQ(main, L"Error");
        EXPECT_EQ(detail, c.detail);
    }
}

TEST(EntryValue, ReadsExactlyOneLeadingNumber)
{
    MainWindowFixture fixture;
    // The field is placed straight on the window, without a dialog. It is declared after the
    // fixture and so is destroyed before its parent window.
    MyDisplay field;
    field.create(&fixture.window(), GuiResources::instance().font(GuiFont::Dialog), 0, 0xFFFFFF, 0xFFFFFF, 0,
        QRect(0, 0, 100, 20), false);
    // A leading blank, a sign and an exponent are accepted, and reading stops at the first
    // character that does not belong to the number. With no number at the start, as in an empty
    // text, the value is DBL_MAX.
    const std::pair<std::wstring, double> cases[] = {
        { L"12.5", 12.5 },
        { L" -3", -3.0 },
        { L"+4e2", 400.0 },
        { L"7abc", 7.0 },
        { L"abc", DBL_MAX },
        { L"", DBL_MAX },
    };
    for (const auto& [text, value] : cases) {
        field.setDisplayText(text);
        EXPECT_EQ(field.value(), value) << std::string(text.begin(), text.end());
    }
}

TEST_F(DialogTest, PictureDialogShowsThePictureUnderItsTitleUntilEnter)
{
    DlgImage shortTitle;
    // The arguments are edges, not sizes: from 100 to 500 and from 50 to 450 makes a dialog of 400
    // x 400, as its geometry shows later.
    shortTitle.setRect(100, 50, 500, 450);
    shortTitle.setTitle(L"Total Mass");
    // The rectangle and the title are set first, because the height of the title decides where the
    // picture begins.
    QPainter* painter = shortTitle.beginPicture();
    ASSERT_NE(painter, nullptr);
    // Painted in the picture's own coordinates before the dialog runs. The grab further down finds
    // the red at the picture's corner plus 2, 2, inside this square of ten pixels.
    painter->fillRect(0, 0, 10, 10, Qt::red);
    EXPECT_EQ(shortTitle.pictureRect().width(), 390);
    EXPECT_EQ(shortTitle.picture().size(), shortTitle.pictureRect().size());

    DlgImage longTitle;
    longTitle.setRect(100, 50, 500, 450);
    longTitle.setTitle(L"Balancing Vectors of the first and the second plane after the last trial run");
    ASSERT_NE(longTitle.beginPicture(), nullptr);
    EXPECT_GT(longTitle.titleRect().height(), shortTitle.titleRect().height()) << "the title wraps";
    // The picture moves down by exactly what the title gained, so the gap between them stays the
    // same.
    EXPECT_EQ(longTitle.pictureRect().top() - shortTitle.pictureRect().top(),
        longTitle.titleRect().height() - shortTitle.titleRect().height());

    EXPECT_EQ(runWithKeys(shortTitle, { vk::Return }, [&] {
        EXPECT_EQ(shortTitle.geometry(), QRect(100, 50, 400, 400));
        EXPECT_TRUE(SoftKeyBar::keyboard().entry(EnterKey).enabled);
        EXPECT_EQ(shortTitle.grab().toImage().pixelColor(shortTitle.pictureRect().topLeft() + QPoint(2, 2)), QColor(Qt::red));
    }),
        1);
}

namespace {

// A plain function, because IntSelection takes its formatter as a function pointer.
std::wstring hertzText(int value)
{
    return std::to_wstring(value) + L" Hz";
}

using IntSelection = DlgSelectValue<std::vector<int>::const_iterator, std::wstring (*)(int)>;

} // namespace

TEST_F(DialogTest, ValueSelectionListsTheValuesAndAManualRowAndMovesWithWrapping)
{
    // The dialog works with iterators into this vector, so the vector must outlive it and stay
    // unchanged.
    const std::vector<int> values { 10, 20, 30 };
    struct Case {
        const char* name;
        std::vector<uint32_t> keys;
        int result;
        int index;
        std::vector<int>::const_iterator position;
    };
    // Rows 0 to 2 are the values and row 3 is the manual entry, whose position is the end
    // iterator. Four times Down goes 1, 2, 3 and round to 0. Esc also leaves the end iterator, so
    // only the result 2 or the index -1 tells it from the manual row.
    const Case cases[] = {
        { "first row", { vk::Return }, 1, 0, values.begin() },
        { "second row", { vk::Down, vk::Return }, 1, 1, values.begin() + 1 },
        { "Up from the first row is the manual row", { vk::Up, vk::Return }, 1, 3, values.end() },
        { "Down past the manual row is the first row", { vk::Down, vk::Down, vk::Down, vk::Down, vk::Return }, 1, 0,
            values.begin() },
        { "Left and Right are off", { vk::Down, vk::Left, vk::Right, vk::Return }, 1, 1, values.begin() + 1 },
        { "Esc", { vk::Down, vk::Escape }, 2, -1, values.end() },
    };
    for (const Case& c : cases) {
        IntSelection dialog(values.begin(), values.end(), &hertzText, L"Frequency");
        std::vector<std::wstring> rows;
        EXPECT_EQ(runWithKeys(dialog, c.keys,
                      [&] {
                          // The rows are read while the dialog is open and compared after it has
                          // closed.
                          for (int i = 0; i < dialog.list().count(); ++i) {
                              rows.push_back(dialog.list().item(i).label);
                          }
                          // A running dialog has its keys in the keyboard bar. Left is disabled
                          // there, which is why the case with Left and Right stays on the second
                          // row.
                          const SoftKeyBar& keys = SoftKeyBar::keyboard();
                          EXPECT_TRUE(keys.entry(UpKey).enabled);
                          EXPECT_FALSE(keys.entry(LeftKey).enabled);
                      }),
            c.result)
            << c.name;
        EXPECT_EQ(rows, (std::vector<std::wstring> { L"10 Hz", L"20 Hz", L"30 Hz", L"manual entry" })) << c.name;
        EXPECT_EQ(dialog.selectedIndex(), c.index) << c.name;
        EXPECT_TRUE(dialog.selectedPosition() == c.position) << c.name;
    }
}

TEST_F(DialogTest, ValueSelectionOverAnEmptyRangeOffersOnlyTheManualRow)
{
    const std::vector<int> none;
    IntSelection dialog(none.begin(), none.end(), &hertzText, L"Frequency");
    int rows = 0;
    // With a single row, Down wraps round to the same row.
    EXPECT_EQ(runWithKeys(dialog, { vk::Down, vk::Return }, [&] { rows = dialog.list().count(); }), 1);
    EXPECT_EQ(rows, 1);
    // Index 0 is the manual row here but a value in a filled list. The end position together with
    // the result 1 marks a manual entry in both.
    EXPECT_EQ(dialog.selectedIndex(), 0);
    EXPECT_TRUE(dialog.selectedPosition() == none.end());
}

TEST_F(DialogTest, ASelectionWithALongTitleStartsItsListLower)
{
    const std::vector<int> values { 10 };
    IntSelection shortTitle(values.begin(), values.end(), &hertzText, L"Frequency");
    IntSelection longTitle(values.begin(), values.end(), &hertzText,
        L"Frequency of the strongest line of the spectrum that the detection found in the last run of the machine");
    int shortTop = 0;
    int longTop = 0;
    // The top of the list is read while the dialog is open; Esc then closes it, and the result
    // does not matter here.
    runWithKeys(shortTitle, { vk::Escape }, [&] { shortTop = shortTitle.list().geometry().top(); });
    runWithKeys(longTitle, { vk::Escape }, [&] { longTop = longTitle.list().geometry().top(); });
    EXPECT_GT(longTop, shortTop);
}
