#pragma once

// Checks of measurement definitions that other code shares: whether the sensors can give a unit,
// and the band low edge that integration allows.

#include <cstdint>

#include "core/measure/MeasError.h"
#include "core/measure/MeasErrorCodes.h"

namespace k6200 {

struct MeasLimits;
struct Unit;

// Whether a sensor delivering sensorUnit can feed a measurement of the type in unit.
bool unitFromSensor(uint32_t type, const Unit* unit, const Unit* sensorUnit, bool dcCurrent);
// A null unit passes; the unit must fit the type's quantities and every given sensor.
bool checkUnit(uint32_t type, const Unit* unit, const MeasCheckContext& context);
// Keeps the band low edge where integrating from the sensors' units stays meaningful.
void clampBandFmin(uint32_t type, float& bandFmin, const Unit* unit, const Unit* sensorUnit1, const Unit* sensorUnit2,
    const MeasLimits& limits);

} // namespace k6200
