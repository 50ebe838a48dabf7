// The global menu (F8) of every page: the instrument-wide settings and tools.

#include <filesystem>
#include <system_error>

#include "core/files/PathText.h"
#include "core/instrument/InstrumentState.h"
#include "core/paths/PathTable.h"
#include "core/settings/Config.h"
#include "core/settings/GlobalSettings.h"
#include "core/settings/ModuleSettings.h"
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
#include "ui/dialogs/SettingsMenuDialogs.h"
#include "ui/model/FileTitles.h"
#include "ui/model/GlobalMenuItems.h"
#include "ui/model/UserNotices.h"
#include "ui/pages/Screen.h"
#include "ui/pictures/BitmapImage.h"
#include "ui/resources/GuiResources.h"
#include "ui/windows/CDrwListBox.h"
#include "ui/windows/ClockBar.h"
#include "ui/windows/MainWindowChild.h"

namespace {

// The storage error of a name that is taken.
constexpr int32_t itemExists = 9;

// The pair of functions behind the date and time item: one tells whether the clock can be set,
// which decides if the item is selectable, and the other is handed to the dialog that sets it.
// Until setClockService replaces them, both go to the platform's time service.
struct ClockService {
    std::function<bool()> available = platform::timeServiceAvailable;
    Screen::ClockSetter set = platform::setClockThroughTimeService;
};

// The static is built on the first call, so the order in which other globals are initialised does
// not matter. The reference matters: setClockService assigns through it, and fillMenu4 and
// editDateTime later read the same object.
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

// The scheme name counts only for the user scheme, number 2. Going from scheme 1 to 2 is a change
// by number alone; staying on 2 with another name is a change too; staying on 1 with another name
// is not.
bool schemeChanged(int32_t scheme, const std::wstring& name, const GlobalSettings& settings)
{
    constexpr int32_t userScheme = 2;
    return settings.colorScheme != scheme || (scheme == userScheme && settings.colorSchemeName != name);
}

// The user's own ready-made notices, kept in the writable template folder of the data folder.
void editUserNoticesSettings(Screen& page)
{
    page.setLastStatusRow(MenuGlobalsTexts.UserNotices);
    std::error_code error;
    // A folder that is already there sets no error, so the check below stops only when the folder
    // could not be made.
    std::filesystem::create_directories(platform::fsPath(k6200::PathTable::current().dataTemplateFolder), error);
    if (error) {
        showMessage(MessagesTexts.Error, L"Could not create OrvTemplate directory");
        return;
    }
    page.editUserNotices(MenuGlobalsTexts.UserNotices);
}

} // namespace

void Screen::setClockService(std::function<bool()> available, ClockSetter set)
{
    // Both functions are replaced together. A menu that is already filled keeps its item as it
    // was, because availability is asked only while filling.
    clockService() = { std::move(available), std::move(set) };
}

// The state is gathered anew at each filling, so the items follow the page's gates and the
// settings of that moment.
void Screen::fillMenu4(CDrwListBox& menu)
{
    GlobalMenuState state;
    state.triggerSettings = hasTriggerSettings();
    state.specSettings = hasSpecSettings();
    // Either switch is enough: the instrument-wide one or the one in the module settings.
    state.speedCheck = GlobalSettings::live().enableSpeedCheck || ModuleSettings::live().speedCheck.use;
    state.profilesAndNotices = hasProfilesAndNotices();
    state.brightness = SystemMonitor::instance().ready();
    state.clockSettable = clockService().available();
    state.signalSourceSelectable = signalSourceItemEnabled();
    state.signalSourceName = unitNameText(k6200::InstrumentState::instance());
    for (const MenuItem& item : globalMenuItems(state)) {
        menu.addTextItem(item.label, item.id, item.selectable);
    }
}

// The choice is made by id alone, so the item's position and its label, which may be translated,
// play no part.
void Screen::onMenu4Choice(int, int32_t id, const std::wstring&)
{
    switch (id) {
    case globalmenu::GlobalSettings:
        editGlobalSettings();
        break;
    case globalmenu::Appearance:
        editAppearance();
        break;
    case globalmenu::TriggerSettings:
        editTriggerSettings();
        break;
    case globalmenu::DateTime:
        editDateTime();
        break;
    case globalmenu::About:
        showAbout();
        break;
    case globalmenu::SpecSettings:
        editSpecSettings();
        break;
    case globalmenu::Runup:
        editRunupGlobals();
        break;
    case globalmenu::SpeedCheck:
        editSpeedCheck();
        break;
    case globalmenu::Brightness:
        editBrightness();
        break;
    case globalmenu::SignalSource:
        openSignalSourceList();
        break;
    case globalmenu::Profiles:
        openProfilesList();
        break;
    case globalmenu::UserNotices:
        editUserNoticesSettings(*this);
        break;
    case globalmenu::Screenshot:
        saveScreenshot();
        break;
    case globalmenu::Help:
        showHelp();
        break;
    default:
        break;
    }
}

void Screen::editGlobalSettings()
{
    setLastStatusRow(MenuGlobalsTexts.GlobalSettings);
    GlobalSettings& live = GlobalSettings::live();
    // These are copies because live refers to the global object itself: once it is overwritten
    // below, the old values could not be compared any more.
    const int32_t scheme = live.colorScheme;
    const std::wstring schemeName = live.colorSchemeName;
    const uint32_t buttonTextColor = live.buttonTextColor;
    CGlobalSettingsDialog dialog(live, listFileTitles(k6200::PathTable::current().languageFolder));
    // The dialog edits a copy: Esc leaves everything as it was.
    if (!dialog.runParams()) {
        return;
    }
    // Must be taken before the assignment on the next line, or the language would always compare
    // as equal.
    const std::wstring language = live.language;
    live = dialog.settings();
    if (schemeChanged(scheme, schemeName, live)) {
        GuiResources::instance().applyColorScheme();
    }
    // A new button text colour takes effect through the same reload as a new language.
    if (live.language != language || live.buttonTextColor != buttonTextColor) {
        reloadLanguage();
    }
    saveGlobalSettings();
    refreshClockBar();
    k6200::refreshSpeedUnit();
    k6200::refreshFrequencyUnit();
    // Comes last, so that the page reacts with the new settings stored and the units already
    // refreshed.
    onSettingsChanged();
}

void Screen::editAppearance()
{
    setLastStatusRow(MenuGlobalsTexts.Appearance);
    // The leading :: picks the free function; without it the name would find this member.
    const AppearanceResult result = ::editAppearance();
    if (result.buttonTextColourChanged) {
        reloadLanguage();
    }
    if (result.settingsChanged) {
        onSettingsChanged();
    }
}

void Screen::editTriggerSettings()
{
    setLastStatusRow(MenuGlobalsTexts.TriggerSettings);
    if (::editTriggerSettings()) {
        onSettingsChanged();
    }
}

void Screen::editDateTime()
{
    setLastStatusRow(MenuGlobalsTexts.DateTime);
    CDateTimeDialog dialog(clockService().set);
    dialog.loadLocalTime(systemTimeNowLocal());
    // The time is stored only after the dialog was accepted, and the clock bar is redrawn only
    // when storing succeeded.
    if (dialog.runParams() && dialog.storeLocalTime()) {
        refreshClockBar();
    }
}

// The work is in the free function of the same name. Its :: must stay, or this method would call
// itself without end; the same holds for editSpeedCheck and showHelp.
void Screen::showAbout()
{
    setLastStatusRow(MenuGlobalsTexts.About);
    ::showAbout();
}

void Screen::editSpecSettings()
{
    setLastStatusRow(MenuGlobalsTexts.SpecSettings);
    // Reported through its own hook, so a page can react to it apart from the other settings.
    if (::editSpecSettings()) {
        onSpecSettingsChanged();
    }
}

void Screen::editRunupGlobals()
{
    setLastStatusRow(ModulsTexts.Runup);
    if (::editRunupGlobals()) {
        onSettingsChanged();
    }
}

void Screen::editSpeedCheck()
{
    setLastStatusRow(L"Speed Check");
    ::editSpeedCheck();
}

void Screen::editBrightness()
{
    setLastStatusRow(MenuGlobalsTexts.Brightness);
    MyDialogBrightness dialog(SystemMonitor::instance());
    dialog.runModal();
}

// Saves a picture of the page as root\screenshots\module name\entered name.bmp. A missing disc or
// a folder that cannot be made ends it before a name is asked for.
void Screen::saveScreenshot()
{
    setLastStatusRow(MenuGlobalsTexts.Screenshot);
    DataDiscAccess& disc = screenDataDisc();
    const std::wstring root = disc.waitForDataDisc();
    if (root.empty()) {
        return;
    }
    const std::wstring screenshots = k6200::pathJoin(root, L"screenshots");
    const int32_t module = k6200::InstrumentState::instance().currentModule;
    const std::wstring folder = k6200::pathJoin(screenshots, moduleNameText(module));
    // The order matters: the module's folder lies inside the first one, and it is not tried when
    // the first fails.
    if (!disc.ensureFolderExists(screenshots) || !disc.ensureFolderExists(folder)) {
        return;
    }
    std::wstring name = title();
    if (name.empty()) {
        name = moduleTitleText(module);
    }
    name = nowStampText(name);
    // An invalid or taken name asks again, offering what the user typed last. Cancelling ends the
    // loop, and so does one attempt to save, whether it succeeds or not.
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
            const bool saved = saveWindowBmp(this, platform::fsPath(path));
            showMessage(printfText(
                std::wstring_view(saved ? BalancerProtocolTexts.Saved.str() : BalancerProtocolTexts.NotSaved.str()),
                path));
            return;
        }
    }
}

void Screen::showHelp()
{
    setLastStatusRow(MenuGlobalsTexts.Help);
    ::showHelp();
}

void Screen::editUserNotices(std::wstring_view title)
{
    const k6200::PathTable& paths = k6200::PathTable::current();
    MyDialogNotices dialog(usernotices::readText(paths), MenuProjectTexts.Notices, std::wstring(title), false);
    // Writing is tried only when the dialog returns 1, so cancelling leaves the stored notices
    // alone and shows no message.
    if (dialog.runModal() == 1 && !usernotices::writeText(paths, dialog.text())) {
        showMessage(MessagesTexts.NoticesNotSaved);
    }
}
