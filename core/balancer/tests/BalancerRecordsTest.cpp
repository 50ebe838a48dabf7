/*
 * Pins the stored byte form of the balancer's records, along with a few rules on them that need no
 * job. Expected blocks are spelled out field by field and compared with what a record writes, and
 * reading them back shows which values survive. Each block opens with its own length, which counts
 * the four length bytes too, and a shorter block leaves the fields it lacks at their defaults.
 * Writing is not neutral for the settings: it stamps their time, so their expected bytes have to
 * be built after the write.
 */
#include "core/balancer/BalancerRun.h"
#include "core/balancer/BalancerSettings.h"
#include "core/balancer/PlaneRunVectors.h"

#include <gtest/gtest.h>

#include "core/measure/TypeParams.h"
#include "core/settings/GlobalSettings.h"
#include "core/units/DisplayUnits.h"
#include "testing/GoldenBytes.h"
#include "testing/RecordBytes.h"

using namespace k6200;
using testing_support::GoldenBytes;
using testing_support::readFromBytes;
using testing_support::writtenBytes;

namespace {

// A unit is a nested block of 36 bytes, 4 + 4 + 4 + 20 + 4, with type and prefix right after the
// length. The expected layouts of both larger records embed it three or four times, so a change
// here shifts every field behind the first unit.
std::vector<uint8_t> unitBytes(int32_t type, int32_t prefix)
{
    return GoldenBytes().u32(36).i32(type).i32(prefix).zeros(20).u32(0);
}

// The vibration unit both records carry when a test does not set one.
const std::vector<uint8_t> mmPerSecond = unitBytes(UnitMetrePerSecond, PrefixMilli);

} // namespace

// The sizes add up as 35 bytes up to the number of averages, 108 for three units, 26 from the
// rotor mass to the removal flag and 8 for the time, 177 in all.
TEST(BalancerSettings, WritesTheLayoutByteExact)
{
    BalancerSettings settings;
    settings.rotorArrangement = TwoOutsideRotors;
    settings.rotation = 1;
    settings.viewSide = 3; // not a side: stored as 0
    settings.measMode = 0;
    settings.detector = 2;
    settings.rateCode = 3;
    settings.nominalSpeed = 24.5;
    settings.bladeCount = 6;
    settings.averageCount = 4;
    settings.speedUnit = Unit(UnitHertz);
    settings.massUnit = Unit(UnitGram, PrefixKilo);
    settings.rotorMass = 120.0;
    settings.correctionRadius = 250.0;
    settings.trialMassKept = 1;
    settings.qualityGrade = 6.3;
    settings.massRemoval = 1;

    // The write has to come before the expected bytes, because it sets the time their last eight
    // bytes are taken from.
    const std::vector<uint8_t> bytes = writtenBytes(settings);
    EXPECT_EQ(settings.viewSide, 3); // the record keeps its value
    const std::vector<uint8_t> expected = GoldenBytes()
                                              .u32(177)
                                              .i32(3)
                                              .i32(1)
                                              .i32(0)
                                              .u32(0)
                                              .u32(2)
                                              .u8(3)
                                              .f64(24.5)
                                              .u8(6)
                                              .u8(4)
                                              .append(mmPerSecond)
                                              .append(unitBytes(UnitHertz, PrefixNone))
                                              .append(unitBytes(UnitGram, PrefixKilo))
                                              .f64(120.0)
                                              .f64(250.0)
                                              .u8(1)
                                              .f64(6.3)
                                              .u8(1)
                                              .u32(settings.time.dwLowDateTime)
                                              .u32(settings.time.dwHighDateTime);
    // Checked apart from the contents, so that a field left out of the expected list shows up as
    // such.
    ASSERT_EQ(expected.size(), 177u);
    EXPECT_EQ(bytes, expected);
    EXPECT_FALSE(fileTimeIsZero(settings.time)); // stamped by the write

    BalancerSettings back;
    ASSERT_TRUE(readFromBytes(back, bytes));
    // The stored 0 is what comes back, so the original is brought in line before the two are
    // compared.
    settings.viewSide = 0;
    EXPECT_TRUE(back.equals(settings));
}

// The 35 bytes hold the length, five 32-bit fields, one byte, the nominal speed and two more
// bytes, so the block has no units. All three must come from defaults, and the one for speed is
// not fixed but follows the display setting.
TEST(BalancerSettings, ShortBlockKeepsDefaultsWithTheDisplaySpeedUnit)
{
    // A block that ends after the number of averages.
    const std::vector<uint8_t> bytes
        = GoldenBytes().u32(35).i32(5).i32(5).i32(-1).u32(1).u32(0).u8(0).f64(50.0).u8(0).u8(1);
    {
        BalancerSettings settings;
        ASSERT_TRUE(readFromBytes(settings, bytes));
        EXPECT_EQ(settings.rotorArrangement, UndefinedTwoPlanes);
        EXPECT_EQ(settings.rotation, 0); // 5 is no direction
        EXPECT_EQ(settings.viewSide, -1); // negative values stay
        EXPECT_EQ(settings.nominalSpeed, 50.0);
        EXPECT_EQ(settings.vibrationUnit, Unit(UnitMetrePerSecond, PrefixMilli));
        EXPECT_EQ(settings.speedUnit, Unit(UnitRpm));
        EXPECT_EQ(settings.massUnit, Unit(UnitGram));
    }

    // The reader's speed unit is the one the display speed unit was last refreshed to.
    GlobalSettings& global = GlobalSettings::live();
    const int32_t previous = global.speedUnit;
    // Copies of the values, since both functions hand out the shared defaults themselves and the
    // refresh can change them.
    const Unit savedDefaults[] = { balancerDefaultSpeedUnit(), speedMeasurementDefaultUnit() };
    global.speedUnit = UnitRps;
    refreshSpeedUnit();
    BalancerSettings settings;
    ASSERT_TRUE(readFromBytes(settings, bytes));
    EXPECT_EQ(settings.speedUnit, Unit(UnitRps));
    // Other tests expect the defaults as a fresh process has them.
    global.speedUnit = previous;
    refreshSpeedUnit();
    // Goes last, after the refresh, which could otherwise leave the defaults at something derived
    // from the global setting instead of the saved values.
    balancerDefaultSpeedUnit() = savedDefaults[0];
    speedMeasurementDefaultUnit() = savedDefaults[1];
}

// One tick is far from the current time, so a write that stamps the copy must make it differ from
// the original. The first comparison shows that nothing else set them apart.
TEST(BalancerSettings, RewritingStampsANewTime)
{
    BalancerSettings settings;
    settings.time = fileTimeFromTicks(1);
    BalancerSettings copy = settings;
    EXPECT_TRUE(copy.equals(settings));
    writtenBytes(copy);
    EXPECT_FALSE(copy.equals(settings));
}

// The view side does not follow from the plane count: arrangement 4 has one plane and needs none,
// while 6 has two and needs one. The values -1 and 7 give the same answer as 5, two planes without
// a view side.
TEST(BalancerSettings, PlaneCountAndViewSideByArrangement)
{
    struct Case {
        int32_t arrangement;
        uint32_t planes;
        bool viewSide;
    };
    const Case cases[] = {
        { -1, 2, false },
        { 0, 1, true },
        { 1, 1, true },
        { 2, 2, false },
        { 3, 2, false },
        { 4, 1, false },
        { 5, 2, false },
        { 6, 2, true },
        { 7, 2, false },
    };
    for (const Case& c : cases) {
        BalancerSettings settings;
        settings.rotorArrangement = c.arrangement;
        EXPECT_EQ(settings.getPlaneCount(), c.planes) << c.arrangement;
        EXPECT_EQ(settings.needsViewSide(), c.viewSide) << c.arrangement;
    }
}

// The sizes add up as 29 bytes up to the channel, 108 for three units, 56 for seven doubles and 60
// for the nested coefficient block, 253 in all. The two results not set here are stored as
// kNoValue, not as 0.
TEST(BalancerRun, WritesTheLayoutByteExact)
{
    BalancerRun run;
    run.status = 0x02;
    run.warnings = 0x08;
    run.manual = 1;
    // Eight different bytes make the order visible: the low half of the time is stored before the
    // high half.
    run.time = fileTimeFromTicks(0x0102030405060708);
    run.trimFlag = 1;
    run.kindCode = 4;
    run.detector = 1;
    run.plane = 1;
    run.channel = 3;
    run.speedUnit = Unit(UnitHertz);
    run.amplitude = 4.5;
    run.phase = -30.0;
    run.speed = 25.0;
    run.mass = 0.012;
    run.angle = 120.0;
    run.setCoefficient(800.0, 45.0);

    const std::vector<uint8_t> expected = GoldenBytes()
                                              .u32(253)
                                              .u8(0x02)
                                              .u8(0x08)
                                              .u8(1)
                                              .u32(0x05060708)
                                              .u32(0x01020304)
                                              .u32(1)
                                              .u32(4)
                                              .u32(1)
                                              .u8(1)
                                              .u8(3)
                                              .append(mmPerSecond)
                                              .append(unitBytes(UnitHertz, PrefixNone))
                                              .append(unitBytes(UnitGram, PrefixNone))
                                              .f64(4.5)
                                              .f64(-30.0)
                                              .f64(25.0)
                                              .f64(0.012)
                                              .f64(120.0)
                                              .f64(kNoValue)
                                              .f64(kNoValue)
                                              .u32(60)
                                              .f64(800.0)
                                              .f64(45.0)
                                              .append(mmPerSecond)
                                              .u32(0);
    ASSERT_EQ(expected.size(), 253u);
    EXPECT_EQ(writtenBytes(run), expected);

    // A run keeps its time when written, unlike the settings, or the second write could not give
    // the same bytes.
    BalancerRun back;
    ASSERT_TRUE(readFromBytes(back, expected));
    EXPECT_EQ(writtenBytes(back), expected);
}

TEST(BalancerRun, BlockWithoutCoefficientKeepsItsDefaults)
{
    BalancerRun source;
    source.amplitude = 3.0;
    std::vector<uint8_t> bytes = writtenBytes(source);
    bytes.resize(193); // everything up to the coefficient block
    // The length must shrink with the data. Both 253 and 193 fit in its lowest byte, which is
    // stored first, so changing that one byte is enough.
    bytes[0] = 193;
    BalancerRun run;
    // Values other than the defaults show that reading resets the coefficient and does not leave
    // what the record held before.
    run.setCoefficient(1.0, 2.0);
    int64_t position = 0;
    ASSERT_TRUE(readFromBytes(run, bytes, &position));
    EXPECT_EQ(position, 193);
    EXPECT_EQ(run.amplitude, 3.0);
    EXPECT_EQ(run.coefficient.amplitude, kNoValue);
    EXPECT_EQ(run.coefficient.phase, kNoValue);
    EXPECT_EQ(run.coefficient.unit, Unit(UnitMetrePerSecond, PrefixMilli));
}

// Rejecting turns warnings into errors: 0x08 joins the 0x01 already in the status to give 0x09,
// and both pairs of mass and angle are cleared.
TEST(BalancerRun, RejectWarnings)
{
    BalancerRun run;
    run.status = 0x01;
    run.warnings = 0x08;
    run.mass = 1.0;
    run.angle = 2.0;
    run.massTrialKept = 3.0;
    run.angleTrialKept = 4.0;
    run.amplitude = 5.0;
    run.rejectWarnings();
    EXPECT_EQ(run.status, 0x09);
    EXPECT_EQ(run.warnings, 0);
    EXPECT_EQ(run.mass, kNoValue);
    EXPECT_EQ(run.angle, kNoValue);
    EXPECT_EQ(run.massTrialKept, kNoValue);
    EXPECT_EQ(run.angleTrialKept, kNoValue);
    EXPECT_EQ(run.amplitude, 5.0); // the measurement stays

    // Without a warning the call must change nothing, so a result that is already there survives.
    BalancerRun quiet;
    quiet.mass = 1.0;
    quiet.rejectWarnings();
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.mass, 1.0);
}

// The length of 5 is the four length bytes plus the single channel byte.
TEST(BalancerPlaneEntry, FiveByteBlock)
{
    BalancerPlaneEntry entry;
    entry.channel = 2;
    const std::vector<uint8_t> expected = GoldenBytes().u32(5).u8(2);
    EXPECT_EQ(writtenBytes(entry), expected);
    BalancerPlaneEntry back;
    ASSERT_TRUE(readFromBytes(back, expected));
    EXPECT_TRUE(back.equals(entry));
}

// Plane 2 lies outside a plot of two planes, so its point is dropped and its length of 100 must
// not reach the maximum, which stays at 5 from the point (3, 4).
TEST(PlaneRunVectors, PointsOfPlanesInsideThePlotOnly)
{
    PlaneRunVectors plot;
    plot.setup(2, Unit(UnitMetrePerSecond, PrefixMilli), 0);
    EXPECT_EQ(plot.maxMagnitude(), 0.0);
    plot.addPoint(0, { 3.0, 4.0 });
    plot.addPoint(1, { -1.0, 0.0 });
    plot.addPoint(2, { 100.0, 0.0 });
    EXPECT_EQ(plot.points[0].size(), 1u);
    EXPECT_EQ(plot.points[1].size(), 1u);
    EXPECT_DOUBLE_EQ(plot.maxMagnitude(), 5.0);

    // A second setup starts over: the plane count shrinks and the points of the earlier plot are
    // gone.
    plot.setup(1, Unit(UnitG), 1);
    EXPECT_EQ(plot.points.size(), 1u);
    EXPECT_TRUE(plot.points[0].empty());
}
