/*
 * Writes records with known sample ramps into a temporary directory, opens them with a
 * RecordPlayer and checks what its RecordStreams publishes. The expected values come from the same
 * ramp function that filled the blocks, so a shifted sample, block or channel shows as a wrong
 * number. Most tests take one path: set up a header, build blocks, write and open the record,
 * choose a range if needed, then call publishWhenDone before comparing published values.
 */
#include "core/records/RecordStreams.h"

#include <gtest/gtest.h>

#include "core/records/RecordPlayer.h"
#include "core/records/tests/RecordFixture.h"

using namespace k6200;
using namespace testing_support;

namespace {

// Channel 0 carries sample n of the record as the count n - 400; channel 2 as 3 x n.
int32_t count(int channel, int64_t n)
{
    // The ramps meet at no sample from 0 up, so swapped channels cannot match: sample 10 gives
    // -390 on channel 0 and 30 on channel 2.
    return static_cast<int32_t>(channel == 0 ? n - 400 : 3 * n);
}

std::vector<uint8_t> rampBlocks(const StoredLayout& layout, int blocks, const std::vector<int>& pulses = {},
    const std::array<int16_t, 4>& dc = {})
{
    // A frame holds 8 samples, so 4 frames make a block of 32, and sample 5 of block 2 is sample
    // 69 of the record.
    const int samples = 8 * layout.frames;
    std::vector<uint8_t> data;
    for (int b = 0; b < blocks; ++b) {
        // The counter is one byte and wraps to 0 at block 256; the ramp does not, because it uses
        // the 64-bit position in the record.
        const auto block = storedBlock(
            layout, static_cast<uint8_t>(b),
            [b, samples](int channel, int sample) { return count(channel, int64_t { b } * samples + sample); },
            pulses, dc);
        data.insert(data.end(), block.begin(), block.end());
    }
    return data;
}

class RecordStreamsTest : public ::testing::Test {
protected:
    std::wstring root() const { return dir.path().wstring(); }

    // Each test gets its own fixture, and a player local to the test is destroyed before this
    // member.
    TempDir dir;
};

TEST_F(RecordStreamsTest, AShortRangeGivesOnePointPerSample)
{
    for (bool headFirst : { false, true }) {
        RecorderHeader header = smallRecordHeader({ 1, 0, 1, 0 });
        // Channel 0 gets a sensitivity unlike the 1.0 expected for channel 2, so scaling with the
        // wrong sensor would show.
        header.format.acSensors[0].sensitivity = 2.0f;
        writeRecord(dir.path(), L"rec", header, rampBlocks(layoutOf(header, headFirst), 20, { 5 }));
        RecordPlayer player;
        ASSERT_TRUE(player.open(root(), L"rec", true));
        RecordStreams& streams = player.streams();
        // 20 blocks of 32 samples are 640, few enough for one point per sample over the whole
        // record.
        EXPECT_EQ(publishWhenDone(streams), 640);

        // Both ends are included: 10 to 309 is 300 samples, and point p shows sample 10 + p.
        streams.readRange(10, 309);
        ASSERT_EQ(publishWhenDone(streams), 300);
        EXPECT_EQ(streams.points(), 300);
        const ChannelTrace* first = streams.getTrace(0);
        const ChannelTrace* second = streams.getTrace(1);
        ASSERT_NE(second, nullptr);
        // The trace index counts enabled channels only, so trace 1 is channel 2.
        EXPECT_EQ(second->channel, 2);
        for (int p : { 0, 1, 150, 299 }) {
            const int64_t n = 10 + p;
            EXPECT_DOUBLE_EQ(first->publishedMinima[p], acValue(count(0, n), 2.0)) << headFirst << " " << p;
            EXPECT_DOUBLE_EQ(first->publishedMaxima[p], acValue(count(0, n), 2.0)) << headFirst << " " << p;
            EXPECT_DOUBLE_EQ(second->publishedMaxima[p], acValue(count(2, n), 1.0)) << headFirst << " " << p;
        }
        // Sample 5 of every block carries a pulse: samples 37, 69, ... lie in the range.
        const PulseMarks& marks = streams.pulseMarks();
        EXPECT_EQ(marks.published[37 - 10], 1);
        EXPECT_EQ(marks.published[36 - 10], 0);
        EXPECT_EQ(marks.published[69 - 10], 1);
    }
}

TEST_F(RecordStreamsTest, OneSampleOrAReversedRangeMeansTheWholeRecord)
{
    RecorderHeader header = smallRecordHeader({ 1, 0, 0, 0 });
    writeRecord(dir.path(), L"rec", header, rampBlocks(layoutOf(header), 10));
    RecordPlayer player;
    ASSERT_TRUE(player.open(root(), L"rec", true));
    RecordStreams& streams = player.streams();
    // The first two pairs are no usable range; the third reaches past both ends and is cut to
    // samples 0 to 319.
    for (auto [first, last] : { std::pair { 5, 5 }, std::pair { 10, 3 }, std::pair { -7, 100000 } }) {
        streams.readRange(first, last);
        EXPECT_EQ(streams.firstSample(), 0) << first;
        EXPECT_EQ(streams.lastSample(), 319) << first;
        EXPECT_EQ(publishWhenDone(streams), 320) << first;
    }
}

TEST_F(RecordStreamsTest, ALongRangeIsFoldedIntoAThousandPoints)
{
    // One frame per block: 8 samples; 1200 blocks span more than 1000 points.
    RecorderHeader header = smallRecordHeader({ 1, 0, 0, 0 });
    header.format.framesPerBlock = 1;
    const int blocks = 1200;
    const auto data = rampBlocks(layoutOf(header), blocks);
    // A preview record per block that differs from the data, to see which file was read.
    GoldenBytes preview;
    for (int b = 0; b < blocks; ++b) {
        // Minimum, then maximum, as 32-bit floats. Block 1 gets -1001 and 1001, and the widening
        // limits tell which blocks a point has merged.
        preview.f32(-1000.0f - b).f32(1000.0f + b);
    }
    writeRecord(dir.path(), L"rec", header, data, preview);

    RecordPlayer player;
    ASSERT_TRUE(player.open(root(), L"rec", true));
    RecordStreams& streams = player.streams();
    ASSERT_EQ(publishWhenDone(streams), 1000);
    // Blocks 0 and 1 fall on point 0 (1000 / 1200 points per block).
    const ChannelTrace* trace = streams.getTrace(0);
    EXPECT_DOUBLE_EQ(trace->publishedMinima[0], -1001.0);
    EXPECT_DOUBLE_EQ(trace->publishedMaxima[0], 1001.0);
    // Block 1199 falls on point 999 (1199 x 1000 / 1200 = 999.2), so its own maximum of 2199 is
    // expected there.
    EXPECT_DOUBLE_EQ(trace->publishedMaxima[999], 1000.0 + blocks - 1);
    EXPECT_EQ(streams.blockToPoint(600), 500);

    // A preview that does not match the blocks is not used; "data" gives 1000 points of 9.6 samples.
    GoldenBytes shortPreview;
    // One pair too few, 1199 for 1200 blocks. The zeros would show if they were used, since the
    // ramp gives -400 to -391 on point 0.
    for (int b = 0; b < blocks - 1; ++b) {
        shortPreview.f32(0.0f).f32(0.0f);
    }
    writeBytes(dir.path() / "rec" / "preview", shortPreview);
    RecordPlayer dataPlayer;
    ASSERT_TRUE(dataPlayer.open(root(), L"rec", true));
    RecordStreams& fromData = dataPlayer.streams();
    ASSERT_EQ(publishWhenDone(fromData), 1000);
    trace = fromData.getTrace(0);
    // Point 0 covers samples 0..9, point 999 samples 9591..9599.
    EXPECT_DOUBLE_EQ(trace->publishedMinima[0], acValue(count(0, 0), 1.0));
    EXPECT_DOUBLE_EQ(trace->publishedMaxima[0], acValue(count(0, 9), 1.0));
    EXPECT_DOUBLE_EQ(trace->publishedMaxima[999], acValue(count(0, 9599), 1.0));
}

TEST_F(RecordStreamsTest, TracesFollowTheEnabledChannels)
{
    struct Case {
        std::array<uint8_t, 4> ac;
        std::array<uint8_t, 4> dc;
        uint8_t tacho;
        std::vector<std::pair<int32_t, int32_t>> traces; // kind, channel in trace order
        const wchar_t* error;
    };
    // The first case enables AC and DC on opposite channels, which pins the order: tacho, then DC,
    // then AC, each by rising channel number.
    const Case cases[] = {
        { { 0, 1, 0, 1 }, { 1, 0, 1, 0 }, 1, { { TraceTacho, 0 }, { TraceDC, 0 }, { TraceDC, 2 }, { TraceAC, 1 }, { TraceAC, 3 } }, L"" },
        { { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, 1, { { TraceTacho, 0 } }, L"" },
        { { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, 0, {}, L"no measurements in preview" },
    };
    for (const Case& c : cases) {
        RecorderHeader header = smallRecordHeader(c.ac);
        header.format.settings.dcEnable = c.dc;
        header.format.settings.tachoEnable = c.tacho;
        writeRecord(dir.path(), L"rec", header, rampBlocks(layoutOf(header), 3));
        RecordPlayer player;
        // Opening succeeds even with nothing enabled; that case shows only in the error text and
        // the empty trace list.
        ASSERT_TRUE(player.open(root(), L"rec", true));
        RecordStreams& streams = player.streams();
        EXPECT_EQ(streams.errorText(), c.error);
        ASSERT_EQ(streams.traceCount(), static_cast<int32_t>(c.traces.size()));
        for (size_t i = 0; i < c.traces.size(); ++i) {
            EXPECT_EQ(streams.getTrace(static_cast<int32_t>(i))->kind, c.traces[i].first);
            EXPECT_EQ(streams.getTrace(static_cast<int32_t>(i))->channel, c.traces[i].second);
        }
        publishWhenDone(streams);
    }
}

TEST_F(RecordStreamsTest, DcTracesShowTheHeadWords)
{
    RecorderHeader header = smallRecordHeader({ 1, 0, 0, 0 });
    header.format.settings.dcEnable = { 0, 0, 0, 1 };
    writeRecord(dir.path(), L"rec", header, rampBlocks(layoutOf(header), 4, {}, { 0, 0, 0, -200 }));
    RecordPlayer player;
    ASSERT_TRUE(player.open(root(), L"rec", true));
    ASSERT_EQ(publishWhenDone(player.streams()), 128);
    // The DC trace comes before the AC trace of channel 0, so it has index 0.
    const ChannelTrace* dc = player.getTrace(0);
    EXPECT_EQ(dc->kind, TraceDC);
    // Point 77 is sample 13 of block 2. The head has one DC word per channel for the whole block,
    // so its 32 points share the value, here about -147.09.
    EXPECT_DOUBLE_EQ(dc->publishedMinima[77], -200 * 0.7354736328125);
}

// Both refusals use the same object, so the second error text must replace the first.
TEST_F(RecordStreamsTest, WithoutAPlayerOrAnOpenRecordThereIsNoPreview)
{
    RecordStreams streams;
    EXPECT_FALSE(streams.attach(nullptr, false));
    EXPECT_EQ(streams.errorText(), L"invalid arg");
    RecordPlayer closed;
    EXPECT_FALSE(streams.attach(&closed, false));
    EXPECT_EQ(streams.errorText(), L"record not opened");
    EXPECT_EQ(streams.publish(), 0);
}

TEST_F(RecordStreamsTest, PointsAndTimesOfSamples)
{
    RecorderHeader header = smallRecordHeader({ 1, 0, 0, 0 });
    writeRecord(dir.path(), L"rec", header, rampBlocks(layoutOf(header), 100));
    RecordPlayer player;
    ASSERT_TRUE(player.open(root(), L"rec", true));
    RecordStreams& streams = player.streams();
    streams.readRange(320, 3199); // 2880 of the 100 x 32 samples on 1000 points
    EXPECT_EQ(streams.points(), 1000);
    EXPECT_EQ(streams.sampleToPoint(0), 0);
    // A point covers 2.88 samples counted from the start of the range: sample 322 gives 2 / 2.88 =
    // 0.69, point 0, and sample 323 gives 1.04, point 1. Samples outside the range land on the
    // first or last point.
    EXPECT_EQ(streams.sampleToPoint(322), 0);
    EXPECT_EQ(streams.sampleToPoint(323), 1);
    EXPECT_EQ(streams.sampleToPoint(99999), 999);
    EXPECT_EQ(streams.sampleToBlock(99999), 99);
    int64_t a = 0;
    int64_t b = 0;
    int64_t difference = 0;
    // A block of 32 samples lasts 1,250,000 ticks.
    streams.sampleTimes(40, 16, a, b, difference);
    // Sample 40 is 8 samples into block 1, so a is 1,562,500 ticks; b is 625,000, and the signed
    // difference is -937,500.
    EXPECT_EQ(a, 1'250'000 + 8 * 1'250'000 / 32);
    EXPECT_EQ(b, 16 * 1'250'000 / 32);
    EXPECT_EQ(difference, b - a);
    publishWhenDone(streams);
}

} // namespace
