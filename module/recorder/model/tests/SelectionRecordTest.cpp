/*
 * Saves parts of a small record made afresh for each test and reads them back. The first byte of a
 * block and of its preview record holds the block's number, so a wrong range, a wrong order or a
 * data stream out of step with its preview shows up as wrong numbers. One test follows a save down
 * to the disc calls, the other covers refused names and a copy that runs out of room.
 */
#include "module/recorder/model/SelectionRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/records/ProjectRecorder.h"
#include "core/records/RecordFolder.h"
#include "core/records/tests/RecordFixture.h"
#include "platform/FsPath.h"
#include "platform/WideText.h"
#include "testing/FileSizeLimit.h"
#include "testing/SyncTrace.h"
#include "testing/TempDir.h"

using recordlist::SelectionRecord;
namespace fs = std::filesystem;

namespace {

constexpr int64_t blocks = 8;
// A fixed start, so that the start expected of a part can be worked out exactly.
const FILETIME sourceStart = fileTimeFromTicks(130000000000000000ll);

class SelectionRecordTest : public ::testing::Test {
protected:
    // "source": blocks whose first byte and preview records tell their number, a tail of flag 1.
    void SetUp() override
    {
        // The record has to exist before the writer can open it by name.
        ASSERT_EQ(k6200::createRecord(root(), L"source"), 0);
        k6200::ProjectRecorder writer;
        ASSERT_EQ(writer.open(root(), L"source"), 0);
        const k6200::RecorderHeader header = testing_support::smallRecordHeader({ 1, 1, 0, 0 });
        writer.setHeader(&header);
        ASSERT_EQ(writer.startRecording(header.format, sourceStart), 0);
        std::vector<uint8_t> block(writer.getBlockSize());
        std::vector<uint8_t> preview(writer.getPreviewRecordSize());
        for (int64_t b = 0; b < blocks; ++b) {
            // The number fits in one byte, as there are 8 blocks; the other bytes stay zero.
            block[0] = static_cast<uint8_t>(b);
            preview[0] = static_cast<uint8_t>(b);
            ASSERT_TRUE(writer.writeData(block.data(), static_cast<uint32_t>(block.size())));
            ASSERT_TRUE(writer.writePreview(preview.data(), static_cast<uint32_t>(preview.size())));
        }
        k6200::RecordTail tail;
        // Differs from zero so that the test can tell a copied tail from an empty one.
        tail.flag = 1;
        ASSERT_TRUE(writer.writeTail(tail));
        ASSERT_EQ(source.open(root(), L"source"), 0);
    }

    std::wstring root() const { return platform::widePath(dir.path()); }

    // The first bytes of the record's blocks and of its preview records.
    static std::pair<std::vector<int>, std::vector<int>> numbers(k6200::ProjectRecorder& record)
    {
        std::pair<std::vector<int>, std::vector<int>> found;
        // One buffer serves both reads, so it takes the larger of the two sizes.
        std::vector<uint8_t> bytes(std::max(record.getBlockSize(), record.getPreviewRecordSize()));
        EXPECT_EQ(record.openDataForReading(), 0);
        EXPECT_EQ(record.openPreviewForReading(), 0);
        // Reads a block and a preview record in turn, as the copy does; both streams move on by
        // themselves.
        for (int64_t b = 0; b < record.getBlockCount(); ++b) {
            EXPECT_EQ(record.readData(bytes.data(), record.getBlockSize()), 0);
            found.first.push_back(bytes[0]);
            EXPECT_TRUE(record.readPreview(bytes.data(), record.getPreviewRecordSize()));
            found.second.push_back(bytes[0]);
        }
        return found;
    }

    testing_support::TempDir dir;
    k6200::ProjectRecorder source;
};

} // namespace

// Saved means on the disc: the new record is whole and synced before it takes its name, and its
// name is synced after.
TEST_F(SelectionRecordTest, TheSelectionTakesItsNameOnlyOnceItIsOnTheDisc)
{
    std::vector<testing_support::DiscCall> trace;
    const int code = testing_support::runNotingSyncs(
        [&] {
            SelectionRecord selection(root(), L"part");
            // Turns success into code 0, which is what the check below expects. Both ends count,
            // so 2 to 4 is three blocks.
            return selection.create() && selection.save(source, 2, 4, [] {}) ? 0 : 1;
        },
        trace);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(testing_support::durabilityFault(trace, dir.path() / "part"), "");

    k6200::ProjectRecorder part;
    ASSERT_EQ(part.open(root(), L"part"), 0);
    EXPECT_EQ(numbers(part), std::make_pair(std::vector<int> { 2, 3, 4 }, std::vector<int> { 2, 3, 4 }));
    // Two blocks are skipped at 1250000 ticks each, 125 ms a block, so the part starts a quarter
    // of a second after the source.
    EXPECT_EQ(fileTimeTicks(part.getStartTime()), fileTimeTicks(sourceStart) + 2 * 1250000);
    EXPECT_EQ(part.getTail().flag, 1);
    EXPECT_EQ(part.getHeader().format.framesPerBlock, 4u);
}

// A name that is taken or cannot be made is refused before anything is copied; a copy that fails
// leaves nothing behind, neither the record nor its temporary.
TEST_F(SelectionRecordTest, RefusedNamesAndFailedCopiesLeaveNoRecord)
{
    // A name already taken, one ending in a dot, one leading out of the folder and an empty one.
    for (const wchar_t* name : { L"source", L"part.", L"../part", L"" }) {
        SelectionRecord selection(root(), name);
        EXPECT_FALSE(selection.create()) << platform::toUtf8(name);
    }
    {
        // The block scope ends both the selection and the size limit before the folder is looked
        // at.
        SelectionRecord selection(root(), L"part");
        ASSERT_TRUE(selection.create());
        // Set after create(), so that making the empty record is not limited. Two blocks' worth of
        // bytes can't hold the eight asked for, so the copy breaks off on the way.
        testing_support::FileSizeLimit full(source.getBlockSize() * 2);
        EXPECT_FALSE(selection.save(source, 0, blocks - 1, [] {}));
    }
    // The source alone is left, which also shows that the refused names made nothing.
    EXPECT_EQ(testing_support::entryNames(dir.path()), std::vector<std::string> { "source" });

    // The same name again: the failed attempt must not have used it up.
    SelectionRecord selection(root(), L"part");
    ASSERT_TRUE(selection.create());
    int steps = 0;
    ASSERT_TRUE(selection.save(source, 0, blocks - 1, [&steps] { ++steps; }));
    EXPECT_EQ(steps, blocks) << "one step a block";
    EXPECT_EQ(testing_support::entryNames(dir.path()), (std::vector<std::string> { "part", "source" }));
}
