/*
 * Pins the byte images of the old layouts: records are filled through the setters and their raw
 * bytes compared with GoldenBytes, and golden bytes are read back through readFrom and checked
 * with the getters. bytesOf and readLayout carry these two directions for the tests. Further cases
 * cover the class the factory picks for a data type, when an array layout takes a new area or
 * gives it up, that fixed layouts ignore resizing, and how a short stream fails.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <typeinfo>
#include <vector>

#include "core/buffer/old/DataBufferOldArray.h"
#include "core/buffer/old/DataBufferOldFixed.h"
#include "core/stream/Stream.h"
#include "testing/GoldenBytes.h"

using namespace k6200;
using testing_support::GoldenBytes;

namespace {

std::vector<uint8_t> bytesOf(const DataBufferOld& layout)
{
    const uint8_t* data = layout.getData();
    // An array layout without an area has a null getData, which gives an empty vector here instead
    // of pointer arithmetic on null.
    return data ? std::vector<uint8_t>(data, data + layout.getByteSize()) : std::vector<uint8_t>();
}

// What a layout's data bytes read back as, the way the converter fills one from an old file.
void readLayout(DataBufferOld& layout, std::vector<uint8_t> bytes, uint32_t count)
{
    // The size has to be set before reading, because an array layout takes its byte count from the
    // number of records. Fixed layouts ignore the call.
    layout.resize(count);
    StreamMem in;
    in.attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_TRUE(layout.readFrom(in));
    // The stream must end up exactly behind the given bytes, so a layout that reads too few is
    // noticed even though readFrom succeeded.
    EXPECT_EQ(in.tell(), static_cast<int64_t>(bytes.size()));
}

// One row for a data type. startCount is expected as both the count and the capacity of a fresh
// layout: 0 for array layouts, the fixed number of records for the others.
struct FactoryCase {
    uint32_t dataType;
    const std::type_info* kind; // null: no old layout
    uint32_t startCount;
    // Fixed layouts keep their full size here, since resize does nothing for them.
    uint32_t byteSizeOf3; // after resize(3)
};

TEST(DataBufferOldTest, FactoryGivesEachTypeItsLayoutAndSize)
{
    // Array sizes are three records' worth: Time 3 * 9 = 27, Orbit 3 * 18 = 54 with a flag and a
    // double in each half, and Octave 3 * 8 + 24 = 48, because its three overall values come on
    // top of the bands.
    const std::vector<FactoryCase> cases = {
        { 0, nullptr, 0, 0 },
        { 1, &typeid(DataBufferOldStatic), 1, 8 },
        { 2, &typeid(DataBufferOldTime), 0, 27 },
        { 3, &typeid(DataBufferOldOrbit), 0, 54 },
        { 4, &typeid(DataBufferOldSpec), 0, 24 },
        { 5, nullptr, 0, 0 },
        { 6, &typeid(DataBufferOldStatic), 1, 8 },
        { 7, &typeid(DataBufferOldZelt), 0, 51 },
        { 8, nullptr, 0, 0 },
        { 9, &typeid(DataBufferOldOrda), 11, 176 },
        { 10, &typeid(DataBufferOldAps), 1, 16 },
        { 11, &typeid(DataBufferOldFresp), 0, 72 },
        { 12, &typeid(DataBufferOldStatic), 1, 8 },
        { 13, &typeid(DataBufferOldSpec), 0, 24 },
        { 14, &typeid(DataBufferOldTime), 0, 27 },
        { 15, &typeid(DataBufferOldStatic), 1, 8 },
        { 16, &typeid(DataBufferOldGaps), 1, 16 },
        { 17, &typeid(DataBufferOldStatic), 1, 8 },
        { 18, &typeid(DataBufferOldBinary), 1, 1 },
        { 19, &typeid(DataBufferOldOctave), 0, 48 },
        { 20, &typeid(DataBufferOldStatic), 1, 8 },
        { 21, &typeid(DataBufferOldStatic), 1, 8 },
        { 22, &typeid(DataBufferOldCeps), 0, 24 },
        { 23, &typeid(DataBufferOldMorav), 1, 70 },
        { 24, &typeid(DataBufferOldPhaseShift), 1, 24 },
        { 25, nullptr, 0, 0 },
        { 26, nullptr, 0, 0 },
        { 27, &typeid(DataBufferOldStatic2), 1, 16 },
        { 28, &typeid(DataBufferOldFOrbit), 11, 352 },
        { 29, nullptr, 0, 0 },
    };
    for (const FactoryCase& c : cases) {
        SCOPED_TRACE(c.dataType);
        std::unique_ptr<DataBufferOld> layout = createOldDataBuffer(c.dataType);
        // No layout is expected for this type, and the checks below would dereference null.
        if (c.kind == nullptr) {
            EXPECT_EQ(layout, nullptr);
            continue;
        }
        ASSERT_NE(layout, nullptr);
        // typeid on a reference to a polymorphic object names the class really made, not
        // DataBufferOld.
        const DataBufferOld& made = *layout;
        EXPECT_EQ(typeid(made), *c.kind);
        EXPECT_EQ(layout->count(), c.startCount);
        EXPECT_EQ(layout->capacity(), c.startCount);
        layout->resize(3);
        EXPECT_EQ(layout->getByteSize(), c.byteSizeOf3);
        // Checked after the resize, because an array layout such as Time has no area before it.
        EXPECT_NE(layout->getData(), nullptr);
    }
}

// Records are packed without padding after the flag byte: 9 bytes each, so record 1 starts at byte
// 9.
TEST(DataBufferOldTest, TimeRecordsAreFlagThenSample)
{
    DataBufferOldTime time;
    time.resize(2);
    time.setRecord(0, 0x01, 1.5);
    time.setRecord(1, 0x80, -2.25);
    const std::vector<uint8_t> golden = GoldenBytes().u8(0x01).f64(1.5).u8(0x80).f64(-2.25);
    EXPECT_EQ(bytesOf(time), golden);

    DataBufferOldTime back;
    readLayout(back, golden, 2);
    EXPECT_EQ(back.flag(1), 0x80);
    EXPECT_EQ(back.sample(1), -2.25);
}

// The layout is two arrays, not one record per sample: first the flag and a of all samples, then
// the flag and b of all samples. With 3 samples the second half starts at byte 27.
TEST(DataBufferOldTest, OrbitWritesTheFlagIntoBothHalves)
{
    DataBufferOldOrbit orbit;
    orbit.resize(3);
    orbit.setRecord(0, 1, 10.0, 20.0);
    orbit.setRecord(1, 0, 11.0, 21.0);
    orbit.setRecord(2, 4, 12.0, 22.0);
    const std::vector<uint8_t> golden
        = GoldenBytes().u8(1).f64(10.0).u8(0).f64(11.0).u8(4).f64(12.0).u8(1).f64(20.0).u8(0).f64(21.0).u8(4).f64(22.0);
    ASSERT_EQ(orbit.getByteSize(), 54u);
    EXPECT_EQ(bytesOf(orbit), golden);

    // The flag is read from the first half only.
    std::vector<uint8_t> otherSecondFlags = golden;
    // Byte 45 is the flag of sample 2 in the second half: 27 bytes of first half plus two records
    // of 9. It now differs from the 4 in the first half, and flag(2) must still give 4.
    otherSecondFlags[27 + 18] = 9;
    DataBufferOldOrbit back;
    readLayout(back, otherSecondFlags, 3);
    EXPECT_EQ(back.flag(2), 4);
    EXPECT_EQ(back.a(2), 12.0);
    EXPECT_EQ(back.b(2), 22.0);
}

// Zelt records take 17 bytes, two doubles and then a byte, so the second one starts at byte 17
// without padding. Fresp takes 24 bytes for three doubles; Spec and Ceps hold one double per
// record.
TEST(DataBufferOldTest, ArrayLayoutsLayOutTheirRecords)
{
    DataBufferOldSpec spec;
    spec.resize(2);
    spec.setAmplitude(0, 0.5);
    spec.setAmplitude(1, 0.75);
    EXPECT_EQ(bytesOf(spec), GoldenBytes().f64(0.5).f64(0.75).bytes());

    DataBufferOldZelt zelt;
    zelt.resize(2);
    zelt.setRecord(0, -1.0, 1.0, 2);
    zelt.setRecord(1, -3.0, 3.0, 0);
    EXPECT_EQ(bytesOf(zelt), GoldenBytes().f64(-1.0).f64(1.0).u8(2).f64(-3.0).f64(3.0).u8(0).bytes());

    DataBufferOldFresp fresp;
    fresp.resize(2);
    fresp.setRecord(0, 1.0, -1.0, 0.9);
    fresp.setRecord(1, 2.0, -2.0, 0.8);
    EXPECT_EQ(bytesOf(fresp), GoldenBytes().f64(1.0).f64(-1.0).f64(0.9).f64(2.0).f64(-2.0).f64(0.8).bytes());

    DataBufferOldCeps ceps;
    ceps.resize(1);
    ceps.setValue(0, 6.5);
    EXPECT_EQ(bytesOf(ceps), GoldenBytes().f64(6.5).bytes());
}

// The three overall values fill bytes 0 to 23 and band 0 starts at byte 24. The bands are set
// first here, yet the byte order stays the same, since it does not depend on the order of the
// calls.
TEST(DataBufferOldTest, OctavePutsTheOverallValuesFirst)
{
    DataBufferOldOctave octave;
    octave.resize(2);
    octave.setBand(0, 40.0);
    octave.setBand(1, 41.0);
    octave.setOverall(0, 70.0);
    octave.setOverall(1, 71.0);
    octave.setOverall(2, 72.0);
    const std::vector<uint8_t> golden = GoldenBytes().f64(70.0).f64(71.0).f64(72.0).f64(40.0).f64(41.0);
    EXPECT_EQ(octave.getByteSize(), 8u * 2 + 24);
    EXPECT_EQ(bytesOf(octave), golden);

    DataBufferOldOctave back;
    readLayout(back, golden, 2);
    EXPECT_EQ(back.overall(2), 72.0);
    EXPECT_EQ(back.band(0), 40.0);

    // Without bands the overall values still have their place.
    DataBufferOldOctave empty;
    // Zero bands still leave an area of 24 bytes, unlike Time, which has no bytes without records.
    empty.resize(0);
    EXPECT_EQ(empty.getByteSize(), 24u);
    ASSERT_NE(empty.getData(), nullptr);
}

// Fields lie in the order of the arguments of set, eight bytes apart; Binary is a single byte.
TEST(DataBufferOldTest, ValueLayoutsLayOutTheirFields)
{
    DataBufferOldStatic value;
    value.setValue(3.25);
    EXPECT_EQ(bytesOf(value), GoldenBytes().f64(3.25).bytes());

    DataBufferOldAps aps;
    aps.set(1.5, 270.0);
    EXPECT_EQ(bytesOf(aps), GoldenBytes().f64(1.5).f64(270.0).bytes());

    DataBufferOldGaps gaps;
    gaps.set(-8.0, -9.0);
    EXPECT_EQ(bytesOf(gaps), GoldenBytes().f64(-8.0).f64(-9.0).bytes());

    DataBufferOldBinary binary;
    binary.setValue(1);
    EXPECT_EQ(bytesOf(binary), GoldenBytes().u8(1).bytes());

    DataBufferOldPhaseShift shift;
    shift.set(0.5, 90.0, 0.99);
    EXPECT_EQ(bytesOf(shift), GoldenBytes().f64(0.5).f64(90.0).f64(0.99).bytes());

    DataBufferOldStatic2 ultrasound;
    ultrasound.set(42.0, 3.5);
    EXPECT_EQ(bytesOf(ultrasound), GoldenBytes().f64(42.0).f64(3.5).bytes());
}

TEST(DataBufferOldTest, OrderLayoutsHoldElevenOrdersFirstOrderFirst)
{
    DataBufferOldOrda orda;
    DataBufferOldFOrbit forbit;
    GoldenBytes ordaGolden;
    GoldenBytes forbitGolden;
    // The last pass, i = 10, gives the filtered orbit 11.0, 100.0, 10.5 and -100.0; the latter two
    // are looked up again after the read below.
    for (uint32_t i = 0; i < 11; ++i) {
        orda.setOrder(i, i + 1.0, 10.0 * i);
        forbit.setOrder(i, i + 1.0, 10.0 * i, i + 0.5, -10.0 * i);
        ordaGolden.f64(i + 1.0).f64(10.0 * i);
        forbitGolden.f64(i + 1.0).f64(10.0 * i).f64(i + 0.5).f64(-10.0 * i);
    }
    EXPECT_EQ(bytesOf(orda), ordaGolden.bytes());
    EXPECT_EQ(bytesOf(forbit), forbitGolden.bytes());

    DataBufferOldFOrbit back;
    readLayout(back, forbitGolden, 11);
    EXPECT_EQ(back.amplitude2(10), 10.5);
    EXPECT_EQ(back.phase2(10), -100.0);
    EXPECT_EQ(back.count(), 11u);
}

TEST(DataBufferOldTest, MoravCarriesTheFirstSeventyBytesOfTheBlock)
{
    uint8_t block[79];
    // Byte n holds n + 1, so the last byte carried, at index 69, is 70.
    std::iota(std::begin(block), std::end(block), uint8_t { 1 });
    DataBufferOldMorav morav;
    morav.setBlock(block);
    EXPECT_EQ(bytesOf(morav), std::vector<uint8_t>(block, block + 70));

    uint8_t target[79] = {};
    // Marks a byte beyond the 70 that are copied. Index 70 must stay 0 and index 75 must stay
    // 0xEE, or copyBlockTo has written past its size.
    target[75] = 0xEE;
    morav.copyBlockTo(target);
    EXPECT_EQ(target[69], 70);
    EXPECT_EQ(target[70], 0);
    EXPECT_EQ(target[75], 0xEE);
}

// Follows the area through its life: none at first, taken by a resize, kept when fewer records are
// wanted, replaced when more are, and given up by clear.
TEST(DataBufferOldTest, ArrayAreaGrowsOnlyForMoreRecords)
{
    DataBufferOldTime time;
    EXPECT_EQ(time.getData(), nullptr);
    EXPECT_EQ(time.getByteSize(), 0u);
    time.resize(0);
    EXPECT_EQ(time.getByteSize(), 0u);

    time.resize(4);
    time.setRecord(3, 7, 1.0);
    const uint8_t* area = time.getData();
    // Two records fit into the area for four, so the address and the capacity stay and the
    // reported size drops to 2 * 9 = 18 bytes.
    time.resize(2);
    EXPECT_EQ(time.getData(), area);
    EXPECT_EQ(time.capacity(), 4u);
    EXPECT_EQ(time.getByteSize(), 18u);

    // Five records exceed the capacity of four. The new area holds exactly five, with no reserve,
    // and record 3, whose flag was 7, reads 0.
    time.resize(5);
    EXPECT_EQ(time.capacity(), 5u);
    EXPECT_EQ(time.count(), 5u);
    EXPECT_EQ(time.flag(3), 0); // a new area: the old contents are not kept

    // Unlike a resize to fewer records, this drops the area, so a pointer taken from getData
    // earlier must not be used afterwards.
    time.clear();
    EXPECT_EQ(time.getData(), nullptr);
    EXPECT_EQ(time.capacity(), 0u);
    EXPECT_EQ(time.count(), 0u);
    EXPECT_EQ(time.getByteSize(), 0u);
}

TEST(DataBufferOldTest, FixedLayoutsIgnoreResizeAndClear)
{
    DataBufferOldAps aps;
    aps.set(2.0, 45.0);
    // Neither call may touch anything: the count stays 1 where 2 was asked for, and the amplitude
    // survives the clear.
    aps.resize(2);
    aps.clear();
    EXPECT_EQ(aps.count(), 1u);
    EXPECT_EQ(aps.capacity(), 1u);
    EXPECT_EQ(aps.getByteSize(), 16u);
    EXPECT_EQ(aps.amplitude(), 2.0);

    DataBufferOldOrda orda;
    orda.resize(1);
    EXPECT_EQ(orda.count(), 11u);
    EXPECT_EQ(orda.getByteSize(), 176u);
}

// Three records need 24 bytes and the stream has 16. readFrom only returns false; the reason has
// to be taken from the stream's error.
TEST(DataBufferOldTest, ShortReadFailsWithTheStreamsCode)
{
    std::vector<uint8_t> bytes = GoldenBytes().f64(1.0).f64(2.0);
    DataBufferOldSpec spec;
    spec.resize(3);
    StreamMem in;
    in.attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_FALSE(spec.readFrom(in));
    EXPECT_EQ(in.error(), InterfaceError::Eof);

    // Nothing to read is no failure, also at the end of a stream.
    DataBufferOldTime empty;
    // The stream is the one that has just failed, yet a request for zero bytes must still report
    // success.
    empty.resize(0);
    EXPECT_TRUE(empty.readFrom(in));
}

} // namespace
