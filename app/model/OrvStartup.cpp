#include "app/model/OrvStartup.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "core/files/DirListing.h"
#include "core/files/FileCopy.h"
#include "core/files/FileCreation.h"
#include "core/files/FileQueries.h"
#include "core/files/FileRemoval.h"
#include "core/files/PathText.h"
#include "core/instrument/InstrumentState.h"
#include "core/log/DriverListing.h"
#include "core/log/Log.h"
#include "core/paths/PathTable.h"
#include "core/paths/ProgramVersion.h"
#include "core/settings/Config.h"
#include "core/settings/GlobalSettings.h"
#include "core/stream/InterfaceError.h"
#include "device/ftdi/FtdiLibrary.h"
#include "device/usb/SystemTick.h"
#include "device/usb/UsbUnitTable.h"
#include "module/analyser/model/CmdLineEngine.h"
#include "platform/FolderLock.h"
#include "platform/FsPath.h"
#include "platform/SingleInstance.h"
#include "platform/WideText.h"
#include "text/lang/Localization.h"
#include "ui/model/DataDiscAccess.h"

namespace {

// Named after the mutex the program has always held while it runs.
constexpr std::string_view instanceLockName = "K6200_RUNNING";
// A machine started this recently gets its USB devices a moment more before the units are probed.
constexpr uint32_t recentStartMilliseconds = 30'000;
constexpr uint32_t startDelayMilliseconds = 3'000;

void createProgramFolders(const k6200::PathTable& paths)
{
    for (const std::wstring* folder : { &paths.dataFolder, &paths.logFolder, &paths.analyserFolder,
             &paths.balancerFolder, &paths.routeFolder, &paths.runupFolder, &paths.recorderFolder,
             &paths.octaveFolder }) {
        k6200::makeDirectoryOnDisc(*folder);
    }
}

// One unit per measuring unit found on the USB bridges, and one where none is found, which the
// demo, computed and record sources use. Why none was found goes to the log.
void createUnitTable()
{
    Log& log = Log::instance();
    FtdiLibrary& library = FtdiLibrary::instance();
    if (!library.isLoaded()) {
        log.print(0, L"%s", platform::fromUtf8(library.loadFailure()));
    }
    std::string reason;
    const int found = UsbUnitTable::instance().fill(library, reason);
    if (found == 0) {
        log.print(0, L"%s", platform::fromUtf8(reason));
    }
    const int units = std::max(found, 1);
    k6200::InstrumentState::instance().createUnits(units, units);
}

void waitAfterMachineStart(const OrvStartupEnvironment& environment)
{
    const uint32_t uptime = environment.uptime ? environment.uptime() : systemTickCount();
    // The units wait for their set-up until this start lies 5 s back.
    lastResumeTick().store(uptime);
    Log& log = Log::instance();
    if (uptime >= recentStartMilliseconds) {
        log.print(0, L"uptime = %u miliseconds - no sleep", uptime);
    } else {
        log.print(0, L"uptime = %u miliseconds - sleep %u miliseconds", uptime, startDelayMilliseconds);
        if (environment.sleep) {
            environment.sleep(startDelayMilliseconds);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(startDelayMilliseconds));
        }
    }
    lastResumeTick().store(0);
}

int runWindowless(const OrvCommandLine& commandLine)
{
    GlobalSettings::live().commandLineRun = true;
    Config::instance().save();
    int exitCode = 0;
    {
        k6200::CmdLineEngine engine(commandLine.pathRecord, commandLine.pathProject, commandLine.id);
        engine.Run();
        exitCode = engine.result();
    }
    Log::instance().print(0, L"App Terminated (%d)", exitCode);
    return exitCode;
}

} // namespace

OrvCommandLine OrvCommandLine::parse(int argc, const char* const* argv)
{
    OrvCommandLine commandLine;
    for (int i = 1; i < argc; ++i) {
        const std::wstring param = platform::fromUtf8(argv[i]);
        commandLine.text += (i > 1 ? L" " : L"") + param;
        const bool isFlag = !param.empty() && (param.front() == L'/' || param.front() == L'-');
        commandLine.parseParam(isFlag ? std::wstring_view(param).substr(1) : std::wstring_view(param), isFlag);
    }
    return commandLine;
}

bool OrvCommandLine::matchOption(std::wstring_view param, std::wstring_view prefix, std::wstring& out)
{
    if (!param.starts_with(prefix)) {
        return false;
    }
    out = param.substr(prefix.size());
    return true;
}

void OrvCommandLine::parseParam(std::wstring_view param, bool isFlag)
{
    if (!isFlag) {
        return;
    }
    std::wstring number;
    if (matchOption(param, L"data:", pathData) || matchOption(param, L"record:", pathRecord)
        || matchOption(param, L"proj:", pathProject) || !matchOption(param, L"id:", number)) {
        return;
    }
    unsigned value = 0;
    if (std::swscanf(number.c_str(), L"%u", &value) == 1) {
        id = value;
    }
}

void OrvCommandLine::logArguments() const
{
    Log& log = Log::instance();
    if (!text.empty()) {
        log.print(0, L"args = %s", text);
    }
    if (!pathData.empty()) {
        log.print(0, L"pathData = %s", pathData);
    }
    if (!pathRecord.empty()) {
        log.print(0, L"pathRecord = %s", pathRecord);
    }
    if (!pathProject.empty()) {
        log.print(0, L"pathProject = %s", pathProject);
        log.print(0, L"id = %u", id);
    }
}

void trimLogFolder(std::wstring_view folder, uint64_t limit, uint64_t target)
{
    uint64_t total = 0;
    k6200::addDirectorySize(total, folder);
    if (total <= limit) {
        return;
    }
    std::vector<k6200::DirEntry> entries;
    k6200::listDirectory(entries, folder, L"*");
    // Log files are named after their start time: by name is oldest first.
    k6200::sortEntriesByName(entries);
    for (const k6200::DirEntry& entry : entries) {
        if (total <= target) {
            break;
        }
        const std::wstring path = k6200::pathJoin(folder, entry.name);
        uint64_t size = entry.size;
        if (k6200::isDirectoryEntry(entry)) {
            size = 0;
            k6200::addDirectorySize(size, path);
        }
        k6200::deletePath(path, nullptr);
        total -= std::min(total, size);
    }
}

void importSettingsFromDisc(std::wstring_view disc, std::wstring_view dataFolder)
{
    // Started with "data:", the disc is the data folder: its file is the one in use, not one to take in.
    std::error_code error;
    if (disc.empty() || std::filesystem::equivalent(platform::fsPath(disc), platform::fsPath(dataFolder), error)) {
        return;
    }
    const std::wstring source = k6200::PathTable::settingsFileIn(disc);
    if (!k6200::isExistingFile(source)) {
        return;
    }
    Log::instance().print(0, L"importing config");
    if (k6200::copyFileSafely(source, k6200::PathTable::settingsFileIn(dataFolder), nullptr)
        == InterfaceError::NoError) {
        k6200::deletePath(source, nullptr);
    }
}

void giveNewDataFolderTheDemo(const k6200::PathTable& paths)
{
    if (k6200::pathExists(k6200::pathJoin(paths.dataFolder, k6200::versionFileName))
        || k6200::pathExists(paths.demoFolderPath()) || !k6200::isExistingFolder(paths.programDemoFolder)) {
        return;
    }
    k6200::copyEntry(paths.programDemoFolder, paths.demoFolderPath(), nullptr, nullptr);
}

int startOrv(const OrvCommandLine& commandLine, OrvWindows& windows, const OrvStartupEnvironment& environment)
{
    if (environment.programFile.empty()) {
        k6200::PathTable::build(commandLine.pathData);
    } else {
        k6200::PathTable::build(commandLine.pathData, environment.programFile);
    }
    const k6200::PathTable& paths = k6200::PathTable::current();

    // Before anything changes a file: a second instance must leave everything as the first has it.
    // The instance lock lies where the environment says; the data folder's lock lies with the
    // folder, so that an Orv started with another environment meets it all the same.
    platform::SingleInstanceLock instance;
    const std::filesystem::path lockFolder
        = environment.lockFolder.empty() ? platform::SingleInstanceLock::defaultFolder() : environment.lockFolder;
    const platform::ExclusiveLock::Outcome instanceLock = instance.acquire(instanceLockName, lockFolder);
    platform::FolderLock dataFolderLock;
    platform::ExclusiveLock::Outcome dataLock = platform::ExclusiveLock::Failed;
    if (instanceLock != platform::ExclusiveLock::HeldByAnother) {
        k6200::makeDirectoryOnDisc(paths.dataFolder);
        dataLock = dataFolderLock.acquire(platform::fsPath(paths.dataFolder));
    }
    // A lock that cannot be had at all says nothing about another instance: the program runs
    // without it rather than not at all.
    std::vector<std::wstring> lockFailures;
    for (const std::string* failure : { &instance.failure(), &dataFolderLock.failure() }) {
        if (!failure->empty()) {
            lockFailures.push_back(L"Going on without the lock: " + platform::fromUtf8(*failure));
            std::fprintf(stderr, "%s\n", platform::toUtf8(lockFailures.back()).c_str());
        }
    }
    if (instanceLock == platform::ExclusiveLock::HeldByAnother || dataLock == platform::ExclusiveLock::HeldByAnother) {
        // In place of the log line: the log belongs to the instance that runs.
        std::fputs("Another instance of the application is already running", stderr);
        if (instanceLock != platform::ExclusiveLock::HeldByAnother) {
            std::fprintf(stderr, " on the data folder %s", platform::toUtf8(paths.dataFolder).c_str());
        }
        std::fputs("\n", stderr);
        if (!commandLine.pathProject.empty()) {
            return exitCodeAnotherInstance;
        }
        windows.refuseSecondInstance();
        return 0;
    }

    createProgramFolders(paths);
    giveNewDataFolderTheDemo(paths);
    trimLogFolder(paths.logFolder);
    Log& log = Log::instance();
    log.open(paths.logFolder, paths.startTime, usbListerCommand());
    log.print(0, L"Signal Analyser started...");
    log.print(0, L"Version: %s", k6200::versionText());
    for (const std::wstring& failure : lockFailures) {
        log.print(0, L"%s", failure);
    }
    // Once the log is open, which tells when the stamp cannot be written.
    k6200::writeVersionFile(paths.dataFolder);
    waitAfterMachineStart(environment);
    // After the wait, which gives a freshly started machine's USB devices their time.
    FtdiLibrary::instance().Load();
    createUnitTable();
    Localization::instance().registerSections();

    importSettingsFromDisc(environment.dataDisc ? environment.dataDisc() : programDataDiscPath(), paths.dataFolder);
    Config& config = Config::instance();
    config.init(platform::fsPath(paths.settingsFile), platform::fsPath(paths.profilesFolder));
    config.load();
    commandLine.logArguments();

    if (!commandLine.pathProject.empty()) {
        return runWindowless(commandLine);
    }
    GlobalSettings::live().commandLineRecord = commandLine.pathRecord;
    windows.runMainWindow();
    log.print(0, L"App Terminated");
    return 0;
}
