/*
 * Holds results of a fixed shape in memory, zeroed or copied through the IRecord interface, and
 * turns a result by 180 degrees according to how many arrays it has.
 */
#include "module/wex/model/Record.h"

#include <algorithm>

#include "module/wex/model/WexArrays.h"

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

// The shape is taken over first, so the loops below write into arrays of the right size. Copying
// goes through the interface alone, which lets a result that isn't a Record be the source.
Record::Record(const IRecord& other)
    : Record(other.channelCount(), other.arrayCount(), other.valueCount())
{
    header_ = other.header();
    params_ = other.params();
    for (int c = 0; c < other.channelCount(); ++c) {
        sensors_[static_cast<size_t>(c)] = other.sensor(c);
    }
    for (int a = 0; a < other.arrayCount(); ++a) {
        std::copy_n(other.array(a), other.valueCount(), arrays_[static_cast<size_t>(a)].begin());
    }
}

void turnResult180(IRecord& result)
{
    // Amplitude (array 0 of two) and coherence (array 2 of three) don't depend on the turn and
    // stay; other array counts change nothing.
    const int values = result.valueCount();
    if (result.arrayCount() == 2) {
        turnPhases180(result.array(1), result.array(1) + values);
    } else if (result.arrayCount() == 3) {
        negateValues(result.array(0), result.array(0) + values);
        negateValues(result.array(1), result.array(1) + values);
    }
}

} // namespace wex
