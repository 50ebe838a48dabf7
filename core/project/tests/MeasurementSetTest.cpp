/*
 * Checks the block of a measurement set: its size, its round trip, and how reading copes with
 * older, newer and damaged blocks. changedSet() gives a set with changed values across its groups,
 * and the tests cut or patch its written bytes to play another writer. The older and newer blocks
 * get a size field that fits their new length, while the damaged one keeps the old size.
 */
#include "core/project/MeasurementSet.h"

#include <gtest/gtest.h>

#include "core/stream/Stream.h"
#include "testing/GoldenBytes.h"
#include "testing/RecordBytes.h"

using namespace k6200;
using testing_support::GoldenBytes;
using testing_support::readFromBytes;
using testing_support::writtenBytes;

namespace {

MeasurementSet changedSet()
{
    MeasurementSet set;
    set.acSensors[2].sensitivity = 10.2f;
    // The name makes this AC record 9 bytes longer and moves everything behind it, which the
    // offsets in the stored-counts test allow for.
    set.acSensors[2].name.assign("Motor NDE");
    set.dcSensors[1].offset = -2.0f;
    set.tachoSensor.pulsesPerRotation = 2.0;
    set.trigger.triggerSource = 4;
    set.isoClasses[3] = { 3, 1 };
    BearingRecord bearing;
    bearing.setName(L"NU 2210");
    set.bearings[1].setRecord(&bearing);
    set.placeSpeed = 1480.0;
    set.settlingProlongation = 3;
    return set;
}

// A written set cut after the tacho sensor, with its size field set to the cut length.
std::vector<uint8_t> cutAfterTacho(const MeasurementSet& set)
{
    std::vector<uint8_t> bytes = writtenBytes(set);
    // The four 4s are the size field and the counts of AC, DC and tacho sensors; 28 is the tacho
    // record.
    uint32_t length = 4 + 4 + 4 + 4 + 28;
    for (size_t i = 0; i < 4; ++i) {
        length += set.acSensors[i].blockSize() + set.dcSensors[i].blockSize();
    }
    bytes.resize(length);
    std::vector<uint8_t> size = GoldenBytes().u32(length);
    // Without the new size the block would claim more bytes than are left and count as damaged,
    // not as older.
    std::copy(size.begin(), size.end(), bytes.begin());
    return bytes;
}

} // namespace

TEST(MeasurementSet, DefaultsAndBlockSize)
{
    MeasurementSet set;
    EXPECT_EQ(set.acSensors[0], SensorAC::accelerometerDefault());
    EXPECT_EQ(set.acSensors[1], SensorAC::generalDefault());
    EXPECT_EQ(set.bearings[3].source, BearingSetting::NoBearing);
    EXPECT_EQ(set.trigger.runupMode, 3u);

    // 4 x 62 AC + 4 x 60 DC + 28 tacho + 4 x 86 bearings + 93.
    EXPECT_EQ(set.blockSize(), 953u);
    std::vector<uint8_t> bytes = writtenBytes(set);
    ASSERT_EQ(bytes.size(), 953u);
    // The counts: 4 before the AC sensors, 4 before the DC sensors, 1 before the tacho sensor.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8), GoldenBytes().u32(953).u32(4).bytes());
    // Offset 256 is 8 + 4 x 62, and offset 500 is 256 + 4 + 4 x 60.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 256, bytes.begin() + 260), GoldenBytes().u32(4).bytes());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 500, bytes.begin() + 504), GoldenBytes().u32(1).bytes());
    // The tail: placeSpeed and settlingProlongation.
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 12, bytes.end()), GoldenBytes().f64(0.0).u32(0).bytes());

    MeasurementSet named = changedSet();
    // The AC sensor's name adds one byte for each of its 9 characters, the bearing's name two for
    // each of its 7.
    EXPECT_EQ(named.blockSize(), 953u + 9 + 14);
    EXPECT_EQ(writtenBytes(named).size(), named.blockSize());
}

TEST(MeasurementSet, RoundTrip)
{
    MeasurementSet set = changedSet();
    MeasurementSet read;
    ASSERT_TRUE(readFromBytes(read, writtenBytes(set)));
    EXPECT_TRUE(read.equals(set));
    EXPECT_FALSE(read.equals(MeasurementSet()));
    EXPECT_EQ(std::wstring(read.bearings[1].bearing.name), L"NU 2210");
}

TEST(MeasurementSet, OlderBlockEndingAfterTheTachoSensor)
{
    MeasurementSet set = changedSet();
    MeasurementSet read;
    // A value that the block does not hold; it has to be back at 0 after the read, not left over.
    read.placeSpeed = 99.0;
    int64_t position = 0;
    std::vector<uint8_t> older = cutAfterTacho(set);
    ASSERT_TRUE(readFromBytes(read, older, &position));
    EXPECT_EQ(position, static_cast<int64_t>(older.size()));
    EXPECT_EQ(read.acSensors[2], set.acSensors[2]);
    EXPECT_EQ(read.tachoSensor, set.tachoSensor);
    EXPECT_TRUE(read.trigger.equals(TriggerSettings()));
    EXPECT_EQ(read.isoClasses[3].group, 0);
    EXPECT_EQ(read.bearings[1].source, BearingSetting::NoBearing);
    EXPECT_EQ(read.placeSpeed, 0.0);
    EXPECT_EQ(read.settlingProlongation, 0u);
}

TEST(MeasurementSet, StoredCountsAreIgnoredAndNewerTailsSkipped)
{
    MeasurementSet set = changedSet();
    std::vector<uint8_t> bytes = writtenBytes(set);
    // Counts of 2, 7 and 0 change nothing: four, four and one records are read.
    bytes[4] = 2;
    bytes[8 + 4 * 62 + 9] = 7; // DC count, the AC sensor with a name being 9 bytes longer
    // The tacho count sits at 8 + 257 + 4 + 240 = 509.
    bytes[8 + 4 * 62 + 9 + 4 + 4 * 60] = 0;
    // A newer writer appended a field; the reader skips it and ends behind the block.
    std::vector<uint8_t> newer = bytes;
    newer.insert(newer.end(), { 0xAA, 0xBB, 0xCC, 0xDD });
    std::vector<uint8_t> size = GoldenBytes().u32(static_cast<uint32_t>(newer.size()));
    std::copy(size.begin(), size.end(), newer.begin());
    // Added after the size was taken, so this byte lies behind the block and the reader must stop
    // in front of it.
    newer.push_back(0x5A);

    MeasurementSet read;
    int64_t position = 0;
    ASSERT_TRUE(readFromBytes(read, newer, &position));
    EXPECT_EQ(position, static_cast<int64_t>(newer.size()) - 1);
    EXPECT_TRUE(read.equals(set));
}

TEST(MeasurementSet, DamagedBlockFails)
{
    std::vector<uint8_t> bytes = writtenBytes(changedSet());
    // The size field still says 953 + 23 = 976 bytes, so the data runs out at 600.
    bytes.resize(600);
    MeasurementSet read;
    std::vector<uint8_t> copy = bytes;
    // The test keeps the stream in hand because it checks the error code as well as the result.
    StreamMem stream;
    stream.attach(copy.data(), static_cast<uint32_t>(copy.size()));
    EXPECT_FALSE(read.read(stream));
    EXPECT_NE(stream.error(), InterfaceError::NoError);
}
