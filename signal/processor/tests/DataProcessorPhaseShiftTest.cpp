#include "core/buffer/DataBufferAps.h"
#include "core/buffer/DataBufferPhaseShift.h"
#include "core/buffer/DataBufferUltrasound.h"
#include "core/util/NoValue.h"
#include "signal/processor/DataProcessorPhaseShift.h"
#include "signal/processor/tests/ProcessorFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace processor_testing;

namespace {

using std::numbers::pi;

class InnerPairs : public testing::Test {
protected:
    void SetUp() override { resetInstrument(); }
    void TearDown() override { resetInstrument(); }
};

// One average of a phase shift at 25 Hz between the rig's first two channels, run to its result.
bool measureOneAverageAt25Hz(Measurement& m, DataProcessorPhaseShift& shift, Rig& rig)
{
    const double hertz = 25.0;
    const uint8_t averages = 1;
    m.params().setPhaseShiftFrequency(&hertz);
    m.params().setAverageCount(&averages);
    m.rebind();
    rig.start(0);
    if (!initAndStart(shift, m, rig)) {
        return false;
    }
    rig.settle(1);
    return rig.runUntilComplete(shift, 24);
}

} // namespace

TEST_F(InnerPairs, PhaseShiftAtAFixedFrequency)
{
    // 25 Hz cut every 2621 samples: the signal's frequency is the one the revolutions measure.
    const double frequency = double { kUnitRate } / 2621;
    struct Case {
        double gain;
        double shift; // degrees, channel 2 against channel 1
        uint8_t averages;
        double expectedShift;
    };
    const Case cases[] = {
        { 1.0, 0.0, 1, 0.0 },
        { 0.5, 190.0, 3, -170.0 }, // brought into (-180, 180]
        { 2.0, -45.0, 2, -45.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shift);
        Measurement m(k6200::DataTypePhaseShift);
        const double hertz = 25.0;
        m.params().setPhaseShiftFrequency(&hertz);
        m.params().setAverageCount(&c.averages);
        m.rebind();
        Rig rig;
        rig.setSignal(0, sine(frequency, 1.0, 0.3));
        rig.setSignal(1, sine(frequency, c.gain, 0.3 + c.shift * pi / 180.0));
        rig.start(0);
        DataProcessorPhaseShift shift;
        ASSERT_TRUE(initAndStart(shift, m, rig));
        rig.settle(1);
        ASSERT_TRUE(rig.runUntilComplete(shift, 24));
        auto& buffer = m.as<k6200::DataBufferPhaseShift>();
        EXPECT_NEAR(buffer.ratio, c.gain, c.gain * 0.005);
        EXPECT_NEAR(buffer.phase, c.expectedShift, 0.5);
        EXPECT_NEAR(buffer.coherence, 1.0, 1e-4);
        EXPECT_EQ(buffer.header.averages, c.averages);
        // Both inner 1x measurements took their channel from the phase shift's definition.
        EXPECT_EQ(*buffer.channels.buffer(1).nodeParams().getChannel1(), 1);
        EXPECT_NEAR(buffer.header.speed, frequency, 0.01);
    }
}

TEST_F(InnerPairs, PhaseShiftOfASilentReferenceHasNoRatio)
{
    // A silent first channel: the first value of an average has no ratio (not infinity).
    Measurement m(k6200::DataTypePhaseShift);
    Rig rig;
    rig.setSignal(1, sine(25.0, 1.0));
    DataProcessorPhaseShift shift;
    ASSERT_TRUE(measureOneAverageAt25Hz(m, shift, rig));
    auto& buffer = m.as<k6200::DataBufferPhaseShift>();
    // Amplitude 0 gives no ratio rather than infinity.
    EXPECT_TRUE(isNoValue(buffer.ratio));
    EXPECT_EQ(buffer.header.averages, 1);
}

// Before a run starts the coefficient files its designs read are checked; a composite kind's
// designs are those of its inner processors, one per channel: a low-pass each, and no high-pass
// without a band's low edge or an integration.
TEST_F(InnerPairs, NamesTheCoefficientFilesOfItsInnerDesigns)
{
    Measurement m(k6200::DataTypePhaseShift);
    Rig rig;
    rig.setSignal(0, sine(25.0, 1.0));
    rig.setSignal(1, sine(25.0, 0.5));
    DataProcessorPhaseShift shift;
    ASSERT_TRUE(measureOneAverageAt25Hz(m, shift, rig));
    std::vector<const char*> files;
    shift.nameCoefficientFiles(files);
    EXPECT_EQ(std::vector<std::string>(files.begin(), files.end()),
        (std::vector<std::string> { "LP.txt", "LP.txt" }));
}

TEST_F(InnerPairs, UltrasoundLevelInDecibels)
{
    // A 40 kHz tone of 2 Pa peak on a unit sampling 196608 per second: 20 log10(2 / 0.001) dB and
    // the crest factor of a sine.
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    k6200::SensorAC microphone = *unit().acSensor(0);
    microphone.unit = k6200::Unit(k6200::UnitPascal);
    state.setAcSensor(0, microphone);
    Measurement m(k6200::DataTypeUltrasound);
    constexpr int32_t highRate = 196608;
    Rig rig(49152, highRate);
    rig.setSignal(0, sine(40000.0, 2.0, 0.0, highRate));
    rig.start(0);
    DataProcessorUltrasound ultrasound;
    ASSERT_TRUE(initAndStart(ultrasound, m, rig));
    rig.settle(2);
    ASSERT_TRUE(rig.runUntilComplete(ultrasound, 16));
    auto& buffer = m.as<k6200::DataBufferUltrasound>();
    EXPECT_NEAR(buffer.level, 20.0 * std::log10(2.0 / 0.001), 0.1);
    EXPECT_NEAR(buffer.crest, std::sqrt(2.0), 0.02);
}
