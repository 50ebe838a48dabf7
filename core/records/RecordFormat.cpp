/*
 * Stores a record's format as one sized block and derives from it the sizes and times needed to
 * work with the sample data. write and read go through the same fields in the same order, and
 * blockSize must agree with what write puts out, so a new field touches all three. The derived
 * sizes build on each other: the enabled AC channels give the frame size, frames and trailer give
 * the block size.
 */
#include "core/records/RecordFormat.h"

#include <algorithm>

#include "core/stream/Block.h"
#include "frame/FrameFormat.h"

namespace k6200 {

namespace {

FILETIME programStartTime()
{
    // Taken once, at the first call, so that default formats built at different moments still have
    // equal start times.
    static const FILETIME time = fileTimeNow();
    return time;
}

int countSet(const uint8_t* bytes, size_t count)
{
    return static_cast<int>(std::count_if(bytes, bytes + count, [](uint8_t b) { return b != 0; }));
}

} // namespace

RecordFormat::RecordFormat()
    : startTime(programStartTime())
{
    acSensors.fill(SensorAC::generalDefault());
}

const RecordFormat& RecordFormat::defaultRecord()
{
    static const RecordFormat record;
    return record;
}

uint32_t RecordFormat::blockSize() const
{
    // The fixed part includes the 64 bytes that write puts out field by field: four 32-bit values
    // (16), the start time (8), the channel map (16) and six floats (24). The sensors are asked
    // for their own sizes.
    uint32_t size = fixedBytes + tachoSensor.blockSize();
    for (const SensorAC& sensor : acSensors) {
        size += sensor.blockSize();
    }
    for (const SensorDC& sensor : dcSensors) {
        size += sensor.blockSize();
    }
    return size;
}

bool RecordFormat::write(Stream& stream) const
{
    BlockWriter writer;
    // From here on ok carries the first failure through the loops, so nothing more is written
    // after it.
    bool ok = writer.begin(stream, blockSize()) && settings.write(stream) && stream.writeU32(formatValue)
        && stream.writeU32(framesPerBlock) && stream.writeU32(trailerSize) && stream.writeU32(tachoDelayRing)
        && stream.writeU64(static_cast<uint64_t>(fileTimeTicks(startTime)));
    for (uint32_t channel : channelMap) {
        ok = ok && stream.writeU32(channel);
    }
    for (const SensorAC& sensor : acSensors) {
        ok = ok && sensor.write(stream);
    }
    for (const SensorDC& sensor : dcSensors) {
        ok = ok && sensor.write(stream);
    }
    ok = ok && tachoSensor.write(stream);
    for (float scale : acScale) {
        ok = ok && stream.writeFloat(scale);
    }
    for (float value : trailingFloats) {
        ok = ok && stream.writeFloat(value);
    }
    return ok && writer.end();
}

bool RecordFormat::read(Stream& stream)
{
    *this = defaultRecord();
    BlockReader reader;
    // Preset with the default start time, so that a read which fails before reaching this field
    // assigns the default again below and not an undefined value.
    uint64_t start = static_cast<uint64_t>(fileTimeTicks(startTime));
    bool ok = reader.begin(stream) && reader.readRecord(settings) && reader.readU32(formatValue)
        && reader.readU32(framesPerBlock) && reader.readU32(trailerSize) && reader.readU32(tachoDelayRing)
        && reader.readU64(start);
    startTime = fileTimeFromTicks(static_cast<int64_t>(start));
    for (uint32_t& channel : channelMap) {
        ok = ok && reader.readU32(channel);
    }
    for (SensorAC& sensor : acSensors) {
        ok = ok && reader.readRecord(sensor);
    }
    for (SensorDC& sensor : dcSensors) {
        ok = ok && reader.readRecord(sensor);
    }
    ok = ok && reader.readRecord(tachoSensor);
    for (float& scale : acScale) {
        ok = ok && reader.readFloat(scale);
    }
    for (float& value : trailingFloats) {
        ok = ok && reader.readFloat(value);
    }
    return ok && reader.end();
}

int RecordFormat::getAcCount() const
{
    return countSet(settings.acEnable.data(), settings.acEnable.size());
}

int RecordFormat::getDcCount() const
{
    return countSet(settings.dcEnable.data(), settings.dcEnable.size());
}

int RecordFormat::getTachoEnabled() const
{
    return settings.tachoEnable != 0 ? 1 : 0;
}

int RecordFormat::isAcEnabled(int channel) const
{
    // The range test comes first and guards the array access; a channel outside 0 to 3 counts as
    // disabled.
    return channel >= 0 && channel < 4 && settings.acEnable[channel] != 0 ? 1 : 0;
}

int RecordFormat::isDcEnabled(int channel) const
{
    return channel >= 0 && channel < 4 && settings.dcEnable[channel] != 0 ? 1 : 0;
}

int RecordFormat::isTachoEnabled(int index) const
{
    return index == 0 ? getTachoEnabled() : 0;
}

uint32_t RecordFormat::getFrameSize() const
{
    // Only AC channels add to a frame: two of them give 1 + 2 * 24 = 49 bytes.
    return frameBytes(static_cast<uint32_t>(getAcCount()));
}

uint32_t RecordFormat::getBlockSize() const
{
    // With two AC channels and the default 1024 frames and 16 trailer bytes this is 49 * 1024 + 16
    // = 50192.
    return getFrameSize() * framesPerBlock + trailerSize;
}

uint32_t RecordFormat::getSamplesPerBlock() const
{
    return SubSamplesPerFrame * framesPerBlock;
}

uint64_t RecordFormat::getBlockDuration() const
{
    if (settings.samplingRate == 0) {
        return 0;
    }
    // The first factor is widened to 64 bits because the product outgrows 32: 8 * 1024 * 10000000
    // is 81920000000. At a rate of 51200 that gives 1600000 units, or 160 ms; a remainder is cut
    // off.
    return uint64_t { SubSamplesPerFrame } * framesPerBlock * 10000000ull / settings.samplingRate;
}

uint32_t RecordFormat::getPreviewRecordSize() const
{
    return previewRecordSize(getTachoEnabled(), getDcCount(), getAcCount());
}

FrameFormat RecordFormat::frameFormat() const
{
    FrameFormat frame;
    frame.sampleRate = static_cast<int32_t>(settings.samplingRate);
    frame.framesPerBlock = static_cast<int32_t>(framesPerBlock);
    frame.trailerSize = static_cast<int32_t>(trailerSize);
    frame.adcDelay = static_cast<int32_t>(tachoDelayRing);
    for (int channel = 0; channel < 4; ++channel) {
        // The index is the stored slot; channelMap supplies the physical channel for it. Disabled
        // slots are filled in too, and acOn tells them apart.
        frame.acOn[channel] = isAcEnabled(channel) != 0;
        frame.inputMap[channel] = static_cast<int32_t>(channelMap[channel]);
        frame.calibration[channel] = acScale[channel];
        frame.sensitivity[channel] = acSensors[channel].sensitivity;
    }
    frame.pulsesPerRevolution = tachoSensor.pulsesPerRotation;
    frame.minimumSpeed = tachoSensor.minimumSpeed;
    return frame;
}

uint32_t previewValueCount(uint32_t tacho, uint32_t dc, uint32_t ac)
{
    // An AC channel takes two values, the others one each: 1 tacho, 2 DC and 3 AC channels make 1
    // + 2 + 6 = 9 values, hence 36 bytes.
    return tacho + dc + 2 * ac;
}

uint32_t previewRecordSize(uint32_t tacho, uint32_t dc, uint32_t ac)
{
    return 4 * previewValueCount(tacho, dc, ac);
}

} // namespace k6200
