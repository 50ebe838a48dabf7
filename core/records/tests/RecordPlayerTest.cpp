/*
 * Runs the record player against records written to a temporary folder, from opening and choosing
 * a start position to reading blocks, passing over damage, browsing preview traces and rescaling
 * them. The blocks carry their index in the head counter, so a test can tell from the bytes served
 * which block it got. A reading follows a fixed course: open, optionally set the position,
 * startReading, then readBlock and advance in turn, and stopReading at the end. Reading a block
 * does not move the position; only advance does. At the end of the record a reading stays
 * exhausted until rewind is called.
 */
#include "core/records/RecordPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "core/records/tests/RecordFixture.h"
#include "core/stream/InterfaceError.h"
#include "core/units/DisplayUnits.h"
#include "frame/FrameDecoder.h"
#include "testing/AllocationCounter.h"

using namespace k6200;
using namespace testing_support;

namespace {

// Blocks whose sample counts tell block and sample apart and whose head counter is the block index.
std::vector<uint8_t> numberedBlocks(const StoredLayout& layout, int count)
{
    // Block 2, sample 5, channel 1 holds 1000 * 2 + 10 * 5 + 1 = 2051. With 32 samples per block
    // the sample part stays below 1000, so values of different blocks never overlap. The counter
    // is a single byte and would repeat after 256 blocks.
    std::vector<uint8_t> data;
    for (int b = 0; b < count; ++b) {
        const auto block = storedBlock(layout, static_cast<uint8_t>(b), [b](int channel, int sample) {
            return 1000 * b + 10 * sample + channel;
        });
        data.insert(data.end(), block.begin(), block.end());
    }
    return data;
}

class RecordPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        header = smallRecordHeader({ 1, 0, 1, 0 });
        // The layout is taken once, so a test that changes the header later still writes blocks of
        // the original shape. Switching on DC or tacho is harmless, because frame size depends on
        // the AC channels alone.
        layout = layoutOf(header);
    }

    // The tail is appended raw behind the last block, to imitate a file that does not end on a
    // block boundary.
    void writeBlocks(int count, const std::vector<uint8_t>& tail = {})
    {
        auto data = numberedBlocks(layout, count);
        data.insert(data.end(), tail.begin(), tail.end());
        writeRecord(dir.path(), L"rec", header, data);
    }

    std::wstring root() const { return dir.path().wstring(); }

    // The head counter of the next block served.
    int nextBlockCounter(RecordPlayer& player)
    {
        std::vector<uint8_t> block(player.getBlockSize());
        if (!player.readBlock(block.data(), static_cast<uint32_t>(block.size()))) {
            return -1;
        }
        // The counter is the fourth byte of the head, which fills the last 16 bytes here; this
        // helper therefore suits only records with the head last. A result of -1 means that no
        // block was served.
        return block[block.size() - 16 + 3];
    }

    TempDir dir;
    RecorderHeader header;
    StoredLayout layout;
};

TEST_F(RecordPlayerTest, OpeningCountsWholeBlocksAndDetectsTheHeadLayout)
{
    for (bool headFirst : { false, true }) {
        layout.headFirst = headFirst;
        // Blocks here are 4 * 49 + 16 = 212 bytes, so the 10 extra bytes make no whole block and
        // the last index stays 4.
        writeBlocks(5, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 });
        RecordPlayer player;
        ASSERT_TRUE(player.open(root(), L"rec", false));
        EXPECT_EQ(player.getLastBlock(), 4);
        EXPECT_EQ(player.isHeadFirst(), headFirst);
        EXPECT_EQ(player.getPosition(), 0);
        EXPECT_TRUE(player.isPositionSet());
        EXPECT_EQ(player.getDurationTicks(), 5 * 1'250'000);
    }
}

// A block with a damaged head is passed over and reading goes on at the next whole block with a
// valid head, also where bytes were lost or added, so that every later block is still read; a
// repeated block is passed over; damage that runs to the end ends the record as damaged.
TEST_F(RecordPlayerTest, PassesOverDamageToTheNextValidBlock)
{
    using Spoil = std::function<void(std::vector<uint8_t>&, size_t)>;
    struct Case {
        const char* what;
        Spoil spoil; // of the data, given the block size
        std::vector<int> served;
        int32_t end;
    };
    const std::vector<int> all { 0, 1, 2, 3, 4, 5, 6, 7 };
    const std::vector<int> withoutTwo { 0, 1, 3, 4, 5, 6, 7 };
    // Returns a function that overwrites the whole of block 2, head included, so that the block
    // cannot be recognised and has to be missing from the result.
    const auto fillBlockTwo = [](uint8_t value) {
        return [value](std::vector<uint8_t>& data, size_t size) {
            std::fill_n(data.begin() + static_cast<long>(2 * size), size, value);
        };
    };
    const std::vector<Case> cases {
        { "zeroed block", fillBlockTwo(0x00), withoutTwo, InterfaceError::Eof },
        { "0xFF block", fillBlockTwo(0xFF), withoutTwo, InterfaceError::Eof },
        { "random block",
            [](std::vector<uint8_t>& data, size_t size) {
                // The fixed seed gives the same bytes on every run, so a failure can be repeated.
                std::mt19937 random(7);
                std::generate_n(data.begin() + static_cast<long>(2 * size), size,
                    [&] { return static_cast<uint8_t>(random()); });
            },
            withoutTwo, InterfaceError::Eof },
        { "repeated block",
            [](std::vector<uint8_t>& data, size_t size) {
                // The block is copied out first, because inserting a vector's own range into
                // itself is not allowed.
                const std::vector<uint8_t> copy(data.begin() + static_cast<long>(2 * size),
                    data.begin() + static_cast<long>(3 * size));
                data.insert(data.begin() + static_cast<long>(3 * size), copy.begin(), copy.end());
            },
            all, InterfaceError::Eof },
        { "13 bytes lost inside a block",
            [](std::vector<uint8_t>& data, size_t size) {
                // Bytes 20 to 32 of the block lie among the frames in both layouts, since the head
                // takes the first or the last 16 of 212 bytes. Block 2 thus keeps its head and is
                // still served, although its frames are no longer whole; the reader then has to
                // find the shifted start of the next block.
                data.erase(data.begin() + static_cast<long>(2 * size + 20), data.begin() + static_cast<long>(2 * size + 33));
            },
            all, InterfaceError::Eof },
        { "13 bytes added inside a block",
            [](std::vector<uint8_t>& data, size_t size) {
                data.insert(data.begin() + static_cast<long>(2 * size + 20), 13, uint8_t { 0x4F });
            },
            all, InterfaceError::Eof },
        { "damage to the end",
            [](std::vector<uint8_t>& data, size_t size) {
                // No valid head follows the damage, so reading ends with CorruptedData; in the
                // other cases valid blocks follow and it ends with the normal Eof.
                std::fill(data.begin() + static_cast<long>(3 * size), data.end(), uint8_t { 0x4F });
            },
            { 0, 1, 2 }, InterfaceError::CorruptedData },
    };
    for (const bool headFirst : { false, true }) {
        layout.headFirst = headFirst;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (headFirst ? ", head first" : ", head last"));
            std::vector<uint8_t> data = numberedBlocks(layout, 8);
            // The size is taken before the damage is done, as the data may be longer or shorter
            // afterwards.
            const size_t size = data.size() / 8;
            c.spoil(data, size);
            writeRecord(dir.path(), L"rec", header, data);
            RecordPlayer player;
            ASSERT_TRUE(player.open(root(), L"rec", false));
            ASSERT_TRUE(player.startReading(0));
            std::vector<uint8_t> block(size);
            std::vector<int> served;
            // The guard bounds the loop in case the player keeps serving blocks without an end;
            // the longest correct run is 8.
            for (int guard = 0; guard < 20 && player.readBlock(block.data(), static_cast<uint32_t>(size)); ++guard) {
                // The counter is byte 3 of the block with the head first and byte 199 of 212 with
                // the head last.
                served.push_back(block[(headFirst ? 0 : size - 16) + 3]);
            }
            EXPECT_EQ(served, c.served);
            EXPECT_EQ(player.readEnd(), c.end);
        }
    }
}

TEST_F(RecordPlayerTest, OpeningAMissingRecordFails)
{
    RecordPlayer player;
    EXPECT_FALSE(player.open(root(), L"missing", true));
}

TEST_F(RecordPlayerTest, AHeaderWithBlockSizesNoBlockCanHaveIsRefused)
{
    struct Case {
        uint32_t frames;
        uint32_t trailer;
    };
    // A trailer of gigabytes, one that reads as negative, one too short for the head, no frames,
    // and a frame count whose block size (49 bytes a frame) wraps in 32 bits to 26 bytes.
    for (const Case& c : { Case { 4, 0x84000000u }, Case { 4, 0xFFFFFFF0u }, Case { 4, 8 }, Case { 0, 16 },
             Case { 87652394u, 16 } }) {
        // Rewrites sound data on each pass. The blocks follow the layout from SetUp, so the bad
        // sizes left in the header by the previous case do not affect them.
        writeBlocks(3);
        header.format.framesPerBlock = c.frames;
        header.format.trailerSize = c.trailer;
        // Only the header file is replaced, so the refusal can come from nothing but its sizes.
        // Recorder and player must both refuse it, and the player must not have started a preview.
        ASSERT_EQ(writeHeaderFile(root(), L"rec", header), 0);
        ProjectRecorder recorder;
        EXPECT_EQ(recorder.open(root(), L"rec"), InterfaceError::CorruptedData) << c.frames << " " << c.trailer;
        RecordPlayer player;
        EXPECT_FALSE(player.open(root(), L"rec", true)) << c.frames << " " << c.trailer;
        EXPECT_EQ(player.streams().traceCount(), 0);
    }
}

TEST_F(RecordPlayerTest, ServesBlocksFromTheChosenStart)
{
    writeBlocks(6);
    RecordPlayer player;
    ASSERT_TRUE(player.open(root(), L"rec", false));

    // The user's position wins, and the source asks for blocks before it.
    player.setPosition(3);
    ASSERT_TRUE(player.startReading(1));
    EXPECT_EQ(player.getPosition(), 2);
    EXPECT_EQ(nextBlockCounter(player), 2);
    player.advance();
    EXPECT_EQ(nextBlockCounter(player), 3);
    player.advance();
    // Two advances from block 2 lead to block 4, and each block lasts 1,250,000 ticks.
    EXPECT_EQ(player.getPositionTicks(), 4 * 1'250'000);
    // Moving the position while the source reads has no effect.
    player.setPosition(0);
    EXPECT_EQ(player.getPosition(), 4);
    player.stopReading();
    // Stopping drops the mark that the position was chosen, so from here on the start mode decides
    // where a reading begins.
    EXPECT_FALSE(player.isPositionSet());

    struct Case {
        int32_t mode;
        int64_t expected;
    };
    // The last reading began at 3 and the position now stands at 4.
    for (const Case& c : { Case { RecordPlayer::StartAtPosition, 4 }, Case { RecordPlayer::StartWhereLastBegan, 4 },
             Case { RecordPlayer::StartAtBeginning, 0 } }) {
        player.setStartMode(c.mode);
        ASSERT_TRUE(player.startReading(0));
        EXPECT_EQ(player.getPosition(), c.expected) << c.mode;
        EXPECT_EQ(nextBlockCounter(player), c.expected) << c.mode;
        player.stopReading();
    }
}

TEST_F(RecordPlayerTest, AReadingNeverStartsOnTheLastBlockAndLoopsBackToTheFirst)
{
    writeBlocks(3);
    RecordPlayer player;
    ASSERT_TRUE(player.open(root(), L"rec", false));
    // A position past the end is held at the last block, here index 2 of three blocks.
    player.setPosition(99);
    EXPECT_EQ(player.getPosition(), 2);
    ASSERT_TRUE(player.startReading(0));
    // Starting on the last block would leave next to nothing to read, so the reading begins at the
    // first block instead.
    EXPECT_EQ(player.getPosition(), 0);
    EXPECT_TRUE(player.isAtStart());

    for (int b = 0; b < 3; ++b) {
        EXPECT_EQ(nextBlockCounter(player), b);
        player.advance();
    }
    // Advancing past the last block sets the position back to 0, yet nothing more is served until
    // rewind allows another pass.
    EXPECT_EQ(player.getPosition(), 0);
    EXPECT_EQ(nextBlockCounter(player), -1);
    player.rewind();
    EXPECT_EQ(nextBlockCounter(player), 0);
    player.stopReading();
}

TEST_F(RecordPlayerTest, ARecordWithoutDataOpensButServesNothing)
{
    writeRecord(dir.path(), L"rec", header, {});
    RecordPlayer player;
    ASSERT_TRUE(player.open(root(), L"rec", true));
    // With no blocks the last index is -1. Starting still succeeds and ignores the lead of 4,
    // leaving the position at 0 rather than below it.
    EXPECT_EQ(player.getLastBlock(), -1);
    EXPECT_EQ(player.streams().errorText(), L"no data");
    EXPECT_EQ(player.streams().traceCount(), 0);
    ASSERT_TRUE(player.startReading(4));
    EXPECT_EQ(player.getPosition(), 0);
    EXPECT_EQ(nextBlockCounter(player), -1);
    player.stopReading();
}

TEST_F(RecordPlayerTest, PreviewStartsOnTheFirstAcTrace)
{
    header.format.settings.tachoEnable = 1;
    header.format.settings.dcEnable = { 0, 1, 0, 0 };
    writeBlocks(2);
    RecordPlayer player;
    ASSERT_TRUE(player.open(root(), L"rec", true));
    // Traces are ordered tacho, DC 1, AC 0, AC 2, which puts the first AC trace at index 2.
    ASSERT_EQ(player.streams().traceCount(), 4);
    EXPECT_EQ(player.getChannel(), 2);
    EXPECT_EQ(player.getCurrentTrace()->kind, TraceAC);
    EXPECT_EQ(player.getCurrentTrace()->channel, 0);
    player.nextChannel();
    // The second step finds no further trace and stays at index 3; in the same way five steps back
    // stop at index 0 instead of wrapping round.
    player.nextChannel();
    EXPECT_EQ(player.getChannel(), 3);
    for (int i = 0; i < 5; ++i) {
        player.previousChannel();
    }
    EXPECT_EQ(player.getCurrentTrace()->kind, TraceTacho);
}

TEST_F(RecordPlayerTest, TraceScaleFollowsTheCorrectedSensors)
{
    header.format.settings.tachoEnable = 1;
    header.format.settings.dcEnable = { 0, 1, 0, 0 };
    header.format.acSensors[2].sensitivity = 100.0f;
    header.format.tachoSensor.pulsesPerRotation = 2.0;
    writeBlocks(2);
    RecordPlayer player;
    ASSERT_TRUE(player.open(root(), L"rec", true));

    SensorAC ac = header.format.acSensors[2];
    ac.sensitivity = 50.0f;
    player.setSensorAC(2, ac);
    SensorDC dc;
    dc.sensitivity = 4.0f;
    dc.offset = 3.0f;
    player.setSensorDC(1, dc);
    SensorTacho tacho;
    tacho.pulsesPerRotation = 1.0;
    player.setSensorTacho(0, tacho);
    // Channel 7 does not exist; the call must leave the four sensors as they are.
    player.setSensorAC(7, ac); // ignored

    double factor = 0.0;
    double offset = 0.0;
    std::wstring unit;
    ASSERT_TRUE(player.traceScale(3, factor, offset, unit)); // AC channel 2
    // The trace was made with the recorded sensitivity of 100 and the corrected one is 50, so
    // values have to be multiplied by 100 / 50 = 2.
    EXPECT_DOUBLE_EQ(factor, 2.0);
    EXPECT_DOUBLE_EQ(offset, 0.0);
    EXPECT_EQ(unit, L"mV");
    ASSERT_TRUE(player.traceScale(1, factor, offset, unit)); // DC channel 1
    EXPECT_DOUBLE_EQ(factor, 0.25);
    // The corrected offset of 3 is applied with its sign reversed.
    EXPECT_DOUBLE_EQ(offset, -3.0);
    ASSERT_TRUE(player.traceScale(0, factor, offset, unit)); // tacho
    // Two recorded pulses per rotation against one corrected give twice the speed, then converted
    // to the display unit.
    EXPECT_DOUBLE_EQ(factor, 2.0 * speedUnitFactor());
    EXPECT_FALSE(player.traceScale(4, factor, offset, unit));
    // For an index without a trace the outputs are reset to a neutral scale and an empty unit, so
    // values of an earlier call do not linger.
    EXPECT_DOUBLE_EQ(factor, 1.0);
    EXPECT_TRUE(unit.empty());
    // The stored header keeps the recorded sensor.
    EXPECT_FLOAT_EQ(player.getHeader().format.acSensors[2].sensitivity, 100.0f);
}

} // namespace

// Once reading has started and the decoder is set up, serving, decoding and advancing block after
// block, around the end of the record and back, allocates nothing.
TEST_F(RecordPlayerTest, PlaybackAllocatesNothingPerBlock)
{
    writeBlocks(3);
    RecordPlayer player;
    ASSERT_TRUE(player.open(root(), L"rec", false));
    ASSERT_TRUE(player.startReading(0));
    FrameDecoder decoder;
    ASSERT_TRUE(decoder.setup(player.getHeader().format.frameFormat(), player.isHeadFirst(), true));
    // The block buffer is allocated before counting begins, as are the player's and the decoder's
    // own preparations.
    std::vector<uint8_t> block(player.getBlockSize());
    const auto length = static_cast<uint32_t>(block.size());
    DecodedBlock view;

    testing_support::AllocationCounter allocations;
    // Seven rounds over three blocks pass the end twice: 0, 1, 2, rewind, 0, 1, 2, rewind, 0.
    for (int served = 0; served < 7; ++served) {
        if (!player.readBlock(block.data(), length)) {
            player.rewind();
            ASSERT_TRUE(player.readBlock(block.data(), length));
        }
        ASSERT_TRUE(decoder.DecodeFrame(block.data(), block.size()));
        decoder.fillView(view);
        player.advance();
    }
    EXPECT_EQ(allocations.count(), 0);
    // The last round decoded block 0 again, whose sample 1 on channel 0 is 1000 * 0 + 10 * 1 + 0 =
    // 10 counts, times the channel's scale.
    EXPECT_EQ(view.samples[0][1], 10 * decoder.scale(0)) << "the first block served again";
}
