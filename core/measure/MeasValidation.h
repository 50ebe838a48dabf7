#pragma once

// Checks of measurement definitions that other code shares: whether the sensors can give a unit,
// and the band low edge that integration allows.

#include <cstdint>
#include <optional>

#include "core/measure/MeasError.h"
#include "core/measure/MeasErrorCodes.h"

namespace k6200 {

struct FloatRange;
struct MeasLimits;
class MeasParams;
struct Unit;

// Whether the fields that size one result (sample count, line count, and for a spectrum its zoom
// or its band high edge in the high range) pass the definition checks, so that
// MeasParams::getDataLength can be computed; a definition read from a file is refused without it.
// Changes nothing.
bool resultSizeWithinLimits(const MeasParams& params, const MeasLimits& limits);

// Types whose unit may lie a differentiation away from the sensor's.
bool allowsDifferentiation(uint32_t type);

// Whether a sensor delivering sensorUnit can feed a measurement of the type in unit.
bool unitFromSensor(uint32_t type, const Unit* unit, const Unit* sensorUnit, bool dcCurrent);
// A null unit passes; the unit must fit the type's quantities and every given sensor.
bool checkUnit(uint32_t type, const Unit* unit, const MeasCheckContext& context);
// Keeps the band low edge where integrating from the sensors' units stays meaningful.
void clampBandFmin(uint32_t type, float& bandFmin, const Unit* unit, const Unit* sensorUnit1, const Unit* sensorUnit2,
    const MeasLimits& limits);
// The band low edges that steps integrations (1 or 2) allow; none for other step counts.
std::optional<FloatRange> integrationFminRange(int steps, const MeasLimits& limits);
// Whether a band low edge lets the signal be integrated steps times (always for other counts).
bool fminAllowsIntegration(double fmin, int steps, const MeasLimits& limits);

} // namespace k6200
