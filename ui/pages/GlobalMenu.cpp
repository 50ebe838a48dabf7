/*
 * Fills the global menu and runs the item chosen from it. fill() gathers the page's gates, the
 * live settings and the state of the hardware into a GlobalMenuState, from which globalMenuItems()
 * makes the items; choose() gets the id of one of them back and calls the matching function here
 * or opens a shared list. The functions here first write their title into the page's last status
 * row, then run a dialog and pass on what changed. The clock functions are kept in one static
 * object, so replacing them affects each GlobalMenu in the program.
 */
#include "ui/pages/GlobalMenu.h"

#include <filesystem>
#include <system_error>

#include "core/files/FileCreation.h"
#include "core/files/PathText.h"
#include "core/instrument/InstrumentState.h"
#include "core/paths/PathTable.h"
#include "core/settings/Config.h"
#include "core/settings/GlobalSettings.h"
#include "core/settings/ModuleSettings.h"
#include "core/stream/InterfaceError.h"
#include "core/units/DisplayUnits.h"
#include "core/util/FileTime.h"
#include "core/util/Printf.h"
#include "device/power/SystemMonitor.h"
#include "platform/FsPath.h"
#include "platform/SystemClock.h"
#include "text/format/DateText.h"
#include "text/format/InterfaceErrorText.h"
#include "text/format/SettingsEnumTexts.h"
#include "text/format/UnitNameText.h"
#include "text/sections/BalancerProtocolTexts.h"
#include "text/sections/MenuGlobalsTexts.h"
#include "text/sections/MenuProjectTexts.h"
#include "text/sections/MessagesTexts.h"
#include "text/sections/ModulsTexts.h"
#include "ui/dialogs/AboutDlg.h"
#include "ui/dialogs/CAppearanceDlg.h"
#include "ui/dialogs/CDateTimeDialog.h"
#include "ui/dialogs/CGlobalSettingsDialog.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/CTextEditDlg.h"
#include "ui/dialogs/HtmlDlg.h"
#include "ui/dialogs/MyDialogBrightness.h"
#include "ui/dialogs/MyDialogNotices.h"
#include "ui/dialogs/ScreenDataDisc.h"
#include "ui/dialogs/SettingsSave.h"
#include "ui/dialogs/SettingsMenuDialogs.h"
#include "ui/model/FileTitles.h"
#include "ui/model/GlobalMenuItems.h"
#include "ui/model/UserNotices.h"
#include "ui/pages/Screen.h"
#include "ui/pages/SourceLists.h"
#include "ui/pictures/BitmapImage.h"
#include "ui/resources/GuiResources.h"
#include "ui/windows/CDrwListBox.h"
#include "ui/windows/ClockBar.h"
#include "ui/windows/MainWindowChild.h"

namespace {

// The storage error of a name that is taken.
constexpr int32_t itemExists = 9;

// The two functions belong together: fill() asks the first whether the Date/Time item can be
// chosen, and the dialog behind that item gets the second. They are replaced as a pair so that
// both speak of the same clock.
struct ClockService {
    std::function<bool()> available = platform::timeServiceAvailable;
    GlobalMenu::ClockSetter set = platform::setClockThroughTimeService;
};

// The static is made on first use with the platform's functions, so it is ready whether or not
// setClockService() was called before.
ClockService& clockService()
{
    static ClockService service;
    return service;
}

// The date and time texts of the clock bar follow a new clock or date format at once.
void refreshClockBar()
{
    if (ClockBar* clock = mainWindowChild<ClockBar>()) {
        clock->update();
    }
}

// The name counts just for the user scheme: going from 2 with "a" to 2 with "b" is a change, while
// another name under scheme 1 is not.
bool schemeChanged(int32_t scheme, const std::wstring& name, const GlobalSettings& settings)
{
    constexpr int32_t userScheme = 2;
    return settings.colorScheme != scheme || (scheme == userScheme && settings.colorSchemeName != name);
}

void editGlobalSettings(Screen& page)
{
    page.setLastStatusRow(MenuGlobalsTexts.GlobalSettings);
    GlobalSettings& live = GlobalSettings::live();
    // live is a reference that is overwritten after the dialog, so the old values have to be
    // copied out to be compared later.
    const int32_t scheme = live.colorScheme;
    const std::wstring schemeName = live.colorSchemeName;
    const uint32_t buttonTextColor = live.buttonTextColor;
    CGlobalSettingsDialog dialog(live, listFileTitles(k6200::PathTable::current().languageFolder));
    // The dialog edits a copy: Esc leaves everything as it was.
    if (!dialog.runParams()) {
        return;
    }
    const std::wstring language = live.language;
    // From here the new settings are in force. The steps below read them through
    // GlobalSettings::live(), so this assignment has to come before them.
    live = dialog.settings();
    if (schemeChanged(scheme, schemeName, live)) {
        GuiResources::instance().applyColorScheme();
    }
    // A new button text colour takes the same way as a new language, because reloadLanguage() also
    // lays out the key texts again and repaints the main window.
    if (live.language != language || live.buttonTextColor != buttonTextColor) {
        page.reloadLanguage();
    }
    saveGlobalSettings();
    refreshClockBar();
    // The display units are refreshed before the page is told, so that its handler already works
    // with the new ones.
    k6200::refreshSpeedUnit();
    k6200::refreshFrequencyUnit();
    page.onSettingsChanged();
}

void editAppearance(Screen& page)
{
    page.setLastStatusRow(MenuGlobalsTexts.Appearance);
    // The leading :: is needed: inside this unnamed namespace the plain name finds the function
    // with the Screen parameter and hides the dialog function.
    const AppearanceResult result = ::editAppearance();
    if (result.buttonTextColourChanged) {
        page.reloadLanguage();
    }
    if (result.settingsChanged) {
        page.onSettingsChanged();
    }
}

void editTriggerSettings(Screen& page)
{
    page.setLastStatusRow(MenuGlobalsTexts.TriggerSettings);
    if (::editTriggerSettings()) {
        page.onSettingsChanged();
    }
}

void editDateTime(Screen& page)
{
    page.setLastStatusRow(MenuGlobalsTexts.DateTime);
    CDateTimeDialog dialog(clockService().set);
    dialog.loadLocalTime(systemTimeNowLocal());
    // The time is stored only after the dialog was confirmed, and the clock bar is refreshed only
    // when storing succeeded.
    if (dialog.runParams() && dialog.storeLocalTime()) {
        refreshClockBar();
    }
}

void showAbout(Screen& page)
{
    page.setLastStatusRow(MenuGlobalsTexts.About);
    ::showAbout();
}

// These settings have a hook of their own; the page hears of them through onSpecSettingsChanged()
// and not through onSettingsChanged().
void editSpecSettings(Screen& page)
{
    page.setLastStatusRow(MenuGlobalsTexts.SpecSettings);
    if (::editSpecSettings()) {
        page.onSpecSettingsChanged();
    }
}

void editRunupGlobals(Screen& page)
{
    page.setLastStatusRow(ModulsTexts.Runup);
    if (::editRunupGlobals()) {
        page.onSettingsChanged();
    }
}

void editSpeedCheck(Screen& page)
{
    page.setLastStatusRow(L"Speed Check");
    ::editSpeedCheck();
}

void editBrightness(Screen& page)
{
    page.setLastStatusRow(MenuGlobalsTexts.Brightness);
    MyDialogBrightness dialog(SystemMonitor::instance());
    dialog.runModal();
}

// Saves the page's window as <disc>/screenshots/<module name>/<name>.bmp. The name proposed is the
// page title, or the module title when the page has none, run through nowStampText(). Without a
// disc or a folder the function returns before asking for a name.
void saveScreenshot(Screen& page)
{
    page.setLastStatusRow(MenuGlobalsTexts.Screenshot);
    DataDiscAccess& disc = screenDataDisc();
    const std::wstring root = disc.waitForDataDisc();
    if (root.empty()) {
        return;
    }
    const std::wstring screenshots = k6200::pathJoin(root, L"screenshots");
    const int32_t module = k6200::InstrumentState::instance().currentModule;
    const std::wstring folder = k6200::pathJoin(screenshots, moduleNameText(module));
    // The outer folder comes first because the module's folder lies in it; if it fails, the second
    // is not tried.
    if (!disc.ensureFolderExists(screenshots) || !disc.ensureFolderExists(folder)) {
        return;
    }
    std::wstring name = page.title();
    if (name.empty()) {
        name = moduleTitleText(module);
    }
    name = nowStampText(name);
    // An invalid or taken name leads back to the editor with the text just typed. Cancelling ends
    // the loop, and so does an attempt to save, whether it succeeded or not.
    for (;;) {
        CTextEditDlg entry(MessagesTexts.EnterNewName, name, 49, CTextEditDlg::fileNameForbidden);
        if (entry.runModal() != 1) {
            return;
        }
        name = entry.text();
        const std::wstring path = k6200::pathJoin(folder, name + L".bmp");
        std::error_code error;
        if (!k6200::isValidFileName(name)) {
            showMessage(MessagesTexts.InvalidName);
        } else if (std::filesystem::exists(platform::fsPath(path), error)) {
            showMessage(interfaceErrorText(itemExists));
        } else {
            const bool saved = saveWindowBmp(&page, platform::fsPath(path));
            showMessage(printfText(
                std::wstring_view(saved ? BalancerProtocolTexts.Saved.str() : BalancerProtocolTexts.NotSaved.str()),
                path));
            return;
        }
    }
}

void showHelp(Screen& page)
{
    page.setLastStatusRow(MenuGlobalsTexts.Help);
    ::showHelp();
}

void editUserNotices(std::wstring_view title)
{
    const k6200::PathTable& paths = k6200::PathTable::current();
    MyDialogNotices dialog(usernotices::readText(paths), MenuProjectTexts.Notices, std::wstring(title), false);
    // The text is written only when the dialog ends with 1, and the message appears only when that
    // write fails.
    if (dialog.runModal() == 1 && !usernotices::writeText(paths, dialog.text())) {
        showMessage(MessagesTexts.NoticesNotSaved);
    }
}

// The user's own ready-made notices, kept in the writable template folder of the data folder.
void editUserNoticesSettings(Screen& page)
{
    page.setLastStatusRow(MenuGlobalsTexts.UserNotices);
    // The folder is made before the editor opens, so a failure shows up before the user has typed
    // anything.
    if (k6200::makeDirectoriesOnDisc(k6200::PathTable::current().dataTemplateFolder) != InterfaceError::NoError) {
        showMessage(MessagesTexts.Error, L"Could not create OrvTemplate directory");
        return;
    }
    editUserNotices(MenuGlobalsTexts.UserNotices);
}

} // namespace

// Takes effect at the next fill() and the next Date/Time dialog. fill() calls available without
// testing it, and calling an empty std::function throws, so it must not be empty.
void GlobalMenu::setClockService(std::function<bool()> available, ClockSetter set)
{
    clockService() = { std::move(available), std::move(set) };
}

void GlobalMenu::fill(CDrwListBox& menu, const Screen& page) const
{
    GlobalMenuState state;
    state.triggerSettings = page.hasTriggerSettings();
    state.specSettings = page.hasSpecSettings();
    // Either switch is enough: the instrument-wide one or the one of the module.
    state.speedCheck = GlobalSettings::live().enableSpeedCheck || ModuleSettings::live().speedCheck.use;
    state.profilesAndNotices = page.hasProfilesAndNotices();
    state.brightness = SystemMonitor::instance().ready();
    // Asked again at each fill, so the item follows a time service that comes or goes while the
    // program runs.
    state.clockSettable = clockService().available();
    state.signalSourceSelectable = page.signalSourceItemEnabled();
    state.signalSourceName = unitNameText(k6200::InstrumentState::instance());
    for (const MenuItem& item : globalMenuItems(state)) {
        menu.addTextItem(item.label, item.id, item.selectable);
    }
}

// Runs after the page has closed the menu. The signal source and the profiles open lists on the
// page, whose choice arrives later through Screen::onSelectKey(); the other items are finished
// when this returns. An unknown id does nothing.
void GlobalMenu::choose(Screen& page, int32_t id)
{
    switch (id) {
    case globalmenu::GlobalSettings:
        editGlobalSettings(page);
        break;
    case globalmenu::Appearance:
        editAppearance(page);
        break;
    case globalmenu::TriggerSettings:
        editTriggerSettings(page);
        break;
    case globalmenu::DateTime:
        editDateTime(page);
        break;
    case globalmenu::About:
        showAbout(page);
        break;
    case globalmenu::SpecSettings:
        editSpecSettings(page);
        break;
    case globalmenu::Runup:
        editRunupGlobals(page);
        break;
    case globalmenu::SpeedCheck:
        editSpeedCheck(page);
        break;
    case globalmenu::Brightness:
        editBrightness(page);
        break;
    case globalmenu::SignalSource:
        lists_.openSignalSource(page);
        break;
    case globalmenu::Profiles:
        lists_.openProfiles(page);
        break;
    case globalmenu::UserNotices:
        editUserNoticesSettings(page);
        break;
    case globalmenu::Screenshot:
        saveScreenshot(page);
        break;
    case globalmenu::Help:
        showHelp(page);
        break;
    default:
        break;
    }
}
