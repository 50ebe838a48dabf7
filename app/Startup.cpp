#include "app/Startup.h"

#include <memory>

#include "app/COrvDlg.h"
#include "app/ModulePages.h"
#include "app/OrvApplication.h"
#include "app/TerminationSignals.h"
#include "core/paths/PathTable.h"
#include "core/settings/GlobalSettings.h"
#include "core/settings/IniValue.h"
#include "graph/GraphFactory.h"
#include "platform/SleepInhibitor.h"
#include "text/lang/Localization.h"
#include "text/sections/LauncherTexts.h"

OrvScreens::OrvScreens(int& argc, char** argv)
    : argc_(argc)
    , argv_(argv)
{
}

void OrvScreens::refuseSecondInstance()
{
    OrvApplication application(argc_, argv_);
    // In the language of the instance that runs; its settings are only read.
    Localization::instance().registerSections();
    GlobalSettings& settings = GlobalSettings::live();
    settings.language = readIniText(L"globals", L"language", settings.language, k6200::PathTable::current().settingsFile);
    COrvDlg window;
    window.showAlone(LauncherTexts.AlreadyRunning);
}

void OrvScreens::runMainWindow()
{
    // The machine and its display stay awake while the program runs, where the system lets it; taken
    // here so test fixtures and the screens tool, which set up the window too, take no lock.
    std::unique_ptr<platform::SleepInhibitor> awake
        = platform::SleepInhibitor::take("sleep:idle", "Measuring instrument");
    if (!awake) {
        awake = platform::SleepInhibitor::take("sleep", "Measuring instrument");
    }
    OrvApplication application(argc_, argv_);
    registerGraphKinds(GraphFactory::instance());
    registerModulePages();
    COrvDlg dialog;
    const TerminationSignals terminationSignals([&dialog] { dialog.endOnRequest(); });
    dialog.initDialog(true);
    if (dialog.isVisible()) {
        QApplication::exec();
    }
}
