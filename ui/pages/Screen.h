#pragma once

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/windows/PostedMessage.h"

class CDrwListBox;
class CMyStatusBar;
class CSelectDialog;
struct PageMenus;

// The base of every full-screen page: a status bar at the top, the body below it, the soft keys
// beside it, up to four popup menus on F5 to F8, a selection list and a second-level list over the
// body, and one key dispatcher that gives every key to an open menu, an open list or the page.
// The main window owns one page at a time, creates it over the page area and forwards every key;
// it also owns the sensors menu (F6), the global menu (F8) and the lists the global menu opens,
// which the page shows for it and which ask the page's gates what it offers.
class Screen : public QWidget, public MessageReceiver {
public:
    enum class Popup { Menu, List, SubList };

    Screen();
    ~Screen() override;

    // Creates the page over the page area of the parent: status bar, page metrics, onEnter, focus.
    // The shared menus stay the parent's.
    void createPage(QWidget* parent, PageMenus& menus);
    // The only key entry: dispatches the key, then refreshes the soft keys and the status bar. The
    // key of a soft key that reads STOP tells the run's panel first that the user ended the run.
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
    // The gates of the global menu: what the page offers of it.
    virtual bool signalSourceItemEnabled() const { return true; }
    virtual bool hasTriggerSettings() const { return true; }
    virtual bool hasSpecSettings() const { return true; }
    virtual bool hasProfilesAndNotices() const { return true; }
    virtual void updateSoftKeys() = 0;
    virtual void updateStatusBar() = 0;
    virtual void fillMenu1(CDrwListBox&) { }
    virtual void fillMenu3(CDrwListBox&) { }
    virtual bool openMenu1();
    // The sensors menu.
    virtual bool openMenu2();
    virtual bool openMenu3();
    // The global menu.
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
    virtual bool onSubListF3() { return false; }
    virtual bool onListRight() { return false; }
    virtual bool onSubListRight() { return false; }
    virtual bool onSpaceKey() { return false; }
    virtual void onMenu1Choice(int, int32_t, const std::wstring&) { }
    virtual void onMenu3Choice(int, int32_t, const std::wstring&) { }
    virtual void onListSelect(int, int, int32_t, int, const std::wstring&) { }
    virtual void onSubListSelect(int, int, int32_t, int, const std::wstring&) { }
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
    // The keys of the open menu, else of the open list or second-level list; false when none is open.
    bool setOpenMenuOrListKeys();

    CDrwListBox* menu() const;
    CSelectDialog* list() const;
    CSelectDialog* subList() const;
    // The list the keys go to: the second-level list when one is open, else the list.
    CSelectDialog* openedList() const;
    CMyStatusBar* statusBar() const;

    // F4: between English and Czech, when the other language's file exists.
    void toggleLanguage();
    void reloadLanguage();

    // Checks of the module pages before a measurement starts (ScreenPageOperations.cpp).
    // The program is ending, or a low battery is shown: true, and the page does not start. A page
    // whose run goes on by itself from one stage to the next starts each stage through this check,
    // so an end that stopped a stage starts no other.
    bool startRefused();
    // A low battery is shown: true.
    bool checkBatteryLow();
    // False, after saying so, while a tacho counts other than one pulse per rotation.
    bool checkTachoTrigger();
    // Where a replayed record that was analysed before goes on from: the setting, or the user's answer.
    void askRecordAnalysisStart();
    // The notes of a project item kept in the notices file at path, in the notes dialog titled with
    // the item. `changed` when the file was written or removed; false when the user gave up on a
    // file that could not be read or the result could not be kept.
    bool editNotices(const std::wstring& path, const std::wstring& item, bool& changed);

    // 1 on a fresh arrow press, one more for every auto-repeat acted on: the step of a held arrow.
    static int arrowRepeatCount();

protected:
    // The kind's part of the page's creation, after the status bar, the metrics and onEnter.
    virtual void onCreate() { }
    // A popup opened or closed: a menu (kind: its number), the list or the second-level list (kind:
    // the list's kind). A page that keeps what it shows follows it here.
    virtual void onPopupChanged(Popup, int /*kind*/, bool /*open*/) { }
    bool dispatchKey(uint32_t virtualKey, uint32_t flags);
    bool event(QEvent* event) override;
    // The page follows a resized main window: the status bar and the page metrics.
    void resizeEvent(QResizeEvent* event) override;
    void onMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

private:
    CSelectDialog* createListWindow(int kind);
    // The list's title off the status bar, unless the page wrote something else there since.
    void clearListTitle(const CSelectDialog& list);
    void deleteSubList();
    // The open second-level list when it is one of the shared lists.
    bool sharedListOpen() const;
    bool arrowKey(uint32_t virtualKey, bool repeat);
    void onListKey(uintptr_t code, intptr_t menuId);
    void onSelectKey(uintptr_t code, intptr_t kind);
    void enablePageIfNoPopup();
    void computeMetrics();

    QPointer<CDrwListBox> menu_;
    QPointer<CSelectDialog> list_;
    QPointer<CSelectDialog> subList_;
    QPointer<CMyStatusBar> statusBar_;
    PageMenus* menus_ = nullptr;
    int repeatSkip_ = 0;
};
