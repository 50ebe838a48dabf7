/*
 * Shows the viewer's window twice on an emulated computer whose server service is stopped, first
 * with no settings file and then with one that names a server, and hands each to the caller's save
 * function once it has polled.
 */
#include "tools/screens/ViewerScreens.h"

#include <QApplication>

#include <fstream>
#include <thread>

#include "monitor/CR2600_MonitorDlg.h"
#include "monitor/model/MonitorHost.h"
#include "testing/TempDir.h"

namespace {

// A computer whose server service is installed and stopped.
class StoppedService : public monitor::MonitorHost {
public:
    uint8_t serviceState() override { return monitor::ServiceStopped | monitor::ServiceStartable | monitor::ServiceOnDemand; }
    bool analyserRunning() override { return false; }
    void startService() override { }
    void stopService() override { }
    void runUnitProgram(const std::filesystem::path&) override { }
};

void saveWhenPolled(monitor::CR2600_MonitorDlg& window, const std::function<void(QWidget&, const char*)>& save,
    const char* name)
{
    window.show();
    // The wait has no time limit: only the window's first counted update ends it. The sleep keeps
    // the loop from taking a whole processor.
    while (window.updatesShown() == 0) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    QApplication::processEvents();
    save(window, name);
}

} // namespace

void saveViewerScreens(const std::function<void(QWidget&, const char*)>& save)
{
    // Port 9 (discard) has no server on the loopback.
    testing_support::TempDir folder;
    StoppedService host;
    {
        monitor::CR2600_MonitorDlg local(monitor::MonitorSettings::load(folder.path()), host, 9);
        saveWhenPolled(local, save, "viewer-no-server");
    }
    // The unnamed stream closes at the end of this statement, so the file is complete when the
    // next line loads it.
    std::ofstream(folder / "R2616_Monitor.ini") << "[Setup]\r\nServer=127.0.0.1\r\n";
    monitor::CR2600_MonitorDlg watching(monitor::MonitorSettings::load(folder.path()), host, 9);
    saveWhenPolled(watching, save, "viewer-watch-only");
}
