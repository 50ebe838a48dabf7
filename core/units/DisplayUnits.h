#pragma once

// The units in which frequencies and speeds are shown, as the user chose them in the settings
// ("frequency unit" and "speed unit" hold unit types). Each is cached with its text and factor
// and refreshed whenever the setting has changed since the last use.

#include <cstdint>
#include <string>

#include "core/units/Unit.h"

namespace k6200 {

// The text and factor of a frequency unit type; a type that is no frequency unit gives Hz.
bool lookupFrequencyUnit(int32_t type, std::wstring& name, double& factor);

// Points the caches at the settings' "frequency unit" and "speed unit" fields (null: Hz).
void bindDisplayUnitSettings(const int32_t* frequencyUnitSetting, const int32_t* speedUnitSetting);
// The speed-unit fields of the built-in default records that follow the user's speed unit
// (the speed measurement's and the balancer's), so new ones start with it. Null: none.
void bindSpeedUnitDefaults(Unit* speedMeasurementDefault, Unit* balancerDefault);

void refreshFrequencyUnit();
std::wstring frequencyUnitName();
double frequencyUnitFactor();

void refreshSpeedUnit();
std::wstring speedUnitName();
double speedUnitFactor();
Unit speedUnit();

} // namespace k6200
