/*
 * Writes a small record to a temporary folder, opens it with a player and checks how a source
 * replays it. The record fixes what the source can deliver, so the tests first ask for settings it
 * can and cannot meet, then follow the head counters of the blocks from start to end, in a loop
 * and after a stop. The last tests damage the data and expect the start to fail with an error code
 * in the unit's status.
 */
#include "device/source/SignalSourceRec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/records/tests/RecordFixture.h"
#include "device/source/EndOfData.h"
#include "frame/BlockHead.h"

using namespace testing_support;

namespace {

// Stored blocks whose head counter is their index and whose samples tell block and sample apart.
void writeNumberedRecord(const std::filesystem::path& root, const k6200::RecorderHeader& header, int count)
{
    const StoredLayout layout = layoutOf(header);
    std::vector<uint8_t> data;
    for (int b = 0; b < count; ++b) {
        // Sample 3 of channel 1 in block 2 is 2000 + 30 + 1 = 2031.
        const auto block = storedBlock(
            layout, static_cast<uint8_t>(b), [b](int channel, int sample) { return 1000 * b + 10 * sample + channel; });
        data.insert(data.end(), block.begin(), block.end());
    }
    writeRecord(root, L"run-up", header, data);
}

class RecordSource : public ::testing::Test {
protected:
    void SetUp() override
    {
        header = smallRecordHeader({ 1, 0, 1, 0 });
        // Set before the record is written, because the layout of the stored blocks is worked out
        // from this header.
        header.format.settings.dcEnable = { 0, 1, 0, 0 };
        writeNumberedRecord(dir.path(), header, 5);
        ASSERT_TRUE(player.open(dir.path().wstring(), L"run-up", false));
        unit.kind = 1;
    }

    // The head counters of the blocks handed out until the source gives no more, at most most.
    std::vector<int> counters(SignalSource& source, size_t most)
    {
        std::vector<int> seen;
        const uint8_t* block = nullptr;
        uint32_t length = 0;
        // The count is tested first, so no block beyond the last wanted one is taken; taking it
        // would move the player's position. The limit also ends the loop for a source that repeats
        // without end.
        while (seen.size() < most && source.getBlock(block, length)) {
            // The head lies in the last BlockHead::Size bytes of the block.
            seen.push_back(block[length - BlockHead::Size + BlockHead::CounterOffset]);
        }
        return seen;
    }

    TempDir dir;
    k6200::RecorderHeader header;
    k6200::RecordPlayer player;
    k6200::MeasuringUnit unit;
};

} // namespace

TEST_F(RecordSource, TakesTheRecordsFormatAndAnswersForItsChannels)
{
    SignalSourceRec source(&player);
    ASSERT_TRUE(source.attach(&unit));
    EXPECT_EQ(source.logName(), L"Rec");
    EXPECT_EQ(source.name(), L"run-up");
    EXPECT_EQ(source.format().getSampleRate(), 256u);
    EXPECT_EQ(source.format().framesPerBlock, 4u);
    EXPECT_EQ(source.defaultSampleRate(), 256);
    EXPECT_TRUE(source.supportsSampleRate(256));
    EXPECT_FALSE(source.supportsSampleRate(32768));
    EXPECT_TRUE(source.hasAcChannel(2));
    EXPECT_FALSE(source.hasAcChannel(1));
    // The record has four channels, so index 4 lies just past them and is answered with false.
    EXPECT_FALSE(source.hasAcChannel(4));
    EXPECT_TRUE(source.hasDcChannel(1));
    EXPECT_FALSE(source.hasSpeedChannel(0));

    struct Case {
        const char* what;
        int32_t rate;
        std::vector<int> ac;
        int dc;
        bool speed;
        bool deliverable;
    };
    // A dc of -1 asks for no such channel. Half the recorded rate can be delivered, twice the rate
    // cannot, and one channel that was not recorded is enough to refuse the whole request.
    for (const Case& c : { Case { "recorded channels", 256, { 0, 2 }, 1, false, true },
             Case { "halved rate", 128, { 0 }, -1, false, true }, Case { "higher rate", 512, { 0 }, -1, false, false },
             Case { "channel not recorded", 256, { 1 }, -1, false, false },
             Case { "dc not recorded", 256, { 0 }, 0, false, false },
             Case { "no speed recorded", 256, { 0 }, -1, true, false } }) {
        SignalSettings settings;
        settings.setSampleRate(c.rate);
        for (int channel : c.ac) {
            settings.setAcChannel(channel, true);
        }
        if (c.dc >= 0) {
            settings.setDcChannel(c.dc, true);
        }
        settings.setSpeedChannel(c.speed);
        EXPECT_EQ(source.setSignalSettings(settings), c.deliverable) << c.what;
        EXPECT_EQ(source.format().getSampleRate(), 256u) << c.what << ": the format stays the record's";
    }
}

TEST_F(RecordSource, WithoutAPlayerThereIsNothingToReplay)
{
    SignalSourceRec source(nullptr);
    EXPECT_FALSE(source.attach(&unit));
    EXPECT_FALSE(source.connect());
}

TEST_F(RecordSource, ReplaysFromThePlayersPositionToTheEnd)
{
    SignalSourceRec source(&player);
    ASSERT_TRUE(source.attach(&unit));
    player.setPosition(2);
    ASSERT_TRUE(source.connect());
    // With the position at 2 and an argument of 1 the replay begins at block 1, so the start time
    // is that of block 1 too.
    ASSERT_TRUE(source.startReading(1));
    EXPECT_EQ(fileTimeTicks(source.getStartTime()), fileTimeTicks(player.getBlockTime(1)));
    // Ten are allowed but four come, so it is the source that ends the list.
    EXPECT_EQ(counters(source, 10), (std::vector<int> { 1, 2, 3, 4 }));
    EXPECT_TRUE(endOfData(unit.status)) << "the record ended by itself";
    // After block 4, the last of the five, the position is back at 0.
    EXPECT_EQ(player.getPosition(), 0) << "each block handed out moved the position on";
    source.disconnect();
}

TEST_F(RecordSource, LoopPlaybackStartsAgainAndNeverEnds)
{
    SignalSourceRec source(&player);
    ASSERT_TRUE(source.attach(&unit));
    source.loopPlayback = true;
    ASSERT_TRUE(source.connect());
    ASSERT_TRUE(source.startReading(0));
    // Two full rounds of five blocks and two of the third; the limit of 12 ends the list here, not
    // the source.
    EXPECT_EQ(counters(source, 12), (std::vector<int> { 0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1 }));
    EXPECT_TRUE(source.stopTransfer());
    EXPECT_TRUE(counters(source, 1).empty());
    source.disconnect();
    // A replay ended by request does not count as the record having run out.
    EXPECT_FALSE(endOfData(unit.status));
}

TEST_F(RecordSource, MissingDataFileFailsTheStart)
{
    SignalSourceRec source(&player);
    ASSERT_TRUE(source.attach(&unit));
    // Removed after the player has opened the record and the source is attached, so the start is
    // the first step to miss it.
    std::filesystem::remove(dir / "run-up" / "data");
    EXPECT_FALSE(source.startReading(0));
    EXPECT_EQ(unit.status.errorCode(), 10);
}

TEST_F(RecordSource, DataShorterThanTheHeadersBlockFailsTheStartBeforeTheRingIsMade)
{
    // A damaged header's block of 16 MB over one byte of data: a ring of such blocks would take
    // hundreds of megabytes for nothing to serve.
    header.format.trailerSize = 0x01000010;
    // The trailer alone is 16 MB and 16 bytes, against one byte of data. The record still opens
    // and attaches; the start is what refuses it.
    writeRecord(dir.path(), L"short", header, { 1 });
    k6200::RecordPlayer shortPlayer;
    ASSERT_TRUE(shortPlayer.open(dir.path().wstring(), L"short", false));
    SignalSourceRec source(&shortPlayer);
    ASSERT_TRUE(source.attach(&unit));
    EXPECT_FALSE(source.startReading(0));
    EXPECT_EQ(unit.status.errorCode(), 10);
}
