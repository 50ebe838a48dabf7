/*
 * Checks how the InstrumentState singleton spreads global channel numbers, sensors and trigger
 * settings over a table of units with four AC and four DC inputs each. A channel number splits
 * into unit (channel / 4) and input (channel % 4). Reads through acSensor and dcSensor depend on
 * the unit's kind, while the configured variants go to the unit's own set-up. createUnits rebuilds
 * the table and updates measLimits(), so labels and edits have to come after it.
 */
#include "core/instrument/InstrumentState.h"

#include <gtest/gtest.h>

#include "core/measure/DataType.h"
#include "core/measure/MeasLimits.h"
#include "core/measure/MeasParams.h"

using namespace k6200;

namespace {

class InstrumentStateTest : public testing::Test {
protected:
    // The first argument is the number of grid columns, the second the number of units.
    void SetUp() override { state_.createUnits(2, 2); }
    void TearDown() override { state_.createUnits(1, 1); }

    // Every AC and DC input of every unit gets its own sensitivity, so a read shows where it came from.
    void labelSensors()
    {
        for (int32_t u = 0; u < state_.unitCount(); ++u) {
            for (uint32_t c = 0; c < 4; ++c) {
                state_.unit(u)->setup.acSensors[c].sensitivity = static_cast<float>(10 * u + c);
                state_.unit(u)->setup.acSensors[c].icp = 1;
                state_.unit(u)->setup.dcSensors[c].sensitivity = static_cast<float>(100 + 10 * u + c);
            }
        }
    }

    InstrumentState& state_ = InstrumentState::instance();
};

} // namespace

TEST_F(InstrumentStateTest, NewTableIsLaidOutInTheGridWithDefaultUnits)
{
    state_.createUnits(2, 3);
    ASSERT_EQ(state_.unitCount(), 3);
    // Each row holds unit number, column and row. With two columns, unit 2 wraps to column 0 of
    // row 1.
    const uint32_t expected[3][3] = { { 0, 0, 0 }, { 1, 1, 0 }, { 2, 0, 1 } };
    for (int32_t i = 0; i < 3; ++i) {
        const MeasuringUnit& unit = *state_.unit(i);
        EXPECT_EQ(unit.unitNumber, expected[i][0]);
        EXPECT_EQ(unit.gridColumn, expected[i][1]);
        EXPECT_EQ(unit.gridRow, expected[i][2]);
        EXPECT_EQ(unit.kind, UnitKindHardware);
        EXPECT_EQ(unit.soundCardId, -1);
        EXPECT_TRUE(unit.setup.trigger.equals(TriggerSettings()));
        for (const SensorAC& sensor : unit.setup.acSensors) {
            EXPECT_EQ(sensor.icp, 0);
        }
    }
    EXPECT_EQ(state_.unit(3), nullptr);
    EXPECT_EQ(state_.unit(-1), nullptr);
    EXPECT_EQ(measLimits().acChannels, 12);
    EXPECT_EQ(measLimits().dcChannels, 12);
    EXPECT_EQ(measLimits().unitCount, 3);
}

TEST_F(InstrumentStateTest, ChannelsPerUnitNarrowOnlyASingleUnit)
{
    struct Case {
        int32_t units;
        int32_t perUnitAc, perUnitDc;
    } cases[] = { { 1, 2, 3 }, { 2, 4, 4 } };
    // Both cases ask for 2 AC and 3 DC inputs. A single unit then has 2 AC channels in total, but
    // two units keep a spacing of 4 each, giving 4 * 2 = 8 in measLimits().
    for (const Case& c : cases) {
        state_.createUnits(c.units, c.units);
        labelSensors();
        state_.setChannelsPerUnit(2, 3);
        EXPECT_EQ(state_.acChannelsPerUnit(), c.perUnitAc);
        EXPECT_EQ(state_.dcChannelsPerUnit(), c.perUnitDc);
        EXPECT_EQ(measLimits().acChannels, c.perUnitAc * c.units);
        for (int32_t u = 0; u < c.units; ++u) {
            const MeasuringUnit& unit = *state_.unit(u);
            EXPECT_EQ(unit.acChannelsInUse, 2u);
            EXPECT_EQ(unit.dcChannelsInUse, 3u);
            // Input 1 is still in use and keeps the ICP flag from labelSensors; inputs 2 and 3
            // fall out of use and get theirs cleared, for both table sizes.
            EXPECT_EQ(unit.setup.acSensors[1].icp, 1);
            EXPECT_EQ(unit.setup.acSensors[2].icp, 0);
            EXPECT_EQ(unit.setup.acSensors[3].icp, 0);
        }
    }
}

TEST_F(InstrumentStateTest, GlobalChannelsMapOntoTheirUnits)
{
    labelSensors();
    ASSERT_NE(state_.acSensor(5), nullptr);
    // 5 / 4 = 1 and 5 % 4 = 1: unit 1, input 1, labelled 10 * 1 + 1 = 11.
    EXPECT_EQ(state_.acSensor(5)->sensitivity, 11.0f);
    EXPECT_EQ(state_.acSensor(3)->sensitivity, 3.0f);
    EXPECT_EQ(state_.dcSensor(6)->sensitivity, 112.0f);
    EXPECT_EQ(state_.configuredAcSensor(7)->sensitivity, 13.0f);

    SensorAC edited;
    edited.sensitivity = 42.0f;
    EXPECT_TRUE(state_.setAcSensor(6, edited));
    EXPECT_EQ(state_.unit(1)->setup.acSensors[2].sensitivity, 42.0f);
    EXPECT_EQ(state_.unit(0)->setup.acSensors[2].sensitivity, 2.0f);
}

// The table has 8 AC and 8 DC channels: channel 9 used to read unit 0's channel 1.
TEST_F(InstrumentStateTest, ChannelOutsideTheTableIsAnError)
{
    labelSensors();
    for (int32_t channel : { 8, 9, 100, -1 }) {
        SCOPED_TRACE(channel);
        EXPECT_EQ(state_.acSensor(channel), nullptr);
        EXPECT_EQ(state_.configuredAcSensor(channel), nullptr);
        EXPECT_EQ(state_.dcSensor(channel), nullptr);
        EXPECT_EQ(state_.configuredDcSensor(channel), nullptr);
        EXPECT_EQ(state_.machineClass(channel), nullptr);
        EXPECT_EQ(state_.bearing(channel), nullptr);
        EXPECT_FALSE(state_.setAcSensor(channel, SensorAC()));
        EXPECT_FALSE(state_.setConfiguredDcSensor(channel, SensorDC()));
        EXPECT_FALSE(state_.setBearing(channel, BearingSetting()));
    }
    // Speed sensors are numbered by unit, not by channel, so with two units 2 is already outside.
    EXPECT_EQ(state_.speedSensor(2), nullptr);
    // Channel 9 would land on input 1 of unit 0 if it wrapped round the table (9 % 8 = 1), so
    // these labels show that the refused writes left it alone.
    EXPECT_EQ(state_.unit(0)->setup.acSensors[1].sensitivity, 1.0f);
    EXPECT_EQ(state_.unit(0)->setup.dcSensors[1].sensitivity, 101.0f);
}

TEST_F(InstrumentStateTest, RecordUnitWithoutPlayerHasNoSensorsButKeepsItsSetup)
{
    labelSensors();
    state_.unit(1)->kind = UnitKindRecord;
    EXPECT_EQ(state_.acSensor(5), nullptr);
    EXPECT_EQ(state_.dcSensor(5), nullptr);
    EXPECT_EQ(state_.speedSensor(1), nullptr);
    EXPECT_FALSE(state_.unit(1)->hasAcChannel(0));
    EXPECT_EQ(state_.configuredAcSensor(5)->sensitivity, 11.0f);
    EXPECT_TRUE(state_.hasRecordUnit());
    EXPECT_TRUE(state_.hasHardwareUnit());

    state_.useDemoUnits();
    // The label is back as soon as the kind changes, since the set-up was only hidden, not erased.
    EXPECT_EQ(state_.acSensor(5)->sensitivity, 11.0f);
    EXPECT_FALSE(state_.hasHardwareUnit());
}

TEST_F(InstrumentStateTest, SeveralUnitsCannotShareAThresholdTrigger)
{
    for (int32_t units : { 1, 2 }) {
        state_.createUnits(units, units);
        for (int32_t u = 0; u < units; ++u) {
            state_.triggerSettings(u)->triggerSource = 3;
            state_.unit(u)->triggerState = 9;
        }
        state_.prepareTriggers();
        // Source 3 is the threshold trigger. One unit keeps it; with two, prepareTriggers resets
        // it to 0 in the set-up as well as in the working copy.
        const uint32_t expected = units == 1 ? 3 : 0;
        for (int32_t u = 0; u < units; ++u) {
            EXPECT_EQ(state_.unit(u)->triggerState, 0);
            EXPECT_EQ(state_.unit(u)->workingTrigger.triggerSource, expected);
            EXPECT_EQ(state_.unit(u)->setup.trigger.triggerSource, expected);
        }
    }
}

TEST_F(InstrumentStateTest, TriggerStatesFollowTheRunupMode)
{
    // Pairs of run-up mode and resulting trigger state. Mode 9 lies outside the modes 0 to 4 and
    // ends up in state 2, as mode 0 does.
    const std::pair<uint32_t, int32_t> cases[] = { { 0, 2 }, { 1, 5 }, { 2, 4 }, { 3, 3 }, { 4, 7 }, { 9, 2 } };
    for (auto [mode, expected] : cases) {
        state_.triggerSettings(1)->runupMode = mode;
        state_.triggerStatesFromRunup();
        EXPECT_EQ(state_.unit(1)->triggerState, expected) << mode;
    }
    // Channel 6 belongs to unit 1 and is stored as its local input, 6 - 4 = 2; unit 0's source
    // stays 0.
    state_.setThresholdTrigger(2.5f, 6);
    EXPECT_EQ(state_.unit(1)->workingTrigger.triggerSource, 3u);
    EXPECT_EQ(state_.unit(1)->workingTrigger.thresholdChannel, 2);
    EXPECT_EQ(state_.unit(1)->workingTrigger.thresholdLevel, 2.5f);
    EXPECT_EQ(state_.unit(0)->workingTrigger.triggerSource, 0u);
}

TEST_F(InstrumentStateTest, ChannelCountsByMeasurementKind)
{
    state_.createUnits(3, 3);
    // Speed counts one channel per unit, DC and default parameters four per unit. The 8 binary
    // inputs are no multiple of the 3 units.
    EXPECT_EQ(state_.channelCountFor(MeasParams(DataTypeSpeed)), 3);
    EXPECT_EQ(state_.channelCountFor(MeasParams(DataTypeDc)), 12);
    EXPECT_EQ(state_.channelCountFor(MeasParams()), 12);
    EXPECT_EQ(state_.channelCountFor(MeasParams(DataTypeBinaryInput)), 8);
}

TEST_F(InstrumentStateTest, IcpFlagsChangeAgainstTheRememberedCopy)
{
    // No copy has been remembered yet, so flags that are all 0 still count as changed.
    EXPECT_TRUE(state_.unit(0)->icpFlagsChanged());
    state_.rememberIcpFlags();
    EXPECT_FALSE(state_.unit(0)->icpFlagsChanged());
    state_.unit(0)->setup.acSensors[3].icp = 1;
    EXPECT_TRUE(state_.unit(0)->icpFlagsChanged());
    EXPECT_TRUE(state_.anyIcpOn());
    state_.forgetIcpFlags();
    EXPECT_TRUE(state_.unit(1)->icpFlagsChanged());
}
