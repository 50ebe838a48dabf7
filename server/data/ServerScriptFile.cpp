#include "server/data/ServerScriptFile.h"

#include "core/stream/InterfaceError.h"
#include "server/data/ServerScriptFields.h"
#include "server/log/ServerLog.h"

namespace r2616 {

int32_t loadServerScript(k6200::OnlineScript& script, const std::filesystem::path& file, std::string_view who)
{
    std::error_code error;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(file, error))) {
        script.releaseRecords();
        logPrint("%s: Link refused - %s", who, file.string());
        return InterfaceError::InvalidPath;
    }
    return script.loadFile(file, ServerScriptFields::instance());
}

} // namespace r2616
