#include "server/command/ProjectUpload.h"

#include <mutex>
#include <string_view>

#include <fmt/printf.h>

#include "core/files/FileCreation.h"
#include "core/stream/InterfaceError.h"
#include "platform/FileReplace.h"
#include "platform/FsPath.h"
#include "platform/WideText.h"
#include "server/core/ServerCore.h"
#include "server/data/R26Meas.h"
#include "server/data/ServerScriptFile.h"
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

// The difference that makes the regulators' history no longer fit the checked upload, judged
// against the script in its place; empty without one, as when none is there, it is a link or it does
// not read.
std::wstring historyDifference(const ServerPaths& paths, const k6200::OnlineScript& next, const std::string& who)
{
    k6200::OnlineScript previous;
    if (loadServerScript(previous, paths.scriptFile, who) != 0) {
        return {};
    }
    logPrint("%s: comparing old&new config", who);
    const std::wstring difference = projectDifference(previous, next);
    if (difference.empty()) {
        logPrint("%s: projects are equal", who);
    }
    return difference;
}

// The difference found, with what becomes of the history: it goes with its script, and an upload
// that was not taken keeps it.
void logDifference(const std::string& who, const std::wstring& difference, bool taken)
{
    if (difference.empty()) {
        return;
    }
    if (taken) {
        logPrint("%s: procects difference : '%s' deleting directory content", who, platform::toUtf8(difference));
    } else {
        logPrint("%s: procects difference : '%s' keeping directory content", who, platform::toUtf8(difference));
    }
}

// Clears the history that a replaced project left and then its mark; a history that could not be
// cleared keeps the mark for the next start.
void clearOutdatedRegulators(const ServerPaths& paths)
{
    std::error_code error;
    if (deleteDirectoryContent(paths.regulatorFolder, error)) {
        std::filesystem::remove(paths.regulatorsOutdatedMark, error);
    }
}

// The checked upload takes the script's place in one rename, the script kept as the previous one by
// a second link to it. Every step can be done again, so the next start completes an upload that a
// stop cut short with these same steps; until the rename the script in place stays whole.
bool placeUpload(const ServerPaths& paths, bool clearRegulators)
{
    std::error_code error;
    std::filesystem::remove(paths.previousScriptFile, error);
    if (std::filesystem::exists(paths.scriptFile, error)) {
        std::filesystem::create_hard_link(paths.scriptFile, paths.previousScriptFile, error);
        if (error) {
            return false;
        }
    }
    if (clearRegulators && !platform::replaceFile(paths.regulatorsOutdatedMark, {})) {
        return false;
    }
    // The upload was written by replaceFile and then checked; only its rename into place is left.
    std::filesystem::rename(paths.uploadFile, paths.scriptFile, error);
    if (error) {
        if (clearRegulators) {
            std::filesystem::remove(paths.regulatorsOutdatedMark, error);
        }
        return false;
    }
    return true;
}

// The upload into place, and the regulators' history of a project that differs away. The history
// goes only with the script it belongs to: an upload that fails keeps both, and a mark made before
// the rename tells the next start to clear a history that a stop kept.
bool takeUpload(const ServerPaths& paths, const std::wstring& difference, const std::string& who)
{
    const bool taken = placeUpload(paths, !difference.empty());
    logDifference(who, difference, taken);
    if (taken && !difference.empty()) {
        clearOutdatedRegulators(paths);
    }
    return taken;
}

// An upload that a stop cut short before its rename.
void completeUpload(const ServerPaths& paths)
{
    std::error_code error;
    // An upload that had moved the script aside before its own took the place: the script goes back.
    if (!std::filesystem::exists(paths.scriptFile, error) && std::filesystem::exists(paths.previousScriptFile, error)) {
        std::filesystem::rename(paths.previousScriptFile, paths.scriptFile, error);
    }
    k6200::OnlineScript next;
    if (loadServerScript(next, paths.uploadFile, "CFG") != 0) {
        std::filesystem::remove(paths.uploadFile, error);
        logPrint("CFG: unfinished upload dropped, not a readable script");
        return;
    }
    if (takeUpload(paths, historyDifference(paths, next, "CFG"), "CFG")) {
        logPrint("CFG: unfinished upload completed");
    } else {
        logPrint("CFG: err completing unfinished upload");
    }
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
    const std::string who = fmt::sprintf("C%04d", connection);
    // Two uploads at once would take each other's file.
    std::lock_guard lock(core.uploadMutex);
    logPrint("%s: CMD CFG", who);
    k6200::OnlineScript next;
    if (count == 0 || k6200::makeDirectoriesOnDisc(platform::widePath(paths.dataFolder)) != InterfaceError::NoError
        || !platform::replaceFile(paths.uploadFile, std::string_view(reinterpret_cast<const char*>(bytes), count))) {
        logPrint("%s: err writing cfg file", who);
        return SRV_ERR_FAILED;
    }
    if (loadServerScript(next, paths.uploadFile, who) != 0) {
        std::error_code error;
        std::filesystem::remove(paths.uploadFile, error);
        logPrint("%s: cfg refused: not a readable script", who);
        return SRV_ERR_FAILED;
    }
    logPrint("%s: cfg written", who);
    const std::wstring difference = historyDifference(paths, next, who);
    logPrint("%s: restarting WD", who);
    core.stopWatchdog();
    const bool taken = takeUpload(paths, difference, who);
    core.startWatchdog();
    if (!taken) {
        logPrint("%s: err writing cfg file", who);
        return SRV_ERR_FAILED;
    }
    return SRV_OK;
}

void finishUpload(const ServerPaths& paths)
{
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::symlink_status(paths.uploadFile, error))) {
        // Its script is not in place yet: completing it judges the history anew.
        std::filesystem::remove(paths.regulatorsOutdatedMark, error);
        completeUpload(paths);
    }
    if (std::filesystem::exists(paths.regulatorsOutdatedMark, error)) {
        logPrint("CFG: clearing the regulator history of the replaced project");
        clearOutdatedRegulators(paths);
    }
}

} // namespace r2616
