/*
 * Pins the rules that keep balancer settings and typed entries usable: the arrangement that suits
 * a plane count, the separation of two channels, the limits of typed counts, the mode codes and
 * the entry ranges. The rules are called as free functions on literal values, so the tests share
 * no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "core/balancer/BalancerSettings.h"
#include "core/units/Unit.h"
#include "module/balancer/model/BalancerEntryRanges.h"
#include "module/balancer/model/BalancerSettingsRules.h"

using namespace k6200;

TEST(BalancerSettingsRules, ArrangementFollowsThePlaneCount)
{
    struct Case {
        int32_t from;
        uint32_t planes;
        int32_t to;
    };
    // Going to one plane and back does not restore each arrangement: OverhungRotorTwoPlanes
    // becomes UndefinedOnePlane, which returns as UndefinedTwoPlanes. The last two rows already
    // fit their plane count and stay as they are.
    const Case cases[] = {
        { InsideRotorTwoPlanes, 1, InsideRotorOnePlane },
        { TwoOutsideRotors, 1, OverhungRotorOnePlane },
        { OverhungRotorTwoPlanes, 1, UndefinedOnePlane },
        { UndefinedTwoPlanes, 1, UndefinedOnePlane },
        { InsideRotorOnePlane, 2, InsideRotorTwoPlanes },
        { OverhungRotorOnePlane, 2, TwoOutsideRotors },
        { UndefinedOnePlane, 2, UndefinedTwoPlanes },
        { OverhungRotorTwoPlanes, 2, OverhungRotorTwoPlanes },
        { OverhungRotorOnePlane, 1, OverhungRotorOnePlane },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(arrangementForPlanes(c.from, c.planes), c.to) << c.from << " to " << c.planes << " planes";
    }
}

TEST(BalancerSettingsRules, ChannelsOfTwoPlanes)
{
    struct Case {
        uint8_t a, b;
        bool single, choseB;
        int count;
        uint8_t wantA, wantB;
    };
    // The channel chosen last keeps its value and the other one yields. A yielding A tries the
    // channel below first, a yielding B the one above, and each turns the other way at the end of
    // the range: with 8 channels, 7 and 7 become 7 and 6.
    const Case cases[] = {
        { 1, 1, false, true, 8, 0, 1 }, // B chosen on 1: A moves below
        { 0, 0, false, true, 8, 1, 0 }, // nothing below 0: A moves above
        { 1, 1, false, false, 8, 1, 2 }, // A chosen: B moves above
        { 7, 7, false, false, 8, 7, 6 }, // nothing above the last channel
        { 2, 5, false, true, 8, 2, 5 }, // apart already
        { 2, 5, true, true, 8, 5, 5 }, // one input: the chosen channel wins
        { 2, 5, true, false, 8, 2, 2 },
    };
    for (const Case& c : cases) {
        // The function changes both channels in place, so it works on copies and the failure text
        // can still show the starting pair.
        uint8_t a = c.a;
        uint8_t b = c.b;
        keepChannelsApart(a, b, c.single, c.choseB, c.count);
        EXPECT_EQ(a, c.wantA) << int(c.a) << "," << int(c.b);
        EXPECT_EQ(b, c.wantB) << int(c.a) << "," << int(c.b);
    }
}

TEST(BalancerSettingsRules, TypedCountsAreHeldInAByteNeverWrapped)
{
    // The two counts have different floors: a blade count too small to use becomes 0, an average
    // count too small becomes 1. Both stop at 255, the most a byte holds.
    EXPECT_EQ(typedBladeCount(L"2"), 0) << "fewer than 3 blades are not used";
    EXPECT_EQ(typedBladeCount(L"12"), 12);
    EXPECT_EQ(typedBladeCount(L"256"), 255) << "256 would wrap to 0";
    EXPECT_EQ(typedBladeCount(L"259"), 255) << "259 would wrap to 3";
    EXPECT_EQ(typedBladeCount(L"x"), 0);
    EXPECT_EQ(typedAverageCount(L"300"), 255) << "300 would wrap to 44";
    EXPECT_EQ(typedAverageCount(L"257"), 255);
    EXPECT_EQ(typedAverageCount(L"0"), 1);
    EXPECT_EQ(typedAverageCount(L"-5"), 1);
    EXPECT_EQ(typedAverageCount(L"16"), 16);
}

TEST(BalancerSettingsRules, MeasurementModeCodesMeanTheSameEverywhere)
{
    // The settings' default, the dialog's choices and the units' stop mode all read 1 as single.
    EXPECT_EQ(BalancerSettings {}.measMode, measModeSingle);
    EXPECT_EQ(unitStopModeFor(measModeSingle), 0u) << "single: the run ends with one result each";
    EXPECT_EQ(unitStopModeFor(measModeOnlineMeter), 1u) << "online meter: the results go on";
}

TEST(BalancerEntryRanges, TypedValuesOutsideTheirRangesAreRefused)
{
    // The limits hold across units: 60000 rpm is 1000 Hz and passes, while 60060 rpm is 1001 Hz
    // and is refused.
    const Unit gram(UnitGram);
    const Unit kilogram(UnitGram, PrefixKilo);
    const Unit hertz(UnitHertz);
    const Unit rpm(UnitRpm);
    EXPECT_FALSE(trialMassInRange(0.005, gram));
    EXPECT_TRUE(trialMassInRange(0.01, gram));
    // The sign does not count against a mass: -0.01 g passes just as 0.01 g does. The phase
    // likewise reaches down to -360.
    EXPECT_TRUE(trialMassInRange(-0.01, gram));
    EXPECT_TRUE(trialMassInRange(1000.0, kilogram));
    EXPECT_FALSE(trialMassInRange(1000.5, kilogram));
    EXPECT_TRUE(speedInRange(1000.0, hertz));
    EXPECT_FALSE(speedInRange(1001.0, hertz));
    EXPECT_FALSE(speedInRange(0.05, hertz));
    EXPECT_TRUE(speedInRange(60000.0, rpm));
    EXPECT_FALSE(speedInRange(60060.0, rpm));
    EXPECT_FALSE(amplitudeInRange(0.005));
    EXPECT_TRUE(amplitudeInRange(999999.0));
    EXPECT_FALSE(phaseInRange(360.5));
    EXPECT_TRUE(phaseInRange(-360.0));
    EXPECT_FALSE(influenceAmplitudeInRange(0.0));
}
