/*
 * Compares the sensors stored with a project against those the channels have now. The definition
 * gives the channel for each stored position, a lookup gives that channel's present sensor or
 * null, and the differences come back as texts in two lists: a changed unit is an error, a changed
 * sensitivity or icp a warning.
 */
#include "module/wex/model/SensorCheck.h"

#include <gtest/gtest.h>

#include "core/measure/MeasParams.h"

namespace {

k6200::SensorAC velocity()
{
    k6200::SensorAC sensor;
    sensor.unit = k6200::Unit(k6200::UnitMetrePerSecond, k6200::PrefixMilli);
    sensor.sensitivity = 100.0f;
    sensor.icp = 1;
    return sensor;
}

TEST(WexSensorCheck, AChangedUnitIsAnErrorOtherChangesWarn)
{
    k6200::MeasParams fresp(k6200::DataTypeFresp);
    // Channels count from 0 here but from 1 in the messages, so input 2 is reported as "AC 3" and
    // output 5 as "AC 6".
    const uint8_t input = 2;
    const uint8_t output = 5;
    fresp.setChannel1(&input);
    fresp.setChannel2(&output);
    std::vector<k6200::SensorAC> present(8, velocity());
    const auto on = [&](int32_t channel) -> const k6200::SensorAC* {
        return channel < static_cast<int32_t>(present.size()) ? &present[static_cast<size_t>(channel)] : nullptr;
    };
    const std::vector<k6200::SensorAC> stored { velocity(), velocity() };

    wex::SensorChanges same = wex::compareSensors(stored, fresp, on);
    EXPECT_TRUE(same.errors.empty());
    EXPECT_TRUE(same.warnings.empty());

    // The lookup holds present by reference, so the next comparison sees these changes without a
    // new lambda.
    present[5].sensitivity = 10.0f;
    present[5].icp = 0;
    present[2].unit = k6200::Unit(k6200::UnitNewton);
    const wex::SensorChanges changed = wex::compareSensors(stored, fresp, on);
    ASSERT_EQ(changed.errors.size(), 1u);
    EXPECT_NE(changed.errors[0].find(L"unit changed"), std::wstring::npos) << changed.errors[0];
    EXPECT_EQ(changed.errors[0].rfind(L"AC 3: ", 0), 0u) << changed.errors[0];
    ASSERT_EQ(changed.warnings.size(), 2u);
    EXPECT_EQ(changed.warnings[0], L"AC 6: sensitivity changed (100 - 10)");
    EXPECT_EQ(changed.warnings[1], L"AC 6: icp changed (on - off)");

    // A channel without a sensor record, and a stored sensor the definition has no input for, are skipped.
    present.resize(3);
    // Channel 5 is gone after the shrink and the third sensor has no channel, which leaves the
    // unit error of channel 2, still in newtons.
    const std::vector<k6200::SensorAC> three { velocity(), velocity(), velocity() };
    const wex::SensorChanges skipped = wex::compareSensors(three, fresp, on);
    EXPECT_EQ(skipped.errors.size(), 1u);
    EXPECT_TRUE(skipped.warnings.empty());
}

} // namespace
