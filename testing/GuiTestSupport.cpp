/*
 * Drives the real main window inside a test process. A global environment makes the application,
 * ProgramFolders lays out pictures, paths and settings, MainWindowFixture opens the window on
 * them, and the free functions send it keys and clicks. Settings and paths are process-wide, and
 * the ProgramFolders constructor resets them, so it has to run before the window fixture changes
 * them. Helpers that walk a menu, list or dialog press one key, look at the state it led to and
 * then choose the next. DialogAnswerer works beside them from a timer, for dialogs that block the
 * test's own code.
 */
#include "testing/GuiTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/OrvApplication.h"
#include "app/TerminationSignals.h"
#include "core/files/FileCreation.h"
#include "core/instrument/InstrumentState.h"
#include "core/paths/PathTable.h"
#include "core/settings/Config.h"
#include "core/settings/GlobalSettings.h"
#include "core/skin/SkinResources.h"
#include "platform/FsPath.h"
#include "testing/LogCapture.h"
#include "testing/SourceDir.h"
#include "testing/WaitUntil.h"
#include "text/lang/Localization.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/ModalParamDlg.h"
#include "ui/dialogs/ScreenDataDisc.h"
#include "ui/keys/KeyRouting.h"
#include "ui/model/GlobalMenuItems.h"
#include "ui/model/MessageAnswers.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/model/VirtualKeys.h"
#include "ui/pages/ScreenLauncher.h"
#include "ui/windows/CDrwListBox.h"
#include "ui/windows/CSelectDialog.h"
#include "ui/windows/Icon.h"

namespace guitest {

namespace {

// The application of the test binary, made before the first test and gone after the last.
class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // A Qt application refers to argc and argv for as long as it lives, so they are static and
        // outlast SetUp.
        static int argc = 1;
        static char name[] = "ui_tests";
        static char* argv[] = { name, nullptr };
        // Qt picks its platform while the application is constructed, so this comes first. A
        // platform set from outside wins, which lets the tests run on a real display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        application_ = std::make_unique<OrvApplication>(argc, argv);
        Localization::instance().registerSections();
    }
    void TearDown() override { application_.reset(); }

private:
    std::unique_ptr<OrvApplication> application_;
};

// The initializer registers the environment before main runs the tests; googletest then owns and
// deletes the object.
const auto* environment = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

// Takes only the .svg files directly in the folder, not those in subfolders. copy_file throws when
// the target exists, so the target must not hold these drawings yet.
void copyDrawings(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::filesystem::create_directories(to);
    for (const auto& entry : std::filesystem::directory_iterator(from)) {
        if (entry.path().extension() == ".svg") {
            std::filesystem::copy_file(entry.path(), to / entry.path().filename());
        }
    }
}

QWidget* keyReceiver()
{
    QWidget* target = keyrouting::keyTarget();
    return target;
}

// Delivers the event synchronously to the widget that key routing names at this moment; without
// one the key is dropped. The event carries no text, and repeatFlag turns into Qt's auto-repeat
// mark.
void sendKey(QEvent::Type type, uint32_t virtualKey, uint32_t flags)
{
    if (QWidget* target = keyReceiver()) {
        QKeyEvent event(type, keyrouting::qtKeyOf(virtualKey), Qt::NoModifier, QString(), (flags & vk::repeatFlag) != 0);
        QCoreApplication::sendEvent(target, &event);
    }
}

} // namespace

ProgramFolders::ProgramFolders()
{
    const std::filesystem::path pictures = testing_support::sourceDir() / "resources" / "pictures";
    copyDrawings(pictures / "skin", programFolder() / "Bmp");
    copyDrawings(pictures / "icons", programFolder() / "Bmp" / "icons");
    copyDrawings(pictures / "keys", programFolder() / "Bmp" / "keys");
    copyDrawings(pictures / "lubri", programFolder() / "Bmp" / "lubri");
    std::filesystem::create_directories(dataFolder());
    // The path table is built before Config::init, which takes the settings file and the profiles
    // folder from it.
    k6200::PathTable::build(L"", platform::widePath(programFolder() / "Orv"));
    GlobalSettings::live() = GlobalSettings::factory();
    const k6200::PathTable& paths = k6200::PathTable::current();
    Config::instance().init(platform::fsPath(paths.settingsFile), platform::fsPath(paths.profilesFolder));
    Localization::instance().resetToDefaults();
}

// Language and skin outlive the test, so they are put back here. The path table and the settings
// need no such step, as the next constructor overwrites them.
ProgramFolders::~ProgramFolders()
{
    Localization::instance().resetToDefaults();
    k6200::SkinResources::instance() = k6200::SkinResources();
}

MainWindowFixture::MainWindowFixture(
    int width, int height, const std::function<void(GlobalSettings&)>& settings, int discUsedPercent,
    std::function<std::wstring()> dataDisc)
{
    // The size is set before the caller's function runs, so that function sees it and may still
    // change it.
    GlobalSettings::live().screenWidth = width;
    GlobalSettings::live().screenHeight = height;
    if (settings) {
        settings(GlobalSettings::live());
    }
    discUsedPercent_ = discUsedPercent;
    if (!dataDisc) {
        // Never the labelled volume: the start-up disc work would change a real disc.
        dataDisc = [] {
            // The folder is looked up at each call, so it follows the path table of that moment.
            const std::wstring& folder = k6200::PathTable::current().discFolder;
            k6200::ensureDirectory(folder);
            return folder;
        };
    }
    setScreenDataDiscFinder(std::move(dataDisc));
    startWindow();
}

void MainWindowFixture::startWindow()
{
    window_ = std::make_unique<COrvDlg>();
    // The replacements go in before initDialog, so the start-up already meets them: a power-off
    // request only answers true, and power status and disc usage do not depend on the machine.
    window_->setPowerOffRequest([] { return true; });
    // The percentage is copied, so a later change of discUsedPercent_ reaches only a window made
    // afterwards.
    window_->setDiscUsage([used = discUsedPercent_] { return used; });
    window_->setPowerSource([] { return platform::PowerStatus {}; });
    window_->initDialog();
    window_->show();
    QApplication::setActiveWindow(window_.get());
    processEvents();
}

void MainWindowFixture::restart()
{
    // close() delivers a close event, which destroying the window alone would not do.
    window_->close();
    window_.reset();
    processEvents();
    // As the program's start reads them, before the window.
    k6200::InstrumentState::instance().useHardwareUnits();
    // Only what Config loads survives the restart; everything else returns to factory values. The
    // screen size is saved first and carried over, and the constructor's settings function does
    // not run again.
    const GlobalSettings started = GlobalSettings::live();
    GlobalSettings::live() = GlobalSettings::factory();
    Config::instance().load();
    GlobalSettings::live().screenWidth = started.screenWidth;
    GlobalSettings::live().screenHeight = started.screenHeight;
    startWindow();
}

void MainWindowFixture::endOnTerminationSignals()
{
    // The callback captures the fixture, not the window, so after a restart it ends the new
    // window.
    termination_ = std::make_unique<TerminationSignals>([this] { window_->endOnRequest(); });
}

MainWindowFixture::~MainWindowFixture()
{
    // The callback uses window_, so it has to go before the window does.
    termination_.reset();
    window_.reset();
    processEvents();
    setScreenDataDiscFinder({});
}

void keyDown(uint32_t virtualKey, uint32_t flags)
{
    sendKey(QEvent::KeyPress, virtualKey, flags);
}

void keyUp(uint32_t virtualKey)
{
    sendKey(QEvent::KeyRelease, virtualKey, 0);
}

// Press and release each look up their target, so when the press opens or closes a dialog the
// release may reach another widget.
void pressKey(uint32_t virtualKey, uint32_t flags)
{
    keyDown(virtualKey, flags);
    keyUp(virtualKey);
    processEvents();
}

void click(QWidget* widget, QPoint at)
{
    // A null point, (0, 0), stands for the middle: a widget of 80 by 20 is then clicked at (40,
    // 10).
    const QPointF position = at.isNull() ? QPointF(widget->width() / 2.0, widget->height() / 2.0) : QPointF(at);
    QMouseEvent press(QEvent::MouseButtonPress, position, widget->mapToGlobal(position), Qt::LeftButton, Qt::LeftButton,
        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    // The last button argument is the state after the event, hence no button on release.
    QMouseEvent release(QEvent::MouseButtonRelease, position, widget->mapToGlobal(position), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
    processEvents();
}

void processEvents()
{
    // Further passes handle work that an earlier one left behind, such as a timer started in it.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
    }
}

void whenLoopRuns(std::function<void()> action)
{
    // A zero timer fires once an event loop runs, a nested one included, so a test can queue the
    // action and then make a call that blocks in a dialog.
    QTimer::singleShot(0, std::move(action));
}

void saveForReview(QWidget& widget, const std::string& fileName)
{
    processEvents();
    // Without ORV_SCREENS no picture is written, but the pending events have been handled all the
    // same.
    if (const char* folder = std::getenv("ORV_SCREENS")) {
        widget.grab().save(QString::fromStdString((std::filesystem::path(folder) / fileName).string()));
    }
}

bool enterFromLauncher(COrvDlg& window, int moduleId)
{
    ScreenLauncher* launcher = window.launcher();
    if (launcher == nullptr) {
        return false;
    }
    const auto selected = [launcher] { return launcher->icon(launcher->selectedIndex())->moduleId(); };
    // The bound of one press per icon ends the search when no icon has the module.
    for (int step = 0; step < launcher->iconCount() && selected() != moduleId; ++step) {
        pressKey(vk::Right);
    }
    if (selected() != moduleId) {
        return false;
    }
    pressKey(vk::Return);
    processEvents();
    return true;
}

namespace {

// Takes the first item that is both wanted and selectable; a wanted item that cannot be selected
// counts as not found.
bool chooseMenuItemWhere(const Screen& page, uint32_t menuKey, const std::function<bool(const DrwListItem&)>& wanted)
{
    pressKey(menuKey);
    const CDrwListBox* menu = page.menu();
    for (int i = 0; menu != nullptr && i < menu->count(); ++i) {
        if (wanted(menu->item(i)) && menu->item(i).selectable) {
            // Needs Down to reach item i from wherever the selection starts.
            while (menu->selectedIndex() != i) {
                pressKey(vk::Down);
            }
            pressKey(vk::Return);
            processEvents();
            return true;
        }
    }
    // Escape is sent only if a menu opened; otherwise it would go to the page itself.
    if (menu != nullptr) {
        pressKey(vk::Escape);
    }
    return false;
}

} // namespace

bool chooseMenuItem(const Screen& page, uint32_t menuKey, const std::wstring& label)
{
    return chooseMenuItemWhere(page, menuKey, [&](const DrwListItem& item) { return item.label == label; });
}

bool chooseMenuItem(const Screen& page, uint32_t menuKey, int32_t id)
{
    return chooseMenuItemWhere(page, menuKey, [&](const DrwListItem& item) { return item.id == id; });
}

bool chooseDemoTone(const Screen& page)
{
    const std::filesystem::path demo = platform::fsPath(k6200::PathTable::current().demoFolderPath());
    std::error_code error;
    std::filesystem::create_directories(demo, error);
    // The check below covers both steps: copy_file sets the error anew and fails if the folder
    // could not be made. Overwriting lets a test call this repeatedly.
    std::filesystem::copy_file(testing_support::sampleFolder() / "demo" / "Tone 50 Hz.txt", demo / "Tone 50 Hz.txt",
        std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
        return false;
    }
    if (!chooseMenuItem(page, vk::F8, globalmenu::SignalSource)) {
        return false;
    }
    const CSelectDialog* sources = page.subList();
    if (sources == nullptr) {
        return false;
    }
    for (int i = 0; i < sources->count() && sources->selectedText() != L"Tone 50 Hz.txt"; ++i) {
        pressKey(vk::Down);
    }
    // The loop also ends when its presses run out, so the selection is compared once more before
    // Return.
    if (sources->selectedText() != L"Tone 50 Hz.txt") {
        pressKey(vk::Escape);
        return false;
    }
    pressKey(vk::Return);
    processEvents();
    return k6200::InstrumentState::instance().firstUnitKind() == k6200::UnitKindDemo;
}

bool toParamRow(const ModalParamDlg& dialog, int32_t rowId)
{
    const ParamEditCycle& cycle = dialog.cycle();
    // Allows one press more than there are rows: with 4 rows at most 5. The cycle is a reference,
    // so each test sees the effect of the last key.
    for (size_t i = 0; i <= cycle.rows().size() && cycle.selectedRowId() != rowId; ++i) {
        pressKey(vk::Down);
    }
    return cycle.selectedRowId() == rowId;
}

bool chooseParam(const ModalParamDlg& dialog, int32_t rowId, const std::wstring& label)
{
    if (!toParamRow(dialog, rowId)) {
        return false;
    }
    pressKey(vk::Return);
    const ParamEditCycle& cycle = dialog.cycle();
    int target = -1;
    for (size_t i = 0; cycle.choicesOpen() && i < cycle.choices().size(); ++i) {
        // The last choice with the label wins if several have it; target stays -1 if none does or
        // Return opened no choices.
        target = cycle.choices()[i].label == label ? static_cast<int>(i) : target;
    }
    if (target < 0) {
        return false;
    }
    for (size_t i = 0; i < cycle.choices().size() && cycle.selectedChoice() != target; ++i) {
        // The direction is chosen anew for each press: from choice 1 to target 3 it goes Down
        // twice, from 4 Up once.
        pressKey(cycle.selectedChoice() < target ? vk::Down : vk::Up);
    }
    if (cycle.selectedChoice() != target) {
        return false;
    }
    pressKey(vk::Return);
    return true;
}

DialogAnswerer::DialogAnswerer(std::function<void(QWidget& dialog)> answer)
    : timer_(std::make_unique<QTimer>())
{
    // A modal dialog runs its own event loop, in which this timer still fires, so the answer comes
    // while the opening call blocks. It is called on each tick as long as a dialog is open, so it
    // must bear repeated calls.
    QObject::connect(timer_.get(), &QTimer::timeout, [answer = std::move(answer)] {
        if (QWidget* dialog = keyrouting::modalDialog()) {
            answer(*dialog);
        }
    });
    timer_->start(5);
}

DialogAnswerer::~DialogAnswerer() = default;

DialogAnswerer answerMessages(std::vector<std::wstring>& messages)
{
    // messages is held by reference and must outlive the returned object.
    return DialogAnswerer([&messages](QWidget& open) {
        auto* box = dynamic_cast<CMsgDlg*>(&open);
        // The property marks a box already handled: one still open at the next tick is not
        // recorded twice. Dialogs of other types are left alone.
        if (box != nullptr && !open.property("noted").toBool()) {
            open.setProperty("noted", true);
            messages.push_back(box->mainText());
            box->endIfRunning(static_cast<int>(answer::Ok));
        }
    });
}

StopAfterStart startAndStopAfter(const Screen& page, uint32_t startKey, uint32_t stopKey,
    std::chrono::milliseconds delay, std::vector<std::wstring>& messages)
{
    // The capture and the answerer exist before the start key, so neither an early log line nor a
    // message box during the start is missed.
    testing_support::LogCapture log;
    const DialogAnswerer answer = answerMessages(messages);
    pressKey(startKey);
    if (!page.isMeasuring()) {
        // ADD_FAILURE marks the test as failed but does not leave it, so the caller still needs
        // the returned value.
        ADD_FAILURE() << "START did not start the page; its log:\n" << log.text();
        return StopAfterStart::Failed;
    }
    const auto pressed = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - pressed < delay) {
        processEvents();
    }
    // No event is handled between this look and the key: the stop reaches a page that measures.
    if (!page.isMeasuring()) {
        return StopAfterStart::EndedFirst;
    }
    pressKey(stopKey);
    const bool stopped = testing_support::waitUntil([&] {
        processEvents();
        return log.contains("Meas stopped");
    });
    if (!stopped) {
        ADD_FAILURE() << "STOP did not end the run; its log:\n" << log.text();
        return StopAfterStart::Failed;
    }
    return StopAfterStart::Stopped;
}

void RecordingPage::onEnter()
{
    ScreenModul::onEnter();
    updateSoftKeys();
}

void RecordingPage::updateSoftKeys()
{
    // The first case that applies wins: the run panel's keys, then those of an open menu, then the
    // page's own.
    if (setRunPanelKeys()) {
        return;
    }
    if (menu() != nullptr) {
        setMenuSoftKeys();
        return;
    }
    SoftKeyBar& keys = SoftKeyBar::normal();
    SoftKeyBar::refreshStandardKeyIcons();
    for (int key : { softkeys::UpKey, softkeys::DownKey, softkeys::LeftKey, softkeys::RightKey, softkeys::EnterKey,
             softkeys::TabKey, softkeys::F5Key }) {
        keys.setKeyEnabled(key, true);
    }
}

bool RecordingPage::onArrowKey(uint32_t key)
{
    keys.push_back(key);
    // Only arrows add a repeat count, while Enter and Tab add just a key: Up, Tab, Down gives
    // three keys but two counts.
    repeatCounts.push_back(arrowRepeatCount());
    return true;
}

bool RecordingPage::onEnterKey()
{
    // An Enter that closes run windows is used up by that and not recorded.
    if (closeRunWindows()) {
        return true;
    }
    keys.push_back(vk::Return);
    return true;
}

bool RecordingPage::onEscKey()
{
    return stopIfRunPanelShown();
}

bool RecordingPage::onTabKey()
{
    keys.push_back(vk::Tab);
    return true;
}

void RecordingPage::fillMenu1(CDrwListBox& menu)
{
    menu.addTextItem(L"First", 11);
    menu.addTextItem(L"Second", 12);
}

void RecordingPage::onMenu1Choice(int, int32_t, const std::wstring& text)
{
    choices.push_back(text);
    // Notes whether the menu still exists while the choice is being reported.
    menuOpenDuringChoice = menu() != nullptr;
}

void RecordingPage::onSubListSelect(int, int, int32_t, int, const std::wstring& text)
{
    // The text is copied before the list closes, since the reference may point into it.
    subListChoices.push_back(text);
    closeSubList();
}

bool RecordingPage::onSubListF3()
{
    ++subListF3;
    return true;
}

} // namespace guitest
