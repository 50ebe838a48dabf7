/*
 * Lets the user pick the colour scheme and button text colour, and create or delete scheme files.
 * The dialog edits a copy of the settings, which editAppearance takes over after Save. Deleting a
 * scheme is the exception: it acts at once on the folder and on both the copy and the live
 * settings. editAppearance therefore compares the live settings with a snapshot taken before the
 * dialog to find out whether colours must be applied and settings saved.
 */
#include "ui/dialogs/CAppearanceDlg.h"

#include <system_error>

#include "core/files/PathText.h"
#include "core/paths/PathTable.h"
#include "core/util/Printf.h"
#include "platform/FsPath.h"
#include "text/sections/BalancerProtocolTexts.h"
#include "text/sections/GlobalDlgTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/ScreenDataDisc.h"
#include "ui/dialogs/SettingsSave.h"
#include "ui/model/ColourScheme.h"
#include "ui/model/FileTitles.h"
#include "ui/resources/GuiResources.h"

namespace {

constexpr int32_t schemeRow = 19;
constexpr int32_t buttonColourRow = 20;

// Schemes 0 and 1 are built in and take their label from the language texts; any other number
// shows the stored name.
std::wstring schemeText(int32_t scheme, const std::wstring& name)
{
    if (scheme == 0) {
        return GlobalDlgTexts.ColorSchemeBlack;
    }
    return scheme == 1 ? GlobalDlgTexts.ColorSchemeWhite.str() : name;
}

} // namespace

CAppearanceDlg::CAppearanceDlg(const GlobalSettings& settings)
    : edited_(settings)
{
    buttonColours_.add(GlobalDlgTexts.ButtonTextColorBlack, 0);
    buttonColours_.add(GlobalDlgTexts.ButtonTextColorWhite, 0xFFFFFF);
    readSchemes();
}

void CAppearanceDlg::readSchemes()
{
    // Emptied first, because the list is read again after a deletion. The files stand between the
    // two built-in schemes and the create entry.
    schemes_ = {};
    schemes_.add(GlobalDlgTexts.ColorSchemeBlack, { 0, {} });
    schemes_.add(GlobalDlgTexts.ColorSchemeWhite, { 1, {} });
    for (const std::wstring& name : listFileTitles(k6200::PathTable::current().colourFolder)) {
        schemes_.add(name, { namedScheme, name });
    }
    schemes_.add(GlobalDlgTexts.ColorSchemeCreate, { createScheme, {} });
}

void CAppearanceDlg::fillRows(std::vector<ParamRow>& rows)
{
    rows.push_back({ schemeRow, GlobalDlgTexts.ColorScheme, schemeText(edited_.colorScheme, edited_.colorSchemeName) });
    rows.push_back(
        { buttonColourRow, GlobalDlgTexts.ButtonTextColor, buttonColours_.labelOf(edited_.buttonTextColor, L"???") });
}

void CAppearanceDlg::fillChoices(int32_t rowId, std::vector<ParamChoice>& choices)
{
    if (rowId == schemeRow) {
        // present() blanks the name for a built-in scheme. Entries are compared by number and
        // name, so a leftover name would otherwise match no entry.
        schemes_.fill(choices, present());
    } else if (rowId == buttonColourRow) {
        buttonColours_.fill(choices, edited_.buttonTextColor);
    }
}

void CAppearanceDlg::applyChoice(int32_t rowId, int index)
{
    if (rowId == buttonColourRow) {
        edited_.buttonTextColor = *buttonColours_.value(index);
        return;
    }
    const Scheme& chosen = *schemes_.value(index);
    // Creating a file is an action, not a selection: the edited scheme stays as it was.
    if (chosen.number == createScheme) {
        createSchemeFile();
        return;
    }
    edited_.colorScheme = chosen.number;
    edited_.colorSchemeName = chosen.name;
}

void CAppearanceDlg::createSchemeFile()
{
    const std::wstring disc = screenDataDisc().waitForDataDisc();
    if (disc.empty()) {
        return;
    }
    // The file holds the colours in use, so its name comes from the live settings and not from the
    // edited copy: a live scheme called Night gives Night.col.cpy.
    const GlobalSettings& live = GlobalSettings::live();
    // A copy beside the data disc's files: the user renames it into the colour folder.
    const std::wstring name = schemeText(live.colorScheme, live.colorSchemeName) + L".col.cpy";
    const std::wstring path = k6200::pathJoin(disc, name);
    if (!GuiResources::instance().scheme().writeColorFile(platform::fsPath(path))) {
        showMessage(printfText(std::wstring_view(BalancerProtocolTexts.NotSaved.str()), path));
    }
}

void CAppearanceDlg::onChoiceMoved(int32_t rowId, int index)
{
    const Scheme* highlighted = rowId == schemeRow ? schemes_.value(index) : nullptr;
    // Only schemes that come from a file can be deleted, so the key is off for the built-in ones
    // and for the create entry.
    setDeleteKeyEnabled(highlighted != nullptr && highlighted->number == namedScheme);
}

void CAppearanceDlg::onChoiceCommand(int32_t rowId, int index)
{
    const Scheme* highlighted = rowId == schemeRow ? schemes_.value(index) : nullptr;
    if (highlighted == nullptr || highlighted->number != namedScheme) {
        return;
    }
    const Scheme scheme = *highlighted;
    if (!askDeleteQuestion(scheme.name)) {
        return;
    }
    // Both sets fall back to the black scheme if they name the deleted one. The live settings need
    // it too, because after Esc the edited copy is dropped.
    for (GlobalSettings* settings : { &edited_, &GlobalSettings::live() }) {
        if (settings->colorScheme == namedScheme && settings->colorSchemeName == scheme.name) {
            settings->colorScheme = 0;
            settings->colorSchemeName.clear();
        }
    }
    std::error_code error;
    // With the error code the removal does not throw. A file that could not be removed shows up
    // again when the folder is read next.
    std::filesystem::remove(
        platform::fsPath(k6200::PathTable::current().colourFolder) / platform::fsPath(scheme.name + L".col"), error);
    readSchemes();
    reopenChoices();
}

AppearanceResult editAppearance()
{
    GlobalSettings& live = GlobalSettings::live();
    const int32_t schemeBefore = live.colorScheme;
    // Taken before the dialog runs, since a deletion inside it can already change the live
    // settings.
    const GlobalSettings before = live;
    CAppearanceDlg dialog(live);
    AppearanceResult result;
    if (dialog.runParams()) {
        // Save counts as a change even when the values are the same, so the settings are written
        // in any case.
        live = dialog.settings();
        result.settingsChanged = true;
        result.buttonTextColourChanged = live.buttonTextColor != before.buttonTextColor;
    }
    // Covers both ways to a new scheme: one chosen and saved, and the fallback after a deletion,
    // which holds even after Esc.
    const bool schemeChanged = live.colorScheme != schemeBefore || live.colorSchemeName != before.colorSchemeName;
    if (schemeChanged) {
        GuiResources::instance().applyColorScheme();
        result.settingsChanged = true;
    }
    if (result.settingsChanged) {
        saveGlobalSettings();
    }
    return result;
}
