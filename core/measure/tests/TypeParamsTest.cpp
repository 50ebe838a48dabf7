/*
 * Checks the stored byte layout of the measurement definition block and of the type record nested
 * in it. A block is a 12-byte header (size, type, mode word) followed by the record, and a size
 * word counts its own four bytes. The helpers put expected bytes together by hand; the tests
 * compare them with what writing produces, then read bytes back and compare objects and stream
 * positions. Later tests feed in short, long and damaged blocks: absent fields take defaults,
 * extra bytes are skipped up to the announced end, and impossible sizes fail.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/measure/MeasParams.h"
#include "core/stream/InterfaceError.h"
#include "testing/GoldenBytes.h"
#include "testing/RecordBytes.h"
#include "testing/UnitBlockBytes.h"

using namespace k6200;
using testing_support::GoldenBytes;
using testing_support::readFromBytes;
using testing_support::writtenBytes;

namespace {

// Sub-blocks as their own layout tables give them.
using testing_support::unitBlock;

// The default window as nested in the spectrum-like records: type 0, a zero reserved word, shift 0
// and length 100. Five 4-byte values make up the announced 20.
std::vector<uint8_t> hanning()
{
    return GoldenBytes().u32(20).u32(0).u32(0).f32(0.0f).f32(100.0f);
}

// Size 6 is the 4-byte size word plus the two single bytes.
std::vector<uint8_t> ordersBlock(uint8_t half, uint8_t count)
{
    return GoldenBytes().u32(6).u8(half).u8(count);
}

// A block without content still stores its size word, so the smallest legal size is 4, not 0.
std::vector<uint8_t> emptyBlock()
{
    return GoldenBytes().u32(4);
}

// The 34 bytes are seven 4-byte words (the four zero bytes count as one) and six single bytes: 28
// + 6.
std::vector<uint8_t> defaultRecordSettings()
{
    return GoldenBytes().u32(34).u32(65536).u8(1).u32(4).u32(4).u32(1).u8(1).u8(0).u8(0).u8(0).zeros(4).u8(0).u32(0);
}

// Seven 4-byte values and one single byte give 29. With the 34 bytes of the settings and the
// record's own size word this makes the 67 of type 25.
std::vector<uint8_t> defaultRecordTrigger()
{
    return GoldenBytes().u32(29).f32(0.0f).u32(0).f32(1.0f).u8(0).f32(0.0f).u32(0).u32(0);
}

// An empty `bytes` means that the type stores no record, not even a size word, as for types 26 and
// 27.
struct DefaultCase {
    uint32_t type;
    std::vector<uint8_t> bytes; // the type's default record, from its layout table
};

// Every type's default record, field by field from the layout tables.
std::vector<DefaultCase> defaultRecords()
{
    const auto mmPerS = unitBlock(UnitMetrePerSecond, PrefixMilli);
    const auto micrometre = unitBlock(UnitMetre, PrefixMicro);
    const auto g = unitBlock(UnitG);
    const auto pascal = unitBlock(UnitPascal);
    // The first word of a record is its whole length, nested blocks included. Type 2, for example,
    // is 4 + 4 + 4 + 1 + 4 + 1 + 36 + 1 = 55, where 36 is the unit block. When a field is added,
    // both this word and the table in BlockSizesOfEveryType have to follow.
    return {
        { 1,
            GoldenBytes()
                .u32(67)
                .u32(0)
                .f32(10)
                .f32(1000)
                .u8(0)
                .u32(4096)
                .u8(1)
                .append(mmPerS)
                .u8(0)
                .append(emptyBlock())
                .u32(0) },
        { 2, GoldenBytes().u32(55).f32(10).f32(1000).u8(0).u32(4096).u8(1).append(mmPerS).u8(0) },
        { 3, GoldenBytes().u32(56).f32(1000).u8(0).u8(1).u32(4096).u8(1).append(micrometre).u8(0).f32(0) },
        { 4,
            GoldenBytes()
                .u32(84)
                .f32(10)
                .f32(1600)
                .u8(0)
                .u32(1600)
                .u8(1)
                .u8(0)
                .append(hanning())
                .append(mmPerS)
                .u32(0)
                .u8(0)
                .f32(6400) },
        { 5, GoldenBytes().u32(76).f32(10).f32(6400).u8(0).u8(1).u32(1600).u8(1).u8(0).append(hanning()).append(g) },
        { 6, GoldenBytes().u32(50).u8(0).u8(1).append(unitBlock(UnitRpm)).append(emptyBlock()).u32(0) },
        { 7, GoldenBytes().u32(53).f32(500).f32(1024).u8(0).u32(4096).append(g) },
        { 8, GoldenBytes().u32(54).f32(500).f32(1024).u8(0).u8(1).u32(4096).append(g) },
        { 9, GoldenBytes().u32(56).u32(0).u8(0).u8(1).append(ordersBlock(0, 10)).append(g).u32(0) },
        { 10, GoldenBytes().u32(51).u32(0).u8(0).u8(1).append(g).u8(0).u32(0) },
        { 11,
            GoldenBytes().u32(60).u8(0).u8(1).f32(800).u32(800).u8(4).u8(0).u32(0).append(hanning()).append(
                hanning()) },
        { 12,
            GoldenBytes()
                .u32(66)
                .u32(0)
                .f32(500)
                .f32(25600)
                .u8(0)
                .u32(4096)
                .append(g)
                .u8(1)
                .append(emptyBlock())
                .u32(0) },
        { 13,
            GoldenBytes()
                .u32(87)
                .f32(500)
                .f32(25600)
                .f32(0)
                .f32(1600)
                .u8(0)
                .u32(1600)
                .append(hanning())
                .append(g)
                .u8(1)
                .u8(0)
                .u32(0) },
        { 14, GoldenBytes().u32(53).f32(500).f32(25600).u8(0).u32(4096).append(g) },
        { 15, GoldenBytes().u32(50).u8(0).u8(1).append(unitBlock(UnitVolt, PrefixMilli)).append(emptyBlock()).u32(0) },
        { 16, GoldenBytes().u32(43).u8(0).u8(1).u8(1).append(micrometre) },
        { 17,
            GoldenBytes()
                .u32(64)
                .f32(1000)
                .u8(0)
                .u8(1)
                .u32(4096)
                .u8(1)
                .append(micrometre)
                .u8(0)
                .append(emptyBlock())
                .u32(0)
                .f32(0) },
        { 18, GoldenBytes().u32(5).u8(0) },
        { 19, GoldenBytes().u32(58).u8(0).u32(0).u32(0).u32(0).u32(0).u8(1).append(pascal) },
        { 20, GoldenBytes().u32(58).u8(0).u32(0).u32(0).u32(0).u32(0).u8(1).append(pascal) },
        { 21, GoldenBytes().u32(58).u8(0).u32(0).u32(0).u32(0).u8(1).u32(1).append(pascal) },
        { 22, GoldenBytes().u32(75).f32(10).f32(1600).u8(0).u32(1600).u8(1).u8(0).append(hanning()).append(mmPerS) },
        { 23, GoldenBytes().u32(9).u8(0).u32(0) },
        { 24, GoldenBytes().u32(16).u8(0).u8(1).u8(0).u8(0).f64(0.0) },
        { 25, GoldenBytes().u32(67).append(defaultRecordSettings()).append(defaultRecordTrigger()) },
        { 26, {} },
        { 27, {} },
        { 28, GoldenBytes().u32(53).u8(0).u8(1).u8(1).append(ordersBlock(0, 10)).append(g).u32(0) },
    };
}

// The outer size covers the header as well as the record: type 18 has a 5-byte record, so its
// block announces 17. With an empty record the block is just the 12 header bytes.
std::vector<uint8_t> measBlock(uint32_t type, uint32_t mode, const std::vector<uint8_t>& typeRecord)
{
    return GoldenBytes().u32(12 + static_cast<uint32_t>(typeRecord.size())).u32(type).u32(mode).append(typeRecord);
}

// Changes every common field the type has, so a round trip shows that each one is carried.
void changeCommonFields(MeasParams& params)
{
    // The values set here differ from those in the default records, so a field lost in writing or
    // reading cannot pass by falling back to its default.
    params.setModeWord(7);
    const uint8_t channel = 2;
    const uint8_t averages = 3;
    const uint32_t count = 8192;
    const Unit inchPerS { UnitInchPerSecond };
    const float fmax = 3200.0f;
    // The setters are called whatever the type is, including types without the field; the size
    // check in the caller shows that this adds nothing to their blocks.
    params.setChannel1(&channel);
    params.setAverageCount(&averages);
    params.setSampleCount(&count);
    params.setLineCount(&count);
    params.setUnit(&inchPerS);
    params.setBandFmax(&fmax);
    params.setDemodFmax(&fmax);
    // The typed access gives null unless the record is of the requested kind, so this branch runs
    // for the recording type alone. Its nested settings have no common setter here and are changed
    // directly.
    if (auto* record = params.params<RecordParams>()) {
        record->recordSettings.samplingRate = 196608;
        record->triggerSettings.level = 2.5f;
    }
}

} // namespace

TEST(TypeParams, EveryTypeHasItsDefaultRecord)
{
    // Builds the object from the type number alone and compares the complete block, so a wrong
    // default, a wrong field order and a wrong size all show up. The mode word of a new object is
    // expected to be 0.
    for (const DefaultCase& c : defaultRecords()) {
        SCOPED_TRACE(c.type);
        MeasParams params(c.type);
        EXPECT_EQ(params.dataType(), c.type);
        EXPECT_EQ(writtenBytes(params), measBlock(c.type, 0, c.bytes));
    }
}

TEST(TypeParams, BlockSizesOfEveryType)
{
    // The whole definition block per type: 12 header bytes and the type's record.
    const uint32_t expected[] = { 79, 67, 68, 96, 88, 62, 65, 66, 68, 63, 72, 78, 99, 65, 62, 55, 76, 17, 70, 70, 70,
        87, 21, 28, 79, 12, 12, 65 };
    // Types count from 1 and the table from 0, hence `type - 1`. The computed size, the bytes
    // really written and the table must agree, because the size word is what a reader uses to find
    // the end of the block.
    for (uint32_t type = 1; type <= 28; ++type) {
        SCOPED_TRACE(type);
        MeasParams params(type);
        changeCommonFields(params);
        EXPECT_EQ(params.getBlockSize(), expected[type - 1]);
        std::vector<uint8_t> bytes = writtenBytes(params);
        ASSERT_EQ(bytes.size(), expected[type - 1]);

        // Starts as the default type, so reading has to switch the record kind as well as fill in
        // its fields.
        MeasParams back;
        int64_t position = 0;
        ASSERT_TRUE(readFromBytes(back, bytes, &position));
        // The position must land exactly on the end; otherwise whatever follows the block in a
        // stream would be read from the wrong place.
        EXPECT_EQ(position, static_cast<int64_t>(bytes.size()));
        EXPECT_EQ(back.dataType(), type);
        EXPECT_TRUE(back.equals(params));
        // Writing the copy again also catches differences in stored bytes that `equals` might not
        // look at.
        EXPECT_EQ(writtenBytes(back), bytes);
    }
    // The largest entry of the table is type 13 with 12 + 87 = 99 bytes. A type that grows beyond
    // this needs the constant raised too.
    EXPECT_EQ(MeasParams::maxBlockBytes, 99u);
}

TEST(TypeParams, SpectrumGoldenBytes)
{
    MeasParams params(DataTypeSpec);
    // Points at the record held inside `params`, so the assignments below appear in the bytes
    // written from `params`.
    auto* spectrum = params.params<SpectrumParams>();
    spectrum->bandFmin = 2.0f;
    spectrum->bandFmax = 3200.0f;
    spectrum->channel = 3;
    spectrum->lineCount = 6400;
    spectrum->averageCount = 8;
    spectrum->overlap = 50;
    spectrum->window.type = WindowExponential;
    spectrum->window.shift = 5.0f;
    spectrum->window.length = 40.0f;
    spectrum->unit = Unit(UnitG);
    spectrum->spectrumAveraging = SpectrumAveragingPeakHold;
    spectrum->zoom = 1;
    spectrum->zoomCenter = 1200.0f;
    params.setModeWord(0);

    // Sizes nest three deep: 96 for the block, 84 for the record after the 12 header bytes, and 20
    // for the window inside the record. The two u32 values after the window's size are its type, 3
    // for exponential, and its reserved word.
    auto expected = GoldenBytes()
                        .u32(96)
                        .u32(4)
                        .u32(0)
                        .u32(84)
                        .f32(2.0f)
                        .f32(3200.0f)
                        .u8(3)
                        .u32(6400)
                        .u8(8)
                        .u8(50)
                        .u32(20)
                        .u32(3)
                        .u32(0)
                        .f32(5.0f)
                        .f32(40.0f)
                        .append(unitBlock(UnitG))
                        .u32(1)
                        .u8(1)
                        .f32(1200.0f);
    EXPECT_EQ(writtenBytes(params), expected.bytes());

    MeasParams back;
    ASSERT_TRUE(readFromBytes(back, expected));
    EXPECT_TRUE(back.equals(params));
}

TEST(TypeParams, PhaseShiftAndCenterlineGoldenBytes)
{
    // These records are written on their own, without the 12-byte header, so the bytes start with
    // the record size. For the phase shift that is 4 + 4 single bytes + 8 for the double = 16.
    PhaseShiftParams phase;
    phase.channelA = 1;
    phase.channelB = 3;
    phase.averageCount = 5;
    phase.rateCode = 2;
    phase.frequency = 49.75;
    EXPECT_EQ(writtenBytes(phase), GoldenBytes().u32(16).u8(1).u8(3).u8(5).u8(2).f64(49.75).bytes());

    CenterlineParams centerline;
    centerline.channelA = 2;
    centerline.channelB = 3;
    centerline.averageCount = 10;
    centerline.unit = Unit(UnitMil);
    EXPECT_EQ(writtenBytes(centerline), GoldenBytes().u32(43).u8(2).u8(3).u8(10).append(unitBlock(UnitMil)).bytes());
}

TEST(TypeParams, OctaveKindsStoreTheirEnumerationsAtTheirOwnOffsets)
{
    // Both kinds take 58 bytes, but their fields sit at different offsets. Weighting starts at
    // byte 13 here, after resolution and frequency range, and at byte 9 in the level record, which
    // has no frequency range and stores `eqTime` before the unit instead. Distinct values expose a
    // swap.
    OctaveParams octave;
    octave.resolution = 1;
    octave.frequencyRange = 1;
    octave.weighting = 2;
    octave.spectrumAveraging = 2;
    EXPECT_EQ(writtenBytes(octave),
        GoldenBytes().u32(58).u8(0).u32(1).u32(1).u32(2).u32(2).u8(1).append(unitBlock(UnitPascal)).bytes());

    EqLevelParams level;
    level.weighting = 3;
    level.spectrumAveraging = 1;
    level.eqTime = 60;
    EXPECT_EQ(writtenBytes(level),
        GoldenBytes().u32(58).u8(0).u32(0).u32(3).u32(1).u8(1).u32(60).append(unitBlock(UnitPascal)).bytes());
}

TEST(TypeParams, OctaveEnumerationsOutOfRangeBecomeZero)
{
    // Each value lies outside its enumeration: resolution 4 is one past the 3 that is accepted
    // below, and frequency range 2 is one past 1. They are written as 0 rather than cut down to
    // the largest legal value.
    OctaveParams octave;
    octave.resolution = 4;
    octave.frequencyRange = 2;
    octave.weighting = 7;
    octave.spectrumAveraging = 3;
    EXPECT_EQ(writtenBytes(octave),
        GoldenBytes().u32(58).u8(0).u32(0).u32(0).u32(0).u32(0).u8(1).append(unitBlock(UnitPascal)).bytes());
    EXPECT_EQ(octave.weighting, 7u); // only the stored value is bounded

    // Reading applies the same bounds field by field: 3 and 1 are kept, while weighting 5 and
    // averaging 9 become 0. The read still succeeds, so one bad enumeration does not cost the rest
    // of the record.
    OctaveParams back;
    ASSERT_TRUE(readFromBytes(
        back, GoldenBytes().u32(58).u8(0).u32(3).u32(1).u32(5).u32(9).u8(1).append(unitBlock(UnitPascal))));
    EXPECT_EQ(back.resolution, 3u);
    EXPECT_EQ(back.frequencyRange, 1u);
    EXPECT_EQ(back.weighting, 0u);
    EXPECT_EQ(back.spectrumAveraging, 0u);

    EqLevelParams level;
    // The size 22 ends the record right after `eqTime`, before the unit block, so bounding and a
    // short record are covered together.
    ASSERT_TRUE(readFromBytes(level, GoldenBytes().u32(22).u8(0).u32(4).u32(5).u32(3).u8(1).u32(10)));
    EXPECT_EQ(level.resolution, 0u);
    EXPECT_EQ(level.weighting, 0u);
    EXPECT_EQ(level.spectrumAveraging, 0u);
    EXPECT_EQ(level.eqTime, 10u);
}

TEST(TypeParams, ShortBlockKeepsDefaultsOfMissingFields)
{
    // A spectrum written before the fields after the line count existed.
    auto bytes = GoldenBytes().u32(17).f32(5).f32(800).u8(1).u32(400);
    // Fields beyond the short block are set to other values first. They must come back as
    // defaults, which shows that reading resets the record instead of keeping what the object held
    // before.
    SpectrumParams spectrum;
    spectrum.zoom = 1;
    spectrum.averageCount = 9;
    int64_t position = 0;
    ASSERT_TRUE(readFromBytes(spectrum, bytes, &position));
    // The 17 bytes are the size word, two floats, the channel byte and the line count: 4 + 8 + 1 +
    // 4.
    EXPECT_EQ(position, 17);
    SpectrumParams expected;
    expected.bandFmin = 5;
    expected.bandFmax = 800;
    expected.channel = 1;
    expected.lineCount = 400;
    EXPECT_EQ(spectrum, expected);
}

TEST(TypeParams, LongerBlockIsSkippedToItsEnd)
{
    // The record announces three bytes more than this kind knows, and the last word lies outside
    // it. Reading must stop at 8, neither at 5 nor at the end of the buffer.
    auto bytes = GoldenBytes().u32(5 + 3).u8(6).u8(0xAA).u8(0xBB).u8(0xCC).u32(0x12345678);
    BinaryParams binary;
    int64_t position = 0;
    ASSERT_TRUE(readFromBytes(binary, bytes, &position));
    EXPECT_EQ(binary.channel, 6);
    EXPECT_EQ(position, 8);

    // An ultrasound definition carries no record; extra bytes are still skipped.
    MeasParams params;
    ASSERT_TRUE(readFromBytes(params, GoldenBytes().u32(20).u32(27).u32(0).u32(1).u32(2), &position));
    EXPECT_EQ(params.dataType(), DataTypeUltrasound);
    EXPECT_EQ(position, 20);
}

TEST(TypeParams, ReservedBlockOfImpossibleSizeFails)
{
    // The reserved block near the end announces 2 bytes, less than its own 4-byte size word. The
    // failure must reach the caller of the outer record, although the outer size of 67 is
    // plausible.
    auto bytes = GoldenBytes()
                     .u32(67)
                     .u32(0)
                     .f32(10)
                     .f32(1000)
                     .u8(0)
                     .u32(4096)
                     .u8(1)
                     .append(unitBlock(UnitMetrePerSecond, PrefixMilli))
                     .u8(0)
                     .u32(2)
                     .u32(0);
    OverallParams overall;
    EXPECT_FALSE(readFromBytes(overall, bytes));
}

TEST(TypeParams, ReservedWordsOfOrderKindsAreCarried)
{
    MeasParams orders(DataTypeOrda);
    orders.params<OrderParams>()->reserved = 0xDEADBEEF;
    MeasParams aps(DataTypeAps);
    aps.params<ApsParams>()->reserved = 77;
    // Compares stored bytes, so a reserved word dropped in either direction is seen whether or not
    // `equals` takes it into account.
    for (const MeasParams* params : { &orders, &aps }) {
        MeasParams back;
        ASSERT_TRUE(readFromBytes(back, writtenBytes(*params)));
        EXPECT_EQ(writtenBytes(back), writtenBytes(*params));
    }
}

TEST(MeasParamsBlock, DefaultIsOverallValue)
{
    MeasParams params;
    EXPECT_EQ(params.dataType(), DataTypeWideband);
    EXPECT_EQ(params.modeWord(), 0u);
    EXPECT_EQ(*params.params<OverallParams>(), OverallParams {});
}

TEST(MeasParamsBlock, BlockEndingAfterModeWordGivesTheTypeDefaults)
{
    MeasParams params;
    // Size 12 is the bare header, so no spectrum record follows, yet the object must hold one with
    // its defaults.
    ASSERT_TRUE(readFromBytes(params, GoldenBytes().u32(12).u32(4).u32(1000)));
    EXPECT_EQ(params.dataType(), DataTypeSpec);
    EXPECT_EQ(params.modeWord(), 1000u);
    ASSERT_NE(params.params<SpectrumParams>(), nullptr);
    EXPECT_EQ(*params.params<SpectrumParams>(), SpectrumParams {});
}

TEST(MeasParamsBlock, TypeOutsideTheKnownRangeFails)
{
    // Type 29 is one past the last known type. The stream is set up by hand here because the test
    // also needs the error code left in it.
    auto bytes = GoldenBytes().u32(12).u32(29).u32(0);
    std::vector<uint8_t> buffer = bytes;
    StreamMem stream;
    stream.attach(buffer.data(), static_cast<uint32_t>(buffer.size()));
    MeasParams params;
    EXPECT_FALSE(params.read(stream));
    EXPECT_EQ(stream.error(), InterfaceError::UnknownDatacell);

    // For the unknown type 0 the computed size is still the 12 header bytes, but writing yields
    // nothing.
    MeasParams zero(0);
    EXPECT_EQ(zero.getBlockSize(), 12u);
    EXPECT_TRUE(writtenBytes(zero).empty());
}

TEST(MeasParamsBlock, DamagedTypeRecordFails)
{
    // The nested record announces more bytes than the stream holds.
    auto bytes = GoldenBytes().u32(17).u32(18).u32(0).u32(5);
    MeasParams params;
    EXPECT_FALSE(readFromBytes(params, bytes));
}
