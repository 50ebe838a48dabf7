// R2616_Monitor: shows the state of the monitoring server of this computer, or, with
// "R2616_Monitor.ini" beside the program, of the server it names.

#include <QApplication>

#include "core/paths/PathTable.h"
#include "monitor/CR2600_MonitorDlg.h"
#include "monitor/model/SystemMonitorHost.h"
#include "platform/FsPath.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const auto programFolder = platform::fsPath(k6200::runningProgramFile()).parent_path();
    monitor::SystemMonitorHost host;
    monitor::CR2600_MonitorDlg window(monitor::MonitorSettings::load(programFolder), host);
    window.show();
    return QApplication::exec();
}
