/*
 * Stores the view settings as one block and wraps that block in a settings file with a version in
 * front and two sensor slots behind. Writing and reading follow the same field order, so the two
 * sides must change together. The file functions check the stream after each step, so a failure
 * stops them before the next part.
 */
#include "module/wex/model/WexViewSettings.h"

#include "core/stream/Block.h"
#include "module/wex/model/WexException.h"

namespace {

constexpr uint32_t settingsVersion = 1;
constexpr size_t sensorSlots = 2;

} // namespace

// The frequency is compared without tolerance, so even a rounding difference makes two settings
// unequal.
bool WexViewSettings::equals(const WexViewSettings& other) const
{
    return referenceDirection == other.referenceDirection && animationFrequency == other.animationFrequency
        && currentDirection == other.currentDirection && hideMeasured == other.hideMeasured
        && blinkUnmeasured == other.blinkUnmeasured;
}

bool WexViewSettings::write(k6200::Stream& stream) const
{
    k6200::BlockWriter block;
    // The fields take 4 + 8 + 4 + 1 + 1 = 18 of the 22 bytes in blockBytes; a new field has to
    // raise that constant.
    return block.begin(stream, blockBytes) && stream.writeI32(referenceDirection)
        && stream.writeDouble(animationFrequency) && stream.writeI32(currentDirection) && stream.writeU8(hideMeasured)
        && stream.writeU8(blinkUnmeasured) && block.end();
}

bool WexViewSettings::read(k6200::Stream& stream)
{
    *this = WexViewSettings();
    k6200::BlockReader block;
    return block.begin(stream) && block.readI32(referenceDirection) && block.readDouble(animationFrequency)
        && block.readI32(currentDirection) && block.readU8(hideMeasured) && block.readU8(blinkUnmeasured)
        && block.end();
}

namespace wex {

void writeSettingsFile(k6200::Stream& stream, const WexViewSettings& settings,
    const std::vector<k6200::SensorAC>& sensors)
{
    stream.writeU32(settingsVersion);
    settings.write(stream);
    checkStream(stream, __LINE__);
    for (size_t channel = 0; channel < sensorSlots; ++channel) {
        // Both slots get their presence byte: one sensor gives 1, the sensor, 0. Sensors after the
        // second are not stored.
        const bool present = sensors.size() > channel;
        stream.writeU8(present ? 1 : 0);
        if (present) {
            sensors[channel].write(stream);
        }
        checkStream(stream, __LINE__);
    }
}

void readSettingsFile(k6200::Stream& stream, WexViewSettings& settings, std::vector<k6200::SensorAC>& sensors)
{
    uint32_t version = 0;
    stream.readU32(version);
    checkStream(stream, __LINE__);
    // Checked before anything is assigned, so a refused version leaves the caller's settings and
    // sensors as they were.
    if (version != settingsVersion) {
        fail(InterfaceError::BadVersion, __LINE__);
    }
    settings.read(stream);
    checkStream(stream, __LINE__);
    sensors.clear();
    for (size_t channel = 0; channel < sensorSlots; ++channel) {
        // A file may end after the settings or after the first sensor.
        if (stream.tell() == stream.length()) {
            break;
        }
        uint8_t present = 0;
        stream.readU8(present);
        checkStream(stream, __LINE__);
        // An absent slot adds no placeholder, so a sensor found only in the second slot ends up at
        // index 0.
        if (present == 1) {
            k6200::SensorAC sensor = k6200::SensorAC::generalDefault();
            sensor.read(stream);
            checkStream(stream, __LINE__);
            sensors.push_back(sensor);
        }
    }
    checkStream(stream, __LINE__);
}

} // namespace wex
