#include "ui/model/RecordSensors.h"

#include <gtest/gtest.h>

#include "core/instrument/InstrumentState.h"
#include "core/project/MeasurementSet.h"
#include "text/format/SensorText.h"

using namespace k6200;

namespace {

class RecordSensorsTest : public ::testing::Test {
protected:
    RecordSensorsTest() { state().createUnits(1, 1); }
    ~RecordSensorsTest() override { state().createUnits(1, 1); }

    static InstrumentState& state() { return InstrumentState::instance(); }
    static MeasuringUnit& unit() { return *state().unit(0); }

    static SensorAC named(const char* name, uint32_t axis, float sensitivity)
    {
        SensorAC sensor = SensorAC::accelerometerDefault();
        sensor.name.assign(name);
        sensor.trailingWord = axis;
        sensor.sensitivity = sensitivity;
        return sensor;
    }
};

} // namespace

TEST_F(RecordSensorsTest, ANamedSensorIsKnownByNameAndAxisAndDiffersOnlyUntilItWasTakenOnce)
{
    unit().setAcSensor(1, named("Pump", 3, 100.0f));
    MeasurementSet stored = unit().setup;
    stored.acSensors[1] = named("Pump", 3, 10.0f);
    stored.settlingProlongation = 7;

    const RecordSensorAdoption first = adoptRecordSensors(unit(), stored, { { false, true, false, false }, {} });
    EXPECT_FALSE(first.equal);
    ASSERT_EQ(first.lines.size(), 1u);
    EXPECT_EQ(first.lines[0], L"Pump triax X on AC 2: 10 mV / g, ICP on");
    EXPECT_EQ(unit().setup.settlingProlongation, 7u);
    EXPECT_EQ(unit().acMarked[1], 1);
    EXPECT_EQ(unit().acMarked[0], 0);
    // The unit's sensor of that name stays as it is.
    EXPECT_FLOAT_EQ(unit().acSensor(1)->sensitivity, 100.0f);

    EXPECT_TRUE(adoptRecordSensors(unit(), stored, { { false, true, false, false }, {} }).equal);
    stored.acSensors[1].trailingWord = 4;
    EXPECT_FALSE(adoptRecordSensors(unit(), stored, { { false, true, false, false }, {} }).equal);
    EXPECT_EQ(unit().acSensor(1)->trailingWord, 4u);
}

TEST_F(RecordSensorsTest, NamelessSensorsAreComparedWholeAndAProbeBringsItsGapChannel)
{
    MeasurementSet stored = unit().setup;
    SensorAC probe = SensorAC::generalDefault();
    probe.unit = Unit(UnitMetre, PrefixMicro);
    probe.sensitivity = 7.87f;
    probe.gapChannel = 2;
    stored.acSensors[0] = probe;
    stored.dcSensors[2].sensitivity = 7.87f;
    // Unused positions and positions without a unit are left alone.
    stored.acSensors[3].sensitivity = 55.0f;
    stored.dcSensors[1].unit = Unit();
    stored.dcSensors[1].sensitivity = 3.0f;

    const RecordSensorAdoption adoption = adoptRecordSensors(unit(), stored, { { true, false, false, false }, { false, true, false, false } });
    EXPECT_FALSE(adoption.equal);
    ASSERT_EQ(adoption.lines.size(), 2u);
    std::wstring summary;
    dcSensorSummaryText(summary, stored.dcSensors[2]);
    EXPECT_NE(adoption.lines[1].find(summary), std::wstring::npos) << adoption.lines[1];
    EXPECT_EQ(*unit().acSensor(0), probe);
    EXPECT_FLOAT_EQ(unit().dcSensor(2)->sensitivity, 7.87f);
    EXPECT_EQ(unit().dcMarked, (std::array<uint8_t, 4> { 0, 0, 1, 0 }));
    EXPECT_NE(unit().acSensor(3)->sensitivity, 55.0f);
    EXPECT_NE(unit().dcSensor(1)->sensitivity, 3.0f);

    EXPECT_TRUE(adoptRecordSensors(unit(), stored, { { true, false, false, false }, {} }).equal);
}
