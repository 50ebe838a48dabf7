/*
 * Decides whether a run gets an online link: the settings are loaded into the shared config
 * object, and the interface is built, on its default port, only when they ask for the queue.
 */
#include "online/interface/OnlineLink.h"

#include "core/log/Log.h"
#include "core/paths/PathTable.h"
#include "online/config/OnlineQueueCfg.h"
#include "online/interface/OnlineInterface.h"
#include "platform/FsPath.h"

namespace k6200 {

std::unique_ptr<OnlineInterface> makeOnlineLink(const std::wstring& projectName)
{
    OnlineQueueCfg& config = OnlineQueueCfg::instance();
    // Comes before the OnlineInterface constructor too, which reads the same instance.
    config.load(platform::fsPath(PathTable::current().onlineConfigPath()));
    if (!config.isQueueUsed()) {
        return nullptr;
    }
    Log::instance().print(0, L"MeasEngine: registering OnlineInterface");
    return std::make_unique<OnlineInterface>(projectName);
}

} // namespace k6200
