/*
 * Derives every path of the server from the one program folder, without touching the disk.
 */
#include "server/core/ServerPaths.h"

namespace r2616 {

ServerPaths::ServerPaths(const std::filesystem::path& folder)
    : programFolder(folder)
    , logBase(folder / "R2616_Server")
    , binFolder(folder / "Bin")
    , engineProgram(folder / "Bin" / engineProgramName)
    , dataFolder(folder / "Data")
    , scriptFile(folder / "Data" / "script.r26")
    , previousScriptFile(folder / "Data" / "script.tmp")
    , uploadFile(folder / "Data" / "script.upload")
    , regulatorsOutdatedMark(folder / "Data" / "regulators.outdated")
    , serialNumberFile(folder / "R2616_SN.TXT")
    , regulatorFolder(folder / "Regulator")
    , settingsFile(folder / "R2616_Server.ini")
{
}

std::filesystem::path ServerPaths::runningProgramFolder()
{
    // On Linux this link names the running executable. If it cannot be read, the error code keeps
    // read_symlink from throwing and the result is an empty path.
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
}

} // namespace r2616
