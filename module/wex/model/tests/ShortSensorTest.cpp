/*
 * Writes a sensor in its short form and reads it back with the ordinary sensor reader. The short
 * form has neither the name nor the trailing word; the reader still succeeds, and both then equal
 * those of the general default. A stream that cannot be written makes writeShortSensor throw with
 * the stream's own error code.
 */
#include "module/wex/model/ShortSensor.h"

#include <cstdio>

#include <gtest/gtest.h>

#include "core/stream/StreamFile.h"
#include "module/wex/model/WexException.h"
#include "testing/TempDir.h"

namespace {

TEST(WexShortSensor, ReadsBackWithoutNameAndLastWord)
{
    testing_support::TempDir dir;
    k6200::SensorAC sensor = k6200::SensorAC::accelerometerDefault();
    sensor.leadingWord = 0x11223344;
    sensor.sensitivity = 98.5f;
    sensor.angle = -45;
    sensor.gapChannel = 2;
    sensor.trailingWord = 77;
    std::snprintf(sensor.name.bytes, sizeof(sensor.name.bytes), "%s", "left bearing");
    {
        // The inner scope ends the writing stream before the file is measured and opened again.
        k6200::StreamFile stream;
        ASSERT_TRUE(stream.openCreate(dir / "sensor"));
        wex::writeShortSensor(stream, sensor);
    }
    EXPECT_EQ(testing_support::readBytes(dir / "sensor").size(), wex::shortSensorBytes);
    k6200::StreamFile stream;
    ASSERT_TRUE(stream.openRead(dir / "sensor"));
    k6200::SensorAC read;
    ASSERT_TRUE(read.read(stream));
    EXPECT_EQ(read.leadingWord, sensor.leadingWord);
    EXPECT_EQ(read.icp, sensor.icp);
    EXPECT_EQ(read.sensitivity, 98.5f);
    EXPECT_EQ(read.angle, -45);
    EXPECT_EQ(read.unit, sensor.unit);
    EXPECT_EQ(read.gapChannel, 2);
    EXPECT_TRUE(read.sameNameAndWord(k6200::SensorAC::generalDefault()));
}

TEST(WexShortSensor, FailedWriteThrowsTheStreamCode)
{
    testing_support::TempDir dir;
    // The file has to exist for openRead to succeed, so that the write on a stream opened for
    // reading is the step that fails.
    testing_support::writeBytes(dir / "sensor", {1});
    k6200::StreamFile stream;
    ASSERT_TRUE(stream.openRead(dir / "sensor"));
    try {
        wex::writeShortSensor(stream, k6200::SensorAC::generalDefault());
        FAIL() << "no exception";
    } catch (const wex::Exception& failure) {
        EXPECT_EQ(failure.code(), stream.error());
        EXPECT_NE(failure.code(), 0);
    }
}

} // namespace
