#pragma once

#include <vector>

#include "core/units/Unit.h"

// What the sensor dialogs offer and the rules that tie a sensor's values together.

// The units an AC input's sensor may measure in, in the order they are offered.
const std::vector<k6200::Unit>& acSensorUnits();
// The units of a DC input's sensor (temperatures and power besides).
const std::vector<k6200::Unit>& dcSensorUnits();
// Mounting angles offered, in degrees; the first is "undefined".
const std::vector<float>& sensorPositionChoices();

// A unit the input measures in directly (mV or V for a voltage input) fixes the sensitivity and
// offset: they become the conversion into the input's unit. False leaves both as they were.
bool sensitivityForUnit(const k6200::Unit& unit, const k6200::Unit& inputUnit, float& sensitivity, float* offset);

// Displacement sensors (m, in, mil) may name the DC input that carries their probe's gap voltage.
bool isDisplacementUnit(const k6200::Unit& unit);
