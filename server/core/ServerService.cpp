/*
 * Ties the log and the server core into one lifetime: the log is installed before the core exists,
 * so that the core's first lines reach it, and flushed after the core is gone.
 */
#include "server/core/ServerService.h"

#include "server/log/ServerLog.h"

namespace r2616 {

ServerService::ServerService(
    const std::filesystem::path& programFolder, bool echoLog, std::function<void()> endRequest)
{
    const ServerPaths paths(programFolder);
    auto log = std::make_unique<LogFile>(false, 0, paths.logBase);
    log->setEcho(echoLog);
    setServerLog(std::move(log));
    logPrint("===============");
    logPrint("Service v 2.0 start...");
    core_ = std::make_unique<ServerCore>(paths, ServerSettings::load(paths.settingsFile));
    core_->setEndRequest(std::move(endRequest));
    core_->start();
}

ServerService::~ServerService() { stop(); }

void ServerService::stop()
{
    // The core is released by the first stop, so the destructor's call after an explicit one does
    // nothing.
    if (!core_) {
        return;
    }
    logPrint("Service stopping...");
    core_->stop();
    logPrint("threads stopped....");
    core_.reset();
    logPrint("Service stop");
    logPrint("===============");
    flushServerLog();
}

} // namespace r2616
