/*
 * Two simulated probes at 45 and 135 degrees watch a shaft that moves on a known ellipse or
 * circle, and the orbit and Smax computed from them must give that path back. The path is turned
 * into probe readings by the inverse of the transform under test, so expected values follow
 * directly from the semi-axes. Each test sets the parameters and rebinds, feeds both channels,
 * starts the rig and then the processor, settles, and runs to completion within a limited number
 * of blocks. The last test lets trigger marks decide how much is collected and also covers marks
 * that fail to come.
 */
#include "core/buffer/DataBufferOrbit.h"
#include "core/buffer/DataBufferStatic.h"
#include "core/result/ResultStatus.h"
#include "signal/processor/DataProcessorOrbit.h"
#include "signal/processor/tests/ProcessorFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace processor_testing;

namespace {

using std::numbers::pi;
constexpr double angleA = 45.0;
constexpr double angleB = 135.0;

const k6200::Unit millimetrePerSecond(k6200::UnitMetrePerSecond, k6200::PrefixMilli);

// What a probe at the angle reads of the shaft at (x, y), as the orbit transform takes it.
double probe(double angle, double x, double y)
{
    const double a = angle * pi / 180.0;
    // At 45 degrees this is -0.707 (x + y) and at 135 degrees -0.707 (x - y). A shaft at (3, 0)
    // therefore reads about -2.12 on both probes.
    return -(x * std::sin(a) + y * std::cos(a));
}

// An elliptic path at 25 Hz, semi-axes rx and ry.
void ellipse(Rig& rig, double rx, double ry)
{
    for (int c = 0; c < 2; ++c) {
        const double angle = c == 0 ? angleA : angleB;
        // The lambda copies the angle and the semi-axes, because the rig calls it long after this
        // function has returned. Both channels compute the same phase for the same sample, which
        // keeps the pair on one path.
        rig.setSignal(c, [=](int64_t n) {
            const double phase = 2.0 * pi * 25.0 * static_cast<double>(n) / kUnitRate;
            return probe(angle, rx * std::cos(phase), ry * std::sin(phase));
        });
    }
}

class ProbePairs : public testing::Test {
protected:
    void SetUp() override
    {
        resetInstrument();
        k6200::InstrumentState& state = k6200::InstrumentState::instance();
        // Channel 0 gets 45 degrees and channel 1 gets 135, the same pairing that ellipse() uses.
        // If the two disagreed, the recovered path would be turned or mirrored.
        for (int c = 0; c < 2; ++c) {
            k6200::SensorAC sensor = *unit().acSensor(c);
            sensor.angle = static_cast<float>(c == 0 ? angleA : angleB);
            state.setAcSensor(c, sensor);
        }
    }
    void TearDown() override { resetInstrument(); }

    // With trigger control on, samples is the number of trigger intervals to collect and no longer
    // a sample count.
    static void define(Measurement& m, uint32_t samples, uint8_t averages, uint8_t triggerControlled = 0)
    {
        m.params().setUnit(&millimetrePerSecond);
        m.params().setSampleCount(&samples);
        m.params().setAverageCount(&averages);
        m.params().setTriggerControlFlag(&triggerControlled);
        m.rebind();
    }
};

} // namespace

TEST_F(ProbePairs, OrbitOfAnEllipse)
{
    Measurement m(k6200::DataTypeOrbit);
    define(m, 4096, 1);
    Rig rig;
    ellipse(rig, 3.0, 2.0);
    rig.start(0);
    DataProcessorOrbit orbit;
    ASSERT_TRUE(initAndStart(orbit, m, rig));
    rig.settle(2);
    ASSERT_TRUE(rig.runUntilComplete(orbit, 8));
    auto& buffer = m.as<k6200::DataBufferOrbit>();
    // Stops the test before the loops below index 4096 elements of the arrays.
    ASSERT_EQ(buffer.header.dataLength, 4096);
    double largestX = 0.0;
    double largestY = 0.0;
    for (uint32_t i = 0; i < 4096; ++i) {
        // Each point must satisfy the ellipse equation. That alone would also hold for a path
        // stuck at one point, so the largest deflections are checked as well.
        ASSERT_NEAR(std::pow(buffer.x[i] / 3.0, 2) + std::pow(buffer.y[i] / 2.0, 2), 1.0, 0.02) << i;
        largestX = std::max(largestX, std::abs(buffer.x[i]));
        largestY = std::max(largestY, std::abs(buffer.y[i]));
    }
    EXPECT_NEAR(largestX, 3.0, 0.03);
    EXPECT_NEAR(largestY, 2.0, 0.03);
    // One scale fits all four arrays: X reaches further than either probe.
    double low = 0.0;
    double high = 0.0;
    for (const auto* array : { &buffer.a, &buffer.b, &buffer.x, &buffer.y }) {
        // The probes swing by sqrt((9 + 4) / 2), about 2.55, while X reaches 3, so X sets both
        // limits. Starting from 0 does no harm, as the signals swing to both sides of it.
        low = std::min(low, *std::min_element(array->begin(), array->begin() + 4096));
        high = std::max(high, *std::max_element(array->begin(), array->begin() + 4096));
    }
    // The limits must be actual elements of the arrays, hence exact equality.
    EXPECT_EQ(buffer.minimum, low);
    EXPECT_EQ(buffer.maximum, high);
    EXPECT_NEAR(buffer.maximum, 3.0, 0.03);
    EXPECT_NEAR(buffer.minimum, -3.0, 0.03);
}

TEST_F(ProbePairs, SmaxOfACircleIsItsRadius)
{
    // The radius is constant, so averaging three results must give the same 1.5 as one. The
    // averages in the header tell the cases apart.
    for (uint8_t averages : { 1, 3 }) {
        SCOPED_TRACE(int { averages });
        Measurement m(k6200::DataTypeSmax);
        define(m, 4096, averages);
        Rig rig;
        ellipse(rig, 1.5, 1.5);
        rig.start(0);
        DataProcessorSmax smax;
        ASSERT_TRUE(initAndStart(smax, m, rig));
        rig.settle(2);
        ASSERT_TRUE(rig.runUntilComplete(smax, 16));
        EXPECT_NEAR(m.as<k6200::DataBufferStatic>().value, 1.5, 0.015);
        EXPECT_EQ(m.buffer->header.averages, averages);
    }
}

TEST_F(ProbePairs, TriggerControlledKindsCollectTriggerIntervals)
{
    unit().workingTrigger.triggerSource = 4;
    // R = 2 trigger intervals of 0.25 s: an orbit of 2048 samples at 4096/s, an Smax of the
    // circle; with a single trigger the store (4 s for R = 2) fills first: empty results with the
    // low-speed bit.
    std::vector<int64_t> marks;
    for (int64_t k = 4; k < 64; ++k) {
        // The marks are 16384 samples apart, from 1 s up to 15.75 s.
        marks.push_back(k * kUnitRate / 4);
    }
    struct Case {
        k6200::DataType type;
        bool withTriggers;
    };
    for (const Case& c : { Case { k6200::DataTypeOrbit, true }, Case { k6200::DataTypeSmax, true },
             Case { k6200::DataTypeOrbit, false }, Case { k6200::DataTypeSmax, false } }) {
        SCOPED_TRACE(testing::Message() << c.type << (c.withTriggers ? " triggered" : " silent"));
        Measurement m(c.type);
        // Two intervals and one average, with trigger control on.
        define(m, 2, 1, 1);
        Rig rig;
        ellipse(rig, 1.5, 1.5);
        // The silent cases keep a single mark: an interval can begin, but no second mark ends it.
        rig.setTriggers(c.withTriggers ? marks : std::vector<int64_t> { marks.front() });
        rig.start(4);
        // Held by the base class, so that both kinds go through the same start and run steps.
        std::unique_ptr<DataProcessor> processor;
        if (c.type == k6200::DataTypeOrbit) {
            processor = std::make_unique<DataProcessorOrbitSpeedControled>();
        } else {
            processor = std::make_unique<DataProcessorSmaxSpeedControled>();
        }
        ASSERT_TRUE(initAndStart(*processor, m, rig));
        rig.settle(1);
        ASSERT_TRUE(rig.runUntilComplete(*processor, 24));
        const uint32_t status = m.buffer->header.status;
        if (!c.withTriggers) {
            // A result cut short is empty, so its status is all there is to check and the value
            // checks are skipped.
            EXPECT_NE(status & ResultStatus::LowSpeed, 0u);
            continue;
        }
        EXPECT_EQ(status & ResultStatus::LowSpeed, 0u);
        if (c.type == k6200::DataTypeOrbit) {
            // Two intervals of 0.25 s at 4096 samples per second make 2048. One sample either way
            // is allowed for where the marks fall.
            EXPECT_NEAR(m.buffer->header.dataLength, 2048, 1);
            EXPECT_NEAR(m.as<k6200::DataBufferOrbit>().maximum, 1.5, 0.03);
        } else {
            EXPECT_NEAR(m.as<k6200::DataBufferStatic>().value, 1.5, 0.015);
        }
    }
}
