#include "ui/app/Startup.h"

#include <QMessageBox>

#include <filesystem>
#include <system_error>

#include "core/log/Log.h"
#include "core/paths/PathTable.h"
#include "core/paths/ProgramVersion.h"
#include "core/settings/Config.h"
#include "platform/FsPath.h"
#include "platform/SingleInstance.h"
#include "text/lang/Localization.h"
#include "ui/app/COrvDlg.h"
#include "ui/app/OrvApplication.h"

namespace {

// Named after the mutex the program has always held while it runs.
constexpr std::string_view instanceLockName = "K6200_RUNNING";

void createFolder(const std::wstring& folder)
{
    std::error_code ignored;
    std::filesystem::create_directory(platform::fsPath(folder), ignored);
}

} // namespace

int runOrv(int argc, char** argv)
{
    OrvApplication application(argc, argv);
    k6200::PathTable::build(L"");
    const k6200::PathTable& paths = k6200::PathTable::current();

    // Before anything changes a file: a second instance must leave everything as the first has it.
    platform::SingleInstanceLock instance;
    if (!instance.acquire(instanceLockName)) {
        QMessageBox::critical(nullptr, QStringLiteral("Error"), QStringLiteral("R2600 running"));
        return 0;
    }

    createFolder(paths.dataFolder);
    createFolder(paths.logFolder);
    Log& log = Log::instance();
    log.open(paths.logFolder, paths.startTime);
    log.print(0, L"Signal Analyser started...");
    log.print(0, L"Version: %s", k6200::versionText());

    Localization::instance().registerSections();
    Config& config = Config::instance();
    config.init(platform::fsPath(paths.settingsFile), platform::fsPath(paths.profilesFolder));
    config.load();

    {
        COrvDlg dialog;
        dialog.initDialog();
        dialog.showForScreen();
        QApplication::exec();
    }
    log.print(0, L"App Terminated");
    return 0;
}
