/*
 * Runs the settings dialogs on a copy of the live settings and takes the edited copy over only
 * when runParams returns true. Each function then makes the result live before it calls
 * saveSettings, because the callback hands Config no settings to write. A dialog that is not
 * accepted changes nothing and gives false.
 */
#include "ui/dialogs/SettingsMenuDialogs.h"

#include "core/instrument/InstrumentState.h"
#include "core/settings/Config.h"
#include "core/settings/ModuleSettings.h"
#include "ui/dialogs/CMeasSettingsDialog.h"
#include "ui/dialogs/RunupGlobalsDlg.h"
#include "ui/dialogs/SpecSettingsDlg.h"
#include "ui/dialogs/SettingsSave.h"
#include "ui/dialogs/SpeedCheckParamDlg.h"

bool editTriggerSettings()
{
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    // Unit 0 supplies the values shown, so without a first unit there is nothing to edit and no
    // dialog opens.
    const k6200::MeasuringUnit* first = state.unit(0);
    if (first == nullptr) {
        return false;
    }
    CMeasSettingsDialog dialog;
    dialog.load(first->setup.trigger, *first, state.unitCount());
    if (!dialog.runParams()) {
        return false;
    }
    for (int32_t u = 0; u < state.unitCount(); ++u) {
        *state.triggerSettings(u) = dialog.settings();
    }
    // saveSettings tells the user itself when writing fails; the settings stay live either way, so
    // true here means accepted.
    saveSettings([] { Config::instance().writeTriggerSettings(); });
    return true;
}

bool editSpecSettings()
{
    SpecSettingsDlg dialog(ModuleSettings::live().spec);
    if (!dialog.runParams()) {
        return false;
    }
    ModuleSettings::live().spec = dialog.settings();
    saveSettings([] { Config::instance().writeSpecSettings(); });
    return true;
}

bool editRunupGlobals()
{
    RunupGlobalsDlg dialog(ModuleSettings::live().runup);
    if (!dialog.runParams()) {
        return false;
    }
    ModuleSettings::live().runup = dialog.settings();
    saveSettings([] { Config::instance().writeRunupGlobals(); });
    return true;
}

bool editSpeedCheck()
{
    SpeedCheckParamDlg dialog(ModuleSettings::live().speedCheck);
    if (!dialog.runParams()) {
        return false;
    }
    ModuleSettings::live().speedCheck = dialog.settings();
    saveSettings([] { Config::instance().writeSpeedCheck(); });
    return true;
}
