/*
 * Writes view settings with a sensor list to a temporary file and reads them back, then feeds the
 * reader hand-made bytes. The two helpers open a fresh stream per call, so the tests handle plain
 * paths and an error code. The byte cases cover a block shorter than the full settings, another
 * version number, a block cut off in the middle and a missing sensor.
 */
#include "module/wex/model/WexViewSettings.h"

#include <gtest/gtest.h>

#include "core/stream/StreamFile.h"
#include "module/wex/model/WexException.h"
#include "testing/TempDir.h"

namespace {

using testing_support::TempDir;

// Turns the reader's exception into a number that tests can compare, with 0 for a read that threw
// nothing. Settings and sensors are filled in place. The open check is an EXPECT because a gtest
// ASSERT needs a function returning void.
int failureCode(const std::filesystem::path& file, WexViewSettings& settings, std::vector<k6200::SensorAC>& sensors)
{
    k6200::StreamFile stream;
    EXPECT_TRUE(stream.openRead(file));
    try {
        wex::readSettingsFile(stream, settings, sensors);
    } catch (const wex::Exception& failure) {
        return failure.code();
    }
    return 0;
}

void writeFile(const std::filesystem::path& file, const WexViewSettings& settings,
    const std::vector<k6200::SensorAC>& sensors)
{
    k6200::StreamFile stream;
    ASSERT_TRUE(stream.openCreate(file));
    wex::writeSettingsFile(stream, settings, sensors);
}

TEST(WexSettingsFile, ReadsBackSettingsAndSensors)
{
    TempDir dir;
    WexViewSettings settings;
    settings.referenceDirection = 7;
    settings.animationFrequency = 24.5;
    settings.currentDirection = 3;
    settings.hideMeasured = 1;
    settings.blinkUnmeasured = 1;
    k6200::SensorAC first = k6200::SensorAC::accelerometerDefault();
    first.sensitivity = 12.5f;
    k6200::SensorAC second = k6200::SensorAC::generalDefault();
    second.angle = 90;
    for (const std::vector<k6200::SensorAC>& written :
        {std::vector<k6200::SensorAC>{}, {first}, {first, second}}) {
        writeFile(dir / "wex", settings, written);
        WexViewSettings read;
        // Starts with three sensors so that a reader that appends, or leaves the list alone when
        // the file holds none, fails the comparison.
        std::vector<k6200::SensorAC> sensors{second, second, second};
        ASSERT_EQ(failureCode(dir / "wex", read, sensors), 0);
        EXPECT_EQ(read.referenceDirection, 7);
        EXPECT_EQ(read.animationFrequency, 24.5);
        EXPECT_EQ(read.currentDirection, 3);
        EXPECT_EQ(read.hideMeasured, 1);
        EXPECT_EQ(read.blinkUnmeasured, 1);
        EXPECT_EQ(sensors, written);
    }
}

TEST(WexSettingsFile, ShortFilesAndVersions)
{
    TempDir dir;
    // Version 1, then a block of only 8 bytes: the reference direction and defaults for the rest.
    testing_support::writeBytes(dir / "short", {1, 0, 0, 0, 8, 0, 0, 0, 4, 0, 0, 0});
    WexViewSettings settings;
    // Neither this 9 nor the one sensor below is in the file, so both have to be gone after the
    // read: a field the block lacks gets its default, not its former value.
    settings.currentDirection = 9;
    std::vector<k6200::SensorAC> sensors(1);
    ASSERT_EQ(failureCode(dir / "short", settings, sensors), 0);
    EXPECT_EQ(settings.referenceDirection, 4);
    EXPECT_EQ(settings.animationFrequency, 50.0);
    EXPECT_EQ(settings.currentDirection, 1);
    EXPECT_EQ(settings.hideMeasured, 0);
    EXPECT_TRUE(sensors.empty());

    testing_support::writeBytes(dir / "version2", {2, 0, 0, 0, 8, 0, 0, 0, 4, 0, 0, 0});
    EXPECT_EQ(failureCode(dir / "version2", settings, sensors), InterfaceError::BadVersion);
    // The length counts its own four bytes, so 22 announces 18 more, of which two follow.
    testing_support::writeBytes(dir / "torn", {1, 0, 0, 0, 22, 0, 0, 0, 4, 0});
    EXPECT_NE(failureCode(dir / "torn", settings, sensors), 0);
    // A presence byte promising a sensor that is not there.
    testing_support::writeBytes(dir / "promise", {1, 0, 0, 0, 4, 0, 0, 0, 1});
    EXPECT_NE(failureCode(dir / "promise", settings, sensors), 0);
}

} // namespace
