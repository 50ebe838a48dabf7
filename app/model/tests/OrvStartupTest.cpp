/*
 * Drives the program's start on real temporary folders: the command line, trimming of the log
 * folder, the settings import from the disc, the demo folder, the analysis without a window and
 * the locks that turn a second instance away. Tests of the whole start build an Installation, hand
 * its environment and a CountingWindows to startOrv, and judge the exit code, the counts and what
 * lies in the folders afterwards. The import and demo tests call their function directly, and
 * repeat it with a kill at the n-th file change until a run gets through. Log, PathTable and
 * GlobalSettings belong to the process, so what one start sets is still there for the next.
 */
#include "app/model/OrvStartup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/files/FileCopy.h"
#include "core/paths/PathTable.h"
#include "core/project/ProjectAnalyser.h"
#include "core/settings/GlobalSettings.h"
#include "core/settings/IniValue.h"
#include "platform/FolderLock.h"
#include "platform/FsPath.h"
#include "platform/SingleInstance.h"
#include "testing/KillAtFileChange.h"
#include "testing/LogCapture.h"
#include "testing/SyncTrace.h"
#include "testing/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Shows nothing and returns at once, so startOrv comes back and the test can tell which road it
// took. The counts add up over several starts with the same object, which the lock tests rely on.
class CountingWindows : public OrvWindows {
public:
    void refuseSecondInstance() override { ++refused; }
    void runMainWindow() override { ++ran; }
    int refused = 0;
    int ran = 0;
};

// Replaces an earlier file of that name. The stream is a temporary, so the text is flushed and the
// file closed by the end of the statement, before the code under test opens it.
void writeText(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A file that is missing or cannot be opened gives an empty string, just as an empty file does;
// where the difference matters, a test has to ask fs::exists as well.
std::string readText(const fs::path& file)
{
    std::ifstream in(file);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// A program folder beside the committed filter coefficients, a data folder with the shipped sample,
// a disc folder and a folder for the lock.
struct Installation {
    // Declared before data and disc because their initialisers use it, and members are initialised
    // in the order of declaration.
    testing_support::TempDir temp;
    fs::path resources;
    // Only a path: the constructor does not make this folder, so a test can see whether a start
    // created it.
    fs::path data = temp / "data";
    fs::path disc = temp / "disc";
    OrvStartupEnvironment environment;
    // The milliseconds of each sleep the start asked for, noted instead of waited for.
    std::vector<uint32_t> sleeps;

    // The sleep and disc callbacks hold this, so an Installation must stay where it was built: the
    // callbacks of a copy would still use the first one's members.
    Installation()
    {
        // Without the variable the resources are looked for below the working directory, so the
        // tests then have to run from the source folder.
        const char* source = std::getenv("ORV_SOURCE_DIR");
        resources = fs::path(source != nullptr ? source : ".") / "resources";
        fs::create_directories(disc);
        fs::create_directories(temp / "locks");
        environment.programFile = platform::widePath(resources / "Orv");
        environment.lockFolder = temp / "locks";
        // One hour in milliseconds, late enough that the start does not sleep; a test that wants
        // the sleep sets a shorter time.
        environment.uptime = [] { return 3'600'000u; };
        environment.sleep = [this](uint32_t ms) { sleeps.push_back(ms); };
        environment.dataDisc = [this] { return platform::widePath(disc); };
    }

    // Puts the program's name and the data folder before the test's own arguments, so { "-id:0" }
    // becomes Orv, -data:<temp>/data, -id:0. Without the data option a start would not be tied to
    // the temporary folder.
    OrvCommandLine commandLine(std::vector<std::string> args) const
    {
        args.insert(args.begin(), { "Orv", "-data:" + data.string() });
        // Filled only once args has its last element: a later insertion could move the strings and
        // leave these pointers dangling.
        std::vector<const char*> argv;
        for (const std::string& arg : args) {
            argv.push_back(arg.c_str());
        }
        return OrvCommandLine::parse(static_cast<int>(argv.size()), argv.data());
    }
};

} // namespace

// Each case is compared on all four values, so it also shows that one option leaves the other
// three alone.
TEST(OrvCommandLine, ReadsTheFourOptionsFromFlagsOnly)
{
    struct Case {
        std::vector<const char*> args;
        std::wstring data, record, project;
        uint32_t id;
    };
    // What id holds when no flag gave a number. It needs a name of its own because 0 is passed as
    // a real id in the tests below.
    const uint32_t none = OrvCommandLine::noId;
    const std::vector<Case> cases {
        { { "/data:/srv/d" }, L"/srv/d", L"", L"", none },
        { { "-record:R1" }, L"", L"R1", L"", none },
        { { "/record:R1", "/proj:/a/P1", "/id:3" }, L"", L"R1", L"/a/P1", 3 },
        { { "record:R1", "proj:P1" }, L"", L"", L"", none }, // not flags
        { { "-Record:R1", "-ID:4" }, L"", L"", L"", none }, // case matters
        { { "-id:x", "-id:12abc" }, L"", L"", L"", 12 }, // a rest that is no number changes nothing
        { { "-record: R 1 " }, L"", L" R 1 ", L"", none }, // the whole rest, untrimmed
    };
    // In the case with two id flags, "x" leaves the id unset and "12abc" is read up to its first
    // letter, which gives 12.
    for (const Case& c : cases) {
        std::vector<const char*> argv { "Orv" };
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const OrvCommandLine line = OrvCommandLine::parse(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(line.pathData, c.data);
        EXPECT_EQ(line.pathRecord, c.record);
        EXPECT_EQ(line.pathProject, c.project);
        EXPECT_EQ(line.id, c.id);
    }
}

// The second argument is the size above which trimming begins, the third the size at which it may
// stop. The names sort by date and the files are also written in that order, so the test does not
// tell which of the two decides the age.
TEST(OrvStartup, TrimsTheLogFolderOldestFirst)
{
    testing_support::TempDir logs;
    const auto file = [&](const std::string& name, size_t bytes) {
        fs::create_directories((logs / name).parent_path());
        std::ofstream(logs / name) << std::string(bytes, 'x');
    };
    file("2024_01_01_00_00_00_(1).txt", 300);
    file("2024_02_01_00_00_00/old.txt", 300);
    file("2024_03_01_00_00_00_(1).txt", 300);
    file("2024_04_01_00_00_00_(1).txt", 300);
    const std::wstring folder = platform::widePath(logs.path());
    trimLogFolder(folder, 1200, 700);
    EXPECT_TRUE(fs::exists(logs / "2024_01_01_00_00_00_(1).txt")) << "1200 bytes are within the limit";
    // Now the 4 x 300 = 1200 bytes are over the limit of 1000: the January file goes and leaves
    // 900, the February folder goes and leaves 600, which is not above 700, so March stays.
    trimLogFolder(folder, 1000, 700);
    EXPECT_FALSE(fs::exists(logs / "2024_01_01_00_00_00_(1).txt"));
    EXPECT_FALSE(fs::exists(logs / "2024_02_01_00_00_00")) << "folders go whole";
    EXPECT_TRUE(fs::exists(logs / "2024_03_01_00_00_00_(1).txt")) << "600 bytes left reach the target";
    EXPECT_TRUE(fs::exists(logs / "2024_04_01_00_00_00_(1).txt"));
}

TEST(OrvStartup, ImportsTheSettingsFileFromTheDisc)
{
    testing_support::TempDir temp;
    writeText(temp / "disc/Orv.cfg", "[globals]\nlanguage=deu\n");
    writeText(temp / "data/Orv.cfg", "[globals]\nlanguage=eng\n");
    importSettingsFromDisc(platform::widePath(temp / "disc"), platform::widePath(temp / "data"));
    EXPECT_EQ(readText(temp / "data/Orv.cfg"), "[globals]\nlanguage=deu\n");
    EXPECT_FALSE(fs::exists(temp / "disc/Orv.cfg"));

    // The import above took the file away, so its name is free for a folder.
    fs::create_directories(temp / "disc/Orv.cfg");
    importSettingsFromDisc(platform::widePath(temp / "disc"), platform::widePath(temp / "data"));
    EXPECT_TRUE(fs::is_directory(temp / "disc/Orv.cfg")) << "a folder of that name is left alone";
    EXPECT_EQ(readText(temp / "data/Orv.cfg"), "[globals]\nlanguage=deu\n");

    // The same folder on both sides, once spelt with a trailing slash. Taken for two places, the
    // import would end by deleting its source, which here is the only settings file.
    importSettingsFromDisc(platform::widePath(temp / "data/"), platform::widePath(temp / "data"));
    EXPECT_EQ(readText(temp / "data/Orv.cfg"), "[globals]\nlanguage=deu\n")
        << "started with \"data:\", the disc is the data folder";
}

// The disc's file goes only once its copy is on the data folder's disc under its name, whether
// the copy is the first or replaces an earlier one.
TEST(OrvStartup, TheDiscsSettingsFileGoesOnlyOnceItsCopyIsOnTheDisc)
{
    testing_support::TempDir temp;
    const fs::path source = temp / "disc/Orv.cfg";
    const fs::path target = temp / "data/Orv.cfg";
    fs::create_directories(temp / "data");
    // Both rounds are needed because a first copy only adds a name, while a later one has to
    // replace a file that holds the user's settings.
    for (const bool earlier : { false, true }) {
        SCOPED_TRACE(earlier ? "over an earlier file" : "a first start");
        fs::remove(target);
        writeText(source, "[globals]\nlanguage=deu\n");
        if (earlier) {
            writeText(target, "[globals]\nlanguage=eng\n");
        }
        // The order of the disc calls has to be noted, since the files look right after the run
        // even when a sync is missing or comes after the deletion.
        std::vector<testing_support::DiscCall> trace;
        testing_support::runNotingSyncs(
            [&] {
                importSettingsFromDisc(platform::widePath(temp / "disc"), platform::widePath(temp / "data"));
                return 0;
            },
            trace);
        EXPECT_EQ(readText(target), "[globals]\nlanguage=deu\n");
        EXPECT_FALSE(fs::exists(source));
        // Both checks return a description of the fault they find, so an empty text is the pass.
        EXPECT_EQ(testing_support::durabilityFault(trace, target), "");
        EXPECT_EQ(testing_support::sourceDeletionFault(trace, source, target), "");
    }
}

// A start killed at any step of the import leaves, once the settings store has recovered the main
// file, the earlier file or the disc's whole, and the disc's file unless it has come through.
TEST(OrvStartup, AnImportKilledAtAnyStepLeavesAWholeSettingsFile)
{
    testing_support::TempDir temp;
    const fs::path source = temp / "disc/Orv.cfg";
    const fs::path target = temp / "data/Orv.cfg";
    // 23 + 4096 + 1 = 4120 bytes, so that a copy cut short shows: it would equal neither this text
    // nor the earlier file.
    const std::string imported = "[globals]\nlanguage=deu\n" + std::string(4096, ';') + "\n";
    fs::create_directories(temp / "data");
    for (const bool earlier : { false, true }) {
        SCOPED_TRACE(earlier ? "over an earlier file" : "a first start");
        bool killed = true;
        // Kills the import at its first change, then at its second, and so on. The first n beyond
        // the last change lets the run finish, killed turns false and the loop ends: an import of
        // five changes takes six rounds.
        for (int n = 1; killed; ++n) {
            // A killed round may have left either file in either state, so both are set up anew
            // each time.
            fs::remove(target);
            writeText(source, imported);
            if (earlier) {
                writeText(target, "[globals]\nlanguage=eng\n");
            }
            killed = testing_support::runKilledAtFileChange(n,
                [&] { importSettingsFromDisc(platform::widePath(temp / "disc"), platform::widePath(temp / "data")); });
            // Judged as the next start would find it, which recovers the file before reading it.
            k6200::recoverSafeCopy(platform::widePath(target));
            // The marker keeps a missing file apart from an empty one, which would be a fault.
            const std::string left = fs::exists(target) ? readText(target) : "(none)";
            // Once the copy is through, the disc's file may be there or gone, as the kill can fall
            // just before its deletion or after it.
            if (left == imported) {
                continue;
            }
            EXPECT_EQ(left, earlier ? "[globals]\nlanguage=eng\n" : "(none)") << "change " << n;
            EXPECT_EQ(readText(source), imported) << "change " << n << ": the disc's file stays";
        }
        // The last round was not killed, so here the import must be complete.
        EXPECT_EQ(readText(target), imported);
        EXPECT_FALSE(fs::exists(source));
    }
}

// A new data folder gets the program's demo folder whole or not at all: a start killed part way
// leaves no demo folder, and the next start copies it.
TEST(OrvStartup, TheDemoFolderOfANewDataFolderIsWholeOrAbsent)
{
    testing_support::TempDir temp;
    // Two files, one of them in a subfolder, so that a kill can fall between them as well as
    // within one.
    writeText(temp / "Bin/demo/Tone 50 Hz.txt", std::string(70000, '1'));
    writeText(temp / "Bin/demo/more/Tone 60 Hz.txt", std::string(70000, '2'));
    fs::create_directories(temp / "data");
    k6200::PathTable::build(platform::widePath(temp / "data"), platform::widePath(temp / "Bin/Orv"));
    const k6200::PathTable& paths = k6200::PathTable::current();
    const fs::path demo = platform::fsPath(paths.demoFolderPath());
    bool killed = true;
    for (int n = 1; killed; ++n) {
        // Only the demo folder is taken away. What a killed run left beside it stays, so the next
        // run has to cope with it.
        fs::remove_all(demo);
        killed = testing_support::runKilledAtFileChange(n, [&] { giveNewDataFolderTheDemo(paths); });
        if (fs::exists(demo)) {
            EXPECT_EQ(fs::file_size(demo / "Tone 50 Hz.txt"), 70000u) << "change " << n;
            EXPECT_EQ(fs::file_size(demo / "more/Tone 60 Hz.txt"), 70000u) << "change " << n;
        }
    }
    // One plain run after the killed ones, starting again without a demo folder.
    fs::remove_all(demo);
    giveNewDataFolderTheDemo(paths);
    EXPECT_EQ(readText(demo / "more/Tone 60 Hz.txt"), std::string(70000, '2'));
    EXPECT_EQ(testing_support::entryNames(temp / "data"), std::vector<std::string> { "demo" })
        << "what the killed starts left is gone";
}

TEST(OrvStartup, TheWindowlessRoadAnalysesAndEndsWithTheResultCode)
{
    Installation installation;
    // The data folder does not exist yet, so the copy makes it. The analysis then writes its
    // results into this copy and not into the committed sample.
    fs::copy(installation.resources / "sample", installation.data, fs::copy_options::recursive);
    writeText(installation.disc / "Orv.cfg", "[globals]\nlanguage=eng\n");
    installation.environment.uptime = [] { return 12'000u; };
    const std::string project = (installation.data / "Orvanalyser/Sample").string();
    CountingWindows windows;
    const int code = startOrv(
        installation.commandLine({ "-record:Sample", "-proj:" + project, "-id:0" }), windows, installation.environment);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(windows.ran, 0) << "no window on this road";
    EXPECT_EQ(installation.sleeps, (std::vector<uint32_t> { 3000 })) << "started 12 s after the machine";
    for (const char* folder : { "Orvlog", "Orvanalyser", "Orvbalancer", "Orvroute", "Orvrunup", "Orvrecorder",
             "Orvoctave" }) {
        EXPECT_TRUE(fs::is_directory(installation.data / folder)) << folder;
    }
    EXPECT_FALSE(fs::exists(installation.disc / "Orv.cfg")) << "the disc's settings were taken";
    EXPECT_TRUE(fs::exists(installation.data / "Orvanalyser/Sample/data/Data_00001.bin"));
    // Read before the second start below, which logs too.
    const std::string log = readText(platform::fsPath(Log::instance().currentFile()));
    for (const char* line : { "Signal Analyser started...", "Version: ", "uptime = 12000 miliseconds - sleep 3000",
             "importing config", "pathProject = ", "id = 0", "SaveData OK" }) {
        EXPECT_NE(log.find(line), std::string::npos) << line;
    }

    // The added letter names a project "Samplex", which does not exist; its error code must reach
    // the caller as the exit code.
    const int missing = startOrv(installation.commandLine({ "-record:Sample", "-proj:" + project + "x", "-id:0" }),
        windows, installation.environment);
    EXPECT_EQ(missing, 4);
}

// The analysis replays its record in place of the source the user chose: the settings file and the
// next start keep the user's record or demo file.
TEST(OrvStartup, TheWindowlessRoadLeavesTheUsersSignalSource)
{
    struct Case {
        std::wstring record;
        std::wstring demoFile;
    };
    // One user replays a record of his own, the other has the record "live" and a demo file. The
    // analysis replays "Sample", which is neither.
    for (const Case& c : { Case { L"Chosen", L"" }, Case { L"live", L"Tone 50 Hz.txt" } }) {
        Installation installation;
        fs::copy(installation.resources / "sample", installation.data, fs::copy_options::recursive);
        // Gives the chosen record a folder under its name, so that the next start can find it.
        fs::copy(installation.data / "Orvrecorder/Sample", installation.data / "Orvrecorder/Chosen");
        const fs::path settings = installation.data / "Orv.cfg";
        writeIniString(L"globals", L"record", c.record, settings);
        writeIniString(L"globals", L"demo file", c.demoFile, settings);
        const std::string project = (installation.data / "Orvanalyser/Sample").string();
        CountingWindows windows;
        // Asserted, because an analysis that failed early might never have touched the source and
        // the checks below would prove nothing.
        ASSERT_EQ(startOrv(installation.commandLine({ "-record:Sample", "-proj:" + project, "-id:0" }), windows,
                      installation.environment),
            0);
        EXPECT_EQ(readIniText(L"globals", L"record", L"-", settings), c.record);
        // An empty entry reads back as the fallback "-", so that is what the round without a demo
        // file expects.
        EXPECT_EQ(readIniText(L"globals", L"demo file", L"-", settings), c.demoFile.empty() ? L"-" : c.demoFile);

        // The next start, as another process, chooses its source from what it reads.
        GlobalSettings::live() = GlobalSettings::factory();
        // Takes the settings at the moment the main window would open, which is when the choice of
        // source counts, not after startOrv has returned.
        class SourceOfTheWindow : public CountingWindows {
        public:
            void runMainWindow() override
            {
                record = GlobalSettings::live().record;
                demoFile = GlobalSettings::live().demoFile;
            }
            std::wstring record;
            std::wstring demoFile;
        } next;
        EXPECT_EQ(startOrv(installation.commandLine({}), next, installation.environment), 0);
        EXPECT_EQ(next.record, c.record);
        EXPECT_EQ(next.demoFile, c.demoFile);
    }
}

TEST(OrvStartup, ASecondInstanceChangesNothingAndSaysSo)
{
    Installation installation;
    // Taken under the name and in the folder that startOrv uses. The holder is this same process,
    // and the lock still has to refuse a second taker.
    platform::SingleInstanceLock first;
    ASSERT_EQ(
        first.acquire("K6200_RUNNING", installation.environment.lockFolder), platform::SingleInstanceLock::Acquired);
    CountingWindows windows;
    EXPECT_EQ(startOrv(installation.commandLine({}), windows, installation.environment), 0);
    EXPECT_EQ(windows.refused, 1);
    EXPECT_EQ(windows.ran, 0);
    EXPECT_EQ(startOrv(installation.commandLine({ "-record:Sample", "-proj:/x/P", "-id:0" }), windows,
                  installation.environment),
        exitCodeAnotherInstance)
        << "a refused analysis is no success";
    // The refusal must come before the data folder is made, so its absence shows the order of the
    // steps.
    EXPECT_FALSE(fs::exists(installation.data)) << "nothing was created or written";

    first.release();
    EXPECT_EQ(startOrv(installation.commandLine({}), windows, installation.environment), 0);
    EXPECT_EQ(windows.ran, 1) << "the lock is free once the first has ended";
    EXPECT_TRUE(installation.sleeps.empty()) << "an hour after the machine started";
}

// Another Orv started with another environment holds the data folder: its instance lock lies
// elsewhere, the data folder's lock lies with the folder.
TEST(OrvStartup, ADataFolderThatAnotherOrvHoldsIsLeftAlone)
{
    Installation installation;
    // Made by hand, because this lock lies with the data folder and needs it to exist.
    fs::create_directories(installation.data);
    platform::FolderLock other;
    ASSERT_EQ(other.acquire(installation.data), platform::FolderLock::Acquired);
    CountingWindows windows;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(startOrv(installation.commandLine({}), windows, installation.environment), 0);
    EXPECT_EQ(startOrv(installation.commandLine({ "-record:Sample", "-proj:/x/P", "-id:0" }), windows,
                  installation.environment),
        exitCodeAnotherInstance);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    // Counted after both starts: only the one meant for a window calls refuseSecondInstance, the
    // analysis answers with its exit code.
    EXPECT_EQ(windows.refused, 1);
    EXPECT_EQ(windows.ran, 0);
    EXPECT_NE(errors.find("already running on the data folder " + installation.data.string()), std::string::npos)
        << errors;
    // Empty even while the lock is held, so neither the lock nor a log of the refused starts makes
    // an entry here; the reason has to go to the error output.
    EXPECT_TRUE(fs::is_empty(installation.data)) << "nothing was created or written";
}

TEST(OrvStartup, AVersionStampThatCannotBeWrittenIsLogged)
{
    Installation installation;
    // A folder under the stamp's name makes the writing fail for every user, even for root, whom
    // missing permissions would not stop.
    fs::create_directories(installation.data / "orvver");
    CountingWindows windows;
    EXPECT_EQ(startOrv(installation.commandLine({}), windows, installation.environment), 0);
    EXPECT_EQ(windows.ran, 1);
    const std::string log = readText(platform::fsPath(Log::instance().currentFile()));
    EXPECT_NE(log.find("Version stamp " + (installation.data / "orvver").string() + " not written (Is a directory)"),
        std::string::npos)
        << log;
}

// Only a lock held by a running instance refuses the start: a lock that cannot be had at all is
// reported, and the program runs without it.
TEST(OrvStartup, ALockThatCannotBeHadIsReportedAndTheProgramRuns)
{
    Installation installation;
    // The lock cannot be made in a folder that does not exist, which is another result than a lock
    // held by someone else.
    installation.environment.lockFolder = installation.temp / "no such folder";
    CountingWindows windows;
    ::testing::internal::CaptureStderr();
    const int code = startOrv(installation.commandLine({}), windows, installation.environment);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(windows.refused, 0);
    EXPECT_EQ(windows.ran, 1);
    EXPECT_EQ(errors.find("already running"), std::string::npos) << errors;
    EXPECT_NE(errors.find("no such folder"), std::string::npos) << "what failed: " << errors;
    // The failure is reported twice, on the error output and in the log, as a program started from
    // a desktop has nobody reading the former.
    const std::string log = readText(platform::fsPath(Log::instance().currentFile()));
    EXPECT_NE(log.find("no such folder"), std::string::npos) << log;
}
