/*
 * Gives each screen its own application object, which lives only for that call.
 */
#include "ui/app/Startup.h"

#include <QMessageBox>

#include "ui/app/COrvDlg.h"
#include "ui/app/OrvApplication.h"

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
    OrvApplication application(argc_, argv_);
    // Declared after the application so that it is destroyed first: widgets must not outlive
    // QApplication.
    COrvDlg dialog;
    dialog.initDialog(true);
    QApplication::exec();
}
