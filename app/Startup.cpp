#include "app/Startup.h"

#include <QMessageBox>

#include <memory>

#include "app/COrvDlg.h"
#include "app/ModulePages.h"
#include "app/OrvApplication.h"
#include "app/TerminationSignals.h"
#include "graph/GraphFactory.h"
#include "platform/SleepInhibitor.h"

OrvScreens::OrvScreens(int& argc, char** argv)
    : argc_(argc)
    , argv_(argv)
{
}

void OrvScreens::refuseSecondInstance()
{
    OrvApplication application(argc_, argv_);
    QMessageBox::critical(nullptr, QStringLiteral("Error"), QStringLiteral("R2600 running"));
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
    registerModulePages();
    registerGraphKinds(GraphFactory::instance());
    COrvDlg dialog;
    const TerminationSignals terminationSignals(dialog);
    dialog.initDialog(true);
    if (terminationSignals.received()) {
        dialog.close();
    }
    if (dialog.isVisible()) {
        QApplication::exec();
    }
}
