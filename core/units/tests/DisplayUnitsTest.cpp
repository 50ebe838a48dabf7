/*
 * Checks the display unit names and factors, the relation of unit texts and the texts of self-test
 * readings. The cache test depends on its order: it binds settings and defaults, reads, changes a
 * setting, reads again and finally unbinds, and each step builds on the state left by the one
 * before.
 */
#include "core/units/DisplayUnits.h"

#include <gtest/gtest.h>

#include "core/units/ReadingText.h"
#include "core/units/UnitTextTable.h"

using namespace k6200;

TEST(DisplayUnits, LookupFrequencyUnit)
{
    struct Case {
        int32_t type;
        const wchar_t* name;
        double factor;
    };
    // The last three types are no frequency units. They fall back to Hz with factor 1, and the
    // lookup still reports success.
    const Case cases[] = {
        { UnitHertz, L"Hz", 1 },
        { UnitRpm, L"RPM", 60 },
        { UnitCpm, L"CPM", 60 },
        { UnitRevolutionsPerMinute, L"ot/min", 60 },
        { UnitMetre, L"Hz", 1 },
        { 40, L"Hz", 1 },
        { -1, L"Hz", 1 },
    };
    for (const Case& c : cases) {
        std::wstring name;
        double factor = 0;
        EXPECT_TRUE(lookupFrequencyUnit(c.type, name, factor));
        EXPECT_EQ(name, c.name) << c.type;
        EXPECT_EQ(factor, c.factor) << c.type;
    }
}

TEST(DisplayUnits, CachesFollowTheSettings)
{
    int32_t frequencySetting = UnitHertz;
    int32_t speedSetting = UnitRpm;
    Unit speedMeasurementDefault(UnitHertz);
    Unit balancerDefault(UnitHertz);
    bindDisplayUnitSettings(&frequencySetting, &speedSetting);
    bindSpeedUnitDefaults(&speedMeasurementDefault, &balancerDefault);

    EXPECT_EQ(frequencyUnitName(), L"Hz");
    EXPECT_EQ(frequencyUnitFactor(), 1.0);
    EXPECT_EQ(speedUnitName(), L"RPM");
    EXPECT_EQ(speedUnitFactor(), 60.0);
    EXPECT_EQ(speedUnit(), Unit(UnitRpm));
    EXPECT_EQ(speedMeasurementDefault, Unit(UnitRpm));
    EXPECT_EQ(balancerDefault, Unit(UnitRpm));

    frequencySetting = UnitCpm;
    speedSetting = UnitRps;
    EXPECT_EQ(frequencyUnitName(), L"CPM");
    EXPECT_EQ(frequencyUnitFactor(), 60.0);
    // Brings the bound defaults up to date without a name or factor being read first.
    refreshSpeedUnit();
    EXPECT_EQ(balancerDefault, Unit(UnitRps));

    // A default changed by hand stays until the speed setting changes again.
    balancerDefault = Unit(UnitHertz);
    // The setting is still RPS, so this read must not write the default again.
    EXPECT_EQ(speedUnitName(), L"RPS");
    EXPECT_EQ(balancerDefault, Unit(UnitHertz));

    // The bound objects are locals of this test, so both bindings are released before they go out
    // of scope.
    bindSpeedUnitDefaults(nullptr, nullptr);
    bindDisplayUnitSettings(nullptr, nullptr);
    EXPECT_EQ(speedUnitName(), L"Hz");
    EXPECT_EQ(frequencyUnitName(), L"Hz");
}

TEST(UnitTextTable, LookupAndRelation)
{
    EXPECT_EQ(unitTextTable().size(), 10u);
    ASSERT_NE(findUnitText(L"\u00B5m"), nullptr);
    EXPECT_EQ(findUnitText(L"\u00B5m")->order, -2);
    EXPECT_EQ(findUnitText(L"MV"), nullptr);
    EXPECT_EQ(findUnitText(L"G"), nullptr);

    double ratio = 0;
    int orders = 0;
    ASSERT_TRUE(relateUnitTexts(L"g", L"mm/s", ratio, orders));
    // 1 g = 9.81 m/s2 = 9810 mm/s2, and one integration leads from there to mm/s, hence ratio 9810
    // with order difference 1.
    EXPECT_DOUBLE_EQ(ratio, 9810);
    EXPECT_EQ(orders, 1);
    ASSERT_TRUE(relateUnitTexts(L"mV", L"V", ratio, orders));
    EXPECT_DOUBLE_EQ(ratio, 0.001);
    EXPECT_EQ(orders, 0);
    EXPECT_FALSE(relateUnitTexts(L"V", L"g", ratio, orders));
    EXPECT_FALSE(relateUnitTexts(L"V", L"kV", ratio, orders));
}

TEST(ReadingText, SelfTestReadings)
{
    // With an error code the temperature of 21.25 is not shown; the last flag decides whether the
    // text names I2C.
    EXPECT_EQ(temperatureReadingText({ 0x1f, 21.25, true, true }), L"error I2C (0x1f)");
    EXPECT_EQ(temperatureReadingText({ 0xab, 21.25, true, false }), L"error (0xab)");
    EXPECT_EQ(temperatureReadingText({ 0, 21.26, false, false }), L"21.3 \u00B0C");
    EXPECT_EQ(voltageReadingText({ 3.3 }), L"3.30 V");
}
