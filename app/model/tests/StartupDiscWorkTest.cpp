/*
 * Checks what a start does with the data disc: clearing old packages and projects, taking in files
 * left there, making projects from the online script and reading the settings again. A test builds
 * a Start, lays files in its disc or data folder, runs one step of StartupDiscWork or the whole of
 * run, and then looks at the folders, the notices and the log. The tests of interrupted work
 * repeat a step with a kill or a failing call at position n until a run gets through. PathTable,
 * GlobalSettings, Config and InstrumentState are shared by the process, so a test has to set what
 * it depends on.
 */
#include "app/model/StartupDiscWork.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <sys/syscall.h>

#include "core/files/FreshEntry.h"
#include "core/instrument/InstrumentState.h"
#include "core/paths/PathTable.h"
#include "core/project/ProjectAnalyser.h"
#include "core/settings/Config.h"
#include "core/settings/GlobalSettings.h"
#include "core/settings/IniValue.h"
#include "platform/FsPath.h"
#include "platform/WideText.h"
#include "testing/FailAtCall.h"
#include "testing/KillAtFileChange.h"
#include "testing/LogCapture.h"
#include "testing/LongPath.h"
#include "testing/OnlineScriptWriter.h"
#include "testing/SyncTrace.h"
#include "testing/TempDir.h"
#include "ui/model/DataDiscAccess.h"
#include "ui/model/MessageAnswers.h"
#include "ui/model/tests/ScriptedPrompts.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Writes the file, with the folders it lies in.
void placeFile(const fs::path& file, const std::string& text = "x")
{
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Sets the last change back from now, for files and folders alike. Making or removing an entry
// renews the time of the folder around it, so a folder has to be aged after its content is
// complete.
void age(const fs::path& path, std::chrono::hours by)
{
    fs::last_write_time(path, fs::file_time_type::clock::now() - by);
}

// Older than the 30 days at which the clearing test lets projects go, and far younger than its
// 999,999.
constexpr auto days40 = std::chrono::hours(24 * 40);

// The script of the project "Line 4", its measurements of these numbers active.
k6200::OnlineScript lineFourScript(const std::vector<uint32_t>& ids)
{
    k6200::OnlineScript script;
    script.projectName = L"Line 4";
    for (uint32_t id : ids) {
        OnlineScriptMeasurement measurement;
        measurement.node.initDefaultMeasurement();
        measurement.node.id = id;
        // Makes the measurement active; one with 0 here is left out of the project.
        measurement.node.content.measurement()->inRoute = 1;
        script.measurements.push_back(measurement);
    }
    return script;
}

// "earlier" for the online project of the measurements 11 and 13 with results measured into it,
// "new" for the one of 11, 13 and 14 without results, else what the folder holds.
std::string onlineProjectState(const fs::path& folder)
{
    k6200::ProjectAnalyser project;
    // A folder that is missing and one whose project cannot be read give the same text, so neither
    // can pass for "earlier" or "new".
    if (project.open(platform::widePath(folder.parent_path()), platform::widePath(folder.filename())) != 0) {
        return "no project";
    }
    const bool results = fs::exists(folder / "data/Data_00001.bin");
    // A project has one node more than active measurements, for the place that heads them: 11 and
    // 13 give 3 nodes, 11, 13 and 14 give 4. A mixture, such as 4 nodes beside the old results,
    // matches neither case and is returned as a description that fails the test.
    if (project.nodes.size() == 3 && results) {
        return "earlier";
    }
    if (project.nodes.size() == 4 && !results) {
        return "new";
    }
    return std::to_string(project.nodes.size()) + " nodes" + (results ? " with results" : "");
}

// The search goes on one character after each find, so overlapping finds count too: "aa" is in
// "aaa" twice.
size_t occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// A data folder, a disc folder, the prompts the tests answer and the work on them.
struct Start {
    // The order of the members matters: the paths are built from temp, and access and work are
    // given members declared before them. Their callbacks hold this, so a Start must not be copied
    // or moved.
    testing_support::TempDir temp;
    fs::path data = temp / "data";
    fs::path disc = temp / "disc";
    ScriptedPrompts prompts;
    // Read by the callback at each question, so a test can change it between two calls. At 80 no
    // project is cleared for want of space.
    int freePercent = 80;
    DataDiscAccess access { prompts, [this] { return platform::widePath(disc); }, std::chrono::milliseconds(0) };
    StartupDiscWork work { prompts, access, [this](const fs::path&) { return freePercent; } };
    testing_support::LogCapture log;
    // Taken by the initialiser, before the constructor's body puts the factory settings in place,
    // so it holds what was live before the test.
    GlobalSettings saved = GlobalSettings::live();

    Start()
    {
        fs::create_directories(data);
        fs::create_directories(disc);
        // Built for every test, as the table of the previous one points into a folder that is
        // gone.
        k6200::PathTable::build(platform::widePath(data), platform::widePath(temp / "Bin/Orv"));
        GlobalSettings::live() = GlobalSettings::factory();
    }
    // Puts the process's settings back, so that limits or paths set by one test do not reach the
    // next.
    ~Start() { GlobalSettings::live() = saved; }
    std::wstring discRoot() const { return platform::widePath(disc); }
    // The script in the data folder; returns the analyser's folder, made for its projects.
    std::wstring placeOnlineScript(const k6200::OnlineScript& script) const
    {
        testing_support::writeOnlineScript(data / "script.r26", script);
        const std::wstring analyser = k6200::PathTable::current().analyserFolder;
        fs::create_directories(platform::fsPath(analyser));
        return analyser;
    }
};

} // namespace

// The packages are sorted by name and the first ones go, so a limit of 10 with 12 packages removes
// the two lowest names and keeps everything from the third on.
TEST(StartupDiscWork, KeepsTheConfiguredNumberOfUpdatePackages)
{
    Start start;
    for (const char* name : { "b.up2", "A.up2", "c.UP2", "d.up2", "e.up2", "f.up2", "g.up2", "h.up2", "i.up2", "j.up2",
             "k.up2", "l.up2", "notes.txt" }) {
        placeFile(start.disc / name);
    }
    std::vector<std::wstring> names;
    listUpdateFiles(start.discRoot(), names);
    // Twelve, because the ending counts in either case, as "c.UP2" shows, while notes.txt is no
    // package.
    ASSERT_EQ(names.size(), 12u);
    EXPECT_EQ(names[0], L"A.up2") << "ignoring case";
    EXPECT_EQ(names[2], L"c.UP2");

    // A limit of 0 clears nothing; it does not mean that no package may stay.
    GlobalSettings::live().maxUpdateFiles = 0;
    start.work.clearDataDisc(start.discRoot());
    EXPECT_TRUE(fs::exists(start.disc / "A.up2"));
    // 12 - 10 = 2, so A.up2 and b.up2 go and c.UP2 becomes the first.
    GlobalSettings::live().maxUpdateFiles = 10;
    start.work.clearDataDisc(start.discRoot());
    EXPECT_FALSE(fs::exists(start.disc / "A.up2"));
    EXPECT_FALSE(fs::exists(start.disc / "b.up2"));
    EXPECT_TRUE(fs::exists(start.disc / "c.UP2"));
    EXPECT_TRUE(fs::exists(start.disc / "notes.txt"));
    EXPECT_TRUE(start.log.contains("Clearing updates"));

    // A set update path holds the packages instead of the disc.
    const fs::path updates = start.temp / "updates";
    for (const char* name : { "u00.up2", "u01.up2", "u02.up2", "u03.up2", "u04.up2", "u05.up2", "u06.up2", "u07.up2",
             "u08.up2", "u09.up2", "u10.up2" }) {
        placeFile(updates / name);
    }
    // Brings the disc back to 11 packages, one over the limit. Were the disc still cleared, c.UP2
    // would go, so its presence at the end shows that only the update path was looked at.
    placeFile(start.disc / "m.up2");
    GlobalSettings::live().updatePath = platform::widePath(updates);
    start.work.clearDataDisc(start.discRoot());
    // Eleven packages with a limit of 10 lose just the first.
    EXPECT_FALSE(fs::exists(updates / "u00.up2"));
    EXPECT_TRUE(fs::exists(updates / "u01.up2"));
    EXPECT_TRUE(fs::exists(start.disc / "c.UP2"));
}

// A project goes only when two things hold together: less than 50 % of the disc is free, and
// nothing in the project is younger than the limit. The steps change one condition at a time.
TEST(StartupDiscWork, ClearsObsoleteProjectsOnlyByAgeAndFreeSpace)
{
    Start start;
    // Of the four folders, Old is old throughout, Used has an old script but new results, Copying
    // is new without a script and Forgotten is old without one.
    const fs::path analyser = start.disc / "Orvanalyser";
    placeFile(analyser / "Old/script");
    placeFile(analyser / "Old/data/Data_00001.bin");
    placeFile(analyser / "Used/script");
    placeFile(analyser / "Used/data/Data_00001.bin");
    placeFile(analyser / "Copying/part");
    placeFile(analyser / "Forgotten/part");
    placeFile(start.disc / "Orvbalancer/old.bal");
    placeFile(start.disc / "Orvbalancer/new.bal");
    placeFile(start.disc / "Orvbalancer_protocol/old.rtf");
    // Ageing starts only after all files are placed, since placing one renews the times of the
    // folders above it.
    for (const char* path :
        { "Old/script", "Old/data/Data_00001.bin", "Old/data", "Old", "Used/script", "Forgotten/part", "Forgotten" }) {
        age(analyser / path, days40);
    }
    age(start.disc / "Orvbalancer/old.bal", days40);
    age(start.disc / "Orvbalancer_protocol/old.rtf", days40);

    // The edge of the space rule: 50 keeps everything although Old is 40 days old, 49 lets the age
    // decide.
    start.freePercent = 50;
    start.work.clearDataDisc(start.discRoot());
    EXPECT_TRUE(fs::exists(analyser / "Old")) << "50 % free is enough";

    start.freePercent = 49;
    // In nanoseconds this is about 8.6e19, more than a signed 64-bit number holds. A limit worked
    // out in that unit would overflow and could make the 40 days look too old.
    GlobalSettings::live().obsoleteProjectDays = 999'999;
    start.work.clearDataDisc(start.discRoot());
    EXPECT_TRUE(fs::exists(analyser / "Old")) << "younger than thousands of years";
    EXPECT_TRUE(fs::exists(start.disc / "Orvbalancer/old.bal"));

    // 40 days are now over the limit, so the old entries go in the projects, the balancer folder
    // and the protocol folder alike.
    GlobalSettings::live().obsoleteProjectDays = 30;
    start.work.clearDataDisc(start.discRoot());
    EXPECT_FALSE(fs::exists(analyser / "Old"));
    EXPECT_TRUE(fs::exists(analyser / "Used")) << "an old script, but results of last week";
    EXPECT_TRUE(fs::exists(analyser / "Copying")) << "no script, but new";
    EXPECT_FALSE(fs::exists(analyser / "Forgotten"));
    EXPECT_FALSE(fs::exists(start.disc / "Orvbalancer/old.bal"));
    EXPECT_TRUE(fs::exists(start.disc / "Orvbalancer/new.bal"));
    EXPECT_FALSE(fs::exists(start.disc / "Orvbalancer_protocol/old.rtf"));
    EXPECT_TRUE(start.log.contains("Clearing obsolete projects..."));
    EXPECT_TRUE(start.log.contains("Deleting " + (analyser / "Old").string() + "..."));
    EXPECT_TRUE(start.log.contains((analyser / "Forgotten").string() + " deleted"));
}

// Runs the whole work at once, with files that come through, files that fail and markers that are
// only noticed.
TEST(StartupDiscWork, ImportsWhatThePcLeftAndRaisesTheRemoteFlagOnly)
{
    Start start;
    // The text of the batch file must have no effect: its presence raises remoteFlag, and the file
    // stays where it is.
    placeFile(start.disc / "remote.bat", "rm -rf /");
    placeFile(start.disc / "orvcalibrationon");
    placeFile(start.disc / "bal1_templ.rtf", "template");
    placeFile(start.disc / "blue.col", "blue");
    placeFile(start.disc / "BearTable.csv", "no bearing table");
    placeFile(start.disc / "bdx01.orv", "no bearing database");
    // The result tells whether the calibration marker lies on the disc; the marker itself is left
    // there.
    EXPECT_TRUE(start.work.run(start.discRoot())) << "the calibration marker";

    EXPECT_TRUE(k6200::InstrumentState::instance().remoteFlag);
    EXPECT_TRUE(fs::exists(start.disc / "remote.bat"));
    EXPECT_TRUE(fs::exists(start.disc / "orvcalibrationon"));
    // Made by the run on a disc that had none of them.
    for (const char* folder : { "Orvanalyser", "Orvbalancer", "Orvroute", "Orvrunup" }) {
        EXPECT_TRUE(fs::is_directory(start.disc / folder)) << folder;
    }
    EXPECT_TRUE(fs::exists(start.disc / "orvver")) << "the version stamp";
    EXPECT_TRUE(fs::exists(start.data / "Orvtemplate/bal1_templ.rtf"));
    EXPECT_FALSE(fs::exists(start.disc / "bal1_templ.rtf"));
    EXPECT_TRUE(fs::exists(start.data / "Orvcolors/blue.col"));
    EXPECT_FALSE(fs::exists(start.disc / "blue.col"));

    // The table that failed stays, out of the way; the damaged database goes after its message.
    EXPECT_FALSE(fs::exists(start.disc / "BearTable.csv"));
    // Under its new name the table is not tried again at the next start, but the user can still
    // look at it.
    EXPECT_TRUE(fs::exists(start.disc / "BearTable.csv.err"));
    EXPECT_FALSE(fs::exists(start.disc / "bdx01.orv"));
    // Asserted, as the two lines below index into the list.
    ASSERT_EQ(start.prompts.notices.size(), 2u);
    // Finding the text at position 0 tests for a beginning, as the rest of the message depends on
    // the error. The part before the bar is the title. The table's notice comes first, so it is
    // handled before the database.
    EXPECT_EQ(start.prompts.notices[0].rfind(L"Could not convert bearing database|", 0), 0u);
    EXPECT_EQ(start.prompts.notices[1].rfind(L"Bearing database error (", 0), 0u);
    EXPECT_EQ(start.prompts.busyTexts.front(), L"Checking ORV_DISC");
    // Every busy text that was opened has been closed again, also on the ways that ended in an
    // error.
    EXPECT_EQ(start.prompts.openBusy, 0);
    // The flag belongs to the process and would otherwise stay raised for the tests that follow.
    k6200::InstrumentState::instance().remoteFlag = false;
}

TEST(StartupDiscWork, AVersionStampThatCannotBeWrittenIsLogged)
{
    Start start;
    // A folder under the stamp's name: opening it for writing fails whatever rights the user has.
    fs::create_directories(start.disc / "orvver");
    start.work.run(start.discRoot());
    EXPECT_TRUE(start.log.contains("Version stamp " + (start.disc / "orvver").string() + " not written (Is a directory)"))
        << start.log.text();
    EXPECT_TRUE(fs::is_directory(start.disc / "Orvanalyser")) << "the start goes on";
}

TEST(StartupDiscWork, AColourFileThatCannotBeCopiedStopsTheRest)
{
    Start start;
    // A folder of a colour file's name cannot be copied as a file.
    placeFile(start.disc / "a.col/part", "a");
    placeFile(start.disc / "b.col", "b");
    // b.col could be copied without trouble, so finding it still on the disc shows that the import
    // ended at the first failure, with one notice and not one for each file.
    start.work.importColorFiles(start.discRoot());
    ASSERT_EQ(start.prompts.notices.size(), 1u);
    EXPECT_EQ(start.prompts.notices[0].rfind(L"Error|Could not copy color file\n", 0), 0u);
    EXPECT_TRUE(fs::exists(start.disc / "a.col"));
    EXPECT_TRUE(fs::exists(start.disc / "b.col"));
}

TEST(StartupDiscWork, TheSkinReplacesTheLocalPicturesOnlyOnceCopied)
{
    Start start;
    placeFile(start.data / "Bmp/old.svg");
    // A skin may have a longer name than just SKIN, and its subfolders come along.
    placeFile(start.disc / "SKIN_blue/key.svg", "blue key");
    placeFile(start.disc / "SKIN_blue/sub/icon.svg", "icon");
    start.work.importSkin();
    // The skin takes the place of the old pictures and is not merged into them: old.svg goes
    // although the skin has no file of that name.
    EXPECT_FALSE(fs::exists(start.data / "Bmp/old.svg"));
    EXPECT_TRUE(fs::exists(start.data / "Bmp/key.svg"));
    EXPECT_TRUE(fs::exists(start.data / "Bmp/sub/icon.svg"));
    EXPECT_FALSE(fs::exists(start.disc / "SKIN_blue"));
    // Neither of the folders used for the exchange may stay behind beside Bmp.
    EXPECT_FALSE(fs::exists(start.data / "Bmp.tmp"));
    EXPECT_FALSE(fs::exists(start.data / "Bmp.bck"));
}

TEST(StartupDiscWork, BearingTablesAndDatabasesFromTheDisc)
{
    Start start;
    // The row mixes a quoted name, a decimal comma (7,94) and a decimal point (33.5), and still
    // has to convert without a notice.
    placeFile(start.disc / "BearTable.csv", "12;\"6204 2RS\";8;7,94;33.5;0;0;0;0;0;0\n");
    start.work.importBearingDatabase(start.discRoot());
    EXPECT_TRUE(start.prompts.notices.empty());
    EXPECT_FALSE(fs::exists(start.disc / "BearTable.csv")) << "consumed once converted";
    // Asserted, because this converted database is the sound one that the next step puts on the
    // disc.
    ASSERT_TRUE(fs::is_regular_file(start.data / "Dtb/bdx01.orv"));

    // A sound database that cannot be written here stays on the disc for the next start.
    fs::copy_file(start.data / "Dtb/bdx01.orv", start.disc / "bdx01.orv");
    fs::remove_all(start.data / "Dtb");
    // With a plain file of that name the folder cannot be made, so the database is good but has
    // nowhere to go. That must not be treated like a damaged one, which is deleted.
    placeFile(start.data / "Dtb", "a file in the folder's place");
    start.work.importBearingDatabase(start.discRoot());
    EXPECT_EQ(start.prompts.notices,
        (std::vector<std::wstring> { L"Bearing database error (3)|Could not write to bearing database" }));
    EXPECT_TRUE(fs::exists(start.disc / "bdx01.orv"));

    // With the obstacle gone, the same file left on the disc comes through at the next try.
    fs::remove(start.data / "Dtb");
    start.work.importBearingDatabase(start.discRoot());
    // Still the one notice from before, so the second try raised none.
    EXPECT_EQ(start.prompts.notices.size(), 1u);
    EXPECT_FALSE(fs::exists(start.disc / "bdx01.orv"));
    EXPECT_TRUE(fs::is_regular_file(start.data / "Dtb/bdx01.orv"));
}

// What the start takes in from the disc goes from the disc only once its copy is on the data
// folder's disc under its name, as the first copy (in a folder made for it, which is there too) and
// over an earlier one: the user may pull the stick, or the battery end, at any moment.
TEST(StartupDiscWork, ADiscsFileGoesOnlyOnceItsCopyIsOnTheDisc)
{
    Start start;
    // Converts a table first to get the bytes of a real database, since one that fails its check
    // would not be taken in.
    placeFile(start.disc / "BearTable.csv", "12;\"6204 2RS\";8;7,94;33.5;0;0;0;0;0;0\n");
    start.work.importBearingDatabase(start.discRoot());
    const fs::path database = start.data / "Dtb/bdx01.orv";
    ASSERT_TRUE(fs::is_regular_file(database));
    // Opened as binary, so the bytes go back to the disc exactly as they were.
    std::ifstream in(database, std::ios::binary);
    const std::string databaseBytes { std::istreambuf_iterator<char>(in), {} };
    fs::remove(database);

    struct Case {
        const char* what;
        const char* source; // on the disc
        const char* target; // in the data folder
        std::string bytes;
        std::function<void()> import;
    };
    // Three of the cases copy the file as it is. The bearing table is converted instead, so its
    // source and target differ in name and content but follow the same rule.
    const Case cases[] = {
        { "a colour file", "blue.col", "Orvcolors/blue.col", "[colors]\n",
            [&] { start.work.importColorFiles(start.discRoot()); } },
        { "a balancer template", "bal1_templ.rtf", "Orvtemplate/bal1_templ.rtf", "{\\rtf1}",
            [&] { start.work.importBalancerTemplates(start.discRoot()); } },
        { "the bearing database", "bdx01.orv", "Dtb/bdx01.orv", databaseBytes,
            [&] { start.work.importBearingDatabase(start.discRoot()); } },
        { "the bearing table", "BearTable.csv", "Dtb/bdx01.orv", "12;\"6204 2RS\";8;7,94;33.5;0;0;0;0;0;0\n",
            [&] { start.work.importBearingDatabase(start.discRoot()); } },
    };
    for (const Case& c : cases) {
        for (const bool earlier : { false, true }) {
            SCOPED_TRACE(std::string(c.what) + (earlier ? " over an earlier one" : " where none was"));
            const fs::path source = start.disc / c.source;
            const fs::path target = start.data / c.target;
            // Clears what the case before left; the table and the database share one target.
            fs::remove(target);
            if (!earlier) {
                // Nor the folder that holds it: the import makes it.
                fs::remove_all(target.parent_path());
            }
            placeFile(source, c.bytes);
            if (earlier) {
                placeFile(target, "earlier");
            }
            // The trace is what counts here: after an undisturbed run the files look the same
            // whether or not the syncs came in time.
            std::vector<testing_support::DiscCall> trace;
            testing_support::runNotingSyncs(
                [&] {
                    c.import();
                    return 0;
                },
                trace);
            EXPECT_FALSE(fs::exists(source));
            EXPECT_TRUE(fs::is_regular_file(target));
            EXPECT_EQ(testing_support::durabilityFault(trace, target), "");
            // The deletion of the source must come after everything that makes the target lasting;
            // in the other order a power cut between the two would lose both.
            EXPECT_EQ(testing_support::sourceDeletionFault(trace, source, target), "");
            // Only where the import made the folder itself. A synced file is still lost if the
            // entry of its new folder has not reached the disc.
            if (!earlier) {
                EXPECT_EQ(testing_support::madeFolderFault(trace, target.parent_path()), "");
            }
        }
    }
}

TEST(StartupDiscWork, TemplatesAndColoursThatCannotBeTakenStayOnTheDisc)
{
    Start start;
    placeFile(start.disc / "bal1_templ.rtf", "template");
    placeFile(start.disc / "green.col", "green");
    // Plain files of these names keep the two folders from being made.
    placeFile(start.data / "Orvtemplate", "a file in the folder's place");
    placeFile(start.data / "Orvcolors", "a file in the folder's place");
    start.work.importBalancerTemplates(start.discRoot());
    start.work.importColorFiles(start.discRoot());
    EXPECT_EQ(start.prompts.notices,
        (std::vector<std::wstring> {
            L"Error|Could not create OrvTemplate directory", L"Error|Could not create Colors directory" }));
    // Nothing was copied, so the disc still has to hold the only copies.
    EXPECT_TRUE(fs::exists(start.disc / "bal1_templ.rtf"));
    EXPECT_TRUE(fs::exists(start.disc / "green.col"));

    // Frees the templates' folder only; the colours are not tried again.
    fs::remove(start.data / "Orvtemplate");
    // A folder with a template's name cannot be copied as a file, so bal1 succeeds and bal2 fails
    // within one import.
    fs::create_directories(start.disc / "bal2_templ.rtf/not a file");
    start.work.importBalancerTemplates(start.discRoot());
    // The two notices from above and one for bal2; it names both paths in full, so the user can
    // see which file was meant.
    ASSERT_EQ(start.prompts.notices.size(), 3u);
    const std::wstring source = platform::widePath(start.disc / "bal2_templ.rtf");
    const std::wstring target = platform::widePath(start.data / "Orvtemplate/bal2_templ.rtf");
    EXPECT_EQ(start.prompts.notices[2], L"Error|Could not copy balancer template\n" + source + L"\nto\n" + target);
    EXPECT_TRUE(fs::exists(start.data / "Orvtemplate/bal1_templ.rtf")) << "the first template came through";
    EXPECT_FALSE(fs::exists(start.disc / "bal1_templ.rtf"));
}

TEST(StartupDiscWork, ASkinThatCannotBeCopiedLeavesThePicturesAsTheyWere)
{
    Start start;
    placeFile(start.data / "Bmp/old.svg", "old");
    placeFile(start.disc / "SKIN/key.svg", "new key");
    // The skin's deepest folder fits the path limit on the disc but not below the data folder.
    testing_support::folderOfPathLength(start.disc / "SKIN", 4095);
    // Below data/Bmp.tmp, three characters longer than disc/SKIN, the deepest path would grow from
    // 4095 to 4098 characters. Linux takes 4096 with the closing null, so the copy has to fail
    // part way.
    start.work.importSkin();
    EXPECT_TRUE(fs::exists(start.data / "Bmp/old.svg"));
    // No part of the skin may show up among the old pictures, although key.svg itself could have
    // been copied.
    EXPECT_FALSE(fs::exists(start.data / "Bmp/key.svg"));
    EXPECT_TRUE(fs::exists(start.disc / "SKIN/key.svg")) << "kept for the next start";
    EXPECT_FALSE(fs::exists(start.data / "Bmp.tmp"));
    EXPECT_FALSE(fs::exists(start.data / "Bmp.bck"));
}

// Follows one project through its life: made, kept against the script, made anew on Yes, and not
// made at all once the script is gone.
TEST(StartupDiscWork, TheOnlineScriptBecomesAProject)
{
    Start start;
    k6200::OnlineScript script;
    script.projectName = L"Line 4";
    for (uint32_t id : { 11u, 12u, 13u }) {
        OnlineScriptMeasurement measurement;
        measurement.node.initDefaultMeasurement();
        measurement.node.id = id;
        // Measurement 12 is the inactive one, so of three measurements two reach the project.
        measurement.node.content.measurement()->inRoute = id == 12 ? 0 : 1;
        script.measurements.push_back(measurement);
    }
    const std::wstring analyser = start.placeOnlineScript(script);

    start.work.createOnlineProject(analyser, L"Orvanalyser", true);
    k6200::ProjectAnalyser project;
    ASSERT_EQ(project.open(analyser, L"Online_Line 4"), 0);
    // Asserted, because the lines below read the nodes by index.
    ASSERT_EQ(project.nodes.size(), 3u) << "the place and the two active measurements";
    EXPECT_EQ(project.nodes[0]->kind(), k6200::NodeMeasPlace);
    EXPECT_EQ(project.nodes[0]->nameText(), "Online_Line 4");
    // The place is node 0, measurement 11 node 1, so 13 follows directly at 2 and nothing is kept
    // free for 12.
    EXPECT_EQ(project.nodes[2]->id, 13u);
    // The project is made in the data folder and also copied to the disc.
    EXPECT_TRUE(fs::exists(start.disc / "Orvanalyser/Online_Line 4/script.orv"));

    // Kept when the user answers No, and when the question ends otherwise (Esc or the program's
    // end give 2): untouched and not made on the disc again.
    fs::remove_all(start.disc / "Orvanalyser/Online_Line 4");
    const fs::path results = platform::fsPath(analyser) / "Online_Line 4/data/Data_00001.bin";
    placeFile(results, "results");
    for (const uint32_t reply : { answer::No, 2u }) {
        // Set anew for each round, so that each question finds its own answer.
        start.prompts.answers = { reply };
        start.work.createOnlineProject(analyser, L"Orvanalyser", true);
        EXPECT_TRUE(fs::exists(results)) << reply;
        EXPECT_FALSE(fs::exists(start.disc / "Orvanalyser/Online_Line 4")) << reply;
    }
    ASSERT_EQ(start.prompts.questions.size(), 2u);
    EXPECT_EQ(start.prompts.questions[0].text, L"Overwrite Online_Line 4 in analyzer?");
    EXPECT_EQ(start.prompts.questions[0].answers, answer::YesNo);
    start.prompts.answers = { answer::Yes };
    start.work.createOnlineProject(analyser, L"Orvanalyser", false);
    // The last argument, now false, changes the word in the question; the project still goes into
    // the folder that was passed.
    EXPECT_EQ(start.prompts.questions[2].text, L"Overwrite Online_Line 4 in runup?");
    EXPECT_FALSE(fs::exists(results)) << "Yes made it anew";
    EXPECT_TRUE(fs::exists(start.disc / "Orvanalyser/Online_Line 4/script.orv"));

    // Without a script that loads, nothing is made and nothing asked.
    fs::remove(start.data / "script.r26");
    const std::wstring runup = k6200::PathTable::current().runupFolder;
    fs::create_directories(platform::fsPath(runup));
    start.work.createOnlineProject(runup, L"Orvrunup", false);
    EXPECT_TRUE(fs::is_empty(platform::fsPath(runup)));
    EXPECT_FALSE(fs::exists(start.disc / "Orvrunup"));
    // The same three as before, so a missing script ends the work before any question.
    EXPECT_EQ(start.prompts.questions.size(), 3u);
}

// The project of a changed script takes the earlier one's place only once it is whole: a start
// killed at any change it makes, or a disc that fails a write, a sync or a rename anywhere, leaves
// the earlier project or the new one, and a new one that did not take its place is logged.
TEST(StartupDiscWork, AnOnlineProjectStoppedAnywhereLeavesTheEarlierOrTheNew)
{
    Start start;
    // The earlier project: measurements 11 and 13, hence 3 nodes.
    const std::wstring analyser = start.placeOnlineScript(lineFourScript({ 11, 13 }));
    start.work.createOnlineProject(analyser, L"Orvanalyser", true);
    const fs::path project = platform::fsPath(analyser) / "Online_Line 4";
    const fs::path onDisc = start.disc / "Orvanalyser/Online_Line 4";
    placeFile(project / "data/Data_00001.bin", "results");
    const fs::path earlier = start.temp / "earlier";
    // A copy kept outside the data folder, from which every round gets its starting point back.
    fs::copy(project, earlier, fs::copy_options::recursive);
    ASSERT_EQ(onlineProjectState(project), "earlier");
    // Overwrites the script in the data folder, so each run from here on makes the project with 14
    // in it.
    start.placeOnlineScript(lineFourScript({ 11, 13, 14 }));
    // Every run below asks in a child of its own, which takes its own copy of the answer.
    start.prompts.answers = { answer::Yes };
    // The copy on the disc goes too, so that finding it after a round means that this round made
    // it.
    const auto restoreEarlier = [&] {
        fs::remove_all(project);
        fs::copy(earlier, project, fs::copy_options::recursive);
        fs::remove_all(onDisc);
    };
    const auto createAgain = [&] {
        start.work.createOnlineProject(analyser, L"Orvanalyser", true);
        return 0;
    };

    bool killed = true;
    // Goes on until n lies beyond the last change of the work; that run ends by itself, and the
    // check after the loop looks at its result.
    for (int n = 1; killed; ++n) {
        restoreEarlier();
        killed = testing_support::runKilledAtFileChange(n, createAgain);
        // As the next job in the folder finds it.
        k6200::clearLeftoversIn(analyser);
        const std::string state = onlineProjectState(project);
        EXPECT_TRUE(state == "earlier" || state == "new") << state << " at change " << n;
        // The project must be the only entry, so neither a half-made new one nor an old one put
        // aside is left after the clearing.
        EXPECT_EQ(testing_support::entryNames(project.parent_path()), std::vector<std::string> { "Online_Line 4" })
            << "change " << n;
    }
    EXPECT_EQ(onlineProjectState(project), "new") << "the work's end";

    const std::string notSaved = "Online project " + project.string() + " not saved: ";
    // Chooses the calls that may be made to fail: every fsync and every rename, wherever it goes,
    // but writes only below the data folder's Orvanalyser. Writes elsewhere, such as those for the
    // copy on the disc, go through and are not counted.
    const auto discCall = [](const testing_support::TracedCall& call) {
        return call.number == SYS_fsync || !call.renamedTo().empty()
            || testing_support::writesTo(call, "/data/Orvanalyser/");
    };
    bool failed = true;
    for (int n = 1; failed; ++n) {
        restoreEarlier();
        // The log grows over all rounds, so only a rise in the count tells that this round wrote
        // its line.
        const size_t loggedBefore = occurrences(start.log.text(), notSaved);
        // Sets failed to whether a call was really made to fail; once n is larger than the number
        // of chosen calls it comes back false and ends the loop.
        testing_support::runFailingAt(n, discCall, createAgain, failed);
        const std::string state = onlineProjectState(project);
        EXPECT_TRUE(state == "earlier" || state == "new") << state << " at call " << n;
        // An earlier project kept aside, where the last sync failed, goes with the next job.
        k6200::clearLeftoversIn(analyser);
        // Clearing must not change which project is in place, only remove what lies beside it.
        EXPECT_EQ(onlineProjectState(project), state) << "call " << n;
        EXPECT_EQ(testing_support::entryNames(project.parent_path()), std::vector<std::string> { "Online_Line 4" })
            << "call " << n;
        // A new project that did not take its place must say so once, and must not have been
        // copied to the disc, where it would differ from the one in the data folder.
        if (state == "earlier") {
            EXPECT_EQ(occurrences(start.log.text(), notSaved), loggedBefore + 1) << "call " << n;
            EXPECT_FALSE(fs::exists(onDisc)) << "call " << n;
        }
    }
    EXPECT_EQ(onlineProjectState(project), "new") << "the work's end";
    EXPECT_TRUE(fs::exists(onDisc / "script.orv"));
}

// An online installation: the script sets the measuring units up, and a measurement on an input
// that its unit record disables stays out of the project.
TEST(StartupDiscWork, TheOnlineScriptSetsTheUnitsUpAndLeavesDisabledInputsOut)
{
    Start start;
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    // A known set-up to begin with, so that the two units found further down come from the script.
    state.createUnits(1, 1);
    k6200::OnlineScript script;
    script.projectName = L"Fans";
    script.runupTimeStep = 30;
    script.units.resize(2);
    script.units[0].acEnabled = { 1, 1, 1, 1 };
    // AC inputs are numbered through the units, four to each: number 5 is unit 5 / 4 = 1, input 5
    // % 4 = 1, the one disabled here. Number 4 is input 0 of the same unit and stays enabled.
    script.units[1].acEnabled = { 1, 0, 1, 1 };
    for (auto& unit : script.units) {
        // Differs from the 3 expected below, so the test sees that the script's time step of 30
        // switches the units to a run-up by time.
        unit.setup.trigger.runupMode = 1;
    }
    script.measurements = { testing_support::scriptMeasurement(21, k6200::DataTypeWideband, 0),
        testing_support::scriptMeasurement(22, k6200::DataTypeWideband, 5),
        testing_support::scriptMeasurement(23, k6200::DataTypeSpec, 4) };
    const std::wstring analyser = start.placeOnlineScript(script);

    start.work.createOnlineProject(analyser, L"Orvanalyser", true);
    k6200::ProjectAnalyser project;
    ASSERT_EQ(project.open(analyser, L"Online_Fans"), 0);
    std::vector<uint32_t> measured;
    // Starts at 1 because node 0 is the place and not a measurement.
    for (size_t i = 1; i < project.nodes.size(); ++i) {
        measured.push_back(project.nodes[i]->id);
    }
    EXPECT_EQ(measured, (std::vector<uint32_t> { 21, 23 })) << "AC 5 is input 1 of unit 1, disabled";
    ASSERT_EQ(state.unitCount(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(state.unit(i)->setup.trigger.runupMode, 3u) << "run-up by time";
        EXPECT_FLOAT_EQ(state.unit(i)->setup.trigger.runupTime, 30.0f);
    }
    // Counts what the script holds, so it says 3 although the disabled input leaves only two in
    // the project.
    EXPECT_TRUE(start.log.contains("Script loaded succesfully (3 meases).")) << start.log.text();

    // A script that cannot be read leaves its reason in the log and the units as they are.
    testing_support::writeBytes(start.data / "script.r26", { 1, 2, 3 });
    start.work.createOnlineProject(analyser, L"Orvanalyser", true);
    const std::string folder = platform::toUtf8(k6200::PathTable::current().dataFolder);
    EXPECT_TRUE(start.log.contains("Cannot load script " + folder + "/script.r26 (")) << start.log.text();
    EXPECT_EQ(state.unitCount(), 2);
    // The units belong to the process; the two from the script would otherwise stay for later
    // tests.
    state.createUnits(1, 1);
}

// The settings are read again after the online projects: on an online installation the units keep
// the sensors, trigger and run-up that the script gave them, and only the machine and bearing
// settings of their inputs come from the settings file. Without a script the file sets them up.
TEST(StartupDiscWork, TheScriptsSetUpsOutlastTheSettingsReadAgain)
{
    // Whether there is a script, and what the first unit must hold after the settings have been
    // read again.
    struct Case {
        bool script;
        uint32_t runupMode;
        float runupTime;
        float sensitivity;
    };
    // With the script its own values win (30 s, 55.5); without it the file's values do (mode 2, 5
    // s, 100). No value is the same in both rounds, so none can pass by chance.
    for (const Case& c : { Case { true, 3, 30.0f, 55.5f }, Case { false, 2, 5.0f, 100.0f } }) {
        Start start;
        k6200::InstrumentState& state = k6200::InstrumentState::instance();
        state.createUnits(1, 1);
        const fs::path settings = start.data / "Orv.cfg";
        Config& config = Config::instance();
        // Has to come first, as reloadSettings reads from the file that Config was given.
        config.init(settings, start.data / "profiles");
        writeIniInt(L"meas settings", L"RunupMode", 2, settings);
        writeIniFloat(L"meas settings", L"RunupTime", 5.0f, settings);
        // The sections count from 1 and the code from 0: sensor2 is acSensor(1), and MACHINE
        // SETTINGS2 is machineClass(1).
        writeIniFloat(L"sensor2", L"sensitivity", 100.0f, settings);
        writeIniInt(L"MACHINE SETTINGS2", L"group", 3, settings);
        if (c.script) {
            k6200::OnlineScript script;
            script.projectName = L"Fans";
            script.runupTimeStep = 30;
            script.units.resize(1);
            script.units[0].acEnabled = { 1, 1, 1, 1 };
            // The file's mode is 2 as well, but the time step of 30 turns the script's into 3, so
            // the check can tell the two apart.
            script.units[0].setup.trigger.runupMode = 2;
            script.units[0].setup.acSensors[1].sensitivity = 55.5f;
            script.measurements = { testing_support::scriptMeasurement(21, k6200::DataTypeWideband, 1) };
            start.placeOnlineScript(script);
        }

        const k6200::PathTable& paths = k6200::PathTable::current();
        fs::create_directories(platform::fsPath(paths.runupFolder));
        // Both projects are made before the settings are read again, in the order of a real start,
        // so the reading comes last and would win if it were allowed to.
        start.work.createOnlineProject(paths.analyserFolder, L"Orvanalyser", true);
        start.work.createOnlineProject(paths.runupFolder, L"Orvrunup", false);
        start.work.reloadSettings();
        ASSERT_EQ(state.unitCount(), 1) << c.script;
        EXPECT_EQ(state.unit(0)->setup.trigger.runupMode, c.runupMode) << c.script;
        EXPECT_FLOAT_EQ(state.unit(0)->setup.trigger.runupTime, c.runupTime) << c.script;
        EXPECT_FLOAT_EQ(state.acSensor(1)->sensitivity, c.sensitivity) << c.script;
        // 3 in both rounds: the machine settings come from the file even when the script has set
        // up the sensors.
        EXPECT_EQ(state.machineClass(1)->group, 3) << c.script;
        // Config outlives this round, while its settings file goes with the temporary folder, so
        // it must not keep these paths.
        config.init({}, {});
    }
}
