#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/util/SystemTime.h"

namespace k6200 {

// Every folder and file of the program apart from the data disc, formed once at start from the
// program file and the data folder. The table of the process is built before the settings, the
// log and the language files are opened, before any other thread starts, and stays unchanged.
// Building only composes texts: nothing is created, a missing folder shows when it is opened.
struct PathTable {
    std::wstring programFile;
    // Linux paths have no drive part, so this stays empty.
    std::wstring programDrive;
    std::wstring programFolder;
    // The program folder's parent, or the program folder itself when that is a top-level folder.
    std::wstring rootFolder;
    // Stands in for the data disc; formed only when no data folder was given.
    std::wstring discFolder;
    std::wstring dataFolder;
    // The command line's "data:" folder, empty when none was given; it also serves as the data disc.
    std::wstring dataFolderOption;
    // Local start time as "%Y_%m_%d_%H_%M_%S"; names the log files.
    std::wstring startTime;

    std::wstring analyserFolder;
    std::wstring octaveFolder;
    std::wstring balancerFolder;
    std::wstring recorderFolder;
    std::wstring routeFolder;
    std::wstring runupFolder;
    std::wstring settingsFile;
    std::wstring colourFolder;
    std::wstring logFolder;
    // Pictures imported from the data disc.
    std::wstring localPictureFolder;
    // Pictures delivered with the program.
    std::wstring programPictureFolder;
    std::wstring languageFolder;
    std::wstring coefficientFolder;
    std::wstring lowPassCoefficients;
    std::wstring highPassCoefficients;
    std::wstring integratingHighPassCoefficients;
    std::wstring doubleIntegratingHighPassCoefficients;
    std::wstring helpFolder;
    std::wstring driverTool;
    // The demo signal files delivered with the program, which a new data folder gets.
    std::wstring programDemoFolder;
    std::wstring dataTemplateFolder;
    std::wstring programTemplateFolder;
    // The user's writable copy, and the program's read-only default.
    std::wstring userNoticesFile;
    std::wstring programUserNoticesFile;
    std::wstring balancerProtocolFolder;
    std::wstring databaseFolder;
    std::wstring bearingDatabase;
    std::wstring profilesFolder;
    std::wstring balancerPictureFolder;
    // unbalance, looseness, misalignment, other, bearing, motor, iso
    std::array<std::wstring, 7> faultSourcePictures;
    std::wstring oilerGreenPicture;
    std::array<std::wstring, 5> oilerYellowPictures;
    std::array<std::wstring, 5> oilerRedPictures;

    // Forms the table from a program file, the data folder given on the command line (empty: none)
    // and the start time.
    static PathTable compose(
        std::wstring_view programFile, std::wstring_view dataFolderOption, const SYSTEMTIME& startTime);
    // Builds the table of the process from the running program file and the local time now.
    static void build(std::wstring_view dataFolderOption);
    // The same with another program file in place of the running one (tests, tools).
    static void build(std::wstring_view dataFolderOption, std::wstring_view programFile);
    static const PathTable& current();

    std::wstring calibConfigPath() const;
    std::wstring onlineConfigPath() const;
    // Empty for an id that could lead out of the data folder (a path separator or "..").
    std::wstring regulatorsConfigPath(std::wstring_view id) const;
    std::wstring regulatorFolder() const;
    std::wstring regulatorLogFolder() const;
    std::wstring demoFolderPath() const;
    // The settings file in another folder (the data disc's copy).
    static std::wstring settingsFileIn(std::wstring_view folder);
};

// The full path of the running program file (/proc/self/exe); empty when it cannot be read.
std::wstring runningProgramFile();

} // namespace k6200
