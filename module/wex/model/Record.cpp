#include "module/wex/model/Record.h"

namespace wex {

namespace {

// Every field zero: the sensors of a stored result come from its file.
k6200::SensorAC zeroSensor()
{
    k6200::SensorAC sensor;
    sensor.sensitivity = 0;
    sensor.angle = 0;
    sensor.unit = k6200::Unit();
    sensor.gapChannel = 0;
    return sensor;
}

} // namespace

Record::Record(int channelCount, int arrayCount, int valueCount)
    : sensors_(static_cast<size_t>(channelCount), zeroSensor()),
      arrays_(static_cast<size_t>(arrayCount), std::vector<double>(static_cast<size_t>(valueCount)))
{
}

} // namespace wex
