/*
 * Drives three modules' settings dialogs by key presses while they run modally, then checks the
 * values they hand back. A test passes run() a callback that presses the keys from inside the
 * dialog's loop and ends with Left, on which the dialog counts as saved. Text entries and message
 * boxes that open on the way are met by one answerer, which takes its input from typed and leaves
 * message texts in errors. A value therefore has to be queued before the key that opens its entry.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/instrument/InstrumentState.h"
#include "module/bumptest/page/BumpTestDialog.h"
#include "module/stethoscope/page/StethoscopeDialog.h"
#include "module/ultrasound/page/UltrasoundDlg.h"
#include "testing/GuiTestSupport.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/CTextEditDlg.h"
#include "ui/model/VirtualKeys.h"

using namespace guitest;

namespace {

class ModuleSettingsDialogs : public ::testing::Test {
protected:
    // Runs the dialog and presses the keys once it is open: true when it saved.
    bool run(ModalParamDlg& dialog, std::vector<uint32_t> keys, std::function<void()> whileOpen = {})
    {
        // Set up before runParams(), which returns only once the dialog has ended.
        whenLoopRuns([keys, whileOpen, &dialog] {
            for (uint32_t key : keys) {
                pressKey(key);
            }
            if (whileOpen) {
                whileOpen();
            }
            // Ends a dialog that the keys left open, so a failing test does not hang in
            // runParams().
            dialog.endIfRunning(-1);
        });
        return dialog.runParams();
    }
    // For review: ORV_SCREENS names a folder that keeps a picture of the window with the dialog.
    void savePicture(const char* name) { saveForReview(fixture.window(), name); }
    // Types the row's value: Enter opens the entry, which the answerer fills.
    void type(const std::wstring& text)
    {
        // Queued first, because the entry opens and is answered as a result of the Return below.
        typed.push_back(text);
        pressKey(vk::Return);
    }

    MainWindowFixture fixture;
    std::vector<std::wstring> typed;
    std::vector<std::wstring> errors;
    // Declared after typed and errors, so it is destroyed before the vectors its callback uses.
    DialogAnswerer answerer { [this](QWidget& open) {
        if (auto* entry = dynamic_cast<CTextEditDlg*>(&open)) {
            // Needs a queued text: front() on an empty vector is undefined.
            entry->entryField().setText(QString::fromStdWString(typed.front()));
            typed.erase(typed.begin());
            pressKey(vk::Return);
        } else if (auto* message = dynamic_cast<CMsgDlg*>(&open)) {
            errors.push_back(message->mainText() + L"|" + message->detailText());
            pressKey(vk::Return);
        }
    } };
};

TEST_F(ModuleSettingsDialogs, BumpTestHitsAreHeldTo1To255AndTheChannelsAreThoseOfAllUnits)
{
    k6200::InstrumentState::instance().createUnits(2, 2);
    BumpTestSettings settings;
    settings.hits = 4;
    settings.trigLevelPercent = 40;
    BumpTestDialog dialog(settings);
    std::vector<std::wstring> shownHits;
    int channelChoices = 0;
    EXPECT_TRUE(run(dialog, {}, [&] {
        pressKey(vk::Right);
        channelChoices = dialog.choiceList() != nullptr ? dialog.choiceList()->count() : -1;
        // Two steps down from the first choice give channel 2, which the row shows as 3 because it
        // counts from one.
        pressKey(vk::Down);
        pressKey(vk::Down);
        pressKey(vk::Return);
        pressKey(vk::Down);
        // The hits start at 4, so 255 after 300 shows a cut to the limit, not a refusal. After 0
        // and -3 the row must still read 255.
        for (const wchar_t* hits : { L"300", L"0", L"-3", L"7" }) {
            type(hits);
            shownHits.push_back(dialog.rowList().item(1).valueText);
        }
        savePicture("bump-test-settings.png");
        pressKey(vk::Left);
    }));
    EXPECT_EQ(channelChoices, 8);
    EXPECT_EQ(shownHits, (std::vector<std::wstring> { L"255", L"255", L"255", L"7" }));
    EXPECT_EQ(dialog.settings().channel, 2);
    EXPECT_EQ(dialog.settings().hits, 7);
    EXPECT_EQ(dialog.settings().trigLevelPercent, 40);
    EXPECT_EQ(dialog.rowList().item(0).valueText, L"3");
    // The instrument state is shared by the whole process, so the single unit is put back for
    // later tests.
    k6200::InstrumentState::instance().createUnits(1, 1);
}

TEST_F(ModuleSettingsDialogs, PlaybackSpeedIsChosenOrTypedUpTo10)
{
    EXPECT_EQ(StethoscopeDialog::speedText(0.25), L"0.25x");
    EXPECT_EQ(StethoscopeDialog::speedText(10), L"10x");
    StethoscopeDialog dialog(1.0);
    std::vector<std::wstring> shown;
    EXPECT_TRUE(run(dialog, {}, [&] {
        // The list: 0.1 0.25 0.5 1 2 5 10 user; 0.25 is two up from 1.
        pressKey(vk::Right);
        pressKey(vk::Up);
        pressKey(vk::Up);
        pressKey(vk::Return);
        shown.push_back(dialog.rowList().item(0).valueText);
        pressKey(vk::Right);
        // From 0.25, the second entry, six steps reach "user", the eighth.
        for (int i = 0; i < 6; ++i) {
            pressKey(vk::Down);
        }
        // Choosing "user" opens the entry; 25 is cut to 10, while the -1 typed later leaves 10
        // standing.
        typed.push_back(L"25");
        pressKey(vk::Return);
        shown.push_back(dialog.rowList().item(0).valueText);
        // The list opens on 10; "user" is the next entry.
        pressKey(vk::Right);
        pressKey(vk::Down);
        typed.push_back(L"-1");
        pressKey(vk::Return);
        shown.push_back(dialog.rowList().item(0).valueText);
        pressKey(vk::Right);
        savePicture("stethoscope-settings.png");
        // Escape closes just the list, so Left can still save the dialog.
        pressKey(vk::Escape);
        pressKey(vk::Left);
    }));
    EXPECT_EQ(shown, (std::vector<std::wstring> { L"0.25x", L"10x", L"10x" }));
    EXPECT_EQ(dialog.playbackSpeed(), 10.0);
}

TEST_F(ModuleSettingsDialogs, UltrasoundScaleRefusesAMinimumNotBelowTheMaximum)
{
    UltrasoundSettings settings;
    settings.dbMin = 10;
    settings.dbMax = 80;
    UltrasoundDlg dialog(settings);
    EXPECT_TRUE(run(dialog, {}, [&] {
        // Equal to the maximum of 80, so refused; -20 is then taken on the same row.
        type(L"80");
        type(L"-20");
        pressKey(vk::Down);
        // The new minimum is already -20, so an equal maximum is refused too, and 100 is taken.
        type(L"-20");
        type(L"100");
        savePicture("ultrasound-settings.png");
        pressKey(vk::Left);
    }));
    EXPECT_EQ(dialog.settings().dbMin, -20);
    EXPECT_EQ(dialog.settings().dbMax, 100);
    // Stops here on another count, since the lines below index both messages.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find(L"Scale - minimum"), std::wstring::npos) << errors[0];
    EXPECT_NE(errors[1].find(L"Scale - maximum"), std::wstring::npos) << errors[1];
}

} // namespace
