/*
 * Builds the measurement objects from the online script and hands out plain pointers to them. The
 * map owns the objects, so a pointer from find or getMeasList is valid only until the next load or
 * clear; the mutex guards the map, not the use of an object after the call returns.
 */
#include "server/data/DataServer.h"

#include "platform/WideText.h"
#include "server/data/ServerScriptFields.h"
#include "server/data/ServerScriptFile.h"
#include "server/log/ServerLog.h"

namespace r2616 {

CR26DataServer::CR26DataServer(const std::filesystem::path& scriptFile)
    : scriptFile_(scriptFile)
{
    load();
}

void CR26DataServer::load()
{
    std::lock_guard lock(mutex_);
    // Emptied before the script is read, so a failed load leaves nothing old behind. clear locks
    // the mutex again, which is why it is recursive.
    clear();
    k6200::OnlineScript script;
    if (loadServerScript(script, scriptFile_, "CFG") != 0) {
        return;
    }
    for (const auto& record : script.measurements) {
        const auto* measurement = record.node.content.measurement();
        if (measurement != nullptr && !isServerMeasurementType(measurement->params.dataType())) {
            logPrint("Measurement %s of type %d skipped", platform::toUtf8(measurementName(record.node)),
                static_cast<int>(measurement->params.dataType()));
            continue;
        }
        auto meas = std::make_unique<CR26ServerMeas>(record.node);
        meas->refresh();
        const std::wstring name = meas->name();
        // Assigning to a name already present destroys the earlier object.
        measurements_[name] = std::move(meas);
    }
}

void CR26DataServer::clear()
{
    std::lock_guard lock(mutex_);
    measurements_.clear();
}

CR26ServerMeas* CR26DataServer::find(const std::wstring& name)
{
    std::lock_guard lock(mutex_);
    auto found = measurements_.find(name);
    return found != measurements_.end() ? found->second.get() : nullptr;
}

bool CR26DataServer::getMeasList(MeasMap& map)
{
    std::lock_guard lock(mutex_);
    for (const auto& [name, meas] : measurements_) {
        map[name] = meas.get();
    }
    return true;
}

} // namespace r2616
