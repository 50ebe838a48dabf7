#include "server/command/ProjectUpload.h"

#include <string_view>

#include "platform/FileReplace.h"
#include "platform/WideText.h"
#include "server/core/ServerCore.h"
#include "server/data/R26Meas.h"
#include "server/data/ServerScriptFields.h"
#include "server/engine/EngineWatchdog.h"
#include "server/log/ServerLog.h"
#include "server/protocol/ServerCommand.h"

namespace r2616 {

namespace {

const k6200::MeasParams* paramsOf(const OnlineScriptMeasurement& record)
{
    const auto* measurement = record.node.content.measurement();
    return measurement != nullptr ? &measurement->params : nullptr;
}

} // namespace

std::wstring projectDifference(const k6200::OnlineScript& previous, const k6200::OnlineScript& next)
{
    if (platform::toUtf16(previous.projectName) != platform::toUtf16(next.projectName)) {
        return L"different project names";
    }
    for (const auto& added : next.measurements) {
        for (const auto& old : previous.measurements) {
            if (old.node.externalKey2 != added.node.externalKey2) {
                continue;
            }
            const k6200::MeasParams* a = paramsOf(old);
            const k6200::MeasParams* b = paramsOf(added);
            const uint32_t typeA = a != nullptr ? static_cast<uint32_t>(a->dataType()) : 0;
            const uint32_t typeB = b != nullptr ? static_cast<uint32_t>(b->dataType()) : 0;
            if (typeA != typeB) {
                return L"different type";
            }
            const k6200::Unit* unitA = a != nullptr ? a->getUnit() : nullptr;
            const k6200::Unit* unitB = b != nullptr ? b->getUnit() : nullptr;
            if (unitA != nullptr && unitB != nullptr && !(*unitA == *unitB)) {
                return L"different units";
            }
            break;
        }
    }
    return {};
}

int32_t uploadProject(ServerCore& core, int32_t connection, const uint8_t* bytes, size_t count)
{
    const ServerPaths& paths = core.paths();
    logPrint("C%04d: CMD CFG", connection);
    std::error_code error;
    std::filesystem::create_directories(paths.dataFolder, error);
    k6200::OnlineScript next;
    if (count == 0
        || !platform::replaceFile(paths.uploadFile, std::string_view(reinterpret_cast<const char*>(bytes), count))) {
        logPrint("C%04d: err writing cfg file", connection);
        return SRV_ERR_FAILED;
    }
    if (next.loadFile(paths.uploadFile, ServerScriptFields::instance()) != 0) {
        std::filesystem::remove(paths.uploadFile, error);
        logPrint("C%04d: cfg refused: not a readable script", connection);
        return SRV_ERR_FAILED;
    }
    std::filesystem::remove(paths.previousScriptFile, error);
    std::filesystem::rename(paths.scriptFile, paths.previousScriptFile, error);
    std::filesystem::rename(paths.uploadFile, paths.scriptFile, error);
    if (error) {
        logPrint("C%04d: err writing cfg file", connection);
        return SRV_ERR_FAILED;
    }
    logPrint("C%04d: cfg written", connection);

    bool clearRegulators = false;
    k6200::OnlineScript previous;
    if (previous.loadFile(paths.previousScriptFile, ServerScriptFields::instance()) == 0) {
        logPrint("C%04d: comparing old&new config", connection);
        const std::wstring difference = projectDifference(previous, next);
        if (difference.empty()) {
            logPrint("C%04d: projects are equal", connection);
        } else {
            logPrint("C%04d: procects difference : '%s' deleting directory content", connection,
                platform::toUtf8(difference));
            clearRegulators = true;
        }
    }
    logPrint("C%04d: restarting WD", connection);
    core.stopWatchdog();
    if (clearRegulators) {
        deleteDirectoryContent(paths.regulatorFolder);
    }
    core.startWatchdog();
    return SRV_OK;
}

} // namespace r2616
