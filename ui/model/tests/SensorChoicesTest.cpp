/*
 * Checks the choices offered for a sensor: the unit lists, which units count as displacement, and
 * the sensitivity that follows from a unit and the input it is measured on.
 */
#include "ui/model/SensorChoices.h"

#include <gtest/gtest.h>

using k6200::Unit;

TEST(SensorChoices, AUnitTheInputMeasuresDirectlyFixesSensitivityAndOffset)
{
    const Unit millivolt(k6200::UnitVolt, k6200::PrefixMilli);
    const Unit milliampere(k6200::UnitAmpere, k6200::PrefixMilli);
    struct Case {
        Unit unit;
        Unit input;
        bool fixed;
        float sensitivity;
    };
    // One volt is 1000 mV, so a sensor in V on a mV input has the sensitivity 1000. A unit such as
    // g has no fixed relation to the input, so its sensitivity is left to the caller.
    const Case cases[] = {
        { Unit(k6200::UnitVolt), millivolt, true, 1000.0f },
        { millivolt, millivolt, true, 1.0f },
        { Unit(k6200::UnitG), millivolt, false, 42.0f },
        { milliampere, milliampere, true, 1.0f },
        { Unit(k6200::UnitAmpere), milliampere, true, 1000.0f },
        { Unit(k6200::UnitMetrePerSecond, k6200::PrefixMilli), milliampere, false, 42.0f },
    };
    for (const Case& c : cases) {
        // 42 and 7 are start values that must survive when nothing is fixed; a fixed unit
        // overwrites them, the offset with 0.
        float sensitivity = 42.0f;
        float offset = 7.0f;
        EXPECT_EQ(sensitivityForUnit(c.unit, c.input, sensitivity, &offset), c.fixed) << c.unit.text();
        EXPECT_FLOAT_EQ(sensitivity, c.sensitivity) << c.unit.text();
        EXPECT_FLOAT_EQ(offset, c.fixed ? 0.0f : 7.0f) << c.unit.text();
    }
}

TEST(SensorChoices, UnitListsAreInTheirOfferedOrderAndOnlyLengthsAreDisplacement)
{
    // The sizes are asserted first, since the fixed indexes below would read past the end of a
    // shorter list.
    ASSERT_EQ(acSensorUnits().size(), 12u);
    ASSERT_EQ(dcSensorUnits().size(), 16u);
    EXPECT_EQ(acSensorUnits().front().text(), "g");
    EXPECT_EQ(acSensorUnits()[2].text(), "mm/s");
    EXPECT_EQ(acSensorUnits().back().text(), "V");
    EXPECT_EQ(dcSensorUnits()[6].effectiveType(), k6200::UnitCelsius);
    EXPECT_TRUE(isDisplacementUnit(acSensorUnits()[4])); // µm
    EXPECT_TRUE(isDisplacementUnit(acSensorUnits()[5])); // mil
    EXPECT_FALSE(isDisplacementUnit(acSensorUnits()[2]));
    EXPECT_EQ(sensorPositionChoices().size(), 7u);
}
