#include "server/data/ServerScriptFile.h"

#include "core/stream/InterfaceError.h"
#include "server/data/ServerScriptFields.h"
#include "server/log/ServerLog.h"

namespace r2616 {

int32_t loadServerScript(k6200::OnlineScript& script, const std::filesystem::path& file, std::string_view who)
{
    // Refused by the open itself: a link put in the file's place after a check would still be followed.
    const int32_t code = script.loadFile(file, ServerScriptFields::instance(), k6200::StreamFile::Links::Refuse);
    if (code == InterfaceError::InvalidPath) {
        logPrint("%s: Link refused - %s", who, file.string());
    }
    return code;
}

} // namespace r2616
