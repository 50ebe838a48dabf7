#include "module/wex/model/ShortSensor.h"

#include "core/stream/Block.h"
#include "module/wex/model/WexException.h"

namespace wex {

void writeShortSensor(k6200::Stream& stream, const k6200::SensorAC& sensor)
{
    k6200::BlockWriter block;
    // The stream's sticky code tells whether all of it was written.
    if (block.begin(stream, shortSensorBytes) && stream.writeU32(sensor.leadingWord) && stream.writeU8(sensor.icp)
        && stream.writeFloat(sensor.sensitivity) && stream.writeFloat(sensor.angle) && sensor.unit.write(stream)
        && stream.writeU8(sensor.gapChannel)) {
        block.end();
    }
    checkStream(stream, __LINE__);
}

} // namespace wex
