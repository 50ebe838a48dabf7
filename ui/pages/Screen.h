#pragma once

#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ui/windows/PostedMessage.h"

namespace k6200 {
struct MeasurementSet;
class ProjectRecorder;
struct SensorAC;
} // namespace k6200

class CDrwListBox;
class CMyStatusBar;
class CSelectDialog;

// The base of every full-screen page: a status bar at the top, the body below it, the soft keys
// beside it, up to four popup menus on F5 to F8, a selection list and a second-level list over the
// body, and one key dispatcher that gives every key to an open menu, an open list or the page.
// The main window owns one page at a time, creates it over the page area and forwards every key.
class Screen : public QWidget, public MessageReceiver {
public:
    Screen();
    ~Screen() override;

    // Creates the page over the page area of the parent: status bar, page metrics, onEnter, focus.
    void createPage(QWidget* parent);
    // The only key entry: dispatches the key, then refreshes the soft keys and the status bar.
    void handleKey(uint32_t virtualKey, uint32_t flags);

    // Called by the main window once the page exists.
    virtual void onCreated() { }
    virtual void onEnter() = 0;
    // Destroys the page's windows and saves what it keeps.
    virtual void onLeave() = 0;
    virtual std::wstring title() const = 0;
    virtual void onStopRequest() { }
    virtual bool isMeasuring() const { return false; }
    virtual int statusRowCount() const { return 2; }
    virtual bool signalSourceItemEnabled() const { return true; }
    virtual bool hasTriggerSettings() const { return true; }
    virtual bool hasSpecSettings() const { return true; }
    virtual bool hasProfilesAndNotices() const { return true; }
    virtual void updateSoftKeys() = 0;
    virtual void updateStatusBar() = 0;
    virtual void fillMenu1(CDrwListBox&) { }
    // The sensors menu (SensorsMenu).
    virtual void fillMenu2(CDrwListBox& menu);
    virtual void fillMenu3(CDrwListBox&) { }
    // The global menu.
    virtual void fillMenu4(CDrwListBox& menu);
    virtual bool openMenu1();
    virtual bool openMenu2();
    virtual bool openMenu3();
    virtual bool openMenu4();
    // F9: unless measuring, leaves the page and asks the main window for the launcher (from the
    // launcher: the end of the program). Consumed in every case.
    virtual bool goBack();
    virtual bool onArrowKey(uint32_t) { return false; }
    virtual bool onEnterKey() { return false; }
    virtual bool onEscKey() { return false; }
    virtual bool onTabKey() { return false; }
    virtual bool onF2Key() { return false; }
    virtual bool onF3Key() { return false; }
    virtual bool onF10Key() { return false; }
    virtual bool onListF2() { return false; }
    virtual bool onListF3() { return false; }
    virtual bool onSubListF2() { return false; }
    // Deletes the selected profile of the profiles list.
    virtual bool onSubListF3();
    virtual bool onListRight() { return false; }
    // The properties of the record selected in the signal-source list.
    virtual bool onSubListRight();
    virtual bool onSpaceKey() { return false; }
    virtual void onMenu1Choice(int, int32_t, const std::wstring&) { }
    virtual void onMenu2Choice(int index, int32_t id, const std::wstring& text);
    virtual void onMenu3Choice(int, int32_t, const std::wstring&) { }
    virtual void onMenu4Choice(int index, int32_t id, const std::wstring& text);
    virtual void onListSelect(int, int, int32_t, int, const std::wstring&) { }
    // The signal-source and profiles lists.
    virtual void onSubListSelect(int action, int kind, int32_t id, int index, const std::wstring& text);
    virtual void onChannelSettingsChanged() { }
    virtual void onSettingsChanged() { }
    virtual void onSpecSettingsChanged() { }
    virtual void onInputDeviceChanged() { }

    // Popup menus and lists.
    bool openMenu(int left, int right, int n);
    void closeMenu();
    bool openList(int kind);
    bool openSubList(int kind);
    void showList();
    int showListTitle();
    void closeSubList();
    void closeLists();
    void closePopups();
    void setLastStatusRow(std::wstring_view text);
    void setMenuSoftKeys();
    void setListSoftKeys();
    // The keys of the open menu, else of the open list; false when neither is open.
    bool setOpenMenuOrListKeys();

    CDrwListBox* menu() const;
    CSelectDialog* list() const;
    CSelectDialog* subList() const;
    CMyStatusBar* statusBar() const;

    // F4: between English and Czech, when the other language's file exists.
    void toggleLanguage();
    void reloadLanguage();
    // After a profile or the factory settings were loaded: set-up, colours, language, then the page.
    void applyLoadedSettings();
    // Both sections of the global settings into the settings file.
    static void saveGlobalSettings();

    // The global menu's items (ScreenGlobalMenu.cpp).
    void editGlobalSettings();
    void editAppearance();
    void editTriggerSettings();
    void editDateTime();
    void showAbout();
    void editSpecSettings();
    void editRunupGlobals();
    void editSpeedCheck();
    void editBrightness();
    void saveScreenshot();
    void showHelp();
    // The user's ready-made notices in the notices dialog, kept in the user's copy of the file.
    void editUserNotices(std::wstring_view title);

    // The signal-source and profiles lists (ScreenSourceLists.cpp).
    void openSignalSourceList();
    void openProfilesList();
    void fillProfilesList();
    // Asks a name and saves the settings as that profile; the name, empty when none was made.
    std::wstring askNewProfile();
    // After a question; true when the profile's file is gone.
    bool deleteProfile(const std::wstring& name);
    void showRecordProperties(const std::wstring& record);
    static void showRecordProperties(const k6200::ProjectRecorder& record);
    void runFindDialog(CSelectDialog& list);

    // Checks of the module pages before a measurement starts (ScreenPageOperations.cpp).
    // A low battery is shown: true, and the page does not start.
    bool checkBatteryLow();
    // False, after saying so, while a tacho counts other than one pulse per rotation.
    bool checkTachoTrigger();
    // Where a replayed record that was analysed before goes on from: the setting, or the user's answer.
    void askRecordAnalysisStart();
    // The notes of a project item kept in the notices file at path, in the notes dialog titled with
    // the item. `changed` when the file was written or removed; false when the user gave up on a
    // file that could not be read or the result could not be kept.
    bool editNotices(const std::wstring& path, const std::wstring& item, bool& changed);

    // The clock the Date/Time item sets: whether it can be set, and the setter that gives the
    // system's reason when it refuses. The system's time service unless replaced (tests).
    using ClockSetter = std::function<std::optional<std::string>(std::time_t)>;
    static void setClockService(std::function<bool()> available, ClockSetter set);

    // 1 on a fresh arrow press, one more for every auto-repeat acted on: the step of a held arrow.
    static int arrowRepeatCount();

protected:
    // The kind's part of the page's creation, after the status bar, the metrics and onEnter.
    virtual void onCreate() { }
    bool dispatchKey(uint32_t virtualKey, uint32_t flags);
    bool event(QEvent* event) override;
    // The page follows a resized main window: the status bar and the page metrics.
    void resizeEvent(QResizeEvent* event) override;
    void onMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

private:
    CSelectDialog* createListWindow(int kind);
    CSelectDialog* openedList() const;
    bool arrowKey(uint32_t virtualKey, bool repeat);
    void onListKey(uintptr_t code, intptr_t menuId);
    void onSelectKey(uintptr_t code, intptr_t kind);
    void enablePageIfNoPopup();
    void computeMetrics();

    QPointer<CDrwListBox> menu_;
    QPointer<CSelectDialog> list_;
    QPointer<CSelectDialog> subList_;
    QPointer<CMyStatusBar> statusBar_;
    int repeatSkip_ = 0;
};
