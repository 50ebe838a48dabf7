/*
 * Stores, compares and updates the result summary of a measurement node. The state tells whether
 * the values come from a result or the node has changed since; status lives beside them in memory
 * and takes no part in the block.
 */
#include "core/project/NodeStatistics.h"

#include "core/project/FileTimeField.h"
#include "core/stream/Block.h"

namespace k6200 {

bool NodeStatistics::write(Stream& stream) const
{
    BlockWriter writer;
    // The 45 bytes are 4 for the block, 1 for the state, 8 for the time and 4 * 8 for the doubles.
    return writer.begin(stream, blockSize()) && stream.writeU8(state) && writeFileTime(stream, time)
        && stream.writeDouble(speed) && stream.writeDouble(value1) && stream.writeDouble(value2)
        && stream.writeDouble(value3) && writer.end();
}

bool NodeStatistics::read(Stream& stream)
{
    *this = NodeStatistics();
    BlockReader reader;
    return reader.begin(stream) && reader.readU8(state) && readFileTime(reader, time) && reader.readDouble(speed)
        && reader.readDouble(value1) && reader.readDouble(value2) && reader.readDouble(value3) && reader.end();
}

bool NodeStatistics::equals(const NodeStatistics& other) const
{
    // Status is not compared, as a record read back from a stream has it at 0.
    return state == other.state && fileTimeEqual(time, other.time) && speed == other.speed && value1 == other.value1
        && value2 == other.value2 && value3 == other.value3;
}

void NodeStatistics::markChanged()
{
    // Time, speed and values keep their last contents; only the state tells that they no longer
    // count as a fresh result.
    state = Changed;
    status = 0;
}

void NodeStatistics::setLastResult(
    const FILETIME& resultTime, double resultSpeed, double v1, double v2, double v3, uint32_t resultStatus)
{
    state = FromResult;
    time = resultTime;
    speed = resultSpeed;
    value1 = v1;
    value2 = v2;
    value3 = v3;
    status = resultStatus;
}

} // namespace k6200
