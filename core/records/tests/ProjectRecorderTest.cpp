/*
 * Checks records on the disc from creation to deletion, both byte by byte and through
 * ProjectRecorder and the record folder functions. A typical test creates a record, opens it,
 * starts a recording, writes blocks and then the tail, and opens it again with a second recorder
 * to see what was really stored. Later tests repeat the start, the settings copy, the header
 * rewrite and the tail under faults: a kill, a file size limit or a failing sync. Where a child
 * process does the work, its results come back through the files, the noted calls and the exit
 * code.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/syscall.h>

#include "core/files/DirListing.h"
#include "core/records/ProjectRecorder.h"
#include "core/records/RecordFolder.h"
#include "core/stream/InterfaceError.h"
#include "platform/FsPath.h"
#include "platform/WideText.h"
#include "testing/FailAtCall.h"
#include "testing/FileSizeLimit.h"
#include "testing/GoldenBytes.h"
#include "testing/KillAtFileChange.h"
#include "testing/RecordBytes.h"
#include "testing/SyncTrace.h"
#include "testing/TempDir.h"

using namespace k6200;
using testing_support::GoldenBytes;
using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::writeBytes;
using testing_support::writtenBytes;

namespace fs = std::filesystem;

namespace {

// gtest builds a fresh fixture for each test, so each has its own temporary root and the record
// names can repeat between tests.
class RecordFolderTest : public ::testing::Test {
protected:
    std::wstring root() const { return platform::widePath(dir.path()); }
    fs::path file(const std::string& record, const std::string& name) const { return dir.path() / record / name; }
    std::vector<std::string> entries(const std::string& record) const
    {
        return testing_support::entryNames(dir.path() / record);
    }

    // A format of two AC channels, one DC channel and the tacho: B = 50192, P = 24.
    static RecordFormat twoChannelFormat()
    {
        // The preview record takes 4 bytes each for tacho and DC and 8 for each AC channel's
        // minimum and maximum: 4 + 4 + 2 * 8 = 24.
        RecordFormat format;
        format.settings.acEnable = { 1, 1, 0, 0 };
        format.settings.dcEnable = { 1, 0, 0, 0 };
        format.settings.tachoEnable = 1;
        return format;
    }

    TempDir dir;
};

} // namespace

TEST_F(RecordFolderTest, CreatedRecordHoldsTheDefaultHeader)
{
    ASSERT_EQ(createRecord(root(), L"first"), 0);
    EXPECT_EQ(entries("first"), std::vector<std::string> { "header" });

    // version, block size, own settings (tacho enabled), format, current and start trigger
    const RecorderHeader& defaults = RecorderHeader::defaultRecord();
    // The format's bytes come from its own write, so this test fixes where the format lies in the
    // file and not its inner layout; settings and triggers are spelled out.
    std::vector<uint8_t> format = writtenBytes(defaults.format);
    std::vector<uint8_t> trigger = GoldenBytes().u32(29).f32(0.0f).u32(0).f32(1.0f).u8(0).f32(0.0f).u32(0).u32(0);
    // The 96 bytes beside the format are 4 for the block size itself, 34 for the settings and 29
    // for each of the two triggers; those sizes count their own 4 bytes too.
    std::vector<uint8_t> expected = GoldenBytes()
                                        .u32(5)
                                        .u32(static_cast<uint32_t>(format.size()) + 96)
                                        .u32(34)
                                        .u32(65536)
                                        .u8(1)
                                        .u32(4)
                                        .u32(4)
                                        .u32(1)
                                        .u8(1)
                                        .zeros(3)
                                        .zeros(4)
                                        .u8(1)
                                        .u32(0)
                                        .append(format)
                                        .append(trigger)
                                        .append(trigger);
    EXPECT_EQ(readBytes(file("first", "header")), expected);

    EXPECT_EQ(createRecord(root(), L"first"), InterfaceError::ItemExists);
    // A plain file of the name blocks creation as a record does, and its content has to survive
    // the refusal.
    writeBytes(dir / "old", { 1, 2, 3 });
    EXPECT_EQ(createRecord(root(), L"old"), InterfaceError::ItemExists);
    EXPECT_EQ(readBytes(dir / "old"), (std::vector<unsigned char> { 1, 2, 3 }));
}

TEST_F(RecordFolderTest, OpenFailures)
{
    ProjectRecorder recorder;
    EXPECT_EQ(recorder.open(root(), L"missing"), InterfaceError::FileDescriptor);
    writeBytes(dir / "single", { 0, 0, 0, 0 });
    EXPECT_EQ(recorder.open(root(), L"single"), InterfaceError::BadVersionConvertable);

    ASSERT_EQ(createRecord(root(), L"rec"), 0);
    std::vector<unsigned char> header = readBytes(file("rec", "header"));
    // The first byte is the low byte of the version word, so this turns version 5 into 4; the rest
    // of the header stays valid, and the version alone is refused.
    header[0] = 4;
    writeBytes(file("rec", "header"), header);
    EXPECT_EQ(recorder.open(root(), L"rec"), InterfaceError::BadVersion);
    header[0] = 5;
    // The version word is intact here, but the block behind it ends after 16 of its bytes, so just
    // some failure is demanded.
    header.resize(20);
    writeBytes(file("rec", "header"), header);
    EXPECT_NE(recorder.open(root(), L"rec"), 0);
    // Two bytes cannot fill the 4-byte version word, so reading it runs into the end of the file.
    writeBytes(file("rec", "header"), { 5, 0 });
    EXPECT_EQ(recorder.open(root(), L"rec"), InterfaceError::Eof);
    // A failed open leaves the recorder closed and without a root, and the calls that need an open
    // record refuse to run.
    EXPECT_FALSE(recorder.isOpen);
    EXPECT_TRUE(recorder.root.empty());
    EXPECT_EQ(recorder.startRecordingNow(twoChannelFormat()), InterfaceError::Unknown);
    EXPECT_EQ(recorder.openDataForReading(), InterfaceError::Unknown);

    ProjectRecorder unnamed;
    EXPECT_EQ(unnamed.writeHeader(), InterfaceError::FileNotSpecified);
}

TEST_F(RecordFolderTest, RecordingLifecycleAndGeometry)
{
    ASSERT_EQ(createRecord(root(), L"rec"), 0);
    ProjectRecorder recorder;
    ASSERT_EQ(recorder.open(root(), L"rec"), 0);
    EXPECT_EQ(recorder.getTail().flag, 0); // no "tail" yet
    // The trigger set before the start is the one stored as the recording's start trigger, which
    // the replay compares further down.
    RecordTrigger trigger;
    trigger.mode = TriggerExternal;
    ASSERT_TRUE(recorder.setTriggerParams(&trigger));
    EXPECT_FALSE(recorder.setTriggerParams(nullptr));

    const FILETIME start = fileTimeFromTicks(130000000000000000ll);
    ASSERT_EQ(recorder.startRecording(twoChannelFormat(), start), 0);
    // The start creates the whole set of files, the tail with flag 0 included, so a recording cut
    // off later still has one.
    EXPECT_EQ(entries("rec"), (std::vector<std::string> { "data", "header", "preview", "tail" }));
    EXPECT_EQ(readBytes(file("rec", "tail")), (std::vector<unsigned char>(GoldenBytes().u32(5).u8(0))));
    EXPECT_EQ(fs::file_size(file("rec", "data")), 0u);

    std::vector<uint8_t> block(50192);
    for (int n = 0; n < 100; ++n) {
        // The block number in the first byte lets the replay tell which block or preview record a
        // seek reached; 100 numbers fit in the byte.
        block[0] = static_cast<uint8_t>(n);
        ASSERT_TRUE(recorder.writeData(block.data(), static_cast<uint32_t>(block.size())));
        ASSERT_TRUE(recorder.writePreview(block.data(), 24));
    }
    ASSERT_TRUE(recorder.writeData(block.data(), 10)); // a cut-off rest is no block
    RecordTail tail;
    tail.flag = 1;
    ASSERT_TRUE(recorder.writeTail(tail));
    EXPECT_EQ(readBytes(file("rec", "tail")), (std::vector<unsigned char>(GoldenBytes().u32(5).u8(1))));
    EXPECT_FALSE(recorder.writeData(block.data(), 1)); // closed by the tail

    ProjectRecorder replay;
    ASSERT_EQ(replay.open(root(), L"rec"), 0);
    EXPECT_EQ(replay.getTail().flag, 1);
    EXPECT_TRUE(replay.getHeader().startTrigger.equals(trigger));
    EXPECT_TRUE(fileTimeEqual(replay.getStartTime(), start));
    EXPECT_EQ(replay.getBlockSize(), 50192u);
    EXPECT_EQ(replay.getPreviewRecordSize(), 24u);
    EXPECT_EQ(replay.getBlockCount(), 100);
    EXPECT_EQ(replay.getPreviewCount(), 100);
    EXPECT_TRUE(replay.hasData());
    // This is 125 ms in 100-ns units; 100 blocks give 12.5 s, and block 3 begins 3 * 1250000 =
    // 3750000 after the start.
    EXPECT_EQ(replay.getBlockDuration(), 1250000u);
    EXPECT_EQ(replay.getDurationTicks(), 125000000);
    EXPECT_EQ(fileTimeTicks(replay.getBlockTime(3)), 130000000000000000ll + 3750000);

    ASSERT_EQ(replay.openDataForReading(), 0);
    ASSERT_TRUE(replay.seekDataToBlock(42));
    EXPECT_EQ(replay.getCurrentBlockIndex(), 42);
    std::vector<uint8_t> read(block.size());
    ASSERT_EQ(replay.readData(read.data(), static_cast<uint32_t>(read.size())), 0);
    EXPECT_EQ(read[0], 42);
    // Reading moved the position behind block 42, so the current time is the start of block 43.
    EXPECT_EQ(fileTimeTicks(replay.getCurrentBlockTime()), 130000000000000000ll + 43 * 1250000);
    // Seeking to the end of the whole blocks works, but the 10 bytes of the cut-off rest do not
    // make a block, hence Eof.
    ASSERT_TRUE(replay.seekDataToBlock(100));
    EXPECT_EQ(replay.readData(read.data(), static_cast<uint32_t>(read.size())), InterfaceError::Eof);
    ASSERT_EQ(replay.openPreviewForReading(), 0);
    ASSERT_TRUE(replay.seekPreviewToRecord(7));
    EXPECT_TRUE(replay.readPreview(read.data(), 24));
    EXPECT_EQ(read[0], 7);

    std::wstring path;
    EXPECT_TRUE(replay.getDataPath(path));
    EXPECT_EQ(platform::fsPath(path), file("rec", "data"));
    replay.close();
    EXPECT_FALSE(replay.getPreviewPath(path));
    EXPECT_TRUE(path.empty());
    EXPECT_EQ(replay.getDataSize(), 0);

    // A second recording on the same record starts empty.
    ProjectRecorder again;
    ASSERT_EQ(again.open(root(), L"rec"), 0);
    ASSERT_EQ(again.startRecordingNow(twoChannelFormat()), 0);
    EXPECT_EQ(again.getBlockCount(), 0);
    EXPECT_EQ(again.getTail().flag, 1); // the stored tail is the old one until the recording ends
}

TEST_F(RecordFolderTest, ZeroRateGivesNoDuration)
{
    ASSERT_EQ(createRecord(root(), L"rec"), 0);
    ProjectRecorder recorder;
    ASSERT_EQ(recorder.open(root(), L"rec"), 0);
    RecordFormat format = twoChannelFormat();
    // No block duration can be derived from a rate of 0; the block still counts, and the total
    // duration is 0 instead of the result of a division by zero.
    format.settings.samplingRate = 0;
    ASSERT_EQ(recorder.startRecordingNow(format), 0);
    std::vector<uint8_t> block(recorder.getBlockSize());
    ASSERT_TRUE(recorder.writeData(block.data(), static_cast<uint32_t>(block.size())));
    ASSERT_TRUE(recorder.writeTail(RecordTail()));
    EXPECT_EQ(recorder.getBlockCount(), 1);
    EXPECT_EQ(recorder.getDurationTicks(), 0);
}

TEST_F(RecordFolderTest, CopyClearAndDelete)
{
    ASSERT_EQ(createRecord(root(), L"source"), 0);
    {
        ProjectRecorder recorder;
        ASSERT_EQ(recorder.open(root(), L"source"), 0);
        ASSERT_EQ(recorder.startRecordingNow(twoChannelFormat()), 0);
        std::vector<uint8_t> block(recorder.getBlockSize());
        recorder.writeData(block.data(), static_cast<uint32_t>(block.size()));
        recorder.writeTail(RecordTail());
    }
    writeBytes(file("source", "notices.txt"), { 'n' });
    // On a case-sensitive file system this is a second file beside "header". The copy must take
    // its bytes from the lower-case one, and clearing must remove this one along with the samples
    // and notices.
    writeBytes(file("source", "Header"), { 'x' });
    EXPECT_TRUE(recordHasData(root(), L"source"));
    EXPECT_TRUE(recordHasNotices(root(), L"source"));
    EXPECT_EQ(platform::fsPath(recordNoticesPath(root(), L"source")), file("source", "notices.txt"));

    ASSERT_EQ(copyRecordSettings(root(), L"copy", L"source"), 0);
    EXPECT_EQ(entries("copy"), std::vector<std::string> { "header" });
    EXPECT_EQ(readBytes(file("copy", "header")), readBytes(file("source", "header")));
    EXPECT_FALSE(recordHasData(root(), L"copy"));
    EXPECT_EQ(copyRecordSettings(root(), L"copy2", L"missing"), InterfaceError::FileDescriptor);

    ASSERT_EQ(clearRecordData(root(), L"source"), 0);
    EXPECT_EQ(entries("source"), std::vector<std::string> { "header" });
    EXPECT_FALSE(recordHasNotices(root(), L"source"));

    ASSERT_EQ(deleteRecord(root(), L"source"), 0);
    EXPECT_FALSE(fs::exists(dir / "source"));
    EXPECT_TRUE(recordNoticesPath(root(), L"source").empty());
    writeBytes(dir / "single", { 1 });
    EXPECT_EQ(deleteRecord(root(), L"single"), 0);
    EXPECT_FALSE(fs::exists(dir / "single"));
    EXPECT_NE(deleteRecord(root(), L"missing"), 0);

    // A name never reaches outside the root.
    fs::create_directories(dir.path() / "inner" / "rec");
    // The root is a subfolder so that ".." and "../inner" name folders that exist; a call that
    // followed them would delete or empty something, and inner/rec shows that it did not.
    const std::wstring inner = platform::widePath(dir.path() / "inner");
    EXPECT_EQ(deleteRecord(inner, L".."), InterfaceError::InvalidName);
    EXPECT_EQ(clearRecordData(inner, L"../inner"), InterfaceError::InvalidName);
    EXPECT_EQ(createRecord(inner, L"a/b"), InterfaceError::InvalidName);
    EXPECT_TRUE(fs::exists(dir.path() / "inner" / "rec"));
}

// A recording killed at any step of its start leaves no record of its name or one that opens, and
// nothing else, once the records are listed.
TEST_F(RecordFolderTest, ARecordingKilledAsItStartsLeavesARecordThatOpensOrNone)
{
    const fs::path records = dir / "records";
    bool killed = true;
    // Each turn kills the child at its n-th file change, starting from an empty folder. The loop
    // ends with the first n larger than the number of changes, when the start runs through
    // unkilled; that turn is checked like the others.
    for (int n = 1; killed; ++n) {
        SCOPED_TRACE("change " + std::to_string(n));
        fs::remove_all(records);
        fs::create_directories(records);
        killed = testing_support::runKilledAtFileChange(n, [&] {
            ProjectRecorder recorder;
            if (createRecord(platform::widePath(records), L"rec") == 0
                && recorder.open(platform::widePath(records), L"rec") == 0) {
                recorder.startRecordingNow(twoChannelFormat());
            }
        });
        // Listing also removes what an interrupted start left behind, so it has to come before the
        // folder is compared with the listed names.
        std::vector<DirEntry> listed;
        ASSERT_EQ(listAndClean(listed, platform::widePath(records), L"*"), InterfaceError::NoError);
        std::vector<std::string> names;
        for (const DirEntry& entry : listed) {
            names.push_back(platform::toUtf8(entry.name));
            ProjectRecorder recorder;
            EXPECT_EQ(recorder.open(platform::widePath(records), entry.name), InterfaceError::NoError);
        }
        EXPECT_LE(names.size(), 1u);
        EXPECT_EQ(testing_support::entryNames(records), names);
    }
}

// A copy is a new record or nothing: a full disc leaves no record of the name, and a record of the
// name keeps its own header.
TEST_F(RecordFolderTest, ACopyOfTheSettingsIsANewRecordOrNothing)
{
    ASSERT_EQ(createRecord(root(), L"source"), 0);
    ASSERT_EQ(createRecord(root(), L"other"), 0);
    // A rate that differs from the default makes an overwritten header visible, since "source" and
    // "other" would otherwise hold equal bytes.
    RecorderHeader header;
    header.settings.samplingRate = 8192;
    ASSERT_EQ(writeHeaderFile(root(), L"other", header), 0);
    const std::vector<unsigned char> other = readBytes(file("other", "header"));
    {
        // Half a header fits, so the copy fails in the middle of writing. The limit ends with the
        // scope, before the checks that follow.
        testing_support::FileSizeLimit full(other.size() / 2);
        EXPECT_EQ(copyRecordSettings(root(), L"copy", L"source"), InterfaceError::Write);
    }
    EXPECT_EQ(testing_support::entryNames(dir.path()), (std::vector<std::string> { "other", "source" }));

    EXPECT_EQ(copyRecordSettings(root(), L"other", L"source"), InterfaceError::ItemExists);
    EXPECT_EQ(readBytes(file("other", "header")), other);
    EXPECT_EQ(copyRecordSettings(root(), L"../copy", L"source"), InterfaceError::InvalidName);
    // The trailing blank makes the name invalid, and the listing afterwards shows that no folder
    // came of it.
    EXPECT_EQ(copyRecordSettings(root(), L"copy ", L"source"), InterfaceError::InvalidName);
    EXPECT_EQ(testing_support::entryNames(dir.path()), (std::vector<std::string> { "other", "source" }));
}

TEST_F(RecordFolderTest, FailedHeaderRewriteKeepsThePreviousHeader)
{
    ASSERT_EQ(createRecord(root(), L"rec"), 0);
    const std::vector<unsigned char> before = readBytes(file("rec", "header"));
    ProjectRecorder recorder;
    ASSERT_EQ(recorder.open(root(), L"rec"), 0);
    RecordSettings settings;
    settings.samplingRate = 8192;
    // The new rate lives in memory until writeHeader stores it, so the failed write and the later
    // good one try the same content.
    recorder.setRecordParams(&settings);
    {
        // A write straight into the header would have left half of it; the old bytes must still be
        // there when the limit cuts the new ones off.
        testing_support::FileSizeLimit full(before.size() / 2);
        EXPECT_NE(recorder.writeHeader(), 0);
    }
    EXPECT_EQ(readBytes(file("rec", "header")), before);
    EXPECT_EQ(entries("rec"), std::vector<std::string> { "header" }); // no temporary left behind
    ASSERT_EQ(recorder.writeHeader(), 0);
    RecorderHeader header;
    ASSERT_EQ(readHeaderFile(root(), L"rec", header), 0);
    EXPECT_EQ(header.settings.samplingRate, 8192u);
}

namespace {

// A recording of three blocks in a traced child, ended with a tail of the flag; the child's exit
// code tells whether the tail was written.
int recordThreeBlocks(const std::wstring& root, const RecordFormat& format, uint8_t tailFlag = 1)
{
    ProjectRecorder recorder;
    if (recorder.open(root, L"rec") != 0 || recorder.startRecordingNow(format) != 0) {
        // 2 stands for a failure before the tail, so that a test expecting 1 cannot mistake a
        // failed start or block for a refused tail.
        return 2;
    }
    std::vector<uint8_t> block(recorder.getBlockSize());
    std::vector<uint8_t> preview(recorder.getPreviewRecordSize());
    for (int n = 0; n < 3; ++n) {
        if (!recorder.writeData(block.data(), static_cast<uint32_t>(block.size()))
            || !recorder.writePreview(preview.data(), static_cast<uint32_t>(preview.size()))) {
            return 2;
        }
    }
    RecordTail tail;
    tail.flag = tailFlag;
    return recorder.writeTail(tail) ? 0 : 1;
}

// The first call of the kind on the path (the new name of a rename); the trace's size when none.
size_t firstCall(const std::vector<testing_support::DiscCall>& trace, testing_support::DiscCall::Kind kind,
    const fs::path& path)
{
    for (size_t i = 0; i < trace.size(); ++i) {
        const fs::path& called = kind == testing_support::DiscCall::Kind::Rename ? trace[i].to : trace[i].path;
        if (trace[i].kind == kind && called == path) {
            return i;
        }
    }
    // The size sorts behind each real index, so a missing call fails a comparison that expects it
    // first; where it is expected second the comparison passes, so its presence needs a check of
    // its own.
    return trace.size();
}

} // namespace

// A power cut after the tail keeps the samples it vouches for: "data" and "preview" are synced
// before the tail is written, and the new files' names are on the disc before them. STOP waits for
// no more syncs than that: the tail, made with its name at the start, is rewritten in place with
// one sync, and not at all when it ends as it began.
TEST_F(RecordFolderTest, TheSamplesAreOnTheDiscBeforeTheTailSaysTheRecordIsWhole)
{
    for (const uint8_t flag : { uint8_t { 1 }, uint8_t { 0 } }) {
        SCOPED_TRACE(flag);
        ASSERT_EQ(createRecord(root(), L"rec"), 0);
        std::vector<testing_support::DiscCall> trace;
        const int code = testing_support::runNotingSyncs(
            [&] { return recordThreeBlocks(root(), twoChannelFormat(), flag); }, trace);
        ASSERT_EQ(code, 0);

        using Kind = testing_support::DiscCall::Kind;
        const fs::path folder = fs::canonical(dir.path() / "rec");
        const size_t data = firstCall(trace, Kind::Sync, folder / "data");
        const size_t preview = firstCall(trace, Kind::Sync, folder / "preview");
        const size_t tail = firstCall(trace, Kind::Sync, folder / "tail");
        EXPECT_LT(firstCall(trace, Kind::Sync, folder), data) << "the folder with the new files' names synced first";
        EXPECT_LT(preview, trace.size());
        if (flag == 1) {
            ASSERT_LT(tail, trace.size()) << "the tail synced";
            EXPECT_LT(data, tail) << "data synced before the tail";
            EXPECT_LT(preview, tail) << "preview synced before the tail";
            // The tail's sync is the first on its path and also the last call noted, so it is
            // synced once and no call follows it.
            EXPECT_EQ(tail, trace.size() - 1) << "nothing after the tail's one sync";
        } else {
            EXPECT_EQ(tail, trace.size()) << "the tail of the start is left as it is";
        }
        EXPECT_EQ(firstCall(trace, Kind::Rename, folder / "tail"), trace.size()) << "the tail is not replaced";

        ProjectRecorder replay;
        ASSERT_EQ(replay.open(root(), L"rec"), 0);
        EXPECT_EQ(replay.getBlockCount(), 3);
        EXPECT_EQ(replay.getTail().flag, flag);
        replay.close();
        // The next turn creates the same name again, which would fail with ItemExists if the
        // record stayed.
        ASSERT_EQ(deleteRecord(root(), L"rec"), 0);
    }
}

// Samples that did not reach the disc get no tail that calls the record whole: the one written at
// the start stays.
TEST_F(RecordFolderTest, AFailedSyncOfTheSamplesLeavesTheTailOfTheStart)
{
    ASSERT_EQ(createRecord(root(), L"rec"), 0);
    const std::string data = fs::canonical(dir.path() / "rec").string() + "/data";
    bool failed = false;
    const int code = testing_support::runFailingAt(
        1,
        [&](const testing_support::TracedCall& call) {
            // Both sync calls take the descriptor as their first argument, and its path picks out
            // the data file; syncs of the folder, the preview or the tail go through.
            return (call.number == SYS_fdatasync || call.number == SYS_fsync) && call.descriptorPath(0) == data;
        },
        [&] { return recordThreeBlocks(root(), twoChannelFormat()); }, failed);
    // If the fault did not strike, the rest would prove nothing about a failed sync.
    ASSERT_TRUE(failed);
    EXPECT_EQ(code, 1) << "the tail is not written";
    ProjectRecorder replay;
    ASSERT_EQ(replay.open(root(), L"rec"), 0);
    // The child asked for flag 1, the default of recordThreeBlocks, so 0 shows the tail of the
    // start.
    EXPECT_EQ(replay.getTail().flag, 0);
    EXPECT_EQ(replay.getBlockCount(), 3) << "what was written stays, as after a recording cut off";
}
