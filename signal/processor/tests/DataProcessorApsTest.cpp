/*
 * Runs the revolution-locked processors on a synthetic shaft and compares their vectors with
 * values worked out from the signal. The signals are sums of cosines at orders of the shaft, with
 * trigger marks at the revolution starts, so amplitudes must come out as RMS and phases as the
 * angles put in. A test sets the measurement's parameters, prepares and starts the rig, starts the
 * processor, lets the rig settle and then runs until the average is complete.
 */
#include "core/buffer/DataBufferAps.h"
#include "core/buffer/DataBufferOrders.h"
#include "core/result/ResultStatus.h"
#include "core/util/NoValue.h"
#include "core/util/NoValueMath.h"
#include "core/util/OrdersParam.h"
#include "signal/processor/DataProcessorAps.h"
#include "signal/processor/DataProcessorFOrbit.h"
#include "signal/processor/DataProcessorOrda.h"
#include "signal/processor/tests/ProcessorFixture.h"
#include "testing/Angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace processor_testing;

namespace {

using std::numbers::pi;
// The rig's tacho runs on whole samples: 2621 samples per revolution.
constexpr int64_t period = 2621;
// About 25 Hz: 65536 raw samples per second / 2621 = 25.004.
constexpr double shaft = double { kUnitRate } / period;

using testing_support::radians;

// Components at orders of the rig's shaft; the tacho marks revolution starts (sample 0, period ...).
Signal orders(std::vector<std::tuple<double, double, double>> components) // order, amplitude, phase (deg)
{
    // The components are captured by value because the returned signal is called long after the
    // argument is gone.
    return [components](int64_t n) {
        double x = 0.0;
        for (const auto& [order, amplitude, phase] : components) {
            x += amplitude * std::cos(2.0 * pi * order * static_cast<double>(n) / period + radians(phase));
        }
        return x;
    };
}

// The tacho trigger: a mark at every revolution start the tacho meter reports.
void tachoTrigger(Rig& rig, int64_t revolutions = 400)
{
    rig.setTacho(shaft);
    std::vector<int64_t> marks;
    // Marks begin at the end of the first revolution, not at sample 0. The default 400 revolutions
    // cover 1,048,400 samples, about 16 s of signal, so a test that runs longer has to ask for
    // more.
    for (int64_t k = 1; k <= revolutions; ++k) {
        marks.push_back(k * period);
    }
    rig.setTriggers(marks);
}

const k6200::Unit millimetrePerSecond(k6200::UnitMetrePerSecond, k6200::PrefixMilli);
const k6200::Unit micrometre(k6200::UnitMetre, k6200::PrefixMicro);

class Revolutions : public testing::Test {
protected:
    void SetUp() override
    {
        // The reset has to come first, or it could undo the trigger source chosen on the next
        // line.
        resetInstrument();
        unit().workingTrigger.triggerSource = 4;
    }
    void TearDown() override { resetInstrument(); }

    static void define(Measurement& m, const k6200::Unit& unit, uint8_t averages)
    {
        m.params().setUnit(&unit);
        m.params().setAverageCount(&averages);
        // Rebinding comes last, when both the unit and the average count are in place.
        m.rebind();
    }
};

} // namespace

TEST_F(Revolutions, OneTimesVectorOfTheShaft)
{
    struct Case {
        const char* name;
        const k6200::Unit& unit;
        double amplitude; // RMS in the measurement unit
        double phase;
    };
    // 3 mm/s at 40 degrees; as a displacement divided by omega (mm to um: x 1000), 90 degrees back.
    const double omega = 2.0 * pi * shaft;
    // With omega about 157.1 rad/s the displacement is 2121.3 / 157.1, about 13.5 um RMS.
    // Integrating a cosine turns its phase back by a quarter turn, hence 40 - 90 = -50 degrees.
    const Case cases[] = {
        { "velocity", millimetrePerSecond, 3.0 / std::sqrt(2.0), 40.0 },
        { "displacement", micrometre, 3000.0 / std::sqrt(2.0) / omega, -50.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Measurement m(k6200::DataTypeAps);
        define(m, c.unit, 1);
        Rig rig;
        // The second component, at twice the shaft speed, must leave no trace in the 1x vector.
        rig.setSignal(0, orders({ { 1.0, 3.0, 40.0 }, { 2.0, 1.0, 0.0 } }));
        tachoTrigger(rig);
        rig.start(4);
        DataProcessorAps aps;
        ASSERT_TRUE(initAndStart(aps, m, rig));
        rig.settle(1);
        ASSERT_TRUE(rig.runUntilComplete(aps, 8));
        auto& buffer = m.as<k6200::DataBufferAps>();
        EXPECT_NEAR(buffer.amplitude, c.amplitude, c.amplitude * 0.01);
        EXPECT_NEAR(buffer.phase, c.phase, 1.0);
        EXPECT_NEAR(buffer.header.speed, shaft, 0.01);
        EXPECT_EQ(buffer.header.averages, 1);
        // The shaft's 25 Hz must lie within the speed limits, so neither speed bit may be set.
        EXPECT_EQ(buffer.header.status & (ResultStatus::LowSpeed | ResultStatus::HighSpeed), 0u);
    }
}

// Follows one processor through a finished average of three and then through a loss of speed. The
// buffer reference is taken once and shows the later result as well, since both runs write to the
// same measurement.
TEST_F(Revolutions, OneTimesAveragesAndRestartsWithoutSpeed)
{
    Measurement m(k6200::DataTypeAps);
    define(m, millimetrePerSecond, 3);
    Rig rig;
    rig.setSignal(0, orders({ { 1.0, 1.0, -120.0 } }));
    tachoTrigger(rig);
    rig.start(4);
    DataProcessorAps aps;
    ASSERT_TRUE(initAndStart(aps, m, rig));
    rig.settle(1);
    ASSERT_TRUE(rig.runUntilComplete(aps, 12));
    auto& buffer = m.as<k6200::DataBufferAps>();
    EXPECT_EQ(buffer.header.averages, 3);
    EXPECT_NEAR(buffer.amplitude, 1.0 / std::sqrt(2.0), 0.01);
    EXPECT_NEAR(buffer.phase, -120.0, 1.0);

    // The tacho stops: the next result is empty with the low-speed bit after the longest
    // revolution (2 s at the 0.5 Hz minimum speed).
    rig.setTacho(0.0);
    // The tacho signal and the speed reading are separate inputs of the rig, so both are set to
    // zero.
    rig.setSpeed(0.0);
    ASSERT_TRUE(rig.runUntilComplete(aps, 16));
    EXPECT_NE(buffer.header.status & ResultStatus::LowSpeed, 0u);
    // A count of 1 shows that the empty result stands alone and is not mixed into the three good
    // averages before it.
    EXPECT_EQ(buffer.header.averages, 1);
    EXPECT_TRUE(isNoValue(buffer.amplitude));
    EXPECT_TRUE(isNoValue(buffer.phase));
}

TEST_F(Revolutions, OrdersOneTwoAndHalf)
{
    struct Case {
        uint8_t halfOrder;
        uint8_t averages;
    };
    // Covers the half order switched off, switched on in a single result, and switched on over
    // four averages, where a phase that jumped between windows would show.
    for (const Case& c : { Case { 0, 1 }, Case { 1, 1 }, Case { 1, 4 } }) {
        SCOPED_TRACE(testing::Message() << "half " << int { c.halfOrder } << " averages " << int { c.averages });
        Measurement m(k6200::DataTypeOrda);
        OrdersParam ordersParam { c.halfOrder, 10 };
        m.params().setOrders(&ordersParam);
        define(m, millimetrePerSecond, c.averages);
        Rig rig;
        rig.setSignal(0, orders({ { 1.0, 2.0, 30.0 }, { 2.0, 1.0, -60.0 }, { 0.5, 0.5, 45.0 } }));
        tachoTrigger(rig);
        rig.start(4);
        DataProcessorOrda orda;
        ASSERT_TRUE(initAndStart(orda, m, rig));
        rig.settle(1);
        ASSERT_TRUE(rig.runUntilComplete(orda, 24));
        auto& buffer = m.as<k6200::DataBufferOrda>();
        const auto& amplitude = buffer.amplitudes[0];
        const auto& phase = buffer.phases[0];
        EXPECT_EQ(buffer.header.averages, c.averages);
        // Entry n holds order n, and entry 0 is set aside for the half order. Order 1 with peak 2
        // must give 2 / sqrt(2) = 1.414 RMS.
        EXPECT_NEAR(amplitude[1], 2.0 / std::sqrt(2.0), 0.015);
        EXPECT_NEAR(phase[1], 30.0, 1.0);
        EXPECT_NEAR(amplitude[2], 1.0 / std::sqrt(2.0), 0.01);
        EXPECT_NEAR(phase[2], -60.0, 1.0);
        // The signal has no third order, so this entry shows how little leaks over from its
        // neighbours.
        EXPECT_LT(amplitude[3], 0.01);
        // Order 1 is the strongest component, so the maximum must be that very entry.
        EXPECT_NEAR(buffer.maximum, amplitude[1], 1e-12);
        if (c.halfOrder) {
            EXPECT_NEAR(amplitude[0], 0.5 / std::sqrt(2.0), 0.01);
            // Every window starts on the same tacho mark parity: the averaged phase is stable and
            // either the component's phase or half a turn of order 0.5 away from it.
            ASSERT_FALSE(isNoValue(phase[0]));
            // Both permitted phases map to 90: a phase of 45 gives 45 - 45 + 90 = 90, and 225
            // gives 270, which normalizes to -90 and has the magnitude 90.
            EXPECT_NEAR(std::abs(normalizeAngle180(phase[0] - 45.0 + 90.0)), 90.0, 1.0);
        } else {
            // The half-order component is still in the signal, but with the option off its entry
            // must stay without a value rather than read as zero.
            EXPECT_TRUE(isNoValue(amplitude[0]));
        }
    }
}

// A revolution kind whose trigger gate a test can look at.
template <typename Kind> class GateProbe : public Kind {
public:
    // The explicit this-> is needed because the trigger is a member of a base that depends on the
    // template parameter.
    bool gateOpen() const { return this->trigger.fired(); }
};

// Runs a kind to the end of a single average and reports the state its trigger gate is left in.
// The rig is not advanced afterwards, so the answer describes the moment of completion.
template <typename Kind> bool gateOpenAfterAFinishedAverage(k6200::DataType type, int32_t triggerMode)
{
    Measurement m(type);
    const uint8_t averages = 1;
    m.params().setUnit(&millimetrePerSecond);
    m.params().setAverageCount(&averages);
    m.rebind();
    Rig rig;
    rig.setSignal(0, orders({ { 1.0, 1.0, 0.0 } }));
    tachoTrigger(rig);
    rig.start(triggerMode);
    GateProbe<Kind> kind;
    // EXPECT is used instead of ASSERT because ASSERT leaves with a plain return, which a function
    // returning bool cannot do.
    EXPECT_TRUE(initAndStart(kind, m, rig));
    rig.settle(1);
    EXPECT_TRUE(rig.runUntilComplete(kind, 8));
    return kind.gateOpen();
}

// The two kinds must differ in both trigger modes: orders leave the gate open after completion,
// while the 1x vector closes it and has to wait for a new mark.
TEST_F(Revolutions, AFinishedOrderAverageKeepsTheGateOpenWhileAFinishedOneTimesVectorRearmsIt)
{
    for (int32_t triggerMode : { 1, 4 }) {
        SCOPED_TRACE(triggerMode);
        EXPECT_TRUE(gateOpenAfterAFinishedAverage<DataProcessorOrda>(k6200::DataTypeOrda, triggerMode));
        EXPECT_FALSE(gateOpenAfterAFinishedAverage<DataProcessorAps>(k6200::DataTypeAps, triggerMode));
    }
}

TEST_F(Revolutions, OrderCountIsClampedToTheStoredOrders)
{
    Measurement m(k6200::DataTypeOrda);
    // Asks for 40 orders. Order 10, the sole component of the signal, must still arrive in entry
    // 10 with its RMS of 0.707.
    OrdersParam ordersParam { 0, 40 };
    m.params().setOrders(&ordersParam);
    define(m, millimetrePerSecond, 1);
    Rig rig;
    rig.setSignal(0, orders({ { 10.0, 1.0, 0.0 } }));
    tachoTrigger(rig);
    rig.start(4);
    DataProcessorOrda orda;
    ASSERT_TRUE(initAndStart(orda, m, rig));
    rig.settle(1);
    ASSERT_TRUE(rig.runUntilComplete(orda, 8));
    EXPECT_NEAR(m.as<k6200::DataBufferOrda>().amplitudes[0][10], 1.0 / std::sqrt(2.0), 0.01);
}

TEST_F(Revolutions, FilteredOrbitMergesBothProbes)
{
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    // The probes are set a quarter turn apart, at 45 and 135 degrees. This happens before the
    // processor is initialised, and the other sensor settings are kept by editing a copy.
    for (int c = 0; c < 2; ++c) {
        k6200::SensorAC sensor = *unit().acSensor(c);
        sensor.angle = c == 0 ? 45.0f : 135.0f;
        state.setAcSensor(c, sensor);
    }
    Measurement m(k6200::DataTypeFilteredOrbit);
    define(m, millimetrePerSecond, 2);
    Rig rig;
    rig.setSignal(0, orders({ { 1.0, 2.0, 30.0 }, { 2.0, 0.5, 0.0 } }));
    rig.setSignal(1, orders({ { 1.0, 1.0, -60.0 } }));
    tachoTrigger(rig);
    rig.start(4);
    DataProcessorFOrbit orbit;
    ASSERT_TRUE(initAndStart(orbit, m, rig));
    rig.settle(1);
    ASSERT_TRUE(rig.runUntilComplete(orbit, 24));
    auto& buffer = m.as<k6200::DataBufferFOrbit>();
    EXPECT_EQ(buffer.header.averages, 2);
    // The 1x order is entry 1 of each channel (entry 0 is the half order).
    EXPECT_NEAR(buffer.amplitudes[0][1], 2.0 / std::sqrt(2.0), 0.015);
    EXPECT_NEAR(buffer.phases[0][1], 30.0, 1.0);
    EXPECT_NEAR(buffer.amplitudes[0][2], 0.5 / std::sqrt(2.0), 0.01);
    EXPECT_NEAR(buffer.amplitudes[1][1], 1.0 / std::sqrt(2.0), 0.01);
    EXPECT_NEAR(buffer.phases[1][1], -60.0, 1.0);
    // The maximum spans both channels: 1.414 on the first probe beats 0.707 on the second.
    EXPECT_NEAR(buffer.maximum, buffer.amplitudes[0][1], 1e-12);
    EXPECT_NEAR(buffer.header.speed, shaft, 0.01);
}
