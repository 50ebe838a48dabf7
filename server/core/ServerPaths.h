#pragma once

// The files and folders of the monitoring server, all in its program folder.

#include <filesystem>

namespace r2616 {

struct ServerPaths {
    std::filesystem::path programFolder;
    std::filesystem::path logBase; // "R2616_Server", without ".log"
    std::filesystem::path binFolder; // programs the server may start
    std::filesystem::path engineProgram; // "Bin/R2616_MeasEngine"
    std::filesystem::path dataFolder;
    std::filesystem::path scriptFile; // "Data/script.r26"
    std::filesystem::path previousScriptFile; // "Data/script.tmp"
    std::filesystem::path uploadFile; // a new script before it is checked
    // There while the regulator history of a replaced project is still to be cleared.
    std::filesystem::path regulatorsOutdatedMark;
    std::filesystem::path serialNumberFile; // "R2616_SN.TXT"
    std::filesystem::path regulatorFolder;
    std::filesystem::path settingsFile; // "R2616_Server.ini"

    explicit ServerPaths(const std::filesystem::path& folder);
    // The folder of the running program.
    static std::filesystem::path runningProgramFolder();
};

inline constexpr const char* engineProgramName = "R2616_MeasEngine";
inline constexpr const char* opcProgramName = "MOPC_R2616";

} // namespace r2616
