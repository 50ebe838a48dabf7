/*
 * Recordings are made into a temporary project folder and then checked both through the
 * measurement's buffer and on disc. The fixture opens the project, sets a length of four blocks
 * and starts the rig. A test then starts the processor and feeds it blocks: the first block that
 * may be recorded creates a folder named after its time, later blocks add to it, and releasing the
 * processor writes the tail. The tests cover triggers, set-up without a usable folder, names
 * already taken, failed creation, and write errors, which may show only after the release. The
 * open project folder is global, so every test closes it again.
 */
#include "core/buffer/DataBufferRecord.h"
#include "core/project/AnalyserProjectFolder.h"
#include "core/project/NodeContent.h"
#include "core/records/ProjectRecorder.h"
#include "core/records/RecordFolder.h"
#include "platform/FsPath.h"
#include "signal/processor/DataProcessorRecord.h"
#include "signal/processor/tests/ProcessorFixture.h"
#include "testing/FileSizeLimit.h"
#include "testing/LogCapture.h"
#include "testing/SyncTrace.h"
#include "testing/TempDir.h"
#include "testing/WaitUntil.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

using namespace processor_testing;

namespace {

constexpr uint32_t unitBlock = 8192; // 1024 frames of 8 samples, 1/8 s at the unit's rate
// Ticks are 100 ns: 8192 samples at 65536 per second last 0.125 s, or 1,250,000 ticks.
constexpr int32_t blockTicks = 1'250'000;
// The rig stamps its first block at file time 0.
constexpr wchar_t firstName[] = L"1601_01_01_00_00_00_000";

// Holds everything a recording needs, with the processor left to each test. Members are destroyed
// in reverse order, so the rig and the measurement go before the temporary folder, and the log
// capture goes last.
class RecordMeasurement : public testing::Test {
protected:
    void SetUp() override
    {
        resetInstrument();
        project = temp.path() / "Plant";
        // Only the project folder is made here. The records folder below it is left to the
        // processor's set-up, which is part of what is tested.
        std::filesystem::create_directory(project);
        k6200::setAnalyserProjectFolder(platform::widePath(project));
        k6200::RecordParams& params = *m.params().params<k6200::RecordParams>();
        params.recordSettings.samplingRate = kUnitRate;
        // Only the first AC channel is recorded. Tests rely on this when they check which channels
        // are read.
        params.recordSettings.acEnable = { 1, 0, 0, 0 };
        // The limit is in minutes: 0.5 / 60 of a minute is 0.5 s, and at 1/8 s per block that
        // makes four.
        params.triggerSettings.lengthLimit = 0.5f / 60.0f; // four blocks
        m.rebind();
        rig.setSignal(0, sine(80.0, 1.0));
        rig.start(0);
        rig.bank.setStream(format, head.data());
    }
    void TearDown() override
    {
        k6200::setAnalyserProjectFolder(L"");
        resetInstrument();
    }

    std::filesystem::path nodeRecords() const { return project / "records" / "Records_00007"; }

    std::vector<std::string> recordings() const
    {
        std::vector<std::string> names;
        // The iterator throws if the folder does not exist, and its order is unspecified, hence
        // the sort. Names are timestamps of fixed width, so sorted order is time order and back()
        // is the newest recording.
        for (const auto& entry : std::filesystem::directory_iterator(nodeRecords())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    int64_t storedBlocks(std::wstring_view name) const
    {
        // Opens the recording afresh from disc, so the count is what was stored and not what the
        // processor believes. A failed open is reported, but the test goes on.
        k6200::ProjectRecorder recorder;
        EXPECT_EQ(recorder.open(platform::widePath(nodeRecords()), name), 0);
        return recorder.getBlockCount();
    }

    size_t linesWith(const std::string& text) const
    {
        // Searches all that was logged since the fixture was built, so counts add up over a test.
        // It counts occurrences: two in one line count as two.
        const std::string all = log.text();
        size_t count = 0;
        for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) {
            ++count;
        }
        return count;
    }

    testing_support::LogCapture log;
    testing_support::TempDir temp;
    std::filesystem::path project;
    Measurement m { k6200::DataTypeRecord };
    Rig rig { unitBlock };
    k6200::RecordFormat format;
    std::array<uint8_t, 16> head {};
};

} // namespace

TEST_F(RecordMeasurement, RecordsIntoTheNodesFolderUntilTheLengthIsReached)
{
    DataProcessorRecord record;
    ASSERT_TRUE(initAndStart(record, m, rig));
    EXPECT_TRUE(record.usesAcChannel(0));
    EXPECT_FALSE(record.usesAcChannel(1));
    EXPECT_FALSE(record.usesDcChannel(0));
    EXPECT_TRUE(record.ignoredByStop());
    EXPECT_TRUE(std::filesystem::is_directory(nodeRecords())) << "set-up makes the node's records folder";
    // Being done and being complete differ: the processor is done while it waits, but complete
    // only once the recording has ended.
    EXPECT_TRUE(record.isDone()) << "the recording waits for the module's first results";

    auto& buffer = m.as<k6200::DataBufferRecord>();
    EXPECT_EQ(buffer.hasRecordings, 1);
    EXPECT_EQ(m.node.content.measurement()->measuredState, 0) << "no recording yet";
    for (int block = 1; block <= 3; ++block) {
        // Cleared before each block, so that the flags checked below were set by this block and
        // not by an earlier one.
        buffer.newData = {};
        rig.runBlock({ &record });
        EXPECT_FALSE(record.isComplete());
        EXPECT_EQ(buffer.recordedAmount, uint64_t(block) * blockTicks);
        EXPECT_EQ(buffer.state, 0) << "free run: recording from the first block";
        EXPECT_EQ(buffer.newData, (std::array<uint8_t, 2> { 1, 1 })) << "each reader learns of every block";
        EXPECT_EQ(m.node.content.measurement()->measuredState, k6200::MeasurementRecord::ResultStored);
    }
    // The fourth block brings the amount to 5,000,000 ticks, which is the 0.5 s limit, and
    // completes the recording in the same call.
    rig.runBlock({ &record });
    EXPECT_TRUE(record.isComplete());
    EXPECT_EQ(buffer.recordedAmount, uint64_t(4) * blockTicks);
    rig.runBlocks({ &record }, 3);
    EXPECT_EQ(recordings(), std::vector<std::string> { "1601_01_01_00_00_00_000" }) << "one recording per run";
    EXPECT_EQ(buffer.recordedAmount, uint64_t(4) * blockTicks) << "a complete recording takes no more blocks";
    // The release has to come before the read-back, since it closes the recording.
    record.releaseBuffers();
    EXPECT_EQ(storedBlocks(firstName), 4);
}

TEST_F(RecordMeasurement, TheRecordingWaitsForItsOwnTrigger)
{
    k6200::RecordParams& params = *m.params().params<k6200::RecordParams>();
    params.triggerSettings.mode = k6200::TriggerAmplitude;
    // Channel 2 is not among the recorded channels, so it is read for the trigger alone.
    params.triggerSettings.channel = 2;
    params.triggerSettings.level = 0.5f;
    m.rebind();
    DataProcessorRecord record;
    ASSERT_TRUE(initAndStart(record, m, rig));
    EXPECT_TRUE(record.usesAcChannel(2)) << "the trigger channel is read";
    // Channel 2 has no signal yet, so the level of 0.5 is not reached.
    rig.runBlocks({ &record }, 2);
    auto& buffer = m.as<k6200::DataBufferRecord>();
    EXPECT_EQ(buffer.state, 1) << "waiting for the level";
    EXPECT_EQ(buffer.recordedAmount, 0u);
    // An 80 Hz sine of amplitude 1 passes 0.5 many times within one block of 1/8 s.
    rig.setSignal(2, sine(80.0, 1.0));
    rig.runBlock({ &record });
    EXPECT_EQ(buffer.state, 0);
    // The block that holds the trigger counts in full, not just from the crossing on.
    EXPECT_EQ(buffer.recordedAmount, uint64_t(blockTicks));
}

TEST_F(RecordMeasurement, SetUpNeedsTheOpenProjectsFolder)
{
    struct Case {
        std::string label;
        std::function<void()> arrange;
        std::string logged;
    };
    // The order matters: the last case leaves a file where the records folder belongs, and nothing
    // removes it. The log is not cleared between cases either, so each one looks for a text of its
    // own.
    const Case cases[] = {
        { "no project open", [] { k6200::setAnalyserProjectFolder(L""); }, "rec dir not specified" },
        { "folder gone",
            [this] { k6200::setAnalyserProjectFolder(platform::widePath(temp.path() / "Gone")); },
            (temp.path() / "Gone").string() + " not exists" },
        { "records cannot be made",
            [this] { std::ofstream(project / "records") << "a file"; },
            (project / "records").string() + " not created" },
    };
    for (const Case& c : cases) {
        c.arrange();
        DataProcessorRecord record;
        int32_t status = -1;
        std::vector<std::wstring> errors;
        std::vector<std::wstring> warnings;
        // Init and Start are called separately, because Init must succeed here and only Start must
        // fail.
        ASSERT_TRUE(record.Init(m.buffer.get(), RunInputs::current(), status, errors, warnings)) << c.label;
        EXPECT_FALSE(record.Start(&rig.bank, 0)) << c.label;
        EXPECT_TRUE(log.contains(c.logged)) << c.label;
        EXPECT_TRUE(record.isComplete()) << c.label << ": a run in single mode must still end";
        // A processor whose start failed can still be handed blocks, and must cope with them.
        rig.runBlock({ &record });
        // Puts back the folder that the first two cases replaced, so that the next case starts
        // from an open project.
        k6200::setAnalyserProjectFolder(platform::widePath(project));
    }
}

TEST_F(RecordMeasurement, ATakenNameMovesOnByAMillisecond)
{
    // Takes the name before set-up, which must accept a records folder that already exists.
    std::filesystem::create_directories(nodeRecords() / "1601_01_01_00_00_00_000");
    DataProcessorRecord record;
    ASSERT_TRUE(initAndStart(record, m, rig));
    rig.runBlock({ &record });
    // The existing folder is left alone, and the recording goes to the name one millisecond later.
    EXPECT_EQ(recordings(), (std::vector<std::string> { "1601_01_01_00_00_00_000", "1601_01_01_00_00_00_001" }));
    EXPECT_EQ(m.as<k6200::DataBufferRecord>().recordedAmount, uint64_t(blockTicks));
}

TEST_F(RecordMeasurement, AFailedCreationIsRetriedAndLoggedOnce)
{
    DataProcessorRecord record;
    ASSERT_TRUE(initAndStart(record, m, rig));
    // Every name of the first block's second is taken: the search gives up instead of running on.
    for (int ms = 0; ms < DataProcessorRecord::nameAttempts; ++ms) {
        std::filesystem::create_directory(nodeRecords() / fmt::format("1601_01_01_00_00_00_{:03d}", ms));
    }
    rig.runBlock({ &record });
    EXPECT_EQ(linesWith("not created"), 1u);
    // No folder was added, so the search stopped after its last attempt.
    EXPECT_EQ(recordings().size(), size_t(DataProcessorRecord::nameAttempts));

    // The node's folder turns into a file: nothing can be made there for several blocks.
    std::filesystem::remove_all(nodeRecords());
    std::ofstream(nodeRecords()) << "a file";
    rig.runBlocks({ &record }, 5);
    // The count covers the first failure too: six failed blocks in a row give one line.
    EXPECT_EQ(linesWith("not created"), 1u) << "one line for the whole run of failures";
    // A failed creation does not end the recording, so the processor tries again with each block.
    EXPECT_FALSE(record.isComplete());
    EXPECT_EQ(m.as<k6200::DataBufferRecord>().recordedAmount, 0u);

    // The file has to go first, as a folder cannot be made under a name that is taken.
    std::filesystem::remove(nodeRecords());
    std::filesystem::create_directory(nodeRecords());
    rig.runBlock({ &record });
    ASSERT_EQ(recordings().size(), 1u) << "the next block makes the recording";
    // This is the seventh block, yet only its own 1/8 s counts. The six that found no folder are
    // lost.
    EXPECT_EQ(m.as<k6200::DataBufferRecord>().recordedAmount, uint64_t(blockTicks));
}

// The measuring thread never waits for the disc to close a recording that reached its length: the
// last sync of its samples and its tail follow when the processor is released at the run's end, on
// the thread that ends the run.
TEST_F(RecordMeasurement, ARecordingThatReachesItsLengthIsClosedAtTheRunsEnd)
{
    DataProcessorRecord record;
    ASSERT_TRUE(initAndStart(record, m, rig));
    const std::filesystem::path tail = nodeRecords() / firstName / "tail";
    std::vector<testing_support::DiscCall> measuringThread;
    // The code tells the outcomes apart: 2 if the recording never completed, 1 if the release left
    // no tail or reported a write error, and 0 if all went well.
    const int code = testing_support::runNotingSyncs(
        [&] {
            if (!rig.runUntilComplete(record)) {
                return 2;
            }
            // Blocks after completion give a late close on the measuring thread the chance to show
            // up in the trace.
            rig.runBlocks({ &record }, 3);
            // The start's tail goes, so that the release's shows.
            std::filesystem::remove(tail);
            // The run's end, on a thread of its own, which the trace does not follow.
            std::thread([&] { record.releaseBuffers(); }).join();
            // The thread has been joined by now, so the release is over and its tail must exist.
            return std::filesystem::exists(tail) && !record.writeFailed() ? 0 : 1;
        },
        measuringThread);
    EXPECT_EQ(code, 0) << "the release writes the tail";
    // Symbolic links in the temporary path are resolved, so that a link cannot make the
    // comparisons below miss a call. The folder must exist for this to work.
    const std::filesystem::path folder = std::filesystem::canonical(nodeRecords() / firstName);
    for (const testing_support::DiscCall& call : measuringThread) {
        EXPECT_FALSE(call.kind == testing_support::DiscCall::Kind::Sync
            && (call.path == folder / "data" || call.path == folder / "preview"))
            << call.path << " synced on the measuring thread";
        EXPECT_NE(call.to, folder / "tail") << "the tail written on the measuring thread";
    }
    EXPECT_EQ(storedBlocks(firstName), 4);
}

// A recording that the disc stops taking, or whose tail it does not take, is the run's write error.
TEST_F(RecordMeasurement, ARecordingTheDiscDoesNotTakeIsAWriteFailure)
{
    k6200::RecordParams& params = *m.params().params<k6200::RecordParams>();
    // A limit of zero sets no length to reach, so the completion checked further down can only
    // come from the write failure.
    params.triggerSettings.lengthLimit = 0.0f;
    m.rebind();
    {
        DataProcessorRecord record;
        ASSERT_TRUE(initAndStart(record, m, rig));
        rig.runBlock({ &record });
        EXPECT_FALSE(record.writeFailed());
        const std::filesystem::path data = nodeRecords() / firstName / "data";
        // Samples reach the file some time after runBlock returns, so the test waits for the first
        // of them before it measures the size.
        ASSERT_TRUE(testing_support::waitUntil([&] { return std::filesystem::file_size(data) > 0; }));
        {
            // The limit equals the present size, so the next write that would extend the file
            // fails. It is lifted at the end of the inner scope, before the recording is read
            // back.
            testing_support::FileSizeLimit full(std::filesystem::file_size(data));
            // The recording's writer meets the full disc; a block after it tells so.
            EXPECT_TRUE(testing_support::waitUntil([&] {
                // The failure surfaces only in a block that follows the failed write, so each poll
                // feeds another one.
                rig.runBlock({ &record });
                return record.writeFailed();
            })) << "no room for the samples";
        }
        EXPECT_TRUE(record.isComplete()) << "the recording takes no more blocks";
        EXPECT_EQ(storedBlocks(firstName), 1) << "what was recorded until then stays";
    }
    {
        // A new processor on the same measurement makes a second recording beside the first, which
        // stays in the folder.
        DataProcessorRecord record;
        ASSERT_TRUE(initAndStart(record, m, rig));
        rig.runBlocks({ &record }, 2);
        ASSERT_EQ(recordings().size(), 2u);
        const std::filesystem::path tail = nodeRecords() / recordings().back() / "tail";
        // A folder in the tail's place: nothing can be renamed over it.
        std::filesystem::remove(tail);
        // The path is now a directory, and a file cannot be renamed onto a directory.
        std::filesystem::create_directory(tail);
        EXPECT_FALSE(record.writeFailed());
        record.releaseBuffers();
        // The flag was still clear before the release, so a caller that checks writeFailed only
        // before releaseBuffers misses a lost tail.
        EXPECT_TRUE(record.writeFailed()) << "no tail";
        EXPECT_TRUE(log.contains("record tail not written"));
    }
}
