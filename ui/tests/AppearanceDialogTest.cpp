/*
 * Drives the appearance dialog by keys through a scheme deletion, a saved change and a cancelled
 * one. Each test queues its key presses first, as editAppearance returns only when the dialog has
 * closed, and then compares the returned flags with the live settings and, where something is
 * saved, with the settings file. The tests share the process-wide settings, which the test class
 * puts back after each one.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/paths/PathTable.h"
#include "core/settings/GlobalSettings.h"
#include "core/settings/IniValue.h"
#include "platform/FsPath.h"
#include "testing/GuiTestSupport.h"
#include "ui/dialogs/CAppearanceDlg.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/keys/KeyRouting.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/model/VirtualKeys.h"

using namespace guitest;

namespace {

class AppearanceDialogTest : public ::testing::Test {
protected:
    // The fixture member is constructed before this body runs, so the main window fixture is in
    // place when the colour folder is looked up.
    AppearanceDialogTest()
    {
        std::filesystem::create_directories(colours());
        std::ofstream(colours() / "ocean.col") << "[colors]\n";
        std::ofstream(colours() / "sand.col") << "[colors]\n";
    }
    // Without this a later test would start with the scheme or text colour an earlier one chose.
    ~AppearanceDialogTest() override { GlobalSettings::live() = GlobalSettings::factory(); }

    static std::filesystem::path colours() { return platform::fsPath(k6200::PathTable::current().colourFolder); }
    static std::filesystem::path settingsFile() { return platform::fsPath(k6200::PathTable::current().settingsFile); }
    // The cast is to a reference, so a modal dialog of another kind throws std::bad_cast here.
    static ModalParamDlg& dialog() { return dynamic_cast<ModalParamDlg&>(*keyrouting::modalDialog()); }
    static std::vector<std::wstring> choiceLabels()
    {
        std::vector<std::wstring> out;
        for (const ParamChoice& choice : dialog().cycle().choices()) {
            out.push_back(choice.label);
        }
        return out;
    }

    MainWindowFixture fixture;
};

} // namespace

TEST_F(AppearanceDialogTest, DeletingTheSchemeInUseFallsBackToBlackEvenAfterEsc)
{
    // Scheme 2 together with a name means a scheme file, here ocean.col.
    GlobalSettings::live().colorScheme = 2;
    GlobalSettings::live().colorSchemeName = L"ocean";
    std::wstring asked;
    // Set up before F3 is pressed, as the question must be answered before the key steps can go
    // on. Its text is kept to be checked at the end.
    DialogAnswerer yes([&asked](QWidget& open) {
        if (auto* question = dynamic_cast<CMsgDlg*>(&open)) {
            asked = question->mainText();
            pressKey(vk::Return); // Yes
        }
    });
    whenLoopRuns([&] {
        pressKey(vk::Right);
        EXPECT_EQ(choiceLabels(), (std::vector<std::wstring> { L"black", L"white", L"ocean", L"sand", L"create" }));
        EXPECT_EQ(dialog().cycle().selectedChoice(), 2);
        EXPECT_TRUE(SoftKeyBar::keyboard().entry(softkeys::F3Key).enabled);
        pressKey(vk::F3);
        // The list shrinks at once, and the row falls back to black although sand has moved up to
        // ocean's old index 2.
        EXPECT_EQ(choiceLabels(), (std::vector<std::wstring> { L"black", L"white", L"sand", L"create" }));
        EXPECT_EQ(dialog().cycle().rows()[0].valueText, L"black");
        pressKey(vk::Up); // white: no scheme file to delete
        EXPECT_FALSE(SoftKeyBar::keyboard().entry(softkeys::F3Key).enabled);
        pressKey(vk::Escape);
        pressKey(vk::Escape);
    });
    const AppearanceResult result = editAppearance();
    EXPECT_EQ(asked, L"Delete ocean?");
    // The file is gone whatever key ends the dialog, so Escape cannot take this change back and it
    // must be reported.
    EXPECT_TRUE(result.settingsChanged);
    EXPECT_FALSE(std::filesystem::exists(colours() / "ocean.col"));
    EXPECT_EQ(GlobalSettings::live().colorScheme, 0);
    // The default of -1 shows that 0 was really written and is not just a missing entry.
    EXPECT_EQ(readIniInt(L"globals", L"color scheme", -1, settingsFile()), 0);
}

TEST_F(AppearanceDialogTest, SavedButtonTextColourAndNamedSchemeAreTakenAndWritten)
{
    whenLoopRuns([] {
        // Right opens the scheme choices, and the three Downs pass white and ocean. After Return
        // the next row, the button text colour, is changed from white to black in the same way.
        pressKey(vk::Right);
        pressKey(vk::Down);
        pressKey(vk::Down);
        pressKey(vk::Down); // sand
        pressKey(vk::Return);
        pressKey(vk::Down);
        pressKey(vk::Right);
        pressKey(vk::Up); // black
        pressKey(vk::Return);
        // Leaves the dialog with the choices kept, where Escape would drop them.
        pressKey(vk::Left);
    });
    const AppearanceResult result = editAppearance();
    EXPECT_TRUE(result.settingsChanged);
    EXPECT_TRUE(result.buttonTextColourChanged);
    EXPECT_EQ(GlobalSettings::live().colorScheme, 2);
    EXPECT_EQ(GlobalSettings::live().colorSchemeName, L"sand");
    EXPECT_EQ(GlobalSettings::live().buttonTextColor, 0u);
    EXPECT_EQ(readIniText(L"globals", L"color scheme name", {}, settingsFile()), L"sand");
}

TEST_F(AppearanceDialogTest, EscWithoutADeletionChangesNothing)
{
    whenLoopRuns([] {
        // Picks white and takes it into the row, so there is a pending change for Escape to drop;
        // both settings must still have their factory values afterwards.
        pressKey(vk::Right);
        pressKey(vk::Down);
        pressKey(vk::Return);
        pressKey(vk::Escape);
    });
    const AppearanceResult result = editAppearance();
    EXPECT_FALSE(result.settingsChanged);
    EXPECT_EQ(GlobalSettings::live().colorScheme, 0);
    EXPECT_EQ(GlobalSettings::live().buttonTextColor, 0xFFFFFFu);
}
