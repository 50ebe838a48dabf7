#pragma once

#include <QPointer>
#include <QWidget>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/PowerStatus.h"
#include "ui/keys/KeyRouting.h"
#include "ui/model/ModuleTable.h"
#include "ui/windows/PostedMessage.h"

class BatteryChecker;
class ClockBar;
class LocalizedText;
struct PageMenus;
class Screen;
class ScreenLauncher;
class StartupDiscWork;
class QTimer;

// The one top-level window of the instrument application. It owns the soft keys, the clock bar,
// the battery symbol and the menus every page offers, hosts one full-screen page at a time (the
// launcher or a module page), routes every key to that page, and opens module pages when pages
// and workers ask for them with posted messages.
class COrvDlg : public QWidget, public KeyFilter, public MessageReceiver {
public:
    // Builds a module's page; the modules register theirs.
    using PageFactory = std::function<Screen*(const std::wstring& project)>;
    static void registerModulePage(int moduleId, PageFactory factory);

    COrvDlg();
    ~COrvDlg() override;

    // The window's start: the keys held down logged, the machine kept awake, language, skin, drawing resources, soft keys,
    // power management, clock and battery, then (with the window on the screen when asked) the
    // data disc's start-up work, the online projects, the probe of the measuring units, the
    // disc-space warning, and the page of the calibration module or of the module the settings name.
    void initDialog(bool showOnScreen = false);
    // The window with its soft keys, clock and battery and nothing else, showing the message (in the
    // language the settings name) until it is answered: what a second start of the program gets.
    void showAlone(const LocalizedText& message);

    // The program is asked to end (a termination signal): open dialogs end as after Esc, nested
    // ones too, a measurement stops as after STOP, and the window closes as its close button
    // closes it once the dialogs' loops have returned and the run has ended (at the latest a few
    // seconds after the stop). Asked during the start, it acts once the start is over.
    void endOnRequest();

    // Replaces the page by the module's; ids without a page open the launcher.
    void OpenModule(int id, std::wstring_view projectName);
    void showLauncher();
    // The page that keys go to: the module page, else the launcher.
    Screen* currentPage() const;
    ScreenLauncher* launcher() const;
    BatteryChecker* batteryIndicator() const;
    ClockBar* clockBar() const;
    // The sensors and global menus and the lists the global menu opens, shown over the page.
    PageMenus& pageMenus() { return *menus_; }

    bool preTranslateKey(KeyMessage& key) override;

    // How the power-off the user agreed to is asked of the system.
    void setPowerOffRequest(std::function<bool()> request) { powerOffRequest_ = std::move(request); }
    // How full the program's drive is, in percent; looked at once at start.
    void setDiscUsage(std::function<int()> usage) { discUsage_ = std::move(usage); }
    // Where the battery symbol reads the power status; the system's unless set before the start.
    void setPowerSource(std::function<platform::PowerStatus()> source) { powerSource_ = std::move(source); }

protected:
    bool event(QEvent* event) override;
    void onMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Title, language, skin (after the step given), drawing resources, soft keys, clock and battery.
    void createShell(const std::function<void()>& beforeSkin);
    void loadLanguage();
    // Shows the window as the screen asks for it: the whole screen on the handheld's, a window
    // elsewhere.
    void showForScreen();
    void drawOnceOnScreen();
    void initPowerManagement();
    // The signal source the program starts with and the channels each measuring unit reports.
    void prepareUnits(const StartupDiscWork& discWork, bool calibrationMode);
    void placeWindow();
    void warnIfDiscFull();
    void deletePages();
    void onPowerOffQuestion();
    // The session is ending: true lets it go on; otherwise the power-off question is asked.
    bool onQueryEndSession();
    // One step of an asked end: true once the window has closed.
    bool stepTowardsEnd();

    bool initialised_ = false;
    bool started_ = false;
    bool endRequested_ = false;
    bool endStopSent_ = false;
    std::chrono::steady_clock::time_point endStopDeadline_;
    QPointer<QTimer> endTimer_;
    bool closeConfirmed_ = false;
    bool endSessionQuestionOpen_ = false;
    bool endSessionAllowed_ = false;
    std::unique_ptr<PageMenus> menus_;
    QPointer<ScreenLauncher> launcher_;
    QPointer<Screen> page_;
    QPointer<ClockBar> clock_;
    QPointer<BatteryChecker> battery_;
    std::function<bool()> powerOffRequest_;
    std::function<int()> discUsage_;
    std::function<platform::PowerStatus()> powerSource_;
};
