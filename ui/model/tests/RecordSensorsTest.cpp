/*
 * Checks how the sensors stored with a measurement set are compared with those of a measuring unit
 * and taken over into it. A RecordSensors is built from the stored set and flags for the used
 * channels. compareAndMark then tells whether something has to be taken over, lines describes it,
 * and adopt writes the stored sensors into the unit. The answers depend on the unit's sensors and
 * marks, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include "core/instrument/MeasuringUnit.h"
#include "core/project/MeasurementSet.h"
#include "ui/model/RecordSensors.h"

using namespace k6200;

namespace {

constexpr RecordSensors::ChannelFlags none {};
constexpr RecordSensors::ChannelFlags first { 1, 0, 0, 0 };

SensorAC velocity(float sensitivity)
{
    SensorAC sensor;
    sensor.unit = Unit(UnitMetrePerSecond, PrefixMilli);
    sensor.sensitivity = sensitivity;
    return sensor;
}

} // namespace

TEST(RecordSensors, AStoredSensorIsTakenOverUntilTheUnitCarriesIt)
{
    MeasuringUnit unit;
    MeasurementSet stored = unit.setup;
    stored.acSensors[0] = velocity(100.0f);
    const RecordSensors sensors(stored, first, none);

    EXPECT_TRUE(sensors.compareAndMark(unit)) << "the unit's sensor differs";
    ASSERT_EQ(sensors.lines().size(), 1u);
    EXPECT_EQ(sensors.lines()[0], L"on AC1: 100 mV / mm/s, ICP off") << "a nameless sensor";
    sensors.adopt(unit);
    EXPECT_TRUE(*unit.acSensor(0) == stored.acSensors[0]);
    EXPECT_FALSE(sensors.compareAndMark(unit)) << "marked and equal now";

    MeasuringUnit fresh;
    fresh.setup.acSensors[0] = stored.acSensors[0];
    // Equality alone is not enough while the mark is unset. This call sets the mark, so the same
    // question gives false the next time.
    EXPECT_TRUE(sensors.compareAndMark(fresh)) << "equal, but never marked as the point's";
    EXPECT_FALSE(sensors.compareAndMark(fresh));
}

TEST(RecordSensors, ANamedSensorCountsByItsNameAndAxis)
{
    MeasuringUnit unit;
    unit.setup.acSensors[0] = velocity(100.0f);
    unit.setup.acSensors[0].name.assign("Pump");
    unit.acMarked[0] = 1;
    MeasurementSet stored = unit.setup;
    // 98 against 100 is no difference here, because the name identifies the sensor, not its
    // values.
    stored.acSensors[0].sensitivity = 98.0f;
    const RecordSensors sensors(stored, first, none);
    EXPECT_FALSE(sensors.compareAndMark(unit)) << "same name and axis: the same sensor";

    stored.acSensors[0].trailingWord = 3;
    const RecordSensors otherAxis(stored, first, none);
    EXPECT_TRUE(otherAxis.compareAndMark(unit));
    otherAxis.adopt(unit);
    EXPECT_EQ(unit.acSensor(0)->trailingWord, 3u);
}

TEST(RecordSensors, OnlyUsedPositionsWithAUnitCountAndAProbeBringsItsGapChannel)
{
    MeasuringUnit unit;
    MeasurementSet stored = unit.setup;
    stored.acSensors[1] = velocity(50.0f);
    stored.acSensors[2].unit = Unit(UnitMetre, PrefixMicro);
    // The gap channel counts from zero, so 3 ties this probe to dcSensors[3].
    stored.acSensors[2].gapChannel = 3;
    stored.dcSensors[3].unit = Unit(UnitVolt);
    stored.dcSensors[3].sensitivity = 7.0f;
    const RecordSensors unused(stored, first, none);
    // Position 0 is made equal and marked, so a difference could come only from position 1, whose
    // flag is off.
    unit.setup.acSensors[0] = stored.acSensors[0];
    unit.acMarked[0] = 1;
    EXPECT_FALSE(unused.compareAndMark(unit)) << "position 1 is not used";

    const RecordSensors probe(stored, { 0, 0, 1, 0 }, none);
    // No DC flag was passed in; the used probe switches its gap channel on by itself.
    EXPECT_EQ(probe.dcUsed()[3], 1);
    EXPECT_TRUE(probe.compareAndMark(unit));
    EXPECT_EQ(probe.lines().size(), 2u) << "the probe and its gap channel";
    probe.adopt(unit);
    EXPECT_EQ(unit.dcSensor(3)->sensitivity, 7.0f);
}
