// The sensors and global menus of the launcher, driven through the keys as a user drives them:
// each scenario checks what lands in the settings, the instrument state and on the disc.

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <filesystem>
#include <fstream>

#include "core/instrument/InstrumentState.h"
#include "core/notices/NoticesReader.h"
#include "core/paths/PathTable.h"
#include "core/project/MeasurementSet.h"
#include "core/settings/Config.h"
#include "core/settings/GlobalSettings.h"
#include "platform/FsPath.h"
#include "platform/SystemClock.h"
#include "platform/WideText.h"
#include "testing/FileSizeLimit.h"
#include "testing/GuiTestSupport.h"
#include "testing/LayoutCheck.h"
#include "testing/SourceDir.h"
#include "testing/SyncTrace.h"
#include "testing/TempDir.h"
#include "testing/WaitUntil.h"
#include "ui/dialogs/AboutDlg.h"
#include "ui/dialogs/AcPointDialog.h"
#include "ui/dialogs/CAppearanceDlg.h"
#include "ui/dialogs/CDateTimeDialog.h"
#include "ui/dialogs/CMeasSettingsDialog.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/CSensorDCDialog.h"
#include "ui/dialogs/CSensorTachoDlg.h"
#include "ui/dialogs/CTextEditDlg.h"
#include "ui/dialogs/MyDialogNotes.h"
#include "ui/dialogs/MyDialogNotices.h"
#include "ui/dialogs/RecPropertiesDlg.h"
#include "ui/dialogs/RunupGlobalsDlg.h"
#include "ui/dialogs/SpecSettingsDlg.h"
#include "ui/model/GlobalMenuItems.h"
#include "ui/model/SensorsMenuItems.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/model/VirtualKeys.h"
#include "ui/pages/GlobalMenu.h"
#include "ui/pages/ScreenLauncher.h"
#include "ui/pages/SensorsMenu.h"
#include "ui/windows/CDrwListBox.h"
#include "ui/windows/CMyStatusBar.h"
#include "ui/windows/CSelectDialog.h"

using namespace guitest;
namespace fs = std::filesystem;

namespace {

// Answers the dialogs that open one after another, one step per dialog, in order. A step may open
// a dialog inside its own: the next step answers that one.
class DialogScript {
public:
    using Step = std::function<void(QWidget&)>;
    explicit DialogScript(std::vector<Step> steps)
        : steps_(std::move(steps))
    {
    }
    size_t stepsDone() const { return next_; }

private:
    void onDialog(QWidget& dialog)
    {
        if (&dialog == last_ || next_ >= steps_.size()) {
            return;
        }
        last_ = &dialog;
        // From a timer of its own: Qt runs no timer again inside its own slot, so the answerer
        // stays free for a dialog that the step opens.
        QTimer::singleShot(0, [step = steps_[next_++], open = QPointer<QWidget>(&dialog)] {
            if (open) {
                step(*open);
            }
        });
    }

    std::vector<Step> steps_;
    size_t next_ = 0;
    QWidget* last_ = nullptr;
    DialogAnswerer answerer_ { [this](QWidget& dialog) { onDialog(dialog); } };
};

// A step that types the text into the running text entry and confirms it.
DialogScript::Step type(std::wstring text, std::wstring* title = nullptr)
{
    return [text = std::move(text), title](QWidget& dialog) {
        auto* entry = dynamic_cast<CTextEditDlg*>(&dialog);
        ASSERT_NE(entry, nullptr);
        entry->entryField().setText(QString::fromStdWString(text));
        pressKey(vk::Return);
        if (title != nullptr) {
            *title = entry->text();
        }
    };
}

// A step that notes the message box's texts and answers it with the key.
DialogScript::Step answerMessage(std::vector<std::wstring>& seen, uint32_t key = vk::Return)
{
    return [&seen, key](QWidget& dialog) {
        auto* message = dynamic_cast<CMsgDlg*>(&dialog);
        ASSERT_NE(message, nullptr);
        seen.push_back(
            message->detailText().empty() ? message->mainText() : message->mainText() + L": " + message->detailText());
        pressKey(key);
    };
}

DialogScript::Step keys(std::vector<uint32_t> pressed)
{
    return [pressed = std::move(pressed)](QWidget&) {
        for (const uint32_t key : pressed) {
            pressKey(key);
        }
    };
}

class ShellMenusTest : public ::testing::Test {
protected:
    ~ShellMenusTest() override
    {
        GlobalMenu::setClockService(platform::timeServiceAvailable, platform::setClockThroughTimeService);
    }

    Screen& page() { return *fixture.window().currentPage(); }

    std::vector<std::wstring> menuLabels(uint32_t menuKey)
    {
        pressKey(menuKey);
        std::vector<std::wstring> labels;
        if (CDrwListBox* menu = page().menu()) {
            for (int i = 0; i < menu->count(); ++i) {
                labels.push_back(menu->item(i).label);
            }
        }
        pressKey(menuKey);
        return labels;
    }

    // Opens the menu with its key, walks down to the item with the id and chooses it with Enter.
    void choose(uint32_t menuKey, int32_t id)
    {
        pressKey(menuKey);
        CDrwListBox* menu = page().menu();
        ASSERT_NE(menu, nullptr);
        int index = 0;
        while (index < menu->count() && menu->item(index).id != id) {
            ++index;
        }
        ASSERT_LT(index, menu->count()) << id;
        for (int i = 0; i < index; ++i) {
            pressKey(vk::Down);
        }
        pressKey(vk::Return);
        processEvents();
    }

    // The list item with the label, reached with Down from the top.
    void selectInList(const std::wstring& label)
    {
        CSelectDialog* list = page().subList();
        ASSERT_NE(list, nullptr);
        while (list->selectedIndex() > 0) {
            pressKey(vk::Up);
        }
        while (list->selectedText() != label && list->selectedIndex() + 1 < list->count()) {
            pressKey(vk::Down);
        }
        ASSERT_EQ(list->selectedText(), label);
    }

    // One measuring unit, as the settings of a handheld name it.
    struct OneUnit {
        OneUnit() { k6200::InstrumentState::instance().createUnits(1, 1); }
    } unit;
    MainWindowFixture fixture;
};

} // namespace

TEST_F(ShellMenusTest, GlobalSettingsFromTheLauncherAreSavedOnOkAndLeftOnEsc)
{
    ASSERT_NE(fixture.window().launcher(), nullptr);
    GlobalSettings& live = GlobalSettings::live();
    ASSERT_FALSE(live.smallNumVisible);
    {
        // Esc: nothing changes.
        DialogScript script({ keys({ vk::Right, vk::Up, vk::Return, vk::Escape }) });
        choose(vk::F8, globalmenu::GlobalSettings);
        EXPECT_EQ(script.stepsDone(), 1u);
    }
    EXPECT_FALSE(live.smallNumVisible);
    {
        // "Display small values" On, then Save.
        DialogScript script({ keys({ vk::Right, vk::Up, vk::Return, vk::Left }) });
        choose(vk::F8, globalmenu::GlobalSettings);
        EXPECT_EQ(script.stepsDone(), 1u);
    }
    EXPECT_TRUE(live.smallNumVisible);
    EXPECT_EQ(page().menu(), nullptr);
    EXPECT_TRUE(page().isEnabled());
    // On disc: the settings read back from the file say so too.
    live.smallNumVisible = false;
    Config::instance().readGlobals2();
    EXPECT_TRUE(live.smallNumVisible);
}

// Every settings entry of the two menus opens its dialog, and Esc closes it and leaves the page as
// it was.
TEST_F(ShellMenusTest, MenuEntriesOpenTheirSettingsDialogs)
{
    using IsKind = bool (*)(QWidget&);
    struct Entry {
        uint32_t menuKey;
        int32_t id;
        IsKind isKind;
    };
    const auto kind = []<typename Dialog>(Dialog*) -> IsKind {
        return [](QWidget& dialog) { return dynamic_cast<Dialog*>(&dialog) != nullptr; };
    };
    const Entry entries[] = {
        { vk::F8, globalmenu::TriggerSettings, kind(static_cast<CMeasSettingsDialog*>(nullptr)) },
        { vk::F8, globalmenu::Appearance, kind(static_cast<CAppearanceDlg*>(nullptr)) },
        { vk::F8, globalmenu::Runup, kind(static_cast<RunupGlobalsDlg*>(nullptr)) },
        { vk::F8, globalmenu::SpecSettings, kind(static_cast<SpecSettingsDlg*>(nullptr)) },
        { vk::F8, globalmenu::About, kind(static_cast<AboutDlg*>(nullptr)) },
        { vk::F6, sensorsmenu::itemId(sensorsmenu::AcChannel, 0), kind(static_cast<AcPointDialog*>(nullptr)) },
        { vk::F6, sensorsmenu::AllAcSensors, kind(static_cast<AcPointDialog*>(nullptr)) },
        { vk::F6, sensorsmenu::itemId(sensorsmenu::DcChannel, 0), kind(static_cast<CSensorDCDialog*>(nullptr)) },
        { vk::F6, sensorsmenu::itemId(sensorsmenu::Tacho, 0), kind(static_cast<CSensorTachoDlg*>(nullptr)) },
    };
    for (const Entry& entry : entries) {
        bool opened = false;
        DialogScript script({ [&](QWidget& dialog) {
            opened = entry.isKind(dialog);
            pressKey(vk::Escape);
        } });
        choose(entry.menuKey, entry.id);
        EXPECT_EQ(script.stepsDone(), 1u) << entry.id;
        EXPECT_TRUE(opened) << entry.id;
        EXPECT_EQ(page().menu(), nullptr) << entry.id;
        EXPECT_TRUE(page().isEnabled()) << entry.id;
    }
}

TEST_F(ShellMenusTest, GlobalMenuOfTheLauncher)
{
    GlobalMenu::setClockService([] { return false; }, {});
    const std::vector<std::wstring> labels = menuLabels(vk::F8);
    const std::vector<std::wstring> expected { L"Trigger Settings", L"Global Settings", L"Appearance", L"Runup",
        L"Spectrum Settings", L"User Notices Settings", L"Profiles", L"About...", L"Help", L"Screenshot",
        L"Signal Source = Live" };
    EXPECT_EQ(labels, expected) << "no clock service and no backlight: no Date/Time, no Brightness";
}

TEST_F(ShellMenusTest, SettlingProlongationRefusesNegativesAndJunkWithTheValueErrorBox)
{
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    ASSERT_GE(state.unitCount(), 1);
    std::vector<std::wstring> messages;
    std::wstring title;
    {
        DialogScript script({ type(L"-3"), answerMessage(messages), type(L"abc"), answerMessage(messages), type(L"2.5"),
            answerMessage(messages), type(L"7") });
        choose(vk::F6, sensorsmenu::SettlingProlongation);
        EXPECT_EQ(script.stepsDone(), 7u);
    }
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], L"Error: Settling Prolongation: must be greater or equal to 0 s");
    EXPECT_EQ(messages[1], L"Error: Settling Prolongation: invalid value");
    EXPECT_EQ(messages[2], L"Error: Settling Prolongation: invalid value");
    EXPECT_EQ(state.unit(0)->setup.settlingProlongation, 7u);
    state.unit(0)->setup.settlingProlongation = 0;
    Config::instance().readTriggerSettings();
    EXPECT_EQ(state.unit(0)->setup.settlingProlongation, 7u) << "kept in the settings file";

    // Esc leaves it.
    DialogScript cancel({ keys({ vk::Escape }) });
    choose(vk::F6, sensorsmenu::SettlingProlongation);
    EXPECT_EQ(state.unit(0)->setup.settlingProlongation, 7u);
    state.unit(0)->setup.settlingProlongation = 0;
    Config::instance().writeTriggerSettings();
}

TEST_F(ShellMenusTest, SensorsMenuOfOneUnitHasOneTachoItem)
{
    const std::vector<std::wstring> labels = menuLabels(vk::F6);
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front(), L"AC 1");
    EXPECT_EQ(std::count(labels.begin(), labels.end(), L"Tacho"), 1);
    EXPECT_EQ(std::count(labels.begin(), labels.end(), L"All Tacho Sensors"), 0);
    EXPECT_EQ(labels.back(), L"Settling Prolongation");
}

TEST_F(ShellMenusTest, ProfilesAreSavedLoadedAndDeletedFromTheList)
{
    Config& config = Config::instance();
    const fs::path profiles = config.profilesFolder();
    std::vector<std::wstring> messages;
    {
        DialogScript script({ type(L"bad.name"), answerMessage(messages), type(L"winter"), answerMessage(messages) });
        choose(vk::F8, globalmenu::Profiles);
        CSelectDialog* list = page().subList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->selectedText(), L"Factory") << "no profile is current";
        EXPECT_EQ(list->item(0).label, L"Save settings as new profile");
        pressKey(vk::Up);
        pressKey(vk::Return);
        EXPECT_EQ(script.stepsDone(), 4u);
    }
    EXPECT_EQ(messages, (std::vector<std::wstring> { L"Profile could not be created: Wrong name", L"Settings saved" }));
    EXPECT_TRUE(fs::is_regular_file(profiles / "winter.cfg"));
    ASSERT_NE(page().subList(), nullptr) << "the list stays open";
    EXPECT_EQ(page().subList()->selectedText(), L"winter");

    // A changed setting, then the profile loaded again: the profile's value comes back.
    GlobalSettings::live().cascadeSpectra = 512;
    pressKey(vk::Return);
    EXPECT_EQ(page().subList(), nullptr);
    EXPECT_EQ(config.profileName(), L"winter");
    EXPECT_EQ(GlobalSettings::live().cascadeSpectra, 32);

    // Saved into the current profile.
    GlobalSettings::live().cascadeSpectra = 64;
    messages.clear();
    {
        DialogScript script({ answerMessage(messages) });
        choose(vk::F8, globalmenu::Profiles);
        ASSERT_NE(page().subList(), nullptr);
        EXPECT_EQ(page().subList()->item(0).label, L"Save settings to winter");
        EXPECT_EQ(page().subList()->selectedText(), L"winter");
        selectInList(L"Save settings to winter");
        pressKey(vk::Return);
    }
    EXPECT_EQ(messages, std::vector<std::wstring> { L"Settings saved" });
    EXPECT_EQ(page().subList(), nullptr);

    // Deleted with F3 after the question; the current profile is no longer current.
    {
        DialogScript script({ answerMessage(messages, vk::Return) });
        choose(vk::F8, globalmenu::Profiles);
        selectInList(L"Factory");
        pressKey(vk::F3);
        EXPECT_EQ(script.stepsDone(), 0u) << "F3 does nothing on Factory";
        selectInList(L"winter");
        pressKey(vk::F3);
        EXPECT_EQ(script.stepsDone(), 1u);
    }
    EXPECT_FALSE(fs::exists(profiles / "winter.cfg"));
    EXPECT_EQ(config.profileName(), L"");
    ASSERT_NE(page().subList(), nullptr);
    EXPECT_EQ(page().subList()->item(0).label, L"Save settings as new profile");
    pressKey(vk::Escape);
    EXPECT_EQ(page().subList(), nullptr);
    EXPECT_TRUE(page().isEnabled());
}

// A full profiles folder: a new profile is refused with the write error and leaves no file behind;
// a save into the current profile says that it was not saved and leaves the profile as it was.
TEST_F(ShellMenusTest, ProfilesThatFindNoRoomAreRefused)
{
    using testing_support::FileSizeLimit;
    Config& config = Config::instance();
    const fs::path profiles = config.profilesFolder();
    std::vector<std::wstring> messages;
    {
        DialogScript script({ type(L"winter"), answerMessage(messages) });
        const FileSizeLimit full(1024);
        choose(vk::F8, globalmenu::Profiles);
        selectInList(L"Save settings as new profile");
        pressKey(vk::Return);
        EXPECT_EQ(script.stepsDone(), 2u);
    }
    EXPECT_EQ(messages, std::vector<std::wstring> { L"Profile could not be created: Writting error" });
    EXPECT_FALSE(fs::exists(profiles / "winter.cfg"));
    CSelectDialog* list = page().subList();
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < list->count(); ++i) {
        EXPECT_NE(list->item(i).label, L"winter");
    }
    pressKey(vk::Escape);

    // The item of the profiles list chosen with the key where the disc has no room; its messages
    // (and a question before them) are answered and noted.
    const auto chooseWithoutRoom = [&](const std::wstring& item, uint32_t key, size_t answers) {
        messages.clear();
        DialogScript script(std::vector<DialogScript::Step>(answers, answerMessage(messages)));
        const FileSizeLimit full(1024);
        choose(vk::F8, globalmenu::Profiles);
        selectInList(item);
        pressKey(key);
        EXPECT_EQ(script.stepsDone(), answers) << platform::toUtf8(item);
    };
    ASSERT_TRUE(config.saveProfile(L"winter"));
    ASSERT_TRUE(config.loadProfile(L"winter"));
    const auto whole = testing_support::readBytes(profiles / "winter.cfg");
    GlobalSettings::live().cascadeSpectra = 64;
    chooseWithoutRoom(L"Save settings to winter", vk::Return, 1);
    EXPECT_EQ(messages, std::vector<std::wstring> { L"Settings not saved" });
    EXPECT_EQ(testing_support::readBytes(profiles / "winter.cfg"), whole);
    ASSERT_NE(page().subList(), nullptr) << "the list stays open";
    pressKey(vk::Escape);

    // The factory settings chosen, and the current profile deleted, where the settings file takes
    // neither the settings nor the profile's name: said, and the next start has them as they were.
    const fs::path settings = platform::fsPath(k6200::PathTable::current().settingsFile);
    const auto settingsBefore = testing_support::readBytes(settings);
    chooseWithoutRoom(L"Factory", vk::Return, 1);
    EXPECT_EQ(messages, std::vector<std::wstring> { L"Settings not saved" });
    EXPECT_EQ(page().subList(), nullptr);
    EXPECT_EQ(config.profileName(), L"") << "in use, though not saved";
    EXPECT_EQ(testing_support::readBytes(settings), settingsBefore);

    ASSERT_TRUE(config.loadProfile(L"winter"));
    const auto chosen = testing_support::readBytes(settings);
    chooseWithoutRoom(L"winter", vk::F3, 2);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages.back(), L"Settings not saved");
    EXPECT_EQ(testing_support::readBytes(settings), chosen);
    EXPECT_FALSE(fs::exists(profiles / "winter.cfg"));
    pressKey(vk::Escape);
}

// The profiles folder and the template folder of the user's notices, made when they are first
// needed, are on the disc with their names before what is saved in them is called saved.
TEST_F(ShellMenusTest, NewFoldersOfProfilesAndNoticesAreOnTheDiscWithTheirNames)
{
    const k6200::PathTable& paths = k6200::PathTable::current();
    const fs::path profiles = fs::weakly_canonical(platform::fsPath(paths.profilesFolder));
    const fs::path notices = fs::weakly_canonical(platform::fsPath(paths.dataTemplateFolder));
    ASSERT_FALSE(fs::exists(profiles));
    ASSERT_FALSE(fs::exists(notices));
    // The child has no thread but the forking one: the others are gone first, or it would wait for
    // them.
    QThreadPool::globalInstance()->waitForDone();
    ASSERT_TRUE(testing_support::waitUntil(
        [] { return std::distance(fs::directory_iterator("/proc/self/task"), {}) == 1; }))
        << "threads of earlier tests still run";
    std::vector<testing_support::DiscCall> trace;
    const int code = testing_support::runNotingSyncs(
        [this] {
            std::vector<std::wstring> messages;
            {
                DialogScript script({ type(L"winter"), answerMessage(messages) });
                choose(vk::F8, globalmenu::Profiles);
                selectInList(L"Save settings as new profile");
                pressKey(vk::Return);
                pressKey(vk::Escape);
            }
            {
                DialogScript script({ keys({ vk::F5, vk::Return }) });
                choose(vk::F8, globalmenu::UserNotices);
            }
            const bool saved = messages == std::vector<std::wstring> { L"Settings saved" }
                && fs::exists(platform::fsPath(k6200::PathTable::current().userNoticesFile));
            return saved ? 0 : 1;
        },
        trace);
    EXPECT_EQ(code, 0);
    for (const fs::path& made : { profiles, notices }) {
        EXPECT_EQ(testing_support::madeFolderFault(trace, made), "") << made;
    }
}

// A settings file without room: a settings dialog whose change cannot be written says "Settings
// not saved" instead of closing as after a good save. The change stays in use, the file as it was.
TEST_F(ShellMenusTest, SettingsDialogsThatFindNoRoomSaySo)
{
    const fs::path settings = platform::fsPath(k6200::PathTable::current().settingsFile);
    std::vector<std::wstring> messages;
    const struct {
        const char* dialog;
        uint32_t menuKey;
        int32_t id;
        std::vector<DialogScript::Step> change; // a change and Save
    } entries[] = {
        { "Global Settings", vk::F8, globalmenu::GlobalSettings, { keys({ vk::Right, vk::Up, vk::Return, vk::Left }) } },
        { "Appearance", vk::F8, globalmenu::Appearance, { keys({ vk::Right, vk::Down, vk::Return, vk::Left }) } },
        // The text entry ends back in the dialog, which takes the next step: Save.
        { "Tacho", vk::F6, sensorsmenu::itemId(sensorsmenu::Tacho, 0),
            { keys({ vk::Right }), type(L"3.3"), keys({ vk::Left }) } },
        { "Settling Prolongation", vk::F6, sensorsmenu::SettlingProlongation, { type(L"5") } },
    };
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.dialog);
        const auto before = testing_support::readBytes(settings);
        messages.clear();
        std::vector<DialogScript::Step> steps = entry.change;
        steps.push_back(answerMessage(messages));
        {
            DialogScript script(steps);
            const testing_support::FileSizeLimit full(1024);
            choose(entry.menuKey, entry.id);
            EXPECT_EQ(script.stepsDone(), steps.size());
        }
        EXPECT_EQ(messages, std::vector<std::wstring> { L"Settings not saved" });
        EXPECT_EQ(testing_support::readBytes(settings), before);
        EXPECT_EQ(page().menu(), nullptr);
        EXPECT_TRUE(page().isEnabled());
    }
    EXPECT_TRUE(GlobalSettings::live().smallNumVisible) << "in use, though not saved";
    EXPECT_EQ(k6200::InstrumentState::instance().unit(0)->setup.settlingProlongation, 5u);
    k6200::InstrumentState::instance().unit(0)->setup.settlingProlongation = 0;
}

// The appearance dialog's copy of the colour scheme to the data disc says so when the disc has no
// room for it, and leaves no file.
TEST_F(ShellMenusTest, AColourSchemeCopyWithoutRoomIsReported)
{
    const fs::path copy = platform::fsPath(k6200::PathTable::current().discFolder) / "black.col.cpy";
    std::vector<std::wstring> messages;
    {
        // The scheme's choices: black, white, create.
        DialogScript script({ keys({ vk::Right, vk::Down, vk::Down, vk::Return, vk::Escape }), answerMessage(messages) });
        const testing_support::FileSizeLimit full(16);
        choose(vk::F8, globalmenu::Appearance);
        EXPECT_EQ(script.stepsDone(), 2u);
    }
    EXPECT_EQ(messages, std::vector<std::wstring> { platform::widePath(copy) + L" not saved" });
    EXPECT_FALSE(fs::exists(copy));
    messages.clear();
    {
        DialogScript script({ keys({ vk::Right, vk::Down, vk::Down, vk::Return, vk::Escape }), answerMessage(messages) });
        choose(vk::F8, globalmenu::Appearance);
        EXPECT_EQ(script.stepsDone(), 1u);
    }
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(fs::is_regular_file(copy)) << "with room it is written";
}

TEST_F(ShellMenusTest, AProfileThatCannotBeDeletedIsReportedAndKept)
{
    Config& config = Config::instance();
    const fs::path profiles = config.profilesFolder();
    // Listed as "locked", but its file is not the one the profile's name gives.
    fs::create_directories(profiles);
    std::ofstream(profiles / "locked.txt") << "x";
    std::vector<std::wstring> messages;
    DialogScript script({ answerMessage(messages, vk::Return), answerMessage(messages) });
    choose(vk::F8, globalmenu::Profiles);
    selectInList(L"locked");
    pressKey(vk::F3);
    EXPECT_EQ(script.stepsDone(), 2u);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].rfind(L"Profile could not be deleted: ", 0), 0u) << messages[1];
    EXPECT_TRUE(fs::exists(profiles / "locked.txt"));
    ASSERT_NE(page().subList(), nullptr);
    EXPECT_EQ(page().subList()->selectedText(), L"locked");
    pressKey(vk::Escape);
}

TEST_F(ShellMenusTest, SignalSourceSwitchesBetweenLiveDemoAndRecord)
{
    const k6200::PathTable& paths = k6200::PathTable::current();
    const fs::path demo = platform::fsPath(paths.demoFolderPath());
    fs::create_directories(demo);
    std::ofstream(demo / "Motor.dat") << "x";
    const fs::path records = platform::fsPath(paths.recorderFolder);
    fs::create_directories(records);
    fs::copy(testing_support::sourceDir() / "resources/sample/Orvrecorder/Sample", records / "Sample",
        fs::copy_options::recursive);
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    const auto recordKey = [] {
        GlobalSettings::live().record.clear();
        Config::instance().readRecordSource();
        return GlobalSettings::live().record;
    };

    choose(vk::F8, globalmenu::SignalSource);
    CSelectDialog* list = page().subList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 4) << "Live, the demo file, the record, All records";
    EXPECT_EQ(list->selectedText(), L"Live");
    selectInList(L"Motor.dat");
    pressKey(vk::Return);
    EXPECT_EQ(page().subList(), nullptr);
    EXPECT_EQ(state.firstUnitKind(), k6200::UnitKindDemo);
    EXPECT_EQ(GlobalSettings::live().demoFile, L"Motor.dat");
    EXPECT_EQ(recordKey(), L"live");

    choose(vk::F8, globalmenu::SignalSource);
    EXPECT_EQ(page().subList()->selectedText(), L"Motor.dat");
    selectInList(L"Sample");
    pressKey(vk::Return);
    EXPECT_TRUE(state.hasRecordUnit());
    EXPECT_EQ(recordKey(), L"Sample");
    EXPECT_EQ(menuLabels(vk::F8).back(), L"Signal Source = Sample");

    choose(vk::F8, globalmenu::SignalSource);
    EXPECT_EQ(page().subList()->selectedText(), L"Sample");
    selectInList(L"Live");
    pressKey(vk::Return);
    EXPECT_FALSE(state.hasRecordUnit());
    EXPECT_EQ(state.firstUnitKind(), k6200::UnitKindHardware);
    EXPECT_EQ(GlobalSettings::live().demoFile, L"");
    EXPECT_EQ(recordKey(), L"live");

    // Esc leaves the source as it is.
    choose(vk::F8, globalmenu::SignalSource);
    selectInList(L"Motor.dat");
    pressKey(vk::Escape);
    EXPECT_EQ(page().subList(), nullptr);
    EXPECT_EQ(state.firstUnitKind(), k6200::UnitKindHardware);
}

// A signal source chosen while the settings file finds no room is measured, and said not saved: the
// next start has the one before.
TEST_F(ShellMenusTest, ASignalSourceThatCannotBeSavedIsToldNotSaved)
{
    const fs::path demo = platform::fsPath(k6200::PathTable::current().demoFolderPath());
    fs::create_directories(demo);
    std::ofstream(demo / "Motor.dat") << "x";
    const fs::path settings = platform::fsPath(k6200::PathTable::current().settingsFile);
    const auto before = testing_support::readBytes(settings);
    std::vector<std::wstring> messages;
    {
        DialogScript script({ answerMessage(messages) });
        choose(vk::F8, globalmenu::SignalSource);
        selectInList(L"Motor.dat");
        const testing_support::FileSizeLimit full(1024);
        pressKey(vk::Return);
        EXPECT_EQ(script.stepsDone(), 1u);
    }
    EXPECT_EQ(messages, std::vector<std::wstring> { L"Settings not saved" });
    EXPECT_EQ(k6200::InstrumentState::instance().firstUnitKind(), k6200::UnitKindDemo);
    EXPECT_EQ(testing_support::readBytes(settings), before);
    EXPECT_EQ(page().subList(), nullptr);
}

// A menu or list over the page owns the area it covers: the page's windows beneath it hide while it
// shows, and the page is whole again once it closes.
// A menu or list is a window above the page: the page's windows beneath it stay shown, and the
// window's picture inside the popup's rectangle is the popup's own.
TEST_F(ShellMenusTest, MenusAndListsCoverOnlyTheirOwnRectangle)
{
    std::vector<QWidget*> windows;
    for (QWidget* child : page().findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible()) {
            windows.push_back(child);
        }
    }
    ASSERT_GT(windows.size(), 3U) << "the launcher's tiles";
    QWidget& main = fixture.window();
    const auto expectOnlyItsRectangle = [&](QWidget* popup, const char* what) {
        ASSERT_NE(popup, nullptr) << what;
        processEvents();
        int underPopup = 0;
        const QRect covered(popup->mapTo(&main, QPoint(0, 0)), popup->size());
        for (const QWidget* window : windows) {
            EXPECT_TRUE(window->isVisible()) << what;
            underPopup += covered.intersects(QRect(window->mapTo(&main, QPoint(0, 0)), window->size())) ? 1 : 0;
        }
        EXPECT_GT(underPopup, 0) << what;
        EXPECT_EQ(main.grab(covered).toImage().convertToFormat(QImage::Format_RGB32),
            popup->grab().toImage().convertToFormat(QImage::Format_RGB32))
            << what;
    };

    pressKey(vk::F6);
    expectOnlyItsRectangle(page().menu(), "sensors menu");
    pressKey(vk::Escape);
    processEvents();

    // Enough demo files for the list to reach down over the tiles.
    const fs::path demo = platform::fsPath(k6200::PathTable::current().demoFolderPath());
    fs::create_directories(demo);
    for (int i = 0; i < 16; ++i) {
        std::ofstream(demo / ("Demo " + std::to_string(i) + ".dat")) << "x";
    }
    choose(vk::F8, globalmenu::SignalSource);
    expectOnlyItsRectangle(page().subList(), "signal source list");
    pressKey(vk::Escape);
    processEvents();
}

// The source chosen in the list is the one the next start measures: a record, a demo file, Live;
// a record or demo file gone from the disc meanwhile leaves Live.
TEST_F(ShellMenusTest, TheChosenSignalSourceComesBackAfterARestart)
{
    const k6200::PathTable& paths = k6200::PathTable::current();
    const fs::path demo = platform::fsPath(paths.demoFolderPath());
    fs::create_directories(demo);
    std::ofstream(demo / "Motor.txt") << "1000 50 1\n";
    const fs::path records = platform::fsPath(paths.recorderFolder);
    fs::create_directories(records);
    fs::copy(testing_support::sourceDir() / "resources/sample/Orvrecorder/Sample", records / "Sample",
        fs::copy_options::recursive);
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    const auto chooseSource = [&](const std::wstring& label) {
        choose(vk::F8, globalmenu::SignalSource);
        selectInList(label);
        pressKey(vk::Return);
    };

    chooseSource(L"Sample");
    fixture.restart();
    EXPECT_TRUE(state.isRecordOpen(paths.recorderFolder, L"Sample"));
    EXPECT_EQ(menuLabels(vk::F8).back(), L"Signal Source = Sample");

    chooseSource(L"Motor.txt");
    fixture.restart();
    EXPECT_FALSE(state.hasRecordUnit());
    EXPECT_EQ(state.firstUnitKind(), k6200::UnitKindDemo);
    EXPECT_EQ(GlobalSettings::live().demoFile, L"Motor.txt");

    chooseSource(L"Live");
    fixture.restart();
    EXPECT_EQ(state.firstUnitKind(), k6200::UnitKindHardware);

    chooseSource(L"Sample");
    fs::remove_all(records / "Sample");
    fixture.restart();
    EXPECT_FALSE(state.hasRecordUnit());
    EXPECT_EQ(state.firstUnitKind(), k6200::UnitKindHardware);

    chooseSource(L"Motor.txt");
    fs::remove(demo / "Motor.txt");
    fixture.restart();
    EXPECT_EQ(state.firstUnitKind(), k6200::UnitKindHardware);
    EXPECT_EQ(GlobalSettings::live().demoFile, L"");
}

TEST_F(ShellMenusTest, AScreenshotOfTheLauncherGoesToMainscreenUnderTheNameTyped)
{
    std::vector<std::wstring> messages;
    std::wstring proposed;
    const fs::path folder = platform::fsPath(k6200::PathTable::current().discFolder) / "screenshots" / "mainscreen";
    fs::create_directories(folder);
    std::ofstream(folder / "taken.bmp") << "x";
    {
        DialogScript script({ [&proposed](QWidget& dialog) {
                                 proposed = dynamic_cast<CTextEditDlg&>(dialog).entryField().displayText();
                                 type(L"taken")(dialog);
                             },
            answerMessage(messages), type(L"launcher"), answerMessage(messages) });
        choose(vk::F8, globalmenu::Screenshot);
        EXPECT_EQ(script.stepsDone(), 4u);
    }
    EXPECT_EQ(proposed.rfind(L"Main_Screen_", 0), 0u) << proposed;
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], L"Item exists");
    EXPECT_EQ(messages[1], platform::widePath(folder / "launcher.bmp") + L" saved");
    std::ifstream bmp(folder / "launcher.bmp", std::ios::binary);
    char magic[2] = {};
    bmp.read(magic, 2);
    EXPECT_EQ(std::string(magic, 2), "BM");
}

TEST_F(ShellMenusTest, HelpWithoutAnyPageSaysSo)
{
    std::vector<std::wstring> messages;
    DialogScript script({ answerMessage(messages) });
    choose(vk::F8, globalmenu::Help);
    EXPECT_EQ(messages, std::vector<std::wstring> { L"No help pages are installed" });
}

TEST_F(ShellMenusTest, DateAndTimeOnTheTwelveHourClockSetTheSystemClock)
{
    std::vector<std::time_t> set;
    GlobalMenu::setClockService([] { return true; },
        [&set](std::time_t t) -> std::optional<std::string> {
            set.push_back(t);
            return std::nullopt;
        });
    GlobalSettings::live().dateFormat = 2;
    // Hour row: 9, then PM, then Save. The half-day list opens on the half-day of now and wraps,
    // so PM is one step down only in the morning.
    bool openedInTheAfternoon = false;
    DialogScript script({ [&openedInTheAfternoon](QWidget& dialog) {
                             ASSERT_NE(dynamic_cast<CDateTimeDialog*>(&dialog), nullptr);
                             const std::time_t now = std::time(nullptr);
                             std::tm today {};
                             localtime_r(&now, &today);
                             openedInTheAfternoon = today.tm_hour >= 12;
                             for (int i = 0; i < 3; ++i) {
                                 pressKey(vk::Down);
                             }
                             pressKey(vk::Right);
                         },
        type(L"9"), [&openedInTheAfternoon](QWidget& dialog) {
            keys({ vk::Down, vk::Down, vk::Down, vk::Right })(dialog);
            if (!openedInTheAfternoon) {
                pressKey(vk::Down);
            }
            keys({ vk::Return, vk::Left })(dialog);
        } });
    choose(vk::F8, globalmenu::DateTime);
    GlobalSettings::live().dateFormat = 0;
    ASSERT_EQ(set.size(), 1u);
    std::tm local {};
    localtime_r(&set[0], &local);
    EXPECT_EQ(local.tm_hour, 21);
}

TEST_F(ShellMenusTest, UserNoticesAreTakenFromTheFactoryListSavedAndDeletedOnlyAfterOkWithNoText)
{
    const fs::path file = platform::fsPath(k6200::PathTable::current().userNoticesFile);
    const auto fileText = [&file] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    bool listMode = false;
    {
        // No text yet: the list of factory notices; F5 takes the selected one, Down and F5 the next.
        DialogScript script({ [&listMode](QWidget& dialog) {
            auto& notices = dynamic_cast<MyDialogNotices&>(dialog);
            listMode = notices.inListMode() && !notices.showsUserNotices();
            for (const uint32_t key : { vk::F5, vk::Down, vk::F5, vk::Return }) {
                pressKey(key);
            }
        } });
        choose(vk::F8, globalmenu::UserNotices);
        EXPECT_EQ(script.stepsDone(), 1u);
    }
    EXPECT_TRUE(listMode);
    EXPECT_EQ(fileText(), "Machine is not running\r\nNew bearing\r\n");

    // Esc keeps the file whatever was done.
    {
        DialogScript script({ keys({ vk::Tab, vk::Escape }), keys({ vk::Return }) });
        choose(vk::F8, globalmenu::UserNotices);
        EXPECT_EQ(script.stepsDone(), 2u);
    }
    EXPECT_EQ(fileText(), "Machine is not running\r\nNew bearing\r\n");

    // With a text it opens on the text; "Delete All" after Yes empties it, and Save removes the file.
    std::wstring opened;
    {
        DialogScript script({ [&opened](QWidget& dialog) {
                                 auto& notices = dynamic_cast<MyDialogNotices&>(dialog);
                                 opened = notices.inListMode() ? L"list" : notices.entryField().displayText();
                                 pressKey(vk::Tab);
                                 pressKey(vk::Return);
                             },
            keys({ vk::Return }) });
        choose(vk::F8, globalmenu::UserNotices);
        EXPECT_EQ(script.stepsDone(), 2u);
    }
    EXPECT_EQ(opened, L"Machine is not running\nNew bearing");
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(ShellMenusTest, NotesOfAnItemAreAddedEditedAndDeletedWithTheKeys)
{
    const fs::path folder = platform::fsPath(k6200::PathTable::current().dataFolder) / "item";
    fs::create_directories(folder);
    const std::wstring path = (folder / "notices.txt").wstring();
    const fs::path userNotices = platform::fsPath(k6200::PathTable::current().userNoticesFile);
    fs::create_directories(userNotices.parent_path());
    std::ofstream(userNotices) << "Guard missing\n";
    bool changed = false;
    std::wstring row;
    {
        // Add from the user's notices; Add again, left with Esc, adds nothing; Edit types a text.
        // The notes dialog's keys run from a timer of their own, so that the answerer is free for
        // the notices dialog each of them opens; each key returns once that dialog has ended.
        int notices = 0;
        bool notesStarted = false;
        DialogAnswerer answerer([&](QWidget& dialog) {
            if (auto* notes = dynamic_cast<MyDialogNotes*>(&dialog); notes != nullptr && !notesStarted) {
                notesStarted = true;
                QTimer::singleShot(0, [notes, &row] {
                    EXPECT_TRUE(notes->list().isEmptyState());
                    EXPECT_FALSE(SoftKeyBar::IsKeyEnabled(SoftKeyBar::keyboard(), vk::F6));
                    pressKey(vk::F5);
                    pressKey(vk::F5);
                    EXPECT_EQ(notes->notes().items.size(), 1u);
                    row = notes->list().item(0).label;
                    pressKey(vk::F6);
                    pressKey(vk::Return);
                });
            } else if (auto* text = dynamic_cast<MyDialogNotices*>(&dialog)) {
                switch (++notices) {
                case 1:
                    EXPECT_TRUE(text->showsUserNotices());
                    pressKey(vk::F5);
                    pressKey(vk::Return);
                    break;
                case 2:
                    pressKey(vk::Escape);
                    break;
                default:
                    EXPECT_FALSE(text->inListMode());
                    EXPECT_EQ(text->entryField().displayText(), L"Guard missing");
                    text->entryField().setText(QStringLiteral("  Guard refitted "));
                    pressKey(vk::Return);
                    break;
                }
            }
        });
        EXPECT_TRUE(page().editNotices(path, L"Pump", changed));
        EXPECT_EQ(notices, 3);
    }
    EXPECT_NE(row.find(L"\nGuard missing"), std::wstring::npos) << row;
    EXPECT_TRUE(changed);
    NoticeList stored;
    ASSERT_TRUE(NoticesReader().read(path, stored));
    ASSERT_EQ(stored.items.size(), 1u);
    EXPECT_EQ(stored.items[0].text, "Guard refitted");

    // Delete leaves no notes: the file goes.
    {
        DialogScript script({ keys({ vk::F7, vk::Return }) });
        EXPECT_TRUE(page().editNotices(path, L"Pump", changed));
    }
    EXPECT_TRUE(changed);
    EXPECT_FALSE(fs::exists(path));
}

// Notes that cannot be read are kept beside their file when the user goes on with new notes and
// leaves them empty; leaving at the question changes nothing.
TEST_F(ShellMenusTest, UnreadableNotesAreKeptApartNotDeleted)
{
    const fs::path folder = platform::fsPath(k6200::PathTable::current().dataFolder) / "item";
    fs::create_directories(folder);
    const fs::path file = folder / "notices.txt";
    const std::vector<unsigned char> damaged { '{', '"', 'n', 'o', 't', 'e' };
    testing_support::writeBytes(file, damaged);
    bool changed = false;
    std::vector<std::wstring> seen;
    {
        DialogScript script({ answerMessage(seen, vk::Escape) });
        EXPECT_FALSE(page().editNotices(file.wstring(), L"Pump", changed));
    }
    EXPECT_EQ(testing_support::entryNames(folder), std::vector<std::string> { "notices.txt" });

    seen.clear();
    {
        DialogScript script({ answerMessage(seen), answerMessage(seen), keys({ vk::Return }) });
        EXPECT_TRUE(page().editNotices(file.wstring(), L"Pump", changed));
        EXPECT_EQ(script.stepsDone(), 3u);
    }
    EXPECT_TRUE(changed) << "the item's notices mark goes";
    EXPECT_EQ(testing_support::entryNames(folder), std::vector<std::string> { "notices.txt.damaged" });
    EXPECT_EQ(testing_support::readBytes(folder / "notices.txt.damaged"), damaged);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], L"The notices that could not be read are kept as " + (folder / "notices.txt.damaged").wstring());

    // A second damaged file does not take the first one's place.
    testing_support::writeBytes(file, damaged);
    {
        DialogScript script({ keys({ vk::Return }), keys({ vk::Return }), keys({ vk::Return }) });
        EXPECT_TRUE(page().editNotices(file.wstring(), L"Pump", changed));
    }
    EXPECT_EQ(testing_support::entryNames(folder),
        (std::vector<std::string> { "notices.txt.damaged", "notices.txt.damaged-2" }));
}

// The notes and notices lists hold whole rows of their real height at every screen size: the last
// row keeps clear of the list's frame.
TEST_F(ShellMenusTest, NotesAndNoticesListsKeepTheirLastRowClearOfTheFrame)
{
    NoticeList notes;
    notes.items.push_back({ { 2026, 12, 14, 9, 30, 0 }, "New bearing" });
    notes.items.push_back({ { 2026, 12, 15, 14, 5, 12 }, "High noise after the belt was changed" });
    layoutcheck::Rules rules;
    rules.edgeMargin = 2;
    for (const QSize size : { QSize(800, 600), QSize(1024, 768), QSize(1280, 1024), QSize(1920, 1080) }) {
        fixture.window().resize(size);
        processEvents();
        std::vector<std::string> touching;
        int checked = 0;
        {
            DialogAnswerer answerer([&](QWidget& dialog) {
                const bool notesDialog = dynamic_cast<MyDialogNotes*>(&dialog) != nullptr;
                if (notesDialog || dynamic_cast<MyDialogNotices*>(&dialog) != nullptr) {
                    for (const layoutcheck::Finding& finding : layoutcheck::check(fixture.window(), rules)) {
                        if (finding.fault == layoutcheck::Fault::TouchesEdge && finding.widget == "CDrwListBox") {
                            touching.push_back(finding.describe());
                        }
                    }
                    ++checked;
                }
                pressKey(notesDialog ? vk::Return : vk::Escape);
            });
            MyDialogNotes(L"Notices", L"Pump/Motor DE", notes).runModal();
            MyDialogNotices(L"", L"Edit Note", L"Pump/Motor DE", false).runModal();
        }
        EXPECT_EQ(checked, 2) << size.width();
        EXPECT_TRUE(touching.empty()) << size.width() << ": " << touching.front();
    }
}

TEST_F(ShellMenusTest, RightOnARecordOfTheSignalSourceListShowsItsProperties)
{
    const fs::path records = platform::fsPath(k6200::PathTable::current().recorderFolder);
    fs::create_directories(records);
    fs::copy(testing_support::sourceDir() / "resources/sample/Orvrecorder/Sample", records / "Sample",
        fs::copy_options::recursive);
    std::vector<std::wstring> labels;
    std::vector<std::wstring> values;
    {
        DialogScript script({ [&](QWidget& dialog) {
            auto& properties = dynamic_cast<RecPropertiesDlg&>(dialog);
            for (const ParamRow& row : properties.cycle().rows()) {
                labels.push_back(row.label);
                values.push_back(row.valueText);
            }
            pressKey(vk::Escape);
        } });
        choose(vk::F8, globalmenu::SignalSource);
        selectInList(L"Sample");
        pressKey(vk::Right);
        processEvents();
        EXPECT_EQ(script.stepsDone(), 1u);
    }
    ASSERT_GE(labels.size(), 4u);
    EXPECT_EQ(labels[0], L"Sampling Frequency[Hz]");
    const auto length = std::find(labels.begin(), labels.end(), L"Length");
    ASSERT_NE(length, labels.end());
    EXPECT_EQ(values[static_cast<size_t>(length - labels.begin())], L"00:00:03");
    EXPECT_NE(std::find(values.begin(), values.end(), L"off"), values.end());
    EXPECT_FALSE(k6200::InstrumentState::instance().hasRecordUnit()) << "looking changes no source";
}

TEST_F(ShellMenusTest, SensorsOfAMeasuringPointThatDifferAreShownAndTakenIntoTheUnit)
{
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    k6200::MeasurementSet stored = state.unit(0)->setup;
    stored.acSensors[0].sensitivity = 55.0f;
    std::vector<std::wstring> messages;
    bool changed = false;
    {
        DialogScript script({ answerMessage(messages) });
        adoptRecordSensors(page(), stored, { 1, 0, 0, 0 }, {}, changed);
    }
    EXPECT_TRUE(changed);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind(L"Used Sensor: on AC1: 55 mV / g", 0), 0u) << messages[0];
    EXPECT_FLOAT_EQ(state.acSensor(0)->sensitivity, 55.0f);

    // The same again: nothing to say.
    adoptRecordSensors(page(), stored, { 1, 0, 0, 0 }, {}, changed);
    EXPECT_FALSE(changed);
    EXPECT_EQ(messages.size(), 1u);
}
