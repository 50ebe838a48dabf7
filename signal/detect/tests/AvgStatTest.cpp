/*
 * Checks the averagers behind AvgStat: linear, RMS, minimum, maximum and median, each as a block
 * that restarts or as a moving window. Values go in through addCyclic or add, which overwrite
 * their argument with the current average, so the tests read the result from the variable they
 * passed in. Further tests cover how the factories set count and index, the behaviour at index 0
 * and at count 0, and that adding values does not allocate.
 */
#include "signal/detect/AvgStat.h"
#include "testing/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using SignalAnalysis::AvgStat;
using SignalAnalysis::CreateAvgStat;

namespace {

// The averages after each value, the way the dc value kind feeds its averager.
std::vector<double> cyclic(AvgStat& averager, const std::vector<double>& values)
{
    std::vector<double> out;
    for (double value : values) {
        // value is a copy of the list element, so overwriting it leaves the input list unchanged.
        addCyclic(averager, value);
        out.push_back(value);
    }
    return out;
}

} // namespace

TEST(AvgStat, AveragesInSequence)
{
    struct Case {
        const char* name;
        uint32_t count;
        int32_t type;
        int32_t detector;
        bool moving;
        std::vector<double> values;
        std::vector<double> expected;
    };
    // The columns after the name are count, type, detector and moving. With count 3 and inputs 2,
    // 4, 6, 10, the block starts again at the fourth value and gives 10, while the window drops
    // the 2 and gives (4 + 6 + 10) / 3. The median block of 1, 5, 3, 7 averages the middle pair
    // when the count is even: (1 + 5) / 2 = 3 and (3 + 5) / 2 = 4. Detector 0 or 6 gives RMS only
    // with type 0; types 1 and 2 keep their extremes.
    const Case cases[] = {
        { "linear block restarts", 3, 0, 1, false, { 2, 4, 6, 10 }, { 2, 3, 4, 10 } },
        { "linear window", 3, 0, 1, true, { 2, 4, 6, 10 }, { 2, 3, 4, 20.0 / 3.0 } },
        { "rms of 3 and 4", 2, 0, 0, false, { 3, 4 }, { 3, std::sqrt(12.5) } },
        { "rms for scaled peak", 2, 0, 6, false, { 3, 4 }, { 3, std::sqrt(12.5) } },
        { "median block", 4, 3, 1, false, { 1, 5, 3, 7 }, { 1, 3, 3, 4 } },
        { "median window", 2, 3, 1, true, { 1, 5, 3, 7 }, { 1, 3, 4, 5 } },
        { "minimum, not rms", 3, 2, 0, false, { 5, 3, 4, 9 }, { 5, 3, 3, 9 } },
        { "maximum", 3, 1, 0, false, { 5, 3, 8, 1 }, { 5, 5, 8, 1 } },
        { "minimum window", 2, 2, 1, true, { 5, 3, 4, 9 }, { 5, 3, 3, 4 } },
        { "maximum window", 2, 1, 1, true, { 5, 3, 4, 9 }, { 5, 5, 4, 9 } },
        { "rms window", 2, 0, 7, true, { 3, 4, 0 }, { 3, std::sqrt(12.5), std::sqrt(8.0) } },
        { "count 1 passes values", 1, 0, 1, false, { 7, 2 }, { 7, 2 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto averager = CreateAvgStat(c.count, c.type, c.detector, c.moving);
        const std::vector<double> out = cyclic(*averager, c.values);
        ASSERT_EQ(out.size(), c.expected.size());
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_NEAR(out[i], c.expected[i], 1e-12) << "value " << i;
        }
    }
}

TEST(AvgStat, FactoryPreparesCounts)
{
    auto single = CreateAvgStat(1, 0, 0, false);
    EXPECT_EQ(single->count, 1u);
    EXPECT_EQ(single->index, 1u) << "a count of 1 is not reset";
    auto block = CreateAvgStat(4, 0, 0, false);
    EXPECT_EQ(block->index, 0u);

    // Null fields fall back to defaults, here a count of 1.
    auto fromDefinition = createAvgStatFrom(nullptr, nullptr, nullptr, false);
    EXPECT_EQ(fromDefinition->count, 1u);
    const uint8_t five = 5;
    const uint32_t median = 3;
    auto withFields = createAvgStatFrom(&five, &median, nullptr, false);
    EXPECT_EQ(withFields->count, 5u);
    EXPECT_NE(dynamic_cast<SignalAnalysis::AvgStatMed*>(withFields.get()), nullptr);

    // The window holds only the 6 when it is restarted. The following 0 then gives (6 + 0) / 2 =
    // 3, which shows that the 6 was kept; a cleared window would give 0.
    auto moving = CreateAvgStat(3, 0, 1, true);
    double value = 6.0;
    addCyclic(*moving, value);
    restartAverage(*moving);
    EXPECT_EQ(moving->index, 1u) << "a moving window stays filled";
    value = 0.0;
    addCyclic(*moving, value);
    EXPECT_EQ(value, 3.0);
}

TEST(AvgStat, NoDivisionBeforeValuesAndBoundedWindows)
{
    // Asked for a mean while the index still says no value was taken.
    SignalAnalysis::AvgStatLin linear(3);
    linear.index = 0;
    linear.reset();
    double value = 4.0;
    linear.add(value);
    EXPECT_EQ(value, 4.0);
    // The RMS of the single value -4 is sqrt(16) = 4, so the sign is lost.
    SignalAnalysis::AvgStatSqr rms(3);
    rms.index = 0;
    rms.reset();
    value = -4.0;
    rms.add(value);
    EXPECT_EQ(value, 4.0);

    // A moving average of count 0 keeps one value instead of growing.
    auto zero = CreateAvgStat(0, 0, 1, true);
    std::vector<double> out;
    for (double v : { 1.0, 2.0, 9.0 }) {
        zero->add(v);
        out.push_back(v);
    }
    EXPECT_EQ(out, (std::vector<double> { 1, 2, 9 }));
    EXPECT_EQ(zero->index, 1u);
}

TEST(AvgStat, AddingAllocatesNothing)
{
    // The averagers are built before the counter exists, so their own allocations stay out of the
    // count. With a count of 5, the 40 rounds also pass through several block restarts and window
    // wraps.
    std::vector<std::unique_ptr<AvgStat>> averagers;
    for (int type = 0; type <= 3; ++type) {
        for (bool moving : { false, true }) {
            averagers.push_back(CreateAvgStat(5, type, 0, moving));
        }
    }
    testing_support::AllocationCounter allocations;
    for (int i = 0; i < 40; ++i) {
        for (auto& averager : averagers) {
            double value = i * 0.5;
            addCyclic(*averager, value);
        }
    }
    EXPECT_EQ(allocations.count(), 0);
}
