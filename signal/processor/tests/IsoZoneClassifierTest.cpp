/*
 * Checks how an overall vibration value is graded into zones 1 to 4. setup() takes a measurement
 * definition and a machine class and derives three limits in the measurement's own unit and
 * detector, or leaves the classifier invalid if the two do not suit. classify() then compares a
 * value with those limits and hands back the zone and the limit that was exceeded. The tests cover
 * the limits, the behaviour exactly on a limit, and the inputs that must not be graded.
 */
#include "signal/processor/IsoZoneClassifier.h"

#include "core/measure/MeasParams.h"
#include "core/project/IsoMachineClass.h"
#include "core/util/NoValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// The defaults give the one band that is accepted, 10 to 1000 Hz, so a test needs to name only
// what it changes.
k6200::MeasParams overall(uint32_t detector, k6200::Unit unit, float fmin = 10.0f, float fmax = 1000.0f)
{
    k6200::MeasParams params(k6200::DataTypeWideband);
    params.setDetectType(&detector);
    params.setUnit(&unit);
    params.setBandFmin(&fmin);
    params.setBandFmax(&fmax);
    return params;
}

const k6200::Unit mmPerSecond(k6200::UnitMetrePerSecond, k6200::PrefixMilli);

} // namespace

TEST(IsoZoneClassifier, LimitsFollowClassDetectorAndUnit)
{
    struct Case {
        const char* name;
        uint8_t group;
        uint8_t foundation;
        uint32_t detector;
        k6200::Unit unit;
        double ab;
        double bc;
        double cd;
    };
    const double root2 = std::sqrt(2.0);
    // The base limits are RMS values in mm/s. A sine's peak is root2 times its RMS and its
    // peak-peak 2 * root2 times, so the scaled detectors raise the limits by the same factors: 4.5
    // becomes about 6.36 and 12.73. Other units convert them, so 2.3 mm/s is 0.0023 m/s or about
    // 0.0906 in/s.
    const Case cases[] = {
        { "group 1 rigid", 1, 0, 0, mmPerSecond, 2.3, 4.5, 7.1 },
        { "group 3 flexible", 3, 1, 0, mmPerSecond, 3.5, 7.1, 11.0 },
        { "group 2 rigid", 2, 0, 0, mmPerSecond, 1.4, 2.8, 4.5 },
        { "group 4 flexible as group 2", 4, 1, 0, mmPerSecond, 2.3, 4.5, 7.1 },
        { "scaled peak", 1, 0, 6, mmPerSecond, 2.3 * root2, 4.5 * root2, 7.1 * root2 },
        { "scaled peak-peak", 1, 0, 7, mmPerSecond, 2.3 * 2 * root2, 4.5 * 2 * root2, 7.1 * 2 * root2 },
        { "m/s", 1, 0, 0, k6200::Unit(k6200::UnitMetrePerSecond), 0.0023, 0.0045, 0.0071 },
        { "in/s", 1, 0, 0, k6200::Unit(k6200::UnitInchPerSecond), 2.3 / 25.4, 4.5 / 25.4, 7.1 / 25.4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const k6200::MeasParams params = overall(c.detector, c.unit);
        k6200::IsoMachineClass machine { c.group, c.foundation };
        IsoZoneClassifier classifier;
        classifier.setup(&params, &machine);
        ASSERT_TRUE(classifier.valid());
        EXPECT_NEAR(classifier.limitAB(), c.ab, 1e-12);
        EXPECT_NEAR(classifier.limitBC(), c.bc, 1e-12);
        EXPECT_NEAR(classifier.limitCD(), c.cd, 1e-12);
    }
}

TEST(IsoZoneClassifier, ZonesAreStrictlyAbove)
{
    const k6200::MeasParams params = overall(0, mmPerSecond);
    const k6200::IsoMachineClass machine { 1, 0 };
    IsoZoneClassifier classifier;
    classifier.setup(&params, &machine);
    struct Case {
        double value;
        int32_t zone;
        float limit;
    };
    // The sign is ignored, so -5.0 is graded as 5.0. 7.1 and 2.3 are limits themselves and stay in
    // the lower zone, so a limit that came out a rounding step too low would fail here. The
    // returned limit is the lower edge of the zone, and 0 in zone 1.
    const Case cases[] = {
        { -5.0, 3, 4.5f },
        { 7.1, 3, 4.5f },
        { 7.2, 4, 7.1f },
        { 2.3, 1, 0.0f },
        { 2.4, 2, 2.3f },
        { 0.0, 1, 0.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        int32_t zone = -1;
        float limit = -1.0f;
        classifier.classify(c.value, zone, limit);
        EXPECT_EQ(zone, c.zone);
        EXPECT_EQ(limit, c.limit);
    }
}

TEST(IsoZoneClassifier, UnsuitableMeasurementsAndMissingValuesGiveNoZone)
{
    const k6200::IsoMachineClass machine { 1, 0 };
    const k6200::IsoMachineClass undefined { 0, 0 };
    const k6200::IsoMachineClass beyond { 5, 0 };
    const k6200::MeasParams good = overall(0, mmPerSecond);
    const k6200::MeasParams spectrum(k6200::DataTypeSpec);
    const k6200::MeasParams displacement = overall(0, k6200::Unit(k6200::UnitMetre, k6200::PrefixMilli));
    const k6200::MeasParams acceleration = overall(0, k6200::Unit(k6200::UnitG));
    const k6200::MeasParams otherBand = overall(0, mmPerSecond, 2.0f);
    // The band is compared closely: a float can tell 1000.001 from 1000, and that difference alone
    // is enough to refuse.
    const k6200::MeasParams almostBand = overall(0, mmPerSecond, 10.0f, 1000.001f);
    // A true peak has no fixed ratio to the RMS, unlike the scaled peak, so the limits cannot be
    // converted for it.
    const k6200::MeasParams truePeak = overall(1, mmPerSecond);
    struct Case {
        const char* name;
        const k6200::MeasParams* params;
        const k6200::IsoMachineClass* machine;
    };
    const Case invalid[] = {
        { "no definition", nullptr, &machine },
        { "no class", &good, nullptr },
        { "group 0", &good, &undefined },
        { "group above 4", &good, &beyond },
        { "not an overall value", &spectrum, &machine },
        { "displacement", &displacement, &machine },
        { "acceleration", &acceleration, &machine },
        { "band from 2 Hz", &otherBand, &machine },
        { "band almost 10 to 1000 Hz", &almostBand, &machine },
        { "true peak", &truePeak, &machine },
    };
    for (const Case& c : invalid) {
        SCOPED_TRACE(c.name);
        IsoZoneClassifier classifier;
        classifier.setup(c.params, c.machine);
        EXPECT_FALSE(classifier.valid());
        // 9 is no real zone, so any write would show. The limit starts at -1 to prove that it is
        // set to 0 even without a zone. The value 100 would be far into zone 4 if it were graded.
        int32_t zone = 9;
        float limit = -1.0f;
        classifier.classify(100.0, zone, limit);
        EXPECT_EQ(zone, 9) << "the zone is left as it was";
        EXPECT_EQ(limit, 0.0f);
    }

    // This classifier is valid, so here it is the value alone that prevents grading.
    IsoZoneClassifier classifier;
    classifier.setup(&good, &machine);
    for (double missing : { kNoValue, std::numeric_limits<double>::quiet_NaN() }) {
        int32_t zone = 0;
        float limit = -1.0f;
        classifier.classify(missing, zone, limit);
        EXPECT_EQ(zone, 0) << "a missing value is not zone 4";
        EXPECT_EQ(limit, 0.0f);
    }
}
