#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace k6200 {
struct PathTable;
}

// The start of the instrument application up to its windows: the command line, the single
// instance, the folders, the log, the version, the settings and the windowless analysis. Nothing
// here needs a display; the windows come in through OrvWindows.

// The options of the command line; each is given as a flag ('/' or '-' in front).
struct OrvCommandLine {
    static constexpr uint32_t noId = 0xFFFFFFFF;

    std::wstring pathData; // "data:" replaces the data folder
    std::wstring pathRecord; // "record:" the record to replay (or to analyse)
    std::wstring pathProject; // "proj:" selects the windowless analysis into this project
    uint32_t id = noId; // "id:" the measuring set of that project
    std::wstring text; // the whole command line, for the log

    static OrvCommandLine parse(int argc, const char* const* argv);
    // Only flags count; the first matching prefix wins, case-sensitive; an "id:" that is no number
    // leaves the id as it was.
    void parseParam(std::wstring_view param, bool isFlag);
    static bool matchOption(std::wstring_view param, std::wstring_view prefix, std::wstring& out);
    void logArguments() const;
};

// What the screens supply to the start.
class OrvWindows {
public:
    virtual ~OrvWindows() = default;
    // Tells the user that the program runs already.
    virtual void refuseSecondInstance() = 0;
    // Runs the main window until the program ends.
    virtual void runMainWindow() = 0;
};

// What tests replace.
struct OrvStartupEnvironment {
    std::wstring programFile; // empty: the running program
    std::filesystem::path lockFolder; // empty: the system's folder for run-time locks
    std::function<uint32_t()> uptime; // milliseconds since the machine started; empty: the system's
    std::function<void(uint32_t)> sleep; // empty: sleeps the thread
    std::function<std::wstring()> dataDisc; // the disc root without waiting; empty: the real one
};

// A windowless analysis refused because the program runs already, for the user or on the data
// folder; the analysis itself gives the same code when another Orv writes its project.
inline constexpr int exitCodeAnotherInstance = 11;

// The whole start and run of the program; the process's exit code.
int startOrv(const OrvCommandLine& commandLine, OrvWindows& windows, const OrvStartupEnvironment& environment = {});

// Keeps the log folder below limit bytes: deletes the oldest entries (by name) until the rest
// holds at most target bytes.
void trimLogFolder(std::wstring_view folder, uint64_t limit = 500'000'000, uint64_t target = 300'000'000);
// Takes "Orv.cfg" from the disc's root into the data folder; the disc's copy goes once the copy is
// on the data folder's disc. Nothing happens when the disc is the data folder.
void importSettingsFromDisc(std::wstring_view disc, std::wstring_view dataFolder);
// A data folder that no start has stamped yet gets the demo files delivered with the program, so a
// first measurement needs no measuring unit; a demo folder that is there already stays as it is.
// The copy takes the folder's name only whole: one cut short would otherwise stay for good.
void giveNewDataFolderTheDemo(const k6200::PathTable& paths);
