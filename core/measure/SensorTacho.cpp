/*
 * Stores and restores the speed sensor's fixed-size block and settles which of its two pulse
 * counts applies. After a successful read, pulsesPerRotation is the count to use.
 */
#include "core/measure/SensorTacho.h"

#include "core/stream/Block.h"

namespace k6200 {

const SensorTacho& SensorTacho::defaultRecord()
{
    static const SensorTacho record;
    return record;
}

bool SensorTacho::write(Stream& stream) const
{
    BlockWriter writer;
    return writer.begin(stream, blockBytes) && stream.writeFloat(triggerThreshold) && stream.writeU32(1)
        && stream.writeDouble(pulsesPerRotation) && stream.writeDouble(minimumSpeed) && writer.end();
}

bool SensorTacho::read(Stream& stream)
{
    *this = defaultRecord();
    BlockReader reader;
    if (!reader.begin(stream) || !reader.readFloat(triggerThreshold) || !reader.readU32(legacyPulses)
        || !reader.readDouble(pulsesPerRotation) || !reader.readDouble(minimumSpeed)) {
        return false;
    }
    // A legacy count of 0 is damage, not a pulse count: it would make every speed infinite.
    if (pulsesPerRotation == 1.0 && legacyPulses != 0) {
        // A legacy 4 beside 1.0 gives 4.0; beside 2.0 it is ignored and 2.0 stays.
        pulsesPerRotation = legacyPulses;
    }
    return reader.end();
}

bool SensorTacho::operator==(const SensorTacho& other) const
{
    // legacyPulses is left out: a block read with 4 is written back with 1, yet both records hold
    // 4.0 pulses per rotation.
    return triggerThreshold == other.triggerThreshold && pulsesPerRotation == other.pulsesPerRotation
        && minimumSpeed == other.minimumSpeed;
}

} // namespace k6200
