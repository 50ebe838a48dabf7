/*
 * Checks how AnalyzerController writes the results of an open set into entry folders named after
 * the store trigger's period start. Starting creates the entry and its data folder, arriving
 * results go into one file per measurement, and stopping either completes the entry or removes it
 * if nothing was stored. The fixture tests drive this by hand with a fixed period start, so names
 * are predictable; the last test does it with a running engine. All of them share the one
 * StoreTrigger instance, which also carries the write failure flag, so each test configures it and
 * switches it off again.
 */
#include "module/analyser/model/AnalyzerController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>

#include "core/result/StoreTrigger.h"
#include "device/engine/MeasEngine.h"
#include "module/analyser/model/tests/AnalyserFixture.h"
#include "module/analyser/model/tests/SampleProject.h"
#include "platform/FsPath.h"
#include "platform/WideText.h"
#include "testing/LogCapture.h"
#include "testing/LongPath.h"
#include "testing/SyncTrace.h"
#include "testing/TempDir.h"
#include "testing/WaitUntil.h"

using namespace k6200;
using namespace k6200::project_test;
using analyser_test::giveResult;
using analyser_test::measurementOf;
namespace fs = std::filesystem;

namespace {

// Period start 2017-02-03 10:20:30 (local time, as the trigger keeps it).
const FILETIME periodStart = [] {
    // Fields not set here stay zero, so the time is a whole second and gives the entry name
    // 2017_02_03_10_20_30 that the tests expect.
    SYSTEMTIME t {};
    t.wYear = 2017;
    t.wMonth = 2;
    t.wDay = 3;
    t.wHour = 10;
    t.wMinute = 20;
    t.wSecond = 30;
    FILETIME f {};
    systemTimeToFileTime(t, f);
    return f;
}();

// A single set "Runup" with two measurements, open in a controller, and the store trigger fired.
struct Runup : testing::Test {
    // Declared before the controller and so destroyed after it: the folder outlives whatever the
    // controller has open in it.
    ModuleFolder folder;
    AnalyzerController controller;
    testing_support::LogCapture log;
    StoreTrigger& trigger = StoreTrigger::instance();

    void SetUp() override
    {
        openRunupIn(folder.root);
        // The first argument puts the trigger in use. With false, startContinuousSaving refuses
        // with "runup checker not used".
        trigger.configure(true, 0, 0, false);
        trigger.start(periodStart);
    }
    void openRunupIn(const std::wstring& root)
    {
        ProjectAnalyser project;
        project.nodes.push_back(makeNode(0, 0, NodeMeasPlace, "Runup"));
        project.nodes.push_back(measurementOf(1, 0, "Velocity", DataTypeWideband));
        project.nodes.push_back(measurementOf(2, 0, "Spectrum", DataTypeSpec));
        // Made in a short folder and moved in place: a project's files are written through
        // temporary names longer than theirs, which a root near the path limit has no room for.
        testing_support::TempDir made;
        ASSERT_EQ(project.create(platform::widePath(made.path()), L"Runup"), 0);
        // A rename cannot cross file systems, so the temporary folder and the root must lie on the
        // same one.
        fs::rename(made.path() / "Runup", platform::fsPath(root) / "Runup");
        int32_t code = 0;
        std::vector<std::wstring> errors;
        ASSERT_TRUE(controller.openProject(root.c_str(), L"Runup", code, errors));
        ASSERT_TRUE(controller.openSet(0));
    }
    void TearDown() override
    {
        controller.reset();
        // The trigger outlives the fixture, so it is switched off here to keep this state from
        // reaching the next test.
        trigger.configure(false, 0, 0, false);
    }

    // Index 0 is "Velocity" with id 1, stored in Data_00001.bin; index 1 is "Spectrum" with id 2,
    // stored in Data_00002.bin. A set must be open, since its pointer is used unchecked.
    DataBuffer& buffer(size_t i) { return *controller.set()->buffers()[i]; }
    fs::path entry(const std::string& name) const { return folder / ("Runup/" + name); }
};

} // namespace

TEST_F(Runup, AnEntryWithResultsStaysWithItsScript)
{
    // The entry's data folder exists as soon as saving starts, before the first result.
    controller.startContinuousSaving();
    ASSERT_TRUE(fs::is_directory(entry("2017_02_03_10_20_30/data")));
    // The second argument sets the result's time: 1 and 2 lie one second apart, which is the range
    // read back from the entry below.
    giveResult(buffer(0), 1);
    giveResult(buffer(0), 2);
    controller.stopContinuousSaving();
    EXPECT_FALSE(trigger.dataWriteFailed());

    ProjectAnalyser stored;
    ASSERT_EQ(stored.open(platform::widePath(folder / "Runup"), L"2017_02_03_10_20_30"), 0);
    EXPECT_EQ(namesOf(stored.nodes), (std::vector<std::string> { "Runup", "Velocity", "Spectrum" }));
    EXPECT_GT(fs::file_size(entry("2017_02_03_10_20_30/data/Data_00001.bin")), 0u);

    controller.rebuildTrendList();
    EXPECT_EQ(controller.trendNames(), (std::vector<std::wstring> { L"2017_02_03_10_20_30" }));
    ASSERT_TRUE(controller.openTrendEntry(L"2017_02_03_10_20_30"));
    FILETIME first {};
    FILETIME last {};
    controller.trendTimeRange(first, last);
    EXPECT_EQ(fileTimeDiffSeconds(last, first), 1.0) << "both results of the entry";
    std::vector<std::wstring> errors;
    EXPECT_FALSE(controller.deleteTrendEntry(L"2017_02_03_10_20_30", errors)) << "it is open";
    controller.closeTrendSet();
    EXPECT_FALSE(controller.deleteTrendEntry(L"data", errors)) << "only trend entries";
    EXPECT_TRUE(controller.deleteTrendEntry(L"2017_02_03_10_20_30", errors));
    EXPECT_FALSE(fs::exists(entry("2017_02_03_10_20_30")));
}

// A power cut after the run has ended keeps every result of the entry: its result files are synced
// when saving stops, before the entry's script is written again with the latest state.
TEST_F(Runup, TheResultsAreOnTheDiscWhenSavingStops)
{
    std::vector<testing_support::DiscCall> trace;
    const int code = testing_support::runNotingSyncs(
        [&] {
            controller.startContinuousSaving();
            giveResult(buffer(0), 1);
            giveResult(buffer(1), 1);
            giveResult(buffer(1), 2);
            controller.stopContinuousSaving();
            return trigger.dataWriteFailed() ? 1 : 0;
        },
        trace);
    ASSERT_EQ(code, 0);

    using Kind = testing_support::DiscCall::Kind;
    // This local hides the fixture's folder, while entry() still uses the member. The canonical
    // path exists only because results were stored; an entry without any would be gone and the
    // call would throw.
    const fs::path folder = fs::canonical(entry("2017_02_03_10_20_30"));
    // The size of the trace stands for "not found". The loop keeps the last matching rename,
    // because the script is written when saving starts and again when it stops, and the second is
    // the one meant.
    size_t script = trace.size();
    for (size_t i = 0; i < trace.size(); ++i) {
        if (trace[i].kind == Kind::Rename && trace[i].to == folder / "script") {
            script = i;
        }
    }
    ASSERT_LT(script, trace.size()) << "the entry's script written at the stop";
    for (const char* file : { "Data_00001.bin", "Data_00002.bin" }) {
        // The search ends at the script's rename, so a sync that comes only later counts as
        // missing.
        const auto synced = std::find_if(trace.begin(), trace.begin() + static_cast<ptrdiff_t>(script),
            [&](const testing_support::DiscCall& call) {
                return call.kind == Kind::Sync && call.path == folder / "data" / file;
            });
        EXPECT_NE(synced, trace.begin() + static_cast<ptrdiff_t>(script)) << file << " synced before the script";
    }
    // The entry and its data folder keep their names through a power cut, and with them the files.
    EXPECT_EQ(testing_support::madeFolderFault(trace, folder), "");
    EXPECT_EQ(testing_support::madeFolderFault(trace, folder / "data"), "");
}

TEST_F(Runup, EntriesWithoutResultsLeaveNothingAndOneSecondHoldsTwoEntries)
{
    controller.startContinuousSaving();
    controller.stopContinuousSaving();
    EXPECT_FALSE(fs::exists(entry("2017_02_03_10_20_30"))) << "nothing stored, no entry";

    // The empty entry has been removed, so its name is free again: this run takes the plain name
    // and the next one in the same second gets the suffix _1.
    controller.startContinuousSaving();
    giveResult(buffer(1), 1);
    controller.stopContinuousSaving();
    controller.startContinuousSaving();
    giveResult(buffer(1), 2);
    controller.stopContinuousSaving();
    EXPECT_FALSE(trigger.dataWriteFailed()) << "a second entry in the same second does not end the run";
    controller.rebuildTrendList();
    EXPECT_EQ(
        controller.trendNames(), (std::vector<std::wstring> { L"2017_02_03_10_20_30", L"2017_02_03_10_20_30_1" }));
    EXPECT_TRUE(controller.hasTrendEntries());

    trigger.setTimeRangeNaming(true);
    controller.startContinuousSaving();
    giveResult(buffer(1), 3);
    controller.stopContinuousSaving();
    controller.rebuildTrendList();
    ASSERT_EQ(controller.trendNames().size(), 3u);
    // Each time stamp has 19 characters and an underscore joins them, 39 in all, so the period
    // start begins at index 20. The first stamp is the current time, so only its length can be
    // checked.
    EXPECT_EQ(controller.trendNames()[2].size(), std::wstring(L"2017_02_03_10_20_30_2017_02_03_10_20_30").size());
    EXPECT_EQ(controller.trendNames()[2].substr(20), L"2017_02_03_10_20_30") << "now, then the period start";
}

TEST_F(Runup, FailuresAreLoggedAndEndTheRun)
{
    // The project folder went away under the open project.
    fs::remove_all(folder / "Runup");
    // Saving does not bring the missing project folder back: the entry fails and the trigger is
    // told.
    controller.startContinuousSaving();
    EXPECT_TRUE(trigger.dataWriteFailed());
    EXPECT_TRUE(log.contains("ERR START CONT SAVING: datadir not created ("));

    trigger.configure(false, 0, 0, false);
    controller.startContinuousSaving();
    EXPECT_TRUE(log.contains("ERR START CONT SAVING: runup checker not used"));
    // From here on there is no set, so buffer() must not be called.
    controller.closeSet();
    trigger.configure(true, 0, 0, false);
    controller.startContinuousSaving();
    EXPECT_TRUE(log.contains("ERR START CONT SAVING: m_setActual == NULL"));
    EXPECT_TRUE(trigger.dataWriteFailed());
}

TEST_F(Runup, AFolderOrFileOfTheEntryThatCannotBeMadeEndsTheRun)
{
    // Paths that just fit the system's limit, so that the next name joined to them does not.
    const size_t limit = 4095;
    // With 6 characters for the project and 20 for the entry, the first root is 4069 long: the
    // entry's path takes exactly 4095 and "/data" no longer fits. The second root is 4064 long, so
    // the data folder just fits and the result file in it does not.
    const std::string project = "/Runup";
    const std::string entry = "/2017_02_03_10_20_30";
    struct Case {
        const char* what;
        size_t rootLength;
        std::string logged;
    };
    const std::vector<Case> cases {
        { "data folder", limit - project.size() - entry.size(), "datadir not created" },
        { "result file", limit - project.size() - entry.size() - std::string("/data").size(), "datafile not opened" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Closes the project that SetUp or the previous case left open before another one is
        // opened.
        controller.reset();
        trigger.configure(true, 0, 0, false);
        // The same period start again, so that the folder made has the name whose length was
        // counted above.
        trigger.start(periodStart);
        testing_support::TempDir temp;
        const fs::path root = testing_support::folderOfPathLength(temp.path(), c.rootLength);
        openRunupIn(platform::widePath(root));
        controller.startContinuousSaving();
        EXPECT_TRUE(trigger.dataWriteFailed()) << "the results of the period would be lost";
        const std::string folderText = root.string() + project + entry;
        EXPECT_TRUE(log.contains("ERR START CONT SAVING: " + c.logged + " (" + folderText + "/data)"));
        // A result that arrives after the failed start must not open a file.
        giveResult(buffer(0), 1);
        EXPECT_FALSE(buffer(0).file.isOpen());
        controller.stopContinuousSaving();
        // The controller lets go of the project before the temporary folder of this case is
        // removed.
        controller.reset();
    }
}

// Runs without the fixture, so it configures the trigger and switches it off itself.
TEST(ContinuousSaving, RollsOverUnderTheEngineLockWhileResultsArrive)
{
    analyser_test::SampleData sample;
    k6200::InstrumentState::instance().useComputedUnits();
    testing_support::LogCapture log;
    AnalyzerController controller;
    int32_t code = 0;
    std::vector<std::wstring> errors;
    ASSERT_TRUE(controller.openProject(sample.analyser.c_str(), L"Sample", code, errors));
    ASSERT_TRUE(controller.openSet(0));

    // Results every half second until stopped.
    MeasEngine engine;
    ASSERT_TRUE(engine.open(RunInputs::current(), errors));
    engine.setUnitsStopMode(3);
    k6200::InstrumentState::instance().unit(0)->workingTrigger.runupTime = 0.5f;
    std::vector<DataBuffer*> buffers;
    controller.collectActiveBuffers(buffers);
    std::vector<std::wstring> warnings;
    int32_t status = 0;
    // Only the first buffer is measured, so it alone tells whether an entry has received a result.
    ASSERT_TRUE(engine.addBuffer(buffers[0], status, errors, warnings));
    ASSERT_TRUE(engine.prepare(errors));
    StoreTrigger& trigger = StoreTrigger::instance();
    trigger.configure(true, 0, 0, false);
    trigger.start(periodStart);
    // Saving starts before the engine, so the first result already finds its file open.
    controller.startContinuousSaving();
    ASSERT_TRUE(engine.start());
    const auto appended = [&] {
        // The engine fills the buffer while this thread looks at its file, hence the lock. It is
        // released on return, before the engine's lock is taken below.
        std::lock_guard guard(*buffers[0]);
        return buffers[0]->file.isOpen() && buffers[0]->file.firstRecordWritten();
    };
    // Two rollovers after the first start make three entries. Each waits for a written record
    // first, because an entry without results would be removed and the count would fall short.
    for (int entry = 1; entry < 3; ++entry) {
        ASSERT_TRUE(testing_support::waitUntil(appended)) << entry;
        // What the page does on its timer when the trigger fired.
        engine.lock();
        // Stop and start share one hold of the engine lock, so that no result arrives between
        // closing one entry's files and opening the next one's.
        controller.stopContinuousSaving();
        controller.startContinuousSaving();
        trigger.acknowledge();
        engine.unlock();
    }
    // The third entry needs a result of its own before the devices are stopped.
    ASSERT_TRUE(testing_support::waitUntil(appended));
    engine.stopDevices(false);
    // Stopping the devices does not end the run at once. Saving goes on until the engine has
    // stopped and been freed, so a late result still finds its entry open.
    ASSERT_TRUE(testing_support::waitUntil([&] { return !engine.isRunning(); }));
    engine.stopAndFreeAll();
    controller.stopContinuousSaving();
    EXPECT_FALSE(trigger.dataWriteFailed());
    trigger.configure(false, 0, 0, false);

    controller.rebuildTrendList();
    ASSERT_EQ(controller.trendNames().size(), 3u);
    for (const std::wstring& name : controller.trendNames()) {
        ASSERT_TRUE(controller.openTrendEntry(name)) << platform::toUtf8(name);
        EXPECT_GE(controller.trendBuffers()->front()->getResultCount(), 1u) << "every entry reads back whole";
    }
}
