/*
 * Drives a whole main window with synthetic keys, clicks and posted messages, then checks what its
 * page, soft keys, dialogs and settings did. Tests of the running window share a fixture that
 * registers a recording page for the analyser module; opening that module hands the test a page
 * whose counters and lists tell what reached it. The start-up tests build a window of their own
 * instead, because settings, disc content and dialog answers have to be in place before it exists.
 * Some effects pass through the event loop, so events are often processed between an action and
 * its check.
 */
#include <QPointer>

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <fstream>
#include <optional>

#include "core/instrument/InstrumentState.h"
#include "core/log/Log.h"
#include "core/paths/PathTable.h"
#include "core/settings/Config.h"
#include "core/settings/GlobalSettings.h"
#include "device/engine/MeasEngine.h"
#include "platform/FsPath.h"
#include "testing/GuiTestSupport.h"
#include "testing/TempDir.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/LauncherTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/keys/BtnWindows.h"
#include "ui/model/ShellMessages.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/model/VirtualKeys.h"
#include "ui/pages/ScreenLauncher.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"
#include "ui/windows/BatteryChecker.h"
#include "ui/windows/CDrwListBox.h"
#include "ui/windows/CSelectDialog.h"
#include "ui/windows/ClockBar.h"
#include "ui/windows/Icon.h"
#include "ui/windows/MainWindow.h"

using namespace guitest;
using namespace softkeys;

namespace {

// Set by the page factory and not cleared when the window deletes the page, so it may be used only
// while the module that was opened last is still open.
RecordingPage* lastRecordingPage = nullptr;

class MainWindowTest : public ::testing::Test {
protected:
    // The fixture member is already built when this body runs, so its window has started on the
    // launcher before the recording page is registered. Openings after that get the page.
    MainWindowTest()
    {
        COrvDlg::registerModulePage(ModuleAnalyser, [](const std::wstring&) {
            lastRecordingPage = new RecordingPage();
            return lastRecordingPage;
        });
    }
    // The registration belongs to the class, not to this window, so it would otherwise last into
    // the next test. This body still runs before the fixture member is destroyed.
    ~MainWindowTest() override { COrvDlg::registerModulePage(ModuleAnalyser, nullptr); }

    // Goes through the window's own way of opening a module and returns the page the factory has
    // just made. The window deletes that page when it leaves the module, so the pointer must not
    // be used after that.
    RecordingPage* openRecordingPage()
    {
        fixture.window().OpenModule(ModuleAnalyser, {});
        processEvents();
        return lastRecordingPage;
    }

    MainWindowFixture fixture;
};

// From its start, how often a file is opened (each whole read of a settings file opens it once) and
// how often another file is renamed over it (each replacement). Its closes are watched too: inotify
// merges an event into the same one before it, so only opens with closes between them all count.
class FileAccessWatch {
public:
    // The descriptor is non-blocking, so that reading an empty queue fails at once and ends the
    // loop in take() instead of hanging the test.
    explicit FileAccessWatch(const std::filesystem::path& file)
        : name_(file.filename().string())
        , fd_(inotify_init1(IN_NONBLOCK))
    {
        // The folder is watched, not the file: a rename puts another inode under the name, and a
        // watch on the file itself would stay with the old one. IN_MOVED_TO is also an event that
        // folders report. The file need not exist yet.
        EXPECT_GE(inotify_add_watch(fd_, file.parent_path().c_str(), IN_OPEN | IN_CLOSE_NOWRITE | IN_MOVED_TO), 0);
    }
    ~FileAccessWatch() { ::close(fd_); }
    // The destructor closes the descriptor, so a copy would close it a second time.
    FileAccessWatch(const FileAccessWatch&) = delete;
    FileAccessWatch& operator=(const FileAccessWatch&) = delete;

    // The result is the total since the watch began, not since the last call. Both getters drain
    // the queue for both counts, so they may be called in either order and repeatedly.
    int reads() { return take().reads; }
    int replacements() { return take().replacements; }

private:
    struct Counts {
        int reads = 0;
        int replacements = 0;
    };

    // Reads everything the kernel has queued and adds it to the running counts. The read that
    // finds no more events returns -1 and ends the outer loop.
    const Counts& take()
    {
        // Events are read in place through a cast pointer, so the buffer needs the alignment of
        // the event structure.
        alignas(inotify_event) char buffer[64 * 1024];
        ssize_t n;
        while ((n = ::read(fd_, buffer, sizeof buffer)) > 0) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                // When the queue overflows the kernel drops events and the counts come out too
                // low, so this fails the test rather than letting a wrong number pass.
                EXPECT_EQ(event->mask & IN_Q_OVERFLOW, 0U) << "events were lost";
                // Other files in the folder raise events too. An event about the folder itself
                // carries no name and has a length of 0; the name is zero-terminated, so it can be
                // compared as a C string.
                if (event->len > 0 && name_ == event->name) {
                    counts_.reads += (event->mask & IN_OPEN) != 0;
                    counts_.replacements += (event->mask & IN_MOVED_TO) != 0;
                }
                // Events vary in size: len counts the name together with its padding, so the next
                // event starts right behind it.
                p += sizeof(inotify_event) + event->len;
            }
        }
        return counts_;
    }

    std::string name_;
    int fd_;
    Counts counts_;
};

} // namespace

TEST_F(MainWindowTest, TheHandheldScreenPlacesKeysPageAndBatteryFromTheTable)
{
    const ScreenLayout& layout = GuiResources::instance().layout();
    // The loop ties the buttons to the layout table; the fixed rectangles below tie the table to
    // real pixels, so a wrong table cannot pass by agreeing with itself. For example, the battery
    // ends at 749 + 51 = 800 and 583 + 17 = 600, the lower right corner.
    for (int key = 0; key < keyCount; ++key) {
        EXPECT_EQ(BtnWindows::instance().button(key)->geometry(), toQRect(layout.keys[static_cast<size_t>(key)])) << key;
    }
    EXPECT_EQ(BtnWindows::instance().button(F10Key)->geometry(), QRect(0, 4, 86, 86));
    EXPECT_EQ(BtnWindows::instance().button(F9Key)->geometry(), QRect(618, 536, 86, 64));
    EXPECT_EQ(fixture.window().currentPage()->geometry(), QRect(90, 0, 620, 535));
    EXPECT_EQ(fixture.window().batteryIndicator()->geometry(), QRect(749, 583, 51, 17));
    EXPECT_FALSE(fixture.window().batteryIndicator()->isVisible());
    EXPECT_EQ(fixture.window().clockBar()->geometry(), QRect(0, 574, 90, 26));
}

TEST(MainWindowStart, WarnsOnlyOfADriveMoreThan80PercentFull)
{
    // The two values lie on either side of the limit: 80 must stay silent and 81 must warn.
    for (const int used : { 80, 81 }) {
        std::vector<std::wstring> warnings;
        // The answerer has to exist before the window, because the message opens while the fixture
        // is being constructed and would otherwise wait for an answer.
        DialogAnswerer answerer([&](QWidget& open) {
            if (auto* message = dynamic_cast<CMsgDlg*>(&open)) {
                warnings.push_back(message->mainText());
                // The window is not shown yet, so no key reaches the message.
                message->endIfRunning(static_cast<int>(answer::Ok));
            }
        });
        MainWindowFixture fixture(800, 600, {}, used);
        if (used == 80) {
            EXPECT_TRUE(warnings.empty());
        } else {
            ASSERT_EQ(warnings.size(), 1U);
            EXPECT_EQ(warnings[0], L"81% of disc is full.\nLonger measurements not available.");
        }
        // The warning only informs: after it the start goes on to the launcher, just as it does
        // without one.
        EXPECT_NE(fixture.window().launcher(), nullptr) << used;
    }
}

TEST(MainWindowStart, WaitsForTheDataDiscAndTakesInWhatThePcLeft)
{
    testing_support::TempDir disc;
    std::ofstream(disc / "remote.bat") << "exit\n";
    std::ofstream(disc / "orvcalibrationon");
    // The disc shows once the user has answered the first question.
    std::vector<std::wstring> questions;
    // The number of questions asked stands for the user's action. The finder returns no path until
    // the answerer has recorded the first message, and the disc's path from then on, so exactly
    // one question is expected.
    auto finder = [&] { return questions.empty() ? std::wstring() : platform::widePath(disc.path()); };
    DialogAnswerer answerer([&](QWidget& open) {
        if (auto* message = dynamic_cast<CMsgDlg*>(&open)) {
            questions.push_back(message->mainText());
            message->endIfRunning(static_cast<int>(answer::Ok));
        }
    });
    RecordingPage* calibration = nullptr;
    // The factory writes to a local variable through a reference, so it must be unregistered
    // before this test returns.
    COrvDlg::registerModulePage(ModuleCalib, [&](const std::wstring&) { return calibration = new RecordingPage(); });
    {
        // The settings name the analyser on purpose, against the calibration marker on the disc,
        // so the page that opens shows which of the two wins.
        MainWindowFixture fixture(800, 600, [](GlobalSettings& settings) { settings.open = L"analyzer"; }, 50, finder);
        EXPECT_EQ(questions, std::vector<std::wstring> { L"Disconnect USB Cable." });
        // The test put neither of these on the disc, so the start itself must have created them.
        EXPECT_TRUE(std::filesystem::is_regular_file(disc / "orvver"));
        EXPECT_TRUE(std::filesystem::is_directory(disc / "Orvanalyser"));
        EXPECT_TRUE(k6200::InstrumentState::instance().remoteFlag);
        // The calibration marker opens the calibration module whatever the settings name.
        EXPECT_EQ(fixture.window().currentPage(), calibration);
        EXPECT_EQ(k6200::InstrumentState::instance().currentModule, ModuleCalib);
    }
    COrvDlg::registerModulePage(ModuleCalib, nullptr);
    // The instrument state outlives the window, so the flag is put back for the tests that follow.
    k6200::InstrumentState::instance().remoteFlag = false;
}

// On a handheld's flash card every whole read and replacement of the settings file costs start-up
// time and wear: a start and its end read it once for each step that reads it and replace it once
// for each step that changes it, on a first start that writes every key as on a start from what
// the last end saved.
TEST(MainWindowStart, ReadsAndReplacesTheSettingsFileOncePerStep)
{
    // The number of reads is the same in both cases, so only the replacements differ between them.
    struct Case {
        bool savedBefore;
        int replacements;
    };
    for (const Case& c : { Case { false, 2 }, Case { true, 0 } }) {
        // Empty at first, because the path of the settings file is known only once the fixture has
        // set up its folders and calls back.
        std::optional<FileAccessWatch> watch;
        MainWindowFixture fixture(800, 600, [&](GlobalSettings&) {
            if (c.savedBefore) {
                Config::instance().save();
            }
            // Starting the watch after the save keeps that save out of the counts. The window does
            // not exist yet, so its whole start is counted.
            watch.emplace(Config::instance().mainFile());
        });
        // Closing before the counts are taken includes what the program's end reads and writes.
        EXPECT_TRUE(fixture.window().close());
        EXPECT_EQ(watch->reads(), 3) << c.savedBefore;
        EXPECT_EQ(watch->replacements(), c.replacements) << c.savedBefore;
    }
}

TEST_F(MainWindowTest, StartsOnTheModuleTheSettingsName)
{
    EXPECT_NE(fixture.window().launcher(), nullptr);
    // The stored name differs in case from the one used elsewhere and carries a second part with
    // spaces around it; the analyser must be found all the same. The second window starts after
    // the registration, so it can open the recording page directly.
    MainWindowFixture second(800, 600, [](GlobalSettings& settings) { settings.open = L"Analyzer/ P1 "; });
    EXPECT_EQ(second.window().currentPage(), lastRecordingPage);
    EXPECT_EQ(k6200::InstrumentState::instance().currentModule, ModuleAnalyser);
}

TEST_F(MainWindowTest, AModuleWithoutAPageLeavesTheLauncherShown)
{
    // No page is registered for this module. The window must then keep both the launcher and the
    // module number, or the instrument state would name a module that is not on screen.
    fixture.window().OpenModule(ModuleRecorder, {});
    EXPECT_NE(fixture.window().launcher(), nullptr);
    EXPECT_EQ(k6200::InstrumentState::instance().currentModule, ModuleLauncher);
}

TEST_F(MainWindowTest, KeysGoToThePageAndKeyUpsAreSwallowed)
{
    RecordingPage* page = openRecordingPage();
    ASSERT_NE(page, nullptr);
    pressKey(vk::Return);
    pressKey(vk::Tab);
    // Comparing the whole list also catches a key that arrives twice or in the wrong order.
    EXPECT_EQ(page->keys, (std::vector<uint32_t> { vk::Return, vk::Tab }));

    // A soft key whose button is disabled swallows its key.
    SoftKeyBar::normal().setKeyEnabled(EnterKey, false);
    pressKey(vk::Return);
    // The count is still 2 from before, so the page did not see this Enter.
    EXPECT_EQ(page->keys.size(), 2u);
}

TEST_F(MainWindowTest, ATouchOnASoftKeyTakesTheKeyPath)
{
    RecordingPage* page = openRecordingPage();
    click(BtnWindows::instance().button(TabKey));
    // The page gets the same key code as from the keyboard, so a page needs no separate handling
    // of touches.
    EXPECT_EQ(page->keys, (std::vector<uint32_t> { vk::Tab }));
}

TEST_F(MainWindowTest, HeldArrowsActOnThePressAndEveryFourthRepeat)
{
    RecordingPage* page = openRecordingPage();
    // The press acts at once, then repeats 4, 8 and 12 of the twelve act: 1 + 3 = 4 keys. The
    // repeat count the page sees rises by one with each key that acts, giving 1, 2, 3, 4.
    keyDown(vk::Down);
    for (int i = 0; i < 12; ++i) {
        keyDown(vk::Down, vk::repeatFlag);
    }
    keyUp(vk::Down);
    EXPECT_EQ(page->keys.size(), 4u);
    EXPECT_EQ(page->repeatCounts, (std::vector<int> { 1, 2, 3, 4 }));

    // Enter is not an arrow: its repeats are dropped, so holding it cannot trigger an action
    // again.
    keyDown(vk::Return);
    keyDown(vk::Return, vk::repeatFlag);
    keyDown(vk::Return, vk::repeatFlag);
    EXPECT_EQ(std::count(page->keys.begin(), page->keys.end(), vk::Return), 1);
}

TEST_F(MainWindowTest, AMenuKeyTogglesItsMenuAndTheChoiceComesAfterItCloses)
{
    RecordingPage* page = openRecordingPage();
    pressKey(vk::F6);
    ASSERT_NE(page->menu(), nullptr);
    EXPECT_EQ(page->menu()->id(), 2);
    // The page is disabled while a menu is open and must be enabled again when the menu closes,
    // whichever way it closes.
    EXPECT_FALSE(page->isEnabled());
    pressKey(vk::F6);
    EXPECT_EQ(page->menu(), nullptr);
    EXPECT_TRUE(page->isEnabled());

    pressKey(vk::F6);
    // A different menu key replaces the open menu in one step, where the same key would only close
    // it.
    pressKey(vk::F8);
    ASSERT_NE(page->menu(), nullptr);
    EXPECT_EQ(page->menu()->id(), 4);
    pressKey(vk::Escape);
    EXPECT_EQ(page->menu(), nullptr);
    // Escape closes the menu without reporting a choice.
    EXPECT_TRUE(page->choices.empty());

    pressKey(vk::F5);
    // One step down from the entry selected at first, so Enter takes the second one.
    pressKey(vk::Down);
    pressKey(vk::Left); // the menu's Left: nothing
    ASSERT_NE(page->menu(), nullptr);
    pressKey(vk::Return);
    processEvents();
    EXPECT_EQ(page->choices, (std::vector<std::wstring> { L"Second" }));
    EXPECT_FALSE(page->menuOpenDuringChoice);
    // Menu keys, arrows, Enter and Escape were all used up by the menus, so none of them may show
    // up as a key of the page.
    EXPECT_TRUE(page->keys.empty());
}

// The shared lists of the global menu take the keys of the lists they opened only: a page's own
// second-level list keeps its F3 and Enter whatever kind it has.
TEST_F(MainWindowTest, APagesOwnSecondLevelListKeepsItsKeysUnderTheSharedListsKinds)
{
    RecordingPage* page = openRecordingPage();
    constexpr int signalSourceKind = 5;
    constexpr int profilesKind = 6;
    for (const int kind : { signalSourceKind, profilesKind }) {
        ASSERT_TRUE(page->openSubList(kind));
        // The reference is good only until Enter closes the list; after that the test asks the
        // page for the list again.
        CSelectDialog& list = *page->subList();
        list.addTextItem(L"Own", 1);
        // The list brings its own label for F3 and claims the key through the flag, so that F3 is
        // enabled for it and goes to the page.
        list.f3Text = &ButtonsTexts.Delete;
        list.flags.ownF3 = true;
        list.select(0);
        page->showList();
        page->setListSoftKeys();
        EXPECT_TRUE(SoftKeyBar::IsKeyEnabled(SoftKeyBar::normal(), vk::F3)) << kind;
        pressKey(vk::F3);
        pressKey(vk::Return);
        processEvents();
        EXPECT_EQ(page->subList(), nullptr) << kind;
    }
    // Both totals run over the two rounds: one F3 and one choice for each kind.
    EXPECT_EQ(page->subListF3, 2);
    EXPECT_EQ(page->subListChoices, (std::vector<std::wstring> { L"Own", L"Own" }));
}

TEST_F(MainWindowTest, AMenuRisesFromThePageBottomAtItsKey)
{
    RecordingPage* page = openRecordingPage();
    pressKey(vk::F6);
    // A copy, because F8 below replaces this menu.
    const QRect menu = page->menu()->geometry();
    const PixelRect& key = GuiResources::instance().layout().keys[F6Key];
    EXPECT_EQ(menu.left(), key.left);
    EXPECT_EQ(menu.bottom(), page->geometry().bottom());
    pressKey(vk::F8);
    const PixelRect& f8 = GuiResources::instance().layout().keys[F8Key];
    // At this key the menu lines up by its right edge instead of its left. QRect::right() is the
    // last pixel inside, while the layout's right edge lies one past it, hence the + 1.
    EXPECT_EQ(page->menu()->geometry().right() + 1, f8.right);
}

TEST_F(MainWindowTest, BackLeavesTheModuleAndFromTheLauncherEndsTheProgram)
{
    RecordingPage* page = openRecordingPage();
    // A page that is measuring refuses to be left: it stays current and its leave counter stays at
    // 0.
    page->measuring = true;
    pressKey(vk::F9);
    processEvents();
    EXPECT_EQ(fixture.window().currentPage(), page);
    EXPECT_EQ(page->leaves, 0);

    page->measuring = false;
    // The page is gone after this key, so from here on only the window is examined.
    pressKey(vk::F9);
    processEvents();
    ASSERT_NE(fixture.window().launcher(), nullptr);
    EXPECT_TRUE(fixture.window().isVisible());

    // The same key has a second meaning on the launcher, where it closes the window.
    pressKey(vk::F9);
    processEvents();
    EXPECT_FALSE(fixture.window().isVisible());
}

TEST_F(MainWindowTest, ABatteryFallingToSixPercentStopsTheMeasurementOnce)
{
    RecordingPage* page = openRecordingPage();
    platform::PowerStatus power { true, 50, false };
    BatteryChecker battery;
    // The reading refers to the local variable, so each change to it takes effect at the next
    // poll.
    battery.setPowerSource([&power] { return power; });
    battery.create(&fixture.window(), QRect(0, 0, 51, 17), 0, 0);
    EXPECT_TRUE(battery.isVisible());
    EXPECT_EQ(battery.state().alertPercent, 30);

    // At 50 percent the next alert was due at 30. Falling straight to 6 asks the page to stop
    // once, and the further drop to 5 must not ask again.
    power.percent = 6;
    battery.poll();
    processEvents();
    EXPECT_EQ(page->stops, 1);
    power.percent = 5;
    battery.poll();
    processEvents();
    EXPECT_EQ(page->stops, 1);

    std::wstring warning;
    {
        // The warning waits for its answer, so the answerer must be in place before warnIfLow() is
        // called.
        DialogAnswerer answerer([&warning](QWidget& open) {
            if (auto* message = dynamic_cast<CMsgDlg*>(&open)) {
                warning = message->mainText();
                message->endIfRunning(static_cast<int>(answer::Ok));
            }
        });
        EXPECT_TRUE(battery.warnIfLow());
    }
    EXPECT_EQ(warning, L"Battery Low");

    // The charge is still 5 percent; charging alone silences the warning.
    power.charging = true;
    battery.poll();
    EXPECT_FALSE(battery.warnIfLow());
    // Without a battery there is nothing to indicate, so the indicator hides itself at the next
    // poll.
    power.hasBattery = false;
    battery.poll();
    EXPECT_FALSE(battery.isVisible());
}

TEST_F(MainWindowTest, SpacePausesAndContinuesThePagesRun)
{
    RecordingPage* page = openRecordingPage();
    EXPECT_FALSE(page->onSpaceKey()); // no run: nothing happens
    // Only a replayed source pauses; a test before may have left the units on hardware.
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    const bool hardware = state.hasHardwareUnit();
    if (hardware) {
        state.useDemoUnits();
    }
    page->setRunEngine(std::make_unique<MeasEngine>());
    std::vector<std::wstring> errors;
    ASSERT_TRUE(page->runEngine()->open(RunInputs::current(), errors));
    pressKey(vk::Space);
    EXPECT_TRUE(page->runEngine()->paused());
    pressKey(vk::Space);
    EXPECT_FALSE(page->runEngine()->paused());
    EXPECT_FALSE(page->onSpaceKey());
    // The engine goes before the units are switched back, since its devices work on the units of
    // the instrument state.
    page->clearRunObjects();
    EXPECT_EQ(page->runEngine(), nullptr);
    if (hardware) {
        state.useHardwareUnits();
    }
}

TEST_F(MainWindowTest, WorkerMessagesReachThePage)
{
    RecordingPage* page = openRecordingPage();
    mainWindowTarget()->postMessage(shellmsg::WM_MEAS_THREAD_ENDED, 0, 0);
    mainWindowTarget()->postMessage(shellmsg::WM_BATTERY_LOW, 1, 0);
    mainWindowTarget()->postMessage(shellmsg::WM_BATTERY_LOW, 0, 0);
    processEvents();
    EXPECT_EQ(page->finished, 1);
    // Two battery messages were posted with different parameters, and only one of them may stop
    // the page.
    EXPECT_EQ(page->stops, 1);
}

TEST_F(MainWindowTest, CloseIsRefusedWhileThePageMeasures)
{
    RecordingPage* page = openRecordingPage();
    page->measuring = true;
    // The refusal must also leave the page untouched, so its leave counter stays at 0.
    EXPECT_FALSE(fixture.window().close());
    EXPECT_EQ(page->leaves, 0);
    page->measuring = false;
    // Closed, the window leaves the page as F9 does: the page is gone.
    const QPointer<RecordingPage> left(page);
    EXPECT_TRUE(fixture.window().close());
    // The guarded pointer turns null when the page is deleted; the plain pointer could not show
    // that.
    EXPECT_TRUE(left.isNull());
    EXPECT_EQ(fixture.window().currentPage(), nullptr);
}

TEST(MainWindowStart, ASecondStartTellsInTheProgramsOwnMessageInTheSettingsLanguage)
{
    ProgramFolders folders;
    const k6200::PathTable& paths = k6200::PathTable::current();
    std::filesystem::create_directories(platform::fsPath(paths.languageFolder));
    // A language file in UTF-16LE with a byte-order mark.
    std::ofstream file(platform::fsPath(paths.languageFolder) / "DEU.txt", std::ios::binary);
    // The byte-order mark is written low byte first, and so is each character after it: '[' (0x5B)
    // becomes 5B 00. Two bytes per character are enough because the text is plain ASCII.
    file.put(static_cast<char>(0xFF)).put(static_cast<char>(0xFE));
    for (const wchar_t c : std::wstring(L"[Launcher]\nAlreadyRunning=Orv laeuft schon\n[END]\n")) {
        file.put(static_cast<char>(c & 0xFF)).put(static_cast<char>(c >> 8));
    }
    // Closing flushes the file, which has to be complete before the window reads it.
    file.close();
    GlobalSettings::live().language = L"DEU";
    std::wstring shown;
    bool okOffered = false;
    DialogAnswerer answerer([&](QWidget& open) {
        if (auto* message = dynamic_cast<CMsgDlg*>(&open)) {
            shown = message->mainText();
            // Checked before the key is pressed: Enter has to be offered as a soft key as well, so
            // that the message can be answered without a keyboard.
            okOffered = SoftKeyBar::IsKeyEnabled(SoftKeyBar::keyboard(), vk::Return);
            pressKey(vk::Return);
        }
    });
    COrvDlg window;
    window.showAlone(LauncherTexts.AlreadyRunning);
    // The text comes from the file written above, so the language must be loaded even though this
    // window starts no module.
    EXPECT_EQ(shown, L"Orv laeuft schon");
    EXPECT_TRUE(okOffered);
    EXPECT_EQ(window.currentPage(), nullptr) << "no page: the running instance owns the data";
}
