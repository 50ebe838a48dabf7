/*
 * Checks how a sensor's unit and sensitivity become the factor and order that turn its samples
 * into the output unit. unitRelation() is tested by itself first, then SensitivityLookup with a
 * fixed sensitivity and with a table read from a file in a temporary folder. A lookup does all its
 * work in the constructor and leaves failures in errorText, so the tests only build one and read
 * its fields.
 */
#include "device/calibration/SensitivityLookup.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testing/TempDir.h"

namespace {

CalibProcedureConfig::Sensor sensorOf(std::wstring unit, double sensitivity, std::wstring file = L"")
{
    return { std::move(file), sensitivity, std::move(unit) };
}

} // namespace

TEST(UnitRelation, FactorsAndOrdersOfTheTable)
{
    struct Case {
        const wchar_t* from;
        const wchar_t* to;
        bool related;
        double factor;
        int32_t order;
    };
    // The order is the number of integrations: 1 from acceleration to velocity, 2 to displacement,
    // -1 for a differentiation. From mm/s to g the factor is 0.001 for mm to m, divided by 9.81.
    // Blanks around a unit are ignored, upper and lower case differ, and an unknown unit is
    // related only to itself.
    const Case cases[] = {
        { L"m/s2", L"mm/s", true, 1000.0, 1 },
        { L"g", L"m/s2", true, 9.81, 0 },
        { L"mV", L"V", true, 0.001, 0 },
        { L"mm/s", L"g", true, 0.001 / 9.81, -1 },
        { L"m/s2", L"\u00B5m", true, 1e6, 2 },
        { L" mm/s ", L"um", true, 1000.0, 1 },
        { L"furlong", L"furlong", true, 1.0, 0 },
        { L"mV", L"mm/s", false, 1.0, 0 },
        { L"MV", L"V", false, 1.0, 0 },
        { L"mV", L"nothing", false, 1.0, 0 },
    };
    for (const Case& c : cases) {
        // Start values that no case expects, so the call must write both, even for unrelated
        // units, which get 1 and 0.
        double factor = 0.0;
        int32_t order = 9;
        EXPECT_EQ(unitRelation(c.from, c.to, factor, order), c.related) << c.from << " " << c.to;
        EXPECT_NEAR(factor, c.factor, c.factor * 1e-12) << c.from << " " << c.to;
        EXPECT_EQ(order, c.order) << c.from << " " << c.to;
    }
}

TEST(SensitivityLookup, FixedSensitivity)
{
    const SensitivityLookup same(sensorOf(L"mV", 100.0), L"mV", 0.0, 0.0);
    EXPECT_TRUE(same.errorText.empty());
    EXPECT_DOUBLE_EQ(same.factor, 0.01);
    EXPECT_EQ(same.order, 0);
    // The frequency 0 that was passed in is raised to 0.1.
    EXPECT_EQ(same.frequency, 0.1);

    const SensitivityLookup velocity(sensorOf(L"m/s2", 2.0), L"mm/s", 0.0, 0.0);
    // 1000 from m/s to mm/s, divided by the sensitivity 2.
    EXPECT_DOUBLE_EQ(velocity.factor, 500.0);
    EXPECT_EQ(velocity.order, 1);

    const SensitivityLookup unrelated(sensorOf(L"mV", 2.0), L"mm/s", 0.0, 0.0);
    EXPECT_EQ(unrelated.errorText, L"Error unit relation");

    // A sensitivity of 0 is refused rather than divided by.
    const SensitivityLookup zero(sensorOf(L"mV", 0.0), L"mV", 0.0, 0.0);
    EXPECT_EQ(zero.errorText, L"Error no sensitivities");
    EXPECT_TRUE(std::isfinite(zero.factor));
}

TEST(SensitivityLookup, SensitivitiesFile)
{
    testing_support::TempDir dir;
    // Blanks around the fields and a last line without a line break are accepted. The two rows for
    // 300 have the same amplitude, and the later one counts: 31.
    std::ofstream(dir / "s.txt") << "100; 1; 10;\n200 ;1;20;\n300;1.0;30;\n300;1;31;\n100;5;11;";
    // The nearest frequency (a tie takes the smaller), then the nearest amplitude under it.
    struct Case {
        double frequency;
        double amplitude;
        double sensitivity;
    };
    const Case cases[] = {
        { 0.0, 0.0, 10.0 }, { 150.0, 0.0, 10.0 }, { 151.0, 0.0, 20.0 }, { 1000.0, 0.0, 31.0 }, { 100.0, 4.0, 11.0 },
    };
    for (const Case& c : cases) {
        const SensitivityLookup lookup(sensorOf(L"mV", 1.0, L"s.txt"), L"mV", c.frequency, c.amplitude, dir.path());
        EXPECT_TRUE(lookup.errorText.empty()) << std::string(lookup.errorText.begin(), lookup.errorText.end());
        EXPECT_TRUE(lookup.fromTable);
        EXPECT_EQ(lookup.sensitivity, c.sensitivity) << c.frequency;
        // Both units are mV, so only the sensitivity is left. It comes from the table and not from
        // the 1.0 of the sensor.
        EXPECT_DOUBLE_EQ(lookup.factor, 1.0 / c.sensitivity);
    }
}

TEST(SensitivityLookup, FileFailures)
{
    testing_support::TempDir dir;
    std::ofstream(dir / "last.txt") << "100;1;10;\n200;1;20";
    std::ofstream(dir / "empty.txt");
    std::ofstream(dir / "text.txt") << "100;1;10;\nabc;1;2;\n";
    std::ofstream(dir / "zero.txt") << "100;1;0;\n";
    const std::pair<const wchar_t*, std::wstring> cases[] = {
        { L"last.txt", L"Error format sensitivities (line 2)" },
        { L"empty.txt", L"Error no sensitivities" },
        { L"text.txt", L"Error format sensitivities (line 2)" },
        { L"zero.txt", L"Error no sensitivities" },
    };
    for (const auto& [file, text] : cases) {
        const SensitivityLookup lookup(sensorOf(L"mV", 1.0, file), L"mV", 0.0, 0.0, dir.path());
        EXPECT_EQ(lookup.errorText, text) << file;
    }
    const SensitivityLookup missing(sensorOf(L"mV", 1.0, L"missing.txt"), L"mV", 0.0, 0.0, dir.path());
    // The text between this beginning and the final line break is not compared.
    EXPECT_EQ(missing.errorText.rfind(L"Error open sensitivities\n", 0), 0u);
    EXPECT_EQ(missing.errorText.back(), L'\n');
    EXPECT_TRUE(missing.table.empty());
}
