/*
 * Pins the byte layout of the record header, its format block and the record tail, and the sizes
 * and durations derived from the format. Expected bytes are put together by hand with GoldenBytes
 * and compared with what the writers produce, then read back and compared field by field. The
 * helpers nest as the blocks do: settings bytes go into format bytes, and both go into the full
 * header together with two trigger blocks. Each block starts with its own size in bytes, and the
 * tests with short blocks rely on that size to show which fields fall back to their defaults.
 */
#include <gtest/gtest.h>

#include "core/records/RecorderHeader.h"
#include "core/records/RecordFormat.h"
#include "core/records/RecordTail.h"
#include "frame/FrameFormat.h"
#include "testing/GoldenBytes.h"
#include "testing/RecordBytes.h"

using namespace k6200;
using testing_support::GoldenBytes;
using testing_support::readFromBytes;
using testing_support::writtenBytes;

namespace {

// Sets only the enable flags, so the sampling rate and the rest keep the defaults of
// RecordSettings.
RecordSettings settingsWith(std::array<uint8_t, 4> ac, std::array<uint8_t, 4> dc, uint8_t tacho)
{
    RecordSettings settings;
    settings.acEnable = ac;
    settings.dcEnable = dc;
    settings.tachoEnable = tacho;
    return settings;
}

// The 34-byte settings block, field by field.
GoldenBytes settingsBytes(uint32_t rate, std::array<uint8_t, 4> ac, std::array<uint8_t, 4> dc, uint8_t tacho)
{
    GoldenBytes bytes;
    // The leading 34 counts itself: 4 for the size, 4 for the rate, 1, three times 4, 4 AC flags,
    // 4 DC flags, 1 tacho flag and a closing 4.
    bytes.u32(34).u32(rate).u8(1).u32(4).u32(4).u32(1);
    for (uint8_t b : ac) {
        bytes.u8(b);
    }
    for (uint8_t b : dc) {
        bytes.u8(b);
    }
    return bytes.u8(tacho).u32(0);
}

// The size of 29 is seven fields of 4 bytes, the size itself among them, plus the single channel
// byte.
GoldenBytes triggerBytes(float limit, uint32_t mode, float level, uint8_t channel, float preTrigger)
{
    return std::move(GoldenBytes().u32(29).f32(limit).u32(mode).f32(level).u8(channel).f32(preTrigger).u32(0).u32(0));
}

RecordFormat sampleFormat()
{
    // Nearly every field gets a value other than its default, so that a field left out or swapped
    // shows up in the comparison. The trailer size is an exception: 16 is also the default.
    RecordFormat format;
    format.settings = settingsWith({ 1, 1, 0, 0 }, { 0, 0, 1, 0 }, 1);
    format.settings.samplingRate = 32768;
    format.formatValue = 7;
    format.framesPerBlock = 512;
    format.trailerSize = 16;
    format.tachoDelayRing = 9;
    format.startTime = fileTimeFromTicks(0x0123456789ABCDEFll);
    format.channelMap = { 0, 2, 1, 3 };
    format.acSensors[1].sensitivity = 50.0f;
    format.acSensors[1].name.assign("pump bearing");
    format.dcSensors[2].name.assign("gap");
    format.tachoSensor.pulsesPerRotation = 2.0;
    format.acScale = { 1.5f, 2.0f, 1.0f, 0.5f };
    format.trailingFloats = { 3.0f, 4.0f };
    return format;
}

// The format block from its layout table; the sensor records are their own blocks.
GoldenBytes formatBytes(const RecordFormat& format)
{
    // Sensor blocks grow with the sensor's name, so the total cannot be a constant and is summed
    // from the sensors at hand.
    uint32_t sensors = format.tachoSensor.blockSize();
    for (const auto& sensor : format.acSensors) {
        sensors += sensor.blockSize();
    }
    for (const auto& sensor : format.dcSensors) {
        sensors += sensor.blockSize();
    }
    GoldenBytes bytes;
    // The fixed part of 102 bytes is the size field (4), settings (34), four values (16), start
    // time (8), channel map (16) and six floats (24).
    bytes.u32(102 + sensors)
        .append(settingsBytes(32768, { 1, 1, 0, 0 }, { 0, 0, 1, 0 }, 1))
        .u32(7)
        .u32(512)
        .u32(16)
        .u32(9)
        .u32(0x89ABCDEF)
        .u32(0x01234567)
        .u32(0)
        .u32(2)
        .u32(1)
        .u32(3);
    // The sensors are written by their own code, so this comparison covers their place and order
    // in the format block, not their inner layout.
    for (const auto& sensor : format.acSensors) {
        bytes.append(writtenBytes(sensor));
    }
    for (const auto& sensor : format.dcSensors) {
        bytes.append(writtenBytes(sensor));
    }
    bytes.append(writtenBytes(format.tachoSensor));
    return std::move(bytes.f32(1.5f).f32(2.0f).f32(1.0f).f32(0.5f).f32(3.0f).f32(4.0f));
}

// Compares field by field; a field added to RecordFormat must be added here too, or the round trip
// tests will not notice its loss.
bool sameFormat(const RecordFormat& a, const RecordFormat& b)
{
    return a.settings.equals(b.settings) && a.formatValue == b.formatValue && a.framesPerBlock == b.framesPerBlock
        && a.trailerSize == b.trailerSize && a.tachoDelayRing == b.tachoDelayRing
        && fileTimeEqual(a.startTime, b.startTime) && a.channelMap == b.channelMap && a.acSensors == b.acSensors
        && a.dcSensors == b.dcSensors && a.tachoSensor == b.tachoSensor && a.acScale == b.acScale
        && a.trailingFloats == b.trailingFloats;
}

} // namespace

TEST(RecordFormat, BlockLayoutAndRoundTrip)
{
    RecordFormat format = sampleFormat();
    std::vector<uint8_t> expected = formatBytes(format);
    EXPECT_EQ(format.blockSize(), expected.size());
    EXPECT_EQ(writtenBytes(format), expected);

    RecordFormat read;
    ASSERT_TRUE(readFromBytes(read, expected));
    EXPECT_TRUE(sameFormat(read, format));
    EXPECT_EQ(read.acSensors[1].name.view(), "pump bearing");
}

TEST(RecordFormat, DefaultsAndShortBlocks)
{
    const RecordFormat& defaults = RecordFormat::defaultRecord();
    EXPECT_EQ(defaults.formatValue, 2u);
    EXPECT_EQ(defaults.framesPerBlock, 1024u);
    EXPECT_EQ(defaults.trailerSize, 16u);
    EXPECT_EQ(defaults.tachoDelayRing, 0u);
    EXPECT_EQ(defaults.channelMap, (std::array<uint32_t, 4> { 0, 1, 2, 3 }));
    EXPECT_TRUE(defaults.settings.equals(RecordSettings::defaultRecord()));
    EXPECT_EQ(defaults.acSensors[0], SensorAC::generalDefault());
    // The default start time is taken once, so every default format agrees.
    EXPECT_TRUE(fileTimeEqual(RecordFormat().startTime, defaults.startTime));
    EXPECT_FALSE(fileTimeIsZero(defaults.startTime));

    // A block that ends after the frames per block keeps the defaults of everything behind it,
    // also of a settings sub-block that is not inside it.
    RecordFormat read = sampleFormat();
    ASSERT_TRUE(readFromBytes(read, GoldenBytes().u32(4)));
    EXPECT_TRUE(sameFormat(read, defaults));
    read = sampleFormat();
    std::vector<uint8_t> full = formatBytes(sampleFormat());
    // Builds a block of 46 bytes: a new size field, then the 34 settings bytes and two 4-byte
    // values copied from the full block. The copy starts at offset 4 to leave out the old size,
    // which would claim more bytes than are there.
    std::vector<uint8_t> cut = GoldenBytes().u32(4 + 34 + 8);
    cut.insert(cut.end(), full.begin() + 4, full.begin() + 4 + 34 + 8);
    ASSERT_TRUE(readFromBytes(read, cut));
    EXPECT_EQ(read.settings.samplingRate, 32768u);
    EXPECT_EQ(read.framesPerBlock, 512u);
    EXPECT_EQ(read.trailerSize, 16u);
    // The sample has the map 0, 2, 1, 3, so finding the default order proves that fields behind
    // the cut were reset. The trailer size above is 16 either way.
    EXPECT_EQ(read.channelMap, defaults.channelMap);
    EXPECT_EQ(read.acSensors[1], SensorAC::generalDefault());
}

TEST(RecordFormat, DerivedValues)
{
    RecordFormat format;
    format.settings = settingsWith({ 1, 1, 0, 0 }, { 0, 1, 0, 0 }, 1);
    EXPECT_EQ(format.getAcCount(), 2);
    EXPECT_EQ(format.getDcCount(), 1);
    EXPECT_EQ(format.getTachoEnabled(), 1);
    // A frame is 1 byte plus 24 for each enabled AC channel: 1 + 2 * 24 = 49. DC and tacho add
    // nothing, as the cases with no and with four AC channels below confirm.
    EXPECT_EQ(format.getFrameSize(), 49u);
    // 1024 frames of 49 bytes plus the trailer of 16.
    EXPECT_EQ(format.getBlockSize(), 50192u);
    // Each frame holds 8 samples per channel, so 1024 frames give 8192.
    EXPECT_EQ(format.getSamplesPerBlock(), 8192u);
    EXPECT_EQ(format.getPreviewRecordSize(), 24u); // tacho, one DC, min and max of two AC
    EXPECT_EQ(format.getBlockDuration(), 1250000u); // 125 ms at 65536 per second
    EXPECT_EQ(format.isAcEnabled(1), 1);
    EXPECT_EQ(format.isAcEnabled(2), 0);
    // An index outside the four channels, negative ones included, answers "off" instead of reading
    // past the array.
    EXPECT_EQ(format.isAcEnabled(4), 0);
    EXPECT_EQ(format.isAcEnabled(-1), 0);
    EXPECT_EQ(format.isDcEnabled(1), 1);
    EXPECT_EQ(format.isDcEnabled(7), 0);
    EXPECT_EQ(format.isTachoEnabled(0), 1);
    // There is a single tacho input, so any index but 0 counts as off.
    EXPECT_EQ(format.isTachoEnabled(1), 0);

    // A rate of zero has to give a duration of zero, since the duration divides by the rate.
    format.settings.samplingRate = 0;
    EXPECT_EQ(format.getBlockDuration(), 0u);

    format.settings = settingsWith({ 0, 0, 0, 0 }, {}, 0);
    EXPECT_EQ(format.getFrameSize(), 1u);
    EXPECT_EQ(format.getPreviewRecordSize(), 0u);
    format.settings.acEnable = { 1, 1, 1, 1 };
    EXPECT_EQ(format.getFrameSize(), 97u);

    // Tacho and DC take one value each and AC takes two, so 1 + 2 + 2 * 3 = 9 values, at 4 bytes
    // each 36 bytes.
    EXPECT_EQ(previewValueCount(1, 2, 3), 9u);
    EXPECT_EQ(previewRecordSize(1, 2, 3), 36u);
}

TEST(RecordFormat, FrameFormatForTheDecoder)
{
    // The decoder's format uses other names for some fields: the tacho delay ring arrives as
    // adcDelay, the AC scales as calibration and the channel map as inputMap. Both sides must also
    // agree on the block size, or blocks would be cut at the wrong places.
    FrameFormat frame = sampleFormat().frameFormat();
    EXPECT_EQ(frame.sampleRate, 32768);
    EXPECT_EQ(frame.framesPerBlock, 512);
    EXPECT_EQ(frame.trailerSize, 16);
    EXPECT_EQ(frame.adcDelay, 9);
    EXPECT_EQ(frame.acOn, (std::array<bool, 4> { true, true, false, false }));
    EXPECT_EQ(frame.inputMap, (std::array<int32_t, 4> { 0, 2, 1, 3 }));
    EXPECT_EQ(frame.calibration, (std::array<float, 4> { 1.5f, 2.0f, 1.0f, 0.5f }));
    EXPECT_EQ(frame.sensitivity[1], 50.0f);
    EXPECT_EQ(frame.pulsesPerRevolution, 2.0);
    EXPECT_EQ(frame.blockSize(), static_cast<int32_t>(sampleFormat().getBlockSize()));
}

TEST(RecordTail, BlockLayout)
{
    RecordTail tail;
    EXPECT_EQ(writtenBytes(tail), (std::vector<uint8_t>(GoldenBytes().u32(5).u8(0))));
    tail.flag = 1;
    EXPECT_EQ(writtenBytes(tail), (std::vector<uint8_t>(GoldenBytes().u32(5).u8(1))));

    RecordTail read;
    ASSERT_TRUE(readFromBytes(read, GoldenBytes().u32(5).u8(1)));
    EXPECT_EQ(read.flag, 1);
    // The same object held flag 1 from the read before, so a block without the flag byte must set
    // it back to 0.
    ASSERT_TRUE(readFromBytes(read, GoldenBytes().u32(4)));
    EXPECT_EQ(read.flag, 0);
}

TEST(RecorderHeader, FileLayout)
{
    RecorderHeader header;
    // The header holds one settings block of its own and another inside the format. They are given
    // different values here so that mixing them up would show: the outer rate stays at 65536 while
    // the format has 32768.
    header.settings = settingsWith({ 1, 0, 0, 1 }, {}, 1);
    header.format = sampleFormat();
    header.trigger.mode = TriggerAmplitude;
    header.trigger.level = -0.5f;
    header.trigger.channel = 3;
    header.startTrigger.lengthLimit = 2.0f;
    header.startTrigger.preTrigger = 0.25f;

    std::vector<uint8_t> format = formatBytes(header.format);
    std::vector<uint8_t> expected = GoldenBytes()
                                        .u32(static_cast<uint32_t>(format.size()) + 96)
                                        .append(settingsBytes(65536, { 1, 0, 0, 1 }, {}, 1))
                                        .append(format)
                                        .append(triggerBytes(0.0f, 2, -0.5f, 3, 0.0f))
                                        .append(triggerBytes(2.0f, 0, 1.0f, 0, 0.25f));
    EXPECT_EQ(header.blockSize(), expected.size());
    EXPECT_EQ(writtenBytes(header), expected);

    RecorderHeader read;
    ASSERT_TRUE(readFromBytes(read, expected));
    EXPECT_TRUE(read.settings.equals(header.settings));
    EXPECT_TRUE(sameFormat(read.format, header.format));
    EXPECT_TRUE(read.trigger.equals(header.trigger));
    EXPECT_TRUE(read.startTrigger.equals(header.startTrigger));
}

TEST(RecorderHeader, DefaultsAndSensorNamesOfAnyLength)
{
    const RecorderHeader& defaults = RecorderHeader::defaultRecord();
    // The two settings blocks differ even by default: tacho is on in the outer one and off in the
    // format's.
    EXPECT_EQ(defaults.settings.tachoEnable, 1);
    EXPECT_EQ(defaults.format.settings.tachoEnable, 0);
    EXPECT_TRUE(defaults.trigger.equals(RecordTrigger::defaultRecord()));

    RecorderHeader header;
    header.format.acSensors[0].name.assign("a");
    header.format.acSensors[2].name.assign(std::string(100, 'x'));
    header.format.dcSensors[3].name.assign("gap probe");
    std::vector<uint8_t> bytes = writtenBytes(header);
    // A name adds exactly its characters to the size, with no padding or fixed field width: 1 +
    // 100 + 9 bytes more than the default header.
    EXPECT_EQ(bytes.size(), RecorderHeader::defaultRecord().blockSize() + 1 + 100 + 9);
    RecorderHeader read;
    ASSERT_TRUE(readFromBytes(read, bytes));
    EXPECT_TRUE(read.format.acSensors == header.format.acSensors);
    EXPECT_TRUE(read.format.dcSensors == header.format.dcSensors);

    // A block that holds only the settings keeps the default format and triggers.
    RecorderHeader shortRead;
    // The size of 38 is the size field itself plus the 34 settings bytes.
    ASSERT_TRUE(readFromBytes(shortRead, GoldenBytes().u32(38).append(settingsBytes(8192, {}, {}, 0))));
    EXPECT_EQ(shortRead.settings.samplingRate, 8192u);
    EXPECT_TRUE(sameFormat(shortRead.format, RecordFormat::defaultRecord()));
}
