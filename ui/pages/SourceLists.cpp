/*
 * Fills the signal-source and profiles lists in the page's second-level list and carries out what
 * the user picks there. Opening a list keeps a guarded pointer to it, and the later key handlers
 * look at the list's id to tell which of the two is showing. A chosen source switches the units in
 * the instrument state, is saved and is then reported to the page. A chosen profile is loaded by
 * Config between remembering and forgetting the ICP flags, so that only units whose flags changed
 * are configured again. Creating and deleting profiles works on the profile files, after which the
 * list is filled afresh from the disc.
 */
#include "ui/pages/SourceLists.h"

#include <cerrno>
#include <filesystem>
#include <memory>
#include <system_error>

#include "core/files/FileCreation.h"
#include "core/files/PathText.h"
#include "core/instrument/InstrumentState.h"
#include "core/paths/PathTable.h"
#include "core/records/RecordBatch.h"
#include "core/records/RecordPlayer.h"
#include "core/settings/Config.h"
#include "core/settings/GlobalSettings.h"
#include "core/stream/InterfaceError.h"
#include "platform/FsPath.h"
#include "text/format/InterfaceErrorText.h"
#include "text/format/UnitNameText.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/MessagesTexts.h"
#include "text/sections/ProfilesTexts.h"
#include "text/sections/SignalSourceTexts.h"
#include "ui/dialogs/BusyNotice.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/CTextEditDlg.h"
#include "ui/dialogs/RecPropertiesDlg.h"
#include "ui/dialogs/SettingsSave.h"
#include "ui/model/ProfileItems.h"
#include "ui/model/SignalSourceItems.h"
#include "ui/pages/ChannelSetup.h"
#include "ui/pages/Screen.h"
#include "ui/resources/GuiResources.h"
#include "ui/windows/CSelectDialog.h"

namespace {

// These ids are given to openSubList and read back through list_->id(), which is how the handlers
// know the list. The two must stay different.
constexpr int signalSourceListKind = 5;
constexpr int profilesListKind = 6;

// The characters a profile name may not hold, refused while typing.
constexpr std::wstring_view profileNameForbidden = L"./\\|?*<>:\"";

std::filesystem::path profileFile(const std::wstring& name)
{
    return Config::instance().FilePath(name);
}

// After a profile or the factory settings were loaded: set-up, colours, language, then the page.
void applyLoadedSettings(Screen& page)
{
    sendChannelSetupToUnits();
    GuiResources::instance().applyColorScheme();
    page.reloadLanguage();
    page.onSettingsChanged();
    page.onSpecSettingsChanged();
    page.onChannelSettingsChanged();
    k6200::InstrumentState::instance().forgetIcpFlags();
}

} // namespace

// Does nothing when the page cannot open its second-level list. Otherwise it sets up the list,
// fills it and selects the source in use before showing it.
void SourceLists::openSignalSource(Screen& page)
{
    if (!page.openSubList(signalSourceListKind)) {
        return;
    }
    list_ = page.subList();
    CSelectDialog& list = *list_;
    list.title = SignalSourceTexts.SelectSignalSource;
    list.enterText = &ButtonsTexts.Ok;
    list.escText = &ButtonsTexts.Cancel;
    list.flags.pageKeys = true;
    list.flags.rightProperties = true;
    list.flags.find = true;
    {
        // The inner block ends the busy notice before the list is shown.
        BusyNotice notice(MessagesTexts.Loading);
        const k6200::PathTable& paths = k6200::PathTable::current();
        const std::vector<MenuItem> items = signalSourceItems(paths.demoFolderPath(), paths.recorderFolder);
        for (const MenuItem& item : items) {
            list.addTextItem(item.label, item.id);
        }
        const k6200::InstrumentState& state = k6200::InstrumentState::instance();
        // An open record decides first, then a first unit of the demo kind; anything else counts
        // as live. The kind and the unit's name together pick the item to select.
        const int32_t current = state.hasRecordUnit()      ? sourceitem::Record
            : state.firstUnitKind() == k6200::UnitKindDemo ? sourceitem::Demo
                                                           : sourceitem::Live;
        list.select(signalSourceItemToSelect(items, unitNameText(state), current));
    }
    page.showList();
    page.setListSoftKeys();
}

void SourceLists::openProfiles(Screen& page)
{
    if (!page.openSubList(profilesListKind)) {
        return;
    }
    list_ = page.subList();
    CSelectDialog& list = *list_;
    list.title = ProfilesTexts.SelectProfile;
    list.enterText = &ButtonsTexts.Ok;
    list.escText = &ButtonsTexts.Cancel;
    list.f3Text = &ButtonsTexts.Delete;
    list.flags.pageKeys = true;
    list.flags.ownF3 = true;
    fillProfiles();
    page.showList();
    page.setListSoftKeys();
}

// The null test matters: once the dialog is destroyed the guarded pointer is null too, and two
// null pointers would otherwise count as a match.
bool SourceLists::owns(const CSelectDialog* list) const
{
    return list != nullptr && list == list_.data();
}

bool SourceLists::f3Enabled() const
{
    return list_ && list_->id() == profilesListKind && list_->selectedItemId() == profileitem::Stored;
}

// Rebuilds the items from the profiles folder and selects the one for the current profile. Callers
// that want another selection must set it afterwards.
void SourceLists::fillProfiles()
{
    CSelectDialog* list = list_.data();
    if (list == nullptr) {
        return;
    }
    list->clear();
    const Config& config = Config::instance();
    const std::vector<ProfileItem> items
        = profileItems(config.profileName(), platform::widePath(config.profilesFolder()));
    for (const ProfileItem& item : items) {
        list->addTextItem(item.label, item.id);
    }
    list->select(profileItemToSelect(items, config.profileName()));
}

// Enter and Right both count as a choice. Any other action closes the list without changing
// anything.
void SourceLists::onSelect(Screen& page, int action, int32_t id, const std::wstring& text)
{
    if (!list_) {
        return;
    }
    constexpr int enter = 1;
    constexpr int right = 4;
    const bool chosen = action == enter || action == right;
    const int kind = list_->id();
    if (kind == signalSourceListKind) {
        if (chosen) {
            k6200::InstrumentState& state = k6200::InstrumentState::instance();
            const std::wstring& records = k6200::PathTable::current().recorderFolder;
            // Any choice ends a batch that runs; the batch's own choice starts a new one at its
            // first record, which the page measures at START.
            k6200::RecordBatch::setRunning(nullptr);
            if (id == sourceitem::AllRecords) {
                // The batch gets a function that opens a record by folder and name, so it can move
                // from record to record through the instrument state.
                k6200::RecordBatch::setRunning(
                    std::make_unique<k6200::RecordBatch>(records, [](std::wstring_view folder, std::wstring_view name) {
                        return k6200::InstrumentState::instance().openRecordUnit(folder, name, true);
                    }));
                // A batch that cannot open a first record is dropped at once and does not stay as
                // the running one.
                if (!k6200::RecordBatch::running()->openNext()) {
                    k6200::RecordBatch::setRunning(nullptr);
                }
            } else if (id == sourceitem::Live) {
                state.useHardwareUnits();
            } else if (id == sourceitem::Demo) {
                GlobalSettings::live().demoFile = text;
                state.useDemoUnits();
            } else if (id == sourceitem::Record && !state.isRecordOpen(records, text)) {
                state.openRecordUnit(records, text, true);
            }
            // Runs for each chosen item, also when the source stays the same, so the page always
            // hears of the choice.
            saveSettings([] { Config::instance().writeRecordSource(); });
            page.onInputDeviceChanged();
        }
        page.closeSubList();
    } else if (kind == profilesListKind) {
        if (!chosen) {
            page.closeSubList();
            return;
        }
        Config& config = Config::instance();
        switch (id) {
        case profileitem::SaveToCurrent:
            if (config.saveCurrentProfile()) {
                showMessage(ProfilesTexts.SettingsSaved);
                page.closeSubList();
            } else {
                // The list stays open after a failed save, so the user can pick another item.
                showMessage(ProfilesTexts.SettingsNotSaved);
            }
            break;
        case profileitem::SaveAsNew: {
            const std::wstring name = askNewProfile();
            // The name dialog has run in between, so the list is filled again even after a cancel
            // and the pointer is tested once more before use.
            fillProfiles();
            if (list_ && !name.empty()) {
                for (int i = 0; i < list_->count(); ++i) {
                    // Both id and label must match, because a stored profile could bear the same
                    // text as one of the fixed items.
                    if (list_->item(i).id == profileitem::Stored && list_->item(i).label == name) {
                        list_->select(i);
                    }
                }
            }
            page.showList();
            break;
        }
        case profileitem::Factory:
        case profileitem::Stored: {
            // Must come before the load, which may replace the sensors the flags belong to.
            k6200::InstrumentState::instance().rememberIcpFlags();
            const bool saved = config.loadProfile(id == profileitem::Factory ? std::wstring() : text);
            page.closeSubList();
            // The settings are applied whatever loadProfile returned; a false result only adds the
            // message, shown after the page has its new language.
            applyLoadedSettings(page);
            if (!saved) {
                showMessage(ProfilesTexts.SettingsNotSaved);
            }
            break;
        }
        default:
            break;
        }
    }
}

void SourceLists::onRight()
{
    if (list_ && list_->id() == signalSourceListKind && list_->selectedItemId() == sourceitem::Record) {
        showRecordProperties(list_->selectedText());
    }
}

void SourceLists::onF3(Screen& page)
{
    if (!f3Enabled()) {
        return;
    }
    // Kept before the deletion because filling the list moves the selection to the current
    // profile.
    const int index = list_->selectedIndex();
    if (deleteProfile(page, list_->selectedText())) {
        fillProfiles();
        page.showList();
        if (list_) {
            // Keeps the cursor in place: deleting index 2 of 5 selects the item that moved up to
            // 2, and deleting the last, index 4, leaves 4 items and selects 3.
            list_->select(std::min(index, list_->count() - 1));
        }
    }
}

std::wstring SourceLists::askNewProfile()
{
    Config& config = Config::instance();
    // The folder is made before the name is asked, so the user does not type a name that could not
    // be stored.
    if (k6200::makeDirectoriesOnDisc(platform::widePath(config.profilesFolder())) != InterfaceError::NoError) {
        showMessage(ProfilesTexts.ProfileCouldNotBeCreated, ProfilesTexts.ProfileDirectoryCouldNotBeCreated);
        return {};
    }
    std::error_code error;
    std::wstring name;
    for (;;) {
        // The last entry is offered again after a refusal, so it can be corrected.
        CTextEditDlg entry(ProfilesTexts.EnterProfileName, name, 49, profileNameForbidden);
        if (entry.runModal() != 1) {
            return {};
        }
        name = entry.text();
        // A name is also refused when Config gives no file path for it.
        if (!k6200::isValidFolderName(name) || profileFile(name).empty()) {
            showMessage(ProfilesTexts.ProfileCouldNotBeCreated, MessagesTexts.WrongName);
        } else if (std::filesystem::exists(profileFile(name), error)) {
            showMessage(ProfilesTexts.ProfileCouldNotBeCreated, ProfilesTexts.ProfileAlreadyExists);
        } else {
            constexpr int32_t writeFailed = 24;
            if (config.saveProfile(name)) {
                showMessage(ProfilesTexts.SettingsSaved);
            } else {
                showMessage(ProfilesTexts.ProfileCouldNotBeCreated, interfaceErrorText(writeFailed));
            }
            return name;
        }
    }
}

// True tells onF3 to fill the list again. A declined question or a failed removal gives false and
// leaves the list as it is.
bool SourceLists::deleteProfile(Screen& page, const std::wstring& name)
{
    if (!askDeleteQuestion(name)) {
        return false;
    }
    Config& config = Config::instance();
    // The current profile is released before its file is deleted, so the settings do not go on
    // naming a profile that is gone. The page is redrawn for the same reason.
    if (config.profileName() == name) {
        const bool saved = config.setProfileName(L"");
        page.update();
        if (!saved) {
            showMessage(ProfilesTexts.SettingsNotSaved);
        }
    }
    std::error_code error;
    // remove also returns false, with no error set, when the file was not there; ENOENT stands in
    // for that case so the message has a cause to show.
    if (!std::filesystem::remove(profileFile(name), error)) {
        // The item stays: the list shows what is on the disc.
        errno = error ? error.value() : ENOENT;
        showErrnoMessage(ProfilesTexts.ProfileNotDeleted);
        return false;
    }
    return true;
}
