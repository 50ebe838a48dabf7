/*
 * Sets up a default node, gives it the type that kind modulo the number of types picks, and
 * creates the buffer last, from the finished node.
 */
#include "fuzz/FuzzMeasurement.h"

#include "core/measure/DataType.h"

namespace fuzz {

FuzzMeasurement::FuzzMeasurement(uint8_t kind)
{
    const uint32_t types = k6200::dataTypeLast - k6200::dataTypeFirst + 1;
    node.initDefaultMeasurement();
    node.id = nodeId;
    node.content.measurement()->params = k6200::MeasParams(static_cast<k6200::DataType>(k6200::dataTypeFirst + kind % types));
    buffer = k6200::CreateDataBuffer(&node);
}

} // namespace fuzz
