/*
 * Brackets settings writes in one step of the Config store and shows a message when the commit
 * fails.
 */
#include "ui/dialogs/SettingsSave.h"

#include "core/settings/Config.h"
#include "text/sections/ProfilesTexts.h"
#include "ui/dialogs/CMsgDlg.h"

bool saveSettings(const std::function<void()>& write)
{
    // The step must be open before write runs, so that commit covers its sections together.
    SettingsStep step = Config::instance().step();
    write();
    if (step.commit()) {
        return true;
    }
    showMessage(ProfilesTexts.SettingsNotSaved);
    return false;
}

bool saveGlobalSettings()
{
    return saveSettings([] {
        Config& config = Config::instance();
        config.writeGlobals();
        config.writeGlobals2();
    });
}
