/*
 * Moves the trigger settings to and from one block and compares them. The fields carry no tags, so
 * writing and reading have to name them in the same order, and read() starts from the defaults.
 */
#include "core/project/TriggerSettings.h"

#include "core/stream/Block.h"

namespace k6200 {

bool TriggerSettings::write(Stream& stream) const
{
    BlockWriter writer;
    // Nine 4-byte values, the one-byte threshold channel and the 4-byte size make up the 41 bytes
    // of blockBytes.
    return writer.begin(stream, blockSize()) && stream.writeU32(triggerMode) && stream.writeU32(triggerSource)
        && stream.writeU32(pretrigger) && stream.writeFloat(thresholdLevel) && stream.writeU8(thresholdChannel)
        && stream.writeU32(runupMode) && stream.writeFloat(runupSpeed) && stream.writeFloat(runupTime)
        && stream.writeU32(edge) && stream.writeFloat(externalThreshold) && writer.end();
}

bool TriggerSettings::read(Stream& stream)
{
    *this = TriggerSettings();
    BlockReader reader;
    return reader.begin(stream) && reader.readU32(triggerMode) && reader.readU32(triggerSource)
        && reader.readU32(pretrigger) && reader.readFloat(thresholdLevel) && reader.readU8(thresholdChannel)
        && reader.readU32(runupMode) && reader.readFloat(runupSpeed) && reader.readFloat(runupTime)
        && reader.readU32(edge) && reader.readFloat(externalThreshold) && reader.end();
}

bool TriggerSettings::equals(const TriggerSettings& other) const
{
    // Floats are compared exactly, with no tolerance, so a setting that holds a NaN is not even
    // equal to itself.
    return triggerMode == other.triggerMode && triggerSource == other.triggerSource && pretrigger == other.pretrigger
        && thresholdLevel == other.thresholdLevel && thresholdChannel == other.thresholdChannel
        && runupMode == other.runupMode && runupSpeed == other.runupSpeed && runupTime == other.runupTime
        && edge == other.edge && externalThreshold == other.externalThreshold;
}

} // namespace k6200
