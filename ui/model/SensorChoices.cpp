/*
 * Holds the fixed choice lists for sensor units and mounting angles, and derives a sensor's
 * sensitivity and offset from its unit. The lists are built on the first call and returned by
 * reference, so callers share one copy and its order.
 */
#include "ui/model/SensorChoices.h"

#include "core/units/UnitConversion.h"
#include "core/util/NoValue.h"

using k6200::Unit;

const std::vector<Unit>& acSensorUnits()
{
    static const std::vector<Unit> units { Unit(k6200::UnitG), Unit(k6200::UnitMetrePerSecond2),
        Unit(k6200::UnitMetrePerSecond, k6200::PrefixMilli), Unit(k6200::UnitInchPerSecond),
        Unit(k6200::UnitMetre, k6200::PrefixMicro), Unit(k6200::UnitMil), Unit(k6200::UnitNewton),
        Unit(k6200::UnitPascal), Unit(k6200::UnitAmpere, k6200::PrefixMilli), Unit(k6200::UnitAmpere),
        Unit(k6200::UnitVolt, k6200::PrefixMilli), Unit(k6200::UnitVolt) };
    return units;
}

const std::vector<Unit>& dcSensorUnits()
{
    static const std::vector<Unit> units { Unit(k6200::UnitG), Unit(k6200::UnitMetrePerSecond2),
        Unit(k6200::UnitMetrePerSecond, k6200::PrefixMilli), Unit(k6200::UnitInchPerSecond),
        Unit(k6200::UnitMetre, k6200::PrefixMicro), Unit(k6200::UnitMil), Unit(k6200::UnitCelsius),
        Unit(k6200::UnitFahrenheit), Unit(k6200::UnitKelvin), Unit(k6200::UnitNewton), Unit(k6200::UnitPascal),
        Unit(k6200::UnitWatt), Unit(k6200::UnitAmpere, k6200::PrefixMilli), Unit(k6200::UnitAmpere),
        Unit(k6200::UnitVolt, k6200::PrefixMilli), Unit(k6200::UnitVolt) };
    return units;
}

const std::vector<float>& sensorPositionChoices()
{
    // The no-value entry has to stay first, since the header promises "undefined" there.
    static const std::vector<float> angles { kNoValueFloat, 0.0f, 45.0f, 90.0f, 180.0f, -90.0f, -45.0f };
    return angles;
}

bool sensitivityForUnit(const Unit& unit, const Unit& inputUnit, float& sensitivity, float* offset)
{
    double factor = 1.0;
    double shift = 0.0;
    // The conversion writes to locals, so a failed one returns before the caller's sensitivity or
    // offset is touched.
    if (!k6200::unitLinearConversion(&unit, &inputUnit, factor, shift)) {
        return false;
    }
    sensitivity = static_cast<float>(factor);
    // A caller with no use for an offset passes null and still gets the sensitivity.
    if (offset != nullptr) {
        *offset = static_cast<float>(shift);
    }
    return true;
}

bool isDisplacementUnit(const Unit& unit)
{
    // Tests the quantity rather than listed units, so a prefix such as micro makes no difference.
    return unit.quantity() == k6200::QuantityLength;
}
