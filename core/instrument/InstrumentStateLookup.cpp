#include <algorithm>
#include <optional>

#include "core/instrument/InstrumentState.h"
#include "core/measure/MeasParams.h"
#include "core/units/UnitConversion.h"

namespace k6200 {

InstrumentState::ChannelPlace InstrumentState::placeOf(const MeasParams& measurement, int which) const
{
    const uint8_t* number = measurement.getChannel(which);
    if (number == nullptr) {
        return {};
    }
    const int32_t channel = *number;
    if (measurement.isSpeed()) {
        return { channel, 0 };
    }
    if (measurement.isDcType()) {
        return { channel / dcPerUnit_, channel % dcPerUnit_ };
    }
    if (measurement.isVibrationType()) {
        return { channel / acPerUnit_, channel % acPerUnit_ };
    }
    return { 0, channel };
}

int32_t InstrumentState::unitIndexOf(const MeasParams& measurement, int which) const
{
    return placeOf(measurement, which).unit;
}

int32_t InstrumentState::channelInUnitOf(const MeasParams& measurement, int which) const
{
    return placeOf(measurement, which).channel;
}

int32_t InstrumentState::gridRowOf(const MeasParams& measurement, int which) const
{
    return placeOf(measurement, which).unit / gridColumns_;
}

int32_t InstrumentState::gridColumnOf(const MeasParams& measurement, int which) const
{
    return placeOf(measurement, which).unit % gridColumns_;
}

// A record definition names no input channel, so it belongs to the first unit like any other
// definition without channels.
MeasuringUnit* InstrumentState::unitOf(const MeasParams& measurement)
{
    return unit(unitIndexOf(measurement));
}

const Unit* InstrumentState::sensorUnitOf(const MeasParams& measurement, int which) const
{
    static const Unit hertz(UnitHertz);
    const uint8_t* channel = measurement.getChannel(which);
    if (channel == nullptr) {
        return nullptr;
    }
    if (measurement.isSpeed()) {
        return unit(*channel) != nullptr ? &hertz : nullptr;
    }
    if (measurement.isDcType()) {
        const SensorDC* sensor = dcSensor(*channel);
        return sensor != nullptr ? &sensor->unit : nullptr;
    }
    if (measurement.isVibrationType()) {
        const SensorAC* sensor = acSensor(*channel);
        return sensor != nullptr ? &sensor->unit : nullptr;
    }
    return nullptr;
}

int32_t InstrumentState::integrationStepsFor(const MeasParams& measurement) const
{
    if (!measurement.isUnitConvertibleType()) {
        return 0;
    }
    std::optional<int32_t> steps;
    for (const Unit* sensor : { sensorUnit(measurement), sensorUnit2(measurement) }) {
        if (sensor != nullptr) {
            const int32_t these = integrationSteps(sensor, measurement.getUnit());
            steps = std::max(steps.value_or(these), these);
        }
    }
    return steps.value_or(0);
}

} // namespace k6200
