/*
 * Tests the launcher page in a real main window: its icon grid, focus movement, opening of
 * modules, the remote program, the hidden configuration copy and resizing. Most tests press keys
 * or click, let pending events run and then compare the focused module or index. Dialogs that
 * block are closed by a DialogAnswerer that must be alive while they are open. Module pages and
 * the instrument state are shared by the whole process, so tests that register a page or set the
 * remote flag undo it at the end.
 */
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "core/instrument/InstrumentState.h"
#include "core/measure/SensorAC.h"
#include "core/paths/PathTable.h"
#include "core/settings/Config.h"
#include "core/settings/GlobalSettings.h"
#include "core/stream/InterfaceError.h"
#include "platform/FsPath.h"
#include "testing/FileSizeLimit.h"
#include "testing/GuiTestSupport.h"
#include "testing/ReadOnlyFolder.h"
#include "testing/WaitUntil.h"
#include "text/format/InterfaceErrorText.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/LauncherTexts.h"
#include "text/sections/MessagesTexts.h"
#include "ui/dialogs/BusyNotice.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/ModalParamDlg.h"
#include "ui/keys/BtnWindows.h"
#include "ui/model/ModuleTable.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/model/VirtualKeys.h"
#include "ui/pages/ScreenLauncher.h"
#include "ui/windows/CDrwListBox.h"
#include "ui/windows/CMyStatusBar.h"
#include "ui/windows/Icon.h"

using namespace guitest;
using namespace softkeys;

namespace {

class LauncherTest : public ::testing::Test {
protected:
    // The window has a launcher only while that page is shown; with a module page open the pointer
    // may be null, so tests go back first.
    ScreenLauncher& launcher() { return *fixture.window().launcher(); }
    int focusedModule()
    {
        const int index = launcher().focusedIndex();
        // Without a focused icon the index is negative and must not be used for the lookup, so -1
        // is returned.
        return index >= 0 ? launcher().icon(index)->moduleId() : -1;
    }

    MainWindowFixture fixture;
};

// Asks the launcher for its hidden copy of the configuration to the data disc (F5 with F10 held),
// answers its question with Yes and hands every other message to tell before closing it with OK.
void copyConfigurationToDisc(const std::function<void(CMsgDlg&)>& tell)
{
    // Lives only as long as this function, so it does not answer dialogs opened later by the test.
    DialogAnswerer answerer([&](QWidget& open) {
        auto* message = dynamic_cast<CMsgDlg*>(&open);
        if (message == nullptr) {
            return;
        }
        if (message->mainText() == MessagesTexts.ExportConfigQuestion.str()) {
            // The question is not passed to tell, so callers collect only the messages that follow
            // it.
            message->endIfRunning(static_cast<int>(answer::Yes));
            return;
        }
        // Called while the message is still open, which lets a caller read its texts or take a
        // picture of the window.
        tell(*message);
        message->endIfRunning(static_cast<int>(answer::Ok));
    });
    keyDown(vk::F10);
    pressKey(vk::F5);
    // Released at once, or the keys that follow would still count as combined with F10.
    keyUp(vk::F10);
    // Lets messages that are still pending open and close while the answerer exists.
    processEvents();
}

} // namespace

TEST_F(LauncherTest, EightIconsInThreeColumnsOnOnePage)
{
    ScreenLauncher& page = launcher();
    ASSERT_EQ(page.iconCount(), 8);
    EXPECT_EQ(page.grid().columns, 3);
    // Three columns by four rows give 12 places, more than the eight icons need.
    EXPECT_EQ(page.grid().rows, 4);
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(page.icon(i)->isVisible()) << i;
        EXPECT_EQ(page.icon(i)->size(), QSize(196, 65));
    }
    // The icons run along the rows, so the fourth sits under the first: 65 pixels of height and a
    // gap of 6 make 71.
    EXPECT_EQ(page.icon(3)->pos(), QPoint(page.icon(0)->x(), page.icon(0)->y() + 71));
    EXPECT_EQ(page.statusBar()->rowCount(), 1);
    EXPECT_EQ(page.statusBar()->row(0).left, LauncherTexts.SelectMode.str());
    // The last module is remembered for the whole process, so the expected focus depends on the
    // tests run before. ModuleLauncher means none was opened yet, and the first icon gets the
    // focus.
    EXPECT_EQ(focusedModule(), ScreenLauncher::lastLauncherModule() == ModuleLauncher ? ModuleAnalyser
                                                                                      : ScreenLauncher::lastLauncherModule());

    // One page only: the page keys are off.
    EXPECT_FALSE(BtnWindows::instance().button(TabKey)->isEnabled());
    EXPECT_FALSE(BtnWindows::instance().button(F10Key)->isEnabled());
    EXPECT_EQ(BtnWindows::instance().button(F9Key)->entry().labelText(), L"Exit");
}

TEST_F(LauncherTest, ArrowsMoveTheFocusAroundTheGrid)
{
    // Sets a fixed start, since the page otherwise opens on the module used last.
    launcher().icon(0)->setFocus();
    // Each step starts where the one before ended. By index the path is 0, 7, 0, 5, 0, 3, 6, 1:
    // Down adds a row of three, and from 6 the next would be 9, beyond the eight icons, so it goes
    // to the top of the second column.
    const std::pair<uint32_t, int> steps[] = {
        { vk::Left, ModuleBumpTest }, // from the first icon to the eighth
        { vk::Right, ModuleAnalyser },
        { vk::Up, ModuleLubri }, // column 0 up: the last column's lowest icon
        { vk::Down, ModuleAnalyser }, // past the last row: the next column's first icon
        { vk::Down, ModuleBalancer },
        { vk::Down, ModuleOctave },
        { vk::Down, ModuleRunup },
    };
    for (const auto& [key, module] : steps) {
        pressKey(key);
        EXPECT_EQ(focusedModule(), module);
    }
}

TEST_F(LauncherTest, EnterAndAClickOpenTheFocusedModule)
{
    RecordingPage* opened = nullptr;
    // The factory notes the page it makes, which lets the test compare it with the page the window
    // shows.
    COrvDlg::registerModulePage(ModuleRunup, [&](const std::wstring&) { return opened = new RecordingPage(); });
    launcher().icon(1)->setFocus();
    pressKey(vk::Return);
    processEvents();
    EXPECT_NE(opened, nullptr);
    EXPECT_EQ(fixture.window().currentPage(), opened);

    pressKey(vk::F9);
    processEvents();
    ASSERT_NE(fixture.window().launcher(), nullptr);
    // The launcher comes back with the focus where it was.
    EXPECT_EQ(focusedModule(), ModuleRunup);

    // Cleared so that the second check can only pass if the click made a new page.
    opened = nullptr;
    click(launcher().icon(1));
    processEvents();
    EXPECT_NE(opened, nullptr);
    // The registration outlives the test, while the factory refers to a local variable; left in
    // place it would write to a variable that is gone.
    COrvDlg::registerModulePage(ModuleRunup, nullptr);
}

TEST_F(LauncherTest, RemoteRunsOnlyTheInstalledProgram)
{
    // The script below creates this file, which is the proof that the program really ran.
    const std::filesystem::path marker = fixture.folders().root() / "remote-started";
    const std::filesystem::path disc = platform::fsPath(k6200::PathTable::current().discFolder);
    std::filesystem::create_directories(disc);
    // A batch file on the disc only enables the key; it is never run.
    std::ofstream(disc / "remote.bat") << "touch " << (fixture.folders().root() / "batch-ran").string() << "\n";

    // The batch file alone is not enough: while remoteFlag is unset the key is disabled and
    // pressing it has no effect.
    pressKey(vk::F3);
    EXPECT_FALSE(BtnWindows::instance().button(F3Key)->isEnabled());

    k6200::InstrumentState::instance().remoteFlag = true;
    pressKey(vk::Left); // refreshes the keys
    EXPECT_TRUE(BtnWindows::instance().button(F3Key)->isEnabled());
    // A path that does not exist comes first: the failed start must leave the launcher able to
    // start the right program afterwards.
    GlobalSettings::live().remoteProgram = L"/no/such/remote";
    pressKey(vk::F3);

    const std::filesystem::path script = fixture.folders().root() / "remote.sh";
    std::ofstream(script) << "#!/bin/sh\ntouch " << marker.string() << "\n";
    // The script needs the execute permission to be started as a program.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    GlobalSettings::live().remoteProgram = platform::widePath(script);
    pressKey(vk::F3);
    // The program runs as a process of its own, so its file appears some time after the key press.
    EXPECT_TRUE(testing_support::waitUntil([&] { return std::filesystem::exists(marker); }));
    EXPECT_FALSE(std::filesystem::exists(fixture.folders().root() / "batch-ran"));
    // The state is a singleton, so the flag would otherwise stay set for the tests that follow.
    k6200::InstrumentState::instance().remoteFlag = false;
}

TEST_F(LauncherTest, HiddenExportCopiesTheSettingsFileInUse)
{
    const std::filesystem::path disc = platform::fsPath(k6200::PathTable::current().discFolder);
    std::filesystem::create_directories(disc);
    const std::filesystem::path copy = disc / "Orv.cfg.cpy";
    // No comes first, while no copy exists yet; in the other order the file made by Yes would
    // still be there.
    for (const uint32_t reply : { answer::No, answer::Yes }) {
        DialogAnswerer answerer([reply](QWidget& open) {
            if (auto* question = dynamic_cast<CMsgDlg*>(&open)) {
                question->endIfRunning(static_cast<int>(reply));
            }
        });
        pressKey(vk::F5); // alone it does nothing
        keyDown(vk::F10);
        pressKey(vk::F5);
        keyUp(vk::F10);
        processEvents();
        EXPECT_EQ(std::filesystem::exists(copy), reply == answer::Yes);
    }
    // Without this the comparison below could not tell a good copy from a missing original.
    ASSERT_TRUE(std::filesystem::exists(Config::instance().mainFile()));
    EXPECT_EQ(testing_support::readBytes(copy), testing_support::readBytes(Config::instance().mainFile()));
}

// The settings in use that cannot be saved first are told, and no copy is made: the file as it was
// would be an older configuration.
TEST_F(LauncherTest, HiddenExportOfSettingsThatCannotBeSavedMakesNoCopy)
{
    const std::filesystem::path disc = platform::fsPath(k6200::PathTable::current().discFolder);
    std::filesystem::create_directories(disc);
    // Noted beforehand so that the test finds a partial or temporary file under whatever name.
    const std::vector<std::string> discEntries = testing_support::entryNames(disc);
    // Changes the live settings and not the file, so a correct copy depends on saving them first.
    GlobalSettings::live().cascadeSpectra = 64;
    std::vector<std::wstring> messages;
    {
        // The limit is lifted at the closing brace, before the checks run.
        const testing_support::FileSizeLimit full(1024);
        copyConfigurationToDisc([&](CMsgDlg& message) { messages.push_back(message.mainText()); });
    }
    // A single message: once the save has failed, the copy is not tried and no second failure is
    // told.
    EXPECT_EQ(messages, std::vector<std::wstring> { L"Settings not saved" });
    EXPECT_EQ(testing_support::entryNames(disc), discEntries);
}

// A copy that cannot be written is told, and the earlier copy on the disc stays whole: the user
// pulls the disc once the copy seems done.
TEST(LauncherCopy, AConfigurationCopyThatFailsIsToldAndKeepsTheEarlierCopy)
{
    for (const auto& [width, height] : { std::pair { 800, 600 }, std::pair { 1920, 1080 } }) {
        // A new window for each size, which is why this is a plain TEST and not part of the
        // fixture class above.
        MainWindowFixture fixture;
        fixture.window().resize(width, height);
        processEvents();
        const std::filesystem::path disc = platform::fsPath(k6200::PathTable::current().discFolder);
        std::filesystem::create_directories(disc);
        const std::filesystem::path copy = disc / "Orv.cfg.cpy";
        std::ofstream(copy) << "[globals]\nearlier=1\n";
        const std::vector<std::string> discEntries = testing_support::entryNames(disc);
        std::vector<std::wstring> messages;
        {
            // Write access ends only for this block. It starts after the earlier copy was written
            // and the folder listed.
            testing_support::ReadOnlyFolder full(disc);
            const std::string picture = "launcher-config-copy-failed-" + std::to_string(width) + ".png";
            copyConfigurationToDisc([&](CMsgDlg& message) {
                // Main and detail text are joined with a bar so that one comparison covers both
                // the file named and the reason given.
                messages.push_back(message.mainText() + L"|" + message.detailText());
                saveForReview(fixture.window(), picture);
            });
        }
        EXPECT_EQ(messages,
            std::vector<std::wstring> {
                platform::widePath(copy) + L" not saved|" + interfaceErrorText(InterfaceError::Write) });
        EXPECT_EQ(testing_support::readText(copy), "[globals]\nearlier=1\n");
        // The same names as before also rule out a temporary file left from the failed write.
        EXPECT_EQ(testing_support::entryNames(disc), discEntries) << "nothing left beside it";
    }
}

TEST_F(LauncherTest, AClickOnASoftKeyActsAsItsKey)
{
    // What the page shows after the key: the selected module, an open menu, the page in front.
    const auto outcome = [&] {
        ScreenLauncher* page = fixture.window().launcher();
        return std::tuple(page != nullptr ? page->icon(page->selectedIndex())->moduleId() : -1,
            page != nullptr && page->menu() != nullptr, fixture.window().currentPage() == page);
    };
    // Down takes the focus from 0 to 3 and Right to 4. From there every arrow has a direct
    // neighbour (1, 3, 5 and 7), so each of the four gives a different result.
    const auto startAtTheFifthIcon = [&] {
        launcher().closePopups();
        launcher().icon(0)->setFocus();
        pressKey(vk::Down);
        pressKey(vk::Right);
    };
    RecordingPage* opened = nullptr;
    COrvDlg::registerModulePage(ModuleMorav, [&](const std::wstring&) { return opened = new RecordingPage(); });
    for (const int key : { RightKey, LeftKey, UpKey, DownKey, F6Key, F8Key, EnterKey }) {
        startAtTheFifthIcon();
        pressKey(virtualKeyOf(key));
        processEvents();
        const auto byKey = outcome();
        // If the key opened a page, the launcher must be back before the click is tried from the
        // same start.
        if (opened != nullptr) {
            fixture.window().showLauncher();
            opened = nullptr;
        }
        startAtTheFifthIcon();
        // A click as the window system delivers it: it may move the focus before the button sees it.
        QTest::mouseClick(BtnWindows::instance().button(key), Qt::LeftButton);
        processEvents();
        // The click is measured against the key's own result, so the test need not know what each
        // key does.
        EXPECT_EQ(outcome(), byKey) << key;
        if (opened != nullptr) {
            fixture.window().showLauncher();
            opened = nullptr;
        }
    }
    // Removes the factory before the local variable it refers to goes out of scope.
    COrvDlg::registerModulePage(ModuleMorav, nullptr);
}

TEST_F(LauncherTest, TheSelectionOutlivesMenusAndDialogs)
{
    launcher().icon(0)->setFocus();
    pressKey(vk::Down);
    pressKey(vk::Right);
    const int selected = launcher().selectedIndex();
    // A selection that fell back to the first icon would go unnoticed if the test had started
    // there.
    ASSERT_NE(selected, 0);

    pressKey(vk::F6);
    ASSERT_NE(launcher().menu(), nullptr);
    pressKey(vk::Escape);
    EXPECT_EQ(launcher().menu(), nullptr);
    EXPECT_EQ(launcher().focusedIndex(), selected);

    // Must exist before runModal below, which returns only when the question has been answered.
    DialogAnswerer answerer([](QWidget& open) {
        if (auto* question = dynamic_cast<CMsgDlg*>(&open)) {
            question->endIfRunning(static_cast<int>(answer::No));
        }
    });
    CMsgDlg question(L"?", answer::YesNo);
    question.runModal();
    EXPECT_EQ(launcher().focusedIndex(), selected);

    // A busy notice (saving a changed sensor to the unit) keeps the user away meanwhile.
    {
        // The window is disabled while the notice exists; its end at the closing brace hands the
        // focus back, which the last check relies on.
        BusyNotice notice(L"Saving...");
        EXPECT_FALSE(fixture.window().isEnabled());
    }
    EXPECT_EQ(launcher().focusedIndex(), selected);
}

// A sensor changed and saved from the Sensors menu hands the keys back to the tile that had them.
TEST_F(LauncherTest, ASavedSensorLeavesTheTileFocused)
{
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    // The sensor can only be set once there is a unit to hold it.
    state.createUnits(1, 1);
    state.setAcSensor(0, k6200::SensorAC::accelerometerDefault());
    launcher().icon(0)->setFocus();
    // Right from the first icon selects index 1, which leaves a tile to the left for the last
    // step.
    pressKey(vk::Right);
    const int selected = launcher().selectedIndex();
    ASSERT_NE(selected, 0);

    bool saved = false;
    DialogAnswerer answerer([&saved](QWidget& open) {
        if (auto* message = dynamic_cast<CMsgDlg*>(&open)) {
            // A message here would mean the sensor was refused; it is closed all the same, so the
            // test fails instead of hanging.
            ADD_FAILURE() << "unexpected message";
            message->endIfRunning(0);
            return;
        }
        // The keys go only to the parameter dialog and only once; a second round would change the
        // unit again.
        if (dynamic_cast<ModalParamDlg*>(&open) == nullptr || saved) {
            return;
        }
        saved = true;
        // The unit row's choice of V, then Save.
        for (uint32_t key : { vk::Down, vk::Down, vk::Right, vk::Up, vk::Up, vk::Return, vk::Left }) {
            pressKey(key);
        }
    });
    ASSERT_TRUE(chooseMenuItem(launcher(), vk::F6, L"AC 1"));
    // Lets the closing of the dialog and the return of the focus finish before they are checked.
    processEvents();
    ASSERT_TRUE(saved);
    ASSERT_EQ(state.acSensor(0)->unit, k6200::Unit(k6200::UnitVolt)) << "the changed sensor was saved";
    EXPECT_EQ(launcher().focusedIndex(), selected);
    pressKey(vk::Left);
    // The index alone could be right while the keys go elsewhere; a working arrow proves the tile
    // really has them.
    EXPECT_EQ(launcher().focusedIndex(), selected - 1) << "the arrows go on from the tile";
    saveForReview(fixture.window(), "launcher-after-sensor.png");
}

TEST_F(LauncherTest, TheTilesGrowWithTheWindowAndComeBackAtTheHandheldSize)
{
    const QSize handheld = launcher().icon(0)->size();
    fixture.window().resize(1280, 1024);
    processEvents();
    // 1280 x 1024 is drawn at 1.6 times the handheld's size (1024 / 600 is the larger ratio).
    EXPECT_NEAR(launcher().icon(0)->width(), handheld.width() * 1.6, 1.0);
    EXPECT_NEAR(launcher().icon(0)->height(), handheld.height() * 1.6, 1.0);
    EXPECT_TRUE(launcher().icon(0)->isVisible());
    fixture.window().resize(800, 600);
    processEvents();
    // Compared exactly, because sizes worked out from the already scaled ones could drift by a
    // pixel.
    EXPECT_EQ(launcher().icon(0)->size(), handheld);
}

TEST_F(LauncherTest, AResizeRelabelsTheKeysAtOnce)
{
    // A smaller, a larger and the handheld's own size, one after the other in the same window, so
    // each resize starts from the labels of the one before.
    for (const QSize size : { QSize(640, 480), QSize(1280, 1024), QSize(800, 600) }) {
        fixture.window().resize(size);
        processEvents();
        const ScreenLauncher& page = launcher();
        // True while icons remain beyond the page shown. At 800 x 600 the 3 by 4 grid holds all
        // eight, so Tab must be off there.
        const bool morePages = page.firstIcon() + page.grid().pageSize < page.iconCount();
        // Checked before any key is pressed, since a key press refreshes the labels too and would
        // hide a resize that did not.
        EXPECT_EQ(BtnWindows::instance().button(TabKey)->isEnabled(), morePages) << size.width();
        if (morePages) {
            pressKey(vk::Tab);
            EXPECT_EQ(launcher().firstIcon(), page.grid().pageSize) << "the first Tab turns the page";
            // Turns back to the first page, so that the next size starts from icon 0 again.
            pressKey(vk::F10);
        }
    }
}
