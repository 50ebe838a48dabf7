#pragma once

#include <QPoint>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/COrvDlg.h"
#include "testing/TempDir.h"
#include "ui/pages/ScreenModul.h"

class ModalParamDlg;
class QTimer;
class TerminationSignals;
class QWidget;
class Screen;
struct GlobalSettings;

namespace guitest {

// A program folder with the shipped pictures, a data folder and the settings store bound to it,
// all in a temporary folder; the live settings back at their factory values.
class ProgramFolders {
public:
    ProgramFolders();
    ~ProgramFolders();
    const std::filesystem::path& root() const { return dir_.path(); }
    std::filesystem::path programFolder() const { return root() / "Bin"; }
    std::filesystem::path dataFolder() const { return root() / "data"; }

private:
    testing_support::TempDir dir_;
};

// The main window started as the program starts it, on a screen of the given client size.
class MainWindowFixture {
public:
    // The settings may be changed before the window starts.
    // The program's drive counts as half full unless the test says otherwise; the data disc is the
    // path table's substitute folder in the temporary tree unless the test gives its own finder.
    explicit MainWindowFixture(int width = 800, int height = 600, const std::function<void(GlobalSettings&)>& settings = {},
        int discUsedPercent = 50, std::function<std::wstring()> dataDisc = {});
    ~MainWindowFixture();
    COrvDlg& window() { return *window_; }
    ProgramFolders& folders() { return folders_; }
    // The window closed as by its close button and the program started again on the same folders:
    // the settings as the start reads them from the settings file, the measuring hardware as the
    // signal source until the window's start chooses one.
    void restart();
    // From now on SIGTERM and SIGINT end the window as they end the program.
    void endOnTerminationSignals();

private:
    void startWindow();

    ProgramFolders folders_;
    std::unique_ptr<COrvDlg> window_;
    std::unique_ptr<TerminationSignals> termination_;
    int discUsedPercent_;
};

// A key pressed and released on the keypad path, as the focus window gets it.
void pressKey(uint32_t virtualKey, uint32_t flags = 0);
void keyDown(uint32_t virtualKey, uint32_t flags = 0);
void keyUp(uint32_t virtualKey);
void click(QWidget* widget, QPoint at = {});
// Lets posted messages and timers that are due run.
void processEvents();
// Runs the action as soon as the next event loop (a modal dialog's) takes events.
void whenLoopRuns(std::function<void()> action);
// For review: when ORV_SCREENS names a folder, the widget as the pending events leave it is saved
// there as the file of that name.
void saveForReview(QWidget& widget, const std::string& fileName);

// From the launcher: the arrows to the module's icon, then Enter. False when no icon opens it.
bool enterFromLauncher(COrvDlg& window, int moduleId);
// Opens the page's menu of the key and chooses the item with the label by the arrows and Enter;
// false, with the menu closed by Esc, when the menu has no such item or it is disabled.
bool chooseMenuItem(const Screen& page, uint32_t menuKey, const std::wstring& label);
// The same for the item with the id, for menus whose labels carry a state ("Signal Source = Live").
bool chooseMenuItem(const Screen& page, uint32_t menuKey, int32_t id);
// The demo tone shipped with the sample ("Tone 50 Hz.txt") put into the demo folder and chosen as
// a user chooses it on the page: F8, "Signal Source", the tone, Enter. False when a step finds
// nothing to choose or the instrument does not measure the demo source then.
bool chooseDemoTone(const Screen& page);
// In a parameter dialog: Down to the row with the id; false when the dialog has no such row.
bool toParamRow(const ModalParamDlg& dialog, int32_t rowId);
// The row's choice with the label through its choice list, and Enter; false when it has none.
bool chooseParam(const ModalParamDlg& dialog, int32_t rowId, const std::wstring& label);

// Answers the dialogs that open one after another while it lives: every few milliseconds, from
// whatever loop runs then, it hands the running dialog (if any) to the action.
class DialogAnswerer {
public:
    explicit DialogAnswerer(std::function<void(QWidget& dialog)> answer);
    ~DialogAnswerer();

private:
    std::unique_ptr<QTimer> timer_;
};

// While it lives, every message box that opens is answered with OK and its text added to messages.
DialogAnswerer answerMessages(std::vector<std::wstring>& messages);
// How START followed by STOP went.
enum class StopAfterStart {
    // STOP came while the page measured, and the page then logged "Meas stopped".
    Stopped,
    // The run ended on its own before the delay had passed (a loaded machine can make the delay
    // outlast the run's attempts): STOP was not pressed.
    EndedFirst,
    // The page did not start, or did not log "Meas stopped".
    Failed,
};
// On the measuring page: START by one key and STOP by the other once the delay has passed. Message
// boxes that open meanwhile are answered with OK and their texts added to messages.
StopAfterStart startAndStopAfter(const Screen& page, uint32_t startKey, uint32_t stopKey,
    std::chrono::milliseconds delay, std::vector<std::wstring>& messages);

// A module page that records what reaches it.
class RecordingPage : public ScreenModul {
public:
    void onEnter() override;
    void onLeave() override { ++leaves; }
    std::wstring title() const override { return L"Recording"; }
    bool isMeasuring() const override { return measuring; }
    void updateSoftKeys() override;
    void updateStatusBar() override { }
    void stopMeasurement() override { ++stops; }
    void onMeasurementFinished() override { ++finished; }
    bool onArrowKey(uint32_t key) override;
    // Enter is "Continue" and Esc "Stop" of the measurement status panel while it shows its notice.
    bool onEnterKey() override;
    bool onEscKey() override;
    bool onTabKey() override;
    void onMenu1Choice(int index, int32_t id, const std::wstring& text) override;
    void fillMenu1(CDrwListBox& menu) override;
    void onSubListSelect(int action, int kind, int32_t id, int index, const std::wstring& text) override;
    bool onSubListF3() override;

    std::vector<uint32_t> keys;
    std::vector<int> repeatCounts;
    std::vector<std::wstring> choices;
    // The items chosen in the page's own second-level list and its F3 presses.
    std::vector<std::wstring> subListChoices;
    int subListF3 = 0;
    bool menuOpenDuringChoice = false;
    bool measuring = false;
    int leaves = 0;
    int stops = 0;
    int finished = 0;
};

} // namespace guitest
