/*
 * Offers one fixed, ordered list of selectable units as a view.
 */
#include "core/units/StandardUnits.h"

#include <array>

namespace k6200 {

std::span<const Unit> standardUnits()
{
    // Static, so the returned span stays valid. Keep the size 20 equal to the list: a shorter list
    // would be filled up with "not unit" entries.
    static const std::array<Unit, 20> units = { Unit(UnitRpm), Unit(UnitHertz), Unit(UnitCpm), Unit(UnitCps),
        Unit(UnitG), Unit(UnitMetrePerSecond2), Unit(UnitMetrePerSecond, PrefixMilli), Unit(UnitInchPerSecond),
        Unit(UnitMetre, PrefixMicro), Unit(UnitMil), Unit(UnitCelsius), Unit(UnitFahrenheit), Unit(UnitKelvin),
        Unit(UnitNewton), Unit(UnitPascal), Unit(UnitWatt), Unit(UnitAmpere, PrefixMilli), Unit(UnitAmpere),
        Unit(UnitVolt, PrefixMilli), Unit(UnitVolt) };
    return units;
}

} // namespace k6200
