/*
 * Tests how the instrument state maps table-wide channel numbers to units, and how the
 * multi-channel dialogs compare and apply their rows. The fixture builds three units, so AC and DC
 * channels run from 0 to 11 and speed channels from 0 to 2. Editing tests mark rows in a change
 * table, apply an edited object and look for both the rows that had to change and those that had
 * to stay.
 */
#include <gtest/gtest.h>

#include "core/instrument/InstrumentState.h"
#include "core/instrument/SensorParamRows.h"
#include "core/measure/DataType.h"
#include "core/measure/MeasParams.h"
#include "core/util/ParamChangeTable.h"

using namespace k6200;

namespace {

// The tests share the single InstrumentState instance, so each one builds its own table first and
// leaves a table of one unit behind.
class UnitTable : public testing::Test {
protected:
    void SetUp() override { state_.createUnits(2, 3); }
    void TearDown() override { state_.createUnits(1, 1); }

    static MeasParams onChannels(uint32_t type, uint8_t first, uint8_t second = 0)
    {
        MeasParams measurement(type);
        measurement.setChannel1(&first);
        measurement.setChannel2(&second);
        return measurement;
    }

    InstrumentState& state_ = InstrumentState::instance();
};

} // namespace

// Three units in two columns: unit 2 sits in row 1, column 0.
TEST_F(UnitTable, MeasurementChannelsFindTheirUnitAndGridPlace)
{
    // AC and DC channels divide by four: channel 9 is 2 * 4 + 1, so unit 2, input 1, and in two
    // columns unit 2 gives row 1, column 0. Speed channels count units directly, binary inputs
    // stay on unit 0 with their number, and a spectrum asked for a second channel gives zeros.
    struct Case {
        MeasParams measurement;
        int which;
        int32_t unit, channel, row, column;
    } cases[] = {
        { onChannels(DataTypeSpec, 9), 0, 2, 1, 1, 0 },
        { onChannels(DataTypeSpec, 5), 0, 1, 1, 0, 1 },
        { onChannels(DataTypeOrbit, 2, 7), 1, 1, 3, 0, 1 },
        { onChannels(DataTypeDc, 8), 0, 2, 0, 1, 0 },
        { onChannels(DataTypeSpeed, 2), 0, 2, 0, 1, 0 },
        { onChannels(DataTypeBinaryInput, 6), 0, 0, 6, 0, 0 },
        { onChannels(DataTypeSpec, 9), 1, 0, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.measurement.dataType() << " which " << c.which);
        EXPECT_EQ(state_.unitIndexOf(c.measurement, c.which), c.unit);
        EXPECT_EQ(state_.channelInUnitOf(c.measurement, c.which), c.channel);
        EXPECT_EQ(state_.gridRowOf(c.measurement, c.which), c.row);
        EXPECT_EQ(state_.gridColumnOf(c.measurement, c.which), c.column);
    }
    EXPECT_EQ(state_.unitOf(onChannels(DataTypeSpec, 9)), state_.unit(2));
    // Twelve is the first channel past three units of four inputs; 3 is the first past their three
    // speed sensors.
    EXPECT_EQ(state_.unitOf(onChannels(DataTypeSpec, 12)), nullptr);
    EXPECT_EQ(state_.unitOf(onChannels(DataTypeSpeed, 3)), nullptr);
}

TEST_F(UnitTable, SensorUnitsAndIntegrations)
{
    // Inputs 2 and 3 of unit 1 are channels 6 and 7, the pair the orbit below uses; input 0 of
    // unit 2 is channel 8.
    state_.unit(1)->setup.acSensors[2].unit = Unit(UnitG);
    state_.unit(1)->setup.acSensors[3].unit = Unit(UnitMetrePerSecond, PrefixMilli);
    state_.unit(2)->setup.dcSensors[0].unit = Unit(UnitAmpere, PrefixMilli);

    MeasParams orbit = onChannels(DataTypeOrbit, 6, 7);
    ASSERT_NE(state_.sensorUnit(orbit), nullptr);
    EXPECT_EQ(*state_.sensorUnit(orbit), Unit(UnitG));
    EXPECT_EQ(*state_.sensorUnit2(orbit), Unit(UnitMetrePerSecond, PrefixMilli));
    // The orbit shows displacement: two integrations from g, one from mm/s.
    EXPECT_EQ(state_.integrationStepsFor(orbit), 2);

    EXPECT_EQ(*state_.sensorUnit(onChannels(DataTypeDc, 8)), Unit(UnitAmpere, PrefixMilli));
    EXPECT_EQ(*state_.sensorUnit(onChannels(DataTypeSpeed, 1)), Unit(UnitHertz));
    EXPECT_EQ(state_.sensorUnit(onChannels(DataTypeSpeed, 3)), nullptr);
    EXPECT_EQ(state_.sensorUnit(onChannels(DataTypeSpec, 12)), nullptr);
    EXPECT_EQ(state_.sensorUnit2(onChannels(DataTypeSpec, 1)), nullptr);
    EXPECT_EQ(state_.integrationStepsFor(onChannels(DataTypeDc, 8)), 0);

    // Only the kind changes, and no player is attached, so the sensors of the set-up must no
    // longer be found.
    state_.unit(1)->kind = UnitKindRecord;
    EXPECT_EQ(state_.sensorUnit(orbit), nullptr) << "a record unit without its player has no sensors";
    EXPECT_EQ(state_.integrationStepsFor(orbit), 0);
}

TEST_F(UnitTable, ComparisonMarksRowsThatDifferAcrossChannels)
{
    for (int32_t g = 0; g < state_.acChannelCount(); ++g) {
        SensorAC sensor = *state_.acSensor(g);
        sensor.sensitivity = 100.0f;
        sensor.unit = Unit(UnitG);
        sensor.name.assign("probe");
        state_.setAcSensor(g, sensor);
    }
    // Channel 10 is input 2 of the last unit. One deviating channel among twelve is enough to mark
    // a row.
    SensorAC odd = *state_.acSensor(10);
    odd.icp = 1;
    odd.gapChannel = 2;
    state_.setAcSensor(10, odd);

    ParamChangeTable table;
    // The rows go up to RowBearingLast, 72, so the table needs 73 entries counted from 0.
    table.reset(73);
    state_.compareAcSensors(table);
    EXPECT_FALSE(table.differs(RowSensorSensitivity));
    EXPECT_FALSE(table.differs(RowSensorName));
    EXPECT_FALSE(table.differs(RowSensorUnit));
    EXPECT_TRUE(table.differs(RowSensorIcp));
    EXPECT_TRUE(table.differs(RowSensorGapChannel));

    state_.unit(2)->setup.tachoSensor.pulsesPerRotation = 2.0;
    state_.unit(1)->setup.isoClasses[0].group = 3;
    state_.compareSpeedSensors(table);
    state_.compareMachineClasses(table);
    EXPECT_TRUE(table.differs(RowTachoPulses));
    EXPECT_FALSE(table.differs(RowTachoThreshold));
    EXPECT_TRUE(table.differs(RowMachineGroup));
    EXPECT_FALSE(table.differs(RowMachineFoundation));
}

TEST_F(UnitTable, ApplyingCopiesOnlyChangedRowsIntoEveryChannel)
{
    for (int32_t g = 0; g < state_.acChannelCount(); ++g) {
        SensorAC sensor = *state_.acSensor(g);
        // Each channel gets a sensitivity of its own, 0 to 11, so an unmarked 50 copied by mistake
        // would show in any of them.
        sensor.sensitivity = static_cast<float>(g);
        state_.setAcSensor(g, sensor);
    }
    SensorAC edited;
    edited.sensitivity = 50.0f;
    edited.name.assign("accelerometer");
    edited.icp = 1;
    ParamChangeTable table;
    table.reset(73);
    table.markChanged(RowSensorName);
    table.markChanged(RowSensorIcp);
    state_.applyAcSensorChanges(edited, table);

    for (int32_t g = 0; g < state_.acChannelCount(); ++g) {
        SCOPED_TRACE(g);
        EXPECT_EQ(state_.acSensor(g)->name.view(), "accelerometer");
        EXPECT_EQ(state_.acSensor(g)->icp, 1);
        EXPECT_EQ(state_.acSensor(g)->sensitivity, static_cast<float>(g));
    }
    // Applying must clear the marks, because the same table next serves the DC sensors.
    EXPECT_FALSE(table.anyChanged());

    SensorDC dc;
    dc.offset = -3.0f;
    table.markChanged(RowSensorOffset);
    state_.applyDcSensorChanges(dc, table);
    EXPECT_EQ(state_.dcSensor(11)->offset, -3.0f);
    EXPECT_EQ(state_.dcSensor(11)->sensitivity, SensorDC().sensitivity);

    SensorTacho tacho;
    tacho.pulsesPerRotation = 4.0;
    table.markChanged(RowTachoPulses);
    state_.applySpeedSensorChanges(tacho, table);
    EXPECT_EQ(state_.speedSensor(2)->pulsesPerRotation, 4.0);

    IsoMachineClass machine;
    machine.foundation = 1;
    // The group differs from the stored 0 but its row stays unmarked, so it must not reach channel
    // 7.
    machine.group = 4;
    table.markChanged(RowMachineFoundation);
    state_.applyMachineClassChanges(machine, table);
    EXPECT_EQ(state_.machineClass(7)->foundation, 1);
    EXPECT_EQ(state_.machineClass(7)->group, 0);
}

// Channels given by geometry follow the edited bearing even when only its numbers changed.
TEST_F(UnitTable, BearingChangesFollowTheChannelsOwnSource)
{
    BearingSetting geometry;
    geometry.source = BearingSetting::GeometryOnly;
    state_.setBearing(1, geometry);

    BearingSetting edited;
    edited.source = BearingSetting::FromDatabase;
    edited.bearing.elements = 9.0;
    edited.outerRingRotates = 1;
    ParamChangeTable table;
    table.reset(73);
    // RowBearing itself stays unmarked, so each channel keeps its source. Channel 1 takes the new
    // geometry, while channel 0, which has no bearing, takes the ring flag alone.
    table.markChanged(RowBearingOuterRing);
    table.markChanged(RowBearingLast);
    state_.applyBearingChanges(edited, table);

    EXPECT_EQ(state_.bearing(1)->source, BearingSetting::GeometryOnly);
    EXPECT_EQ(state_.bearing(1)->bearing.elements, 9.0);
    EXPECT_EQ(state_.bearing(0)->source, BearingSetting::NoBearing);
    EXPECT_NE(state_.bearing(0)->bearing.elements, 9.0);
    EXPECT_EQ(state_.bearing(0)->outerRingRotates, 1);
    EXPECT_FALSE(table.anyChanged());

    // Marking the bearing row replaces the source too, in channel 1 as well as in channels that
    // had none.
    table.markChanged(RowBearing);
    state_.applyBearingChanges(edited, table);
    for (int32_t g = 0; g < state_.acChannelCount(); ++g) {
        EXPECT_EQ(state_.bearing(g)->source, BearingSetting::FromDatabase);
    }
}

TEST(InstrumentStateNames, ComputerNameIsShort)
{
    EXPECT_LE(InstrumentState::computerName().size(), 16u);
}

TEST_F(UnitTable, ResetUnitStatusReachesEveryUnit)
{
    EXPECT_EQ(state_.unit(2)->status.name(), L"Orv_2");
    for (int32_t u = 0; u < state_.unitCount(); ++u) {
        state_.unit(u)->status.count(3);
        state_.unit(u)->status.setFlag1(true);
        // Clearing the mark here makes sure that the one found after the reset was set by the
        // reset.
        state_.unit(u)->status.takeChanged();
    }
    state_.resetUnitStatus();
    for (int32_t u = 0; u < state_.unitCount(); ++u) {
        const ModuleStatus& status = state_.unit(u)->status;
        EXPECT_EQ(status.getRun().state, ModuleStatus::RunIdle);
        EXPECT_FALSE(status.furtherFlag(0));
        EXPECT_TRUE(state_.unit(u)->status.takeChanged());
    }
}
