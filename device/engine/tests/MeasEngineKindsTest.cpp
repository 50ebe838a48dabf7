#include "device/engine/MeasEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/buffer/DataBufferAps.h"
#include "core/buffer/DataBufferCeps.h"
#include "core/buffer/DataBufferFresp.h"
#include "core/buffer/DataBufferMorav.h"
#include "core/buffer/DataBufferOrbit.h"
#include "core/buffer/DataBufferOrders.h"
#include "core/buffer/DataBufferPhaseShift.h"
#include "core/buffer/DataBufferStatic.h"
#include "core/buffer/DataBufferUltrasound.h"
#include "core/instrument/InstrumentState.h"
#include "core/result/ResultStatus.h"
#include "core/util/NoValue.h"
#include "core/util/NoValueMath.h"
#include "core/util/OrdersParam.h"
#include "device/usb/UsbUnitTable.h"
#include "platform/WideText.h"
#include "signal/filter/tests/FilterTestSupport.h"
#include "signal/morav/MoravReadout.h"
#include "signal/morav/MoravRecord.h"
#include "signal/morav/MoravRules.h"
#include "signal/processor/tests/ProcessorFixture.h"
#include "testing/EmulatedUnit.h"
#include "testing/LogCapture.h"
#include "testing/WaitUntil.h"
#include "text/sections/MoravTexts.h"

using namespace processor_testing;
using testing_support::waitUntil;

namespace {

// Runs the measurements on an engine until they are all complete (stop mode 0 ends the run).
class EngineRun : public testing::Test {
protected:
    void runToEnd(MeasEngine& engine, std::initializer_list<Measurement*> measurements)
    {
        ASSERT_TRUE(engine.open());
        for (Measurement* m : measurements) {
            int32_t status = -1;
            ASSERT_TRUE(engine.addBuffer(m->buffer.get(), status, errors, warnings))
                << m->params().dataType() << " " << status << " " << (errors.empty() ? std::string() : platform::toUtf8(errors.front()));
        }
        ASSERT_TRUE(engine.prepare(errors));
        ASSERT_TRUE(engine.start());
        ASSERT_TRUE(waitUntil([&] { return !engine.isRunning(); })) << "stop mode 0 ends by itself";
        engine.stopAndFreeAll();
    }

    testing_support::LogCapture log;
    std::vector<std::wstring> errors;
    std::vector<std::wstring> warnings;
};

// The computed unit: a 50 Hz cosine of 1 mm/s RMS on the first input, silence on the others and
// one tacho pulse per period.
class EngineKinds : public EngineRun {
protected:
    void SetUp() override
    {
        resetInstrument();
        k6200::InstrumentState::instance().useComputedUnits();
        engine.filterEnvironment() = filter_test::committedEnvironment();
    }
    void TearDown() override
    {
        engine.stopAndFreeAll();
        resetInstrument();
    }

    void runToEnd(std::initializer_list<Measurement*> measurements) { EngineRun::runToEnd(engine, measurements); }

    MeasEngine engine;
};

// The emulated USB unit streaming a signal of the test's. Its sensors give 100 mV per mm/s, so a
// tone of 100 mV peak is 1 mm/s peak.
class EmulatedKinds : public EngineRun {
protected:
    void SetUp() override
    {
        resetInstrument();
        table.set(0, "EMU0001");
        k6200::InstrumentState::instance().useHardwareUnits();
        engine.filterEnvironment() = filter_test::committedEnvironment();
    }
    void TearDown() override
    {
        engine.stopAndFreeAll();
        resetInstrument();
    }

    void runToEnd(const testing_support::EmulatedSignal& signal, std::initializer_list<Measurement*> measurements)
    {
        emulated->setSignal(signal);
        EngineRun::runToEnd(engine, measurements);
        EXPECT_EQ(k6200::InstrumentState::instance().unit(0)->status.errorCode(), 0);
    }

    static void setSensorAngle(int channel, float degrees)
    {
        k6200::SensorAC sensor = *unit().acSensor(channel);
        sensor.angle = degrees;
        k6200::InstrumentState::instance().setAcSensor(channel, sensor);
    }

    testing_support::EmulatedUnitDriver driver;
    std::shared_ptr<testing_support::EmulatedUnit> emulated = driver.add("EMU0001");
    UsbUnitTable table;
    MeasEngine engine { nullptr, driver, table };
};

constexpr double pi = std::numbers::pi;
constexpr double millivoltsPerMillimetrePerSecond = 100.0;

const k6200::Unit millimetrePerSecond(k6200::UnitMetrePerSecond, k6200::PrefixMilli);

} // namespace

TEST_F(EngineKinds, OrdersVectorAndExpertOfTheComputedShaft)
{
    Measurement aps(k6200::DataTypeAps, 1);
    aps.params().setUnit(&millimetrePerSecond);
    aps.rebind();
    Measurement orders(k6200::DataTypeOrda, 2);
    orders.params().setUnit(&millimetrePerSecond);
    orders.rebind();
    Measurement expert(k6200::DataTypeMorav, 3);
    runToEnd({ &aps, &orders, &expert });

    // The 1x vector and order 1 are the cosine's RMS, at the same phase against the tacho.
    const auto& vector = aps.as<k6200::DataBufferAps>();
    EXPECT_NEAR(vector.amplitude, 1.0, 0.01);
    EXPECT_NEAR(vector.header.speed, 50.0, 0.05);
    const auto& analysis = orders.as<k6200::DataBufferOrda>();
    EXPECT_NEAR(analysis.amplitudes[0][1], 1.0, 0.01);
    EXPECT_NEAR(normalizeAngle180(analysis.phases[0][1] - vector.phase), 0.0, 0.5);
    for (int order = 2; order <= 10; ++order) {
        EXPECT_LT(analysis.amplitudes[0][order], 0.01) << order;
    }
    EXPECT_TRUE(isNoValue(analysis.amplitudes[0][0])) << "no half order asked";

    // 3000 rpm: the velocity limit is 2.5 mm/s, so 1 mm/s is a bar of 34, all of it unbalance.
    const auto& fault = expert.as<k6200::DataBufferMorav>();
    const MoravRecord record = MoravRecord::read(fault.block);
    EXPECT_NEAR(fault.header.speed, 50.0, 0.1);
    EXPECT_NEAR(record.value1, 1.0, 0.01);
    EXPECT_DOUBLE_EQ(record.limit1, moravLimit(MoravCurve::Velocity, fault.header.speed * 60.0));
    EXPECT_NEAR(record.limit1, 2.5, 1e-9);
    EXPECT_NEAR(record.unbalance, 1.0, 0.02);
    EXPECT_NEAR(record.barValue1, 34, 1);
    MoravReadout readout(const_cast<k6200::DataBufferMorav&>(fault));
    EXPECT_EQ(readout.verdict(), MoravTexts.ConditionOk.str());
}

TEST_F(EngineKinds, ResponseAndCepstrumOfTheComputedChannels)
{
    // Input: the cosine; output: the silent second input. Without output power every line of the
    // response is 0, while the input's spectrum shows the cosine.
    Measurement response(k6200::DataTypeFresp, 1);
    Measurement cepstrum(k6200::DataTypeCepstrum, 2);
    runToEnd({ &response, &cepstrum });
    const auto& fresp = response.as<k6200::DataBufferFresp>();
    EXPECT_EQ(fresp.header.averages, 4);
    for (uint32_t line = 0; line < fresp.header.dataLength; ++line) {
        ASSERT_EQ(fresp.amplitude[line], 0.0) << line;
        ASSERT_EQ(fresp.coherence[line], 0.0) << line;
    }
    // 800 lines of 1 Hz: 50 Hz is line 50.
    EXPECT_NEAR(fresp.processorLines[0][50], 1.0, 0.02);
    const auto& ceps = cepstrum.as<k6200::DataBufferCeps>();
    EXPECT_TRUE(ceps.hasResult);
    EXPECT_EQ(ceps.header.dataLength, 2048u);
    EXPECT_GT(ceps.maximum, ceps.minimum);
}

namespace {

using testing_support::EmulatedSignal;
using testing_support::EmulatedTone;

// A shaft of 64 revolutions per second: 1024 samples a revolution at 65536 samples per second.
constexpr double shaftHertz = 64.0;

} // namespace

TEST_F(EmulatedKinds, OrdersAndVectorOfAShaft)
{
    // Orders 1, 2 and 0.5 of 2, 1 and 0.5 mm/s peak at 30, -60 and 45 degrees against the tacho.
    EmulatedSignal signal;
    signal.tachoFrequency = shaftHertz;
    signal.tones[0] = { { 200.0, shaftHertz, 30.0 }, { 100.0, 2.0 * shaftHertz, -60.0 }, { 50.0, 0.5 * shaftHertz, 45.0 } };
    Measurement aps(k6200::DataTypeAps, 1);
    aps.params().setUnit(&millimetrePerSecond);
    aps.rebind();
    Measurement orders(k6200::DataTypeOrda, 2);
    const OrdersParam halfOrders { 1, 10 };
    const uint8_t averages = 2;
    orders.params().setOrders(&halfOrders);
    orders.params().setAverageCount(&averages);
    orders.params().setUnit(&millimetrePerSecond);
    orders.rebind();
    runToEnd(signal, { &aps, &orders });

    const auto& vector = aps.as<k6200::DataBufferAps>();
    EXPECT_NEAR(vector.amplitude, 2.0 / std::sqrt(2.0), 0.015);
    EXPECT_NEAR(vector.phase, 30.0, 1.0);
    EXPECT_NEAR(vector.header.speed, shaftHertz, 0.05);
    const auto& analysis = orders.as<k6200::DataBufferOrda>();
    const auto& amplitude = analysis.amplitudes[0];
    const auto& phase = analysis.phases[0];
    EXPECT_EQ(analysis.header.averages, averages);
    EXPECT_NEAR(analysis.header.speed, shaftHertz, 0.05);
    EXPECT_NEAR(amplitude[1], 2.0 / std::sqrt(2.0), 0.015);
    EXPECT_NEAR(phase[1], 30.0, 1.0);
    EXPECT_NEAR(amplitude[2], 1.0 / std::sqrt(2.0), 0.01);
    EXPECT_NEAR(phase[2], -60.0, 1.0);
    for (int order = 3; order <= 10; ++order) {
        EXPECT_LT(amplitude[order], 0.01) << order;
    }
    // Order 0.5 turns half a cycle per revolution: which tacho pulse started the tracker decides
    // between its phase and half a turn away.
    EXPECT_NEAR(amplitude[0], 0.5 / std::sqrt(2.0), 0.01);
    ASSERT_FALSE(isNoValue(phase[0]));
    EXPECT_NEAR(std::abs(normalizeAngle180(phase[0] - 45.0 + 90.0)), 90.0, 1.0);
}

TEST_F(EmulatedKinds, OrbitAndSmaxOfTwoProbes)
{
    // The shaft runs on an ellipse of semi-axes 3 and 2 mm/s at 32 Hz, seen by probes at 45 and
    // 135 degrees. A probe reads -(x sin a + y cos a); for x = rx cos wt, y = ry sin wt that is a
    // cosine of amplitude hypot(rx sin a, ry cos a) at the phase atan2(ry cos a, -rx sin a).
    constexpr double rx = 3.0;
    constexpr double ry = 2.0;
    EmulatedSignal signal;
    const double angles[2] = { 45.0, 135.0 };
    for (int c = 0; c < 2; ++c) {
        setSensorAngle(c, static_cast<float>(angles[c]));
        const double a = angles[c] * pi / 180.0;
        const double cosine = -rx * std::sin(a);
        const double sine = ry * std::cos(a);
        signal.tones[c] = { { millivoltsPerMillimetrePerSecond * std::hypot(cosine, sine), 32.0,
            std::atan2(sine, cosine) * 180.0 / pi } };
    }
    const uint32_t samples = 4096;
    Measurement orbit(k6200::DataTypeOrbit, 1);
    Measurement smax(k6200::DataTypeSmax, 2);
    for (Measurement* m : { &orbit, &smax }) {
        m->params().setUnit(&millimetrePerSecond);
        m->params().setSampleCount(&samples);
        m->rebind();
    }
    runToEnd(signal, { &orbit, &smax });

    const auto& path = orbit.as<k6200::DataBufferOrbit>();
    ASSERT_EQ(path.header.dataLength, samples);
    double largestX = 0.0;
    double largestY = 0.0;
    for (uint32_t i = 0; i < samples; ++i) {
        ASSERT_NEAR(std::pow(path.x[i] / rx, 2) + std::pow(path.y[i] / ry, 2), 1.0, 0.02) << i;
        largestX = std::max(largestX, std::abs(path.x[i]));
        largestY = std::max(largestY, std::abs(path.y[i]));
    }
    EXPECT_NEAR(largestX, rx, 0.03);
    EXPECT_NEAR(largestY, ry, 0.03);
    EXPECT_NEAR(path.maximum, rx, 0.03);
    EXPECT_NEAR(path.minimum, -rx, 0.03);
    // The largest distance from the centre is the major semi-axis.
    EXPECT_NEAR(smax.as<k6200::DataBufferStatic>().value, rx, 0.03);
}

TEST_F(EmulatedKinds, PhaseShiftBetweenTwoChannelsAtTheRunningSpeed)
{
    // Channel 2 is 1.5 times channel 1 and 45 degrees behind it, both at the shaft's speed.
    EmulatedSignal signal;
    signal.tachoFrequency = shaftHertz;
    signal.tones[0] = { { 100.0, shaftHertz, 10.0 } };
    signal.tones[1] = { { 150.0, shaftHertz, -35.0 } };
    Measurement shift(k6200::DataTypePhaseShift, 1);
    const double atRunningSpeed = 0.0;
    const uint8_t averages = 3;
    shift.params().setPhaseShiftFrequency(&atRunningSpeed);
    shift.params().setAverageCount(&averages);
    shift.rebind();
    runToEnd(signal, { &shift });

    const auto& result = shift.as<k6200::DataBufferPhaseShift>();
    EXPECT_NEAR(result.ratio, 1.5, 0.01);
    EXPECT_NEAR(result.phase, -45.0, 0.5);
    EXPECT_NEAR(result.coherence, 1.0, 1e-4);
    EXPECT_EQ(result.header.averages, averages);
    EXPECT_NEAR(result.header.speed, shaftHertz, 0.05);
}

TEST_F(EmulatedKinds, FrequencyResponseOfAGainAndADelay)
{
    // The output is the input twice as large and 1.5 ms late: H = 2 exp(-j 2 pi f tau) on the
    // excited lines (4 Hz apart: 800 lines up to 3200 Hz).
    constexpr double tau = 0.0015;
    const std::pair<int, double> lines[] = { { 50, 100.0 }, { 120, 50.0 }, { 300, 25.0 } }; // line, mV peak
    EmulatedSignal signal;
    for (const auto& [line, millivolts] : lines) {
        const double hertz = 4.0 * line;
        signal.tones[0].push_back({ millivolts, hertz, 20.0 });
        signal.tones[1].push_back({ 2.0 * millivolts, hertz, 20.0 - 360.0 * hertz * tau });
    }
    Measurement response(k6200::DataTypeFresp, 1);
    const float fmax = 3200.0f;
    const uint32_t lineCount = 800;
    const uint8_t averages = 2;
    response.params().setBandFmax(&fmax);
    response.params().setLineCount(&lineCount);
    response.params().setAverageCount(&averages);
    response.params().setUnit(&millimetrePerSecond);
    response.rebind();
    runToEnd(signal, { &response });

    const auto& fresp = response.as<k6200::DataBufferFresp>();
    EXPECT_EQ(fresp.header.averages, averages);
    EXPECT_EQ(fresp.header.dataLength, lineCount + 1);
    for (const auto& [line, millivolts] : lines) {
        SCOPED_TRACE(line);
        EXPECT_NEAR(fresp.amplitude[line], 2.0, 0.01);
        EXPECT_NEAR(fresp.coherence[line], 1.0, 1e-4);
        EXPECT_NEAR(normalizeAngle180(fresp.phase[line] + 360.0 * 4.0 * line * tau), 0.0, 0.5);
        // The input's averaged RMS spectrum.
        const double rms = millivolts / millivoltsPerMillimetrePerSecond / std::sqrt(2.0);
        EXPECT_NEAR(fresp.processorLines[0][line], rms, rms * 0.01);
    }
}

TEST_F(EmulatedKinds, UltrasoundKeepsTheSpeedOfItsBeginning)
{
    // A microphone of 100 mV/Pa on the first input (the one an ultrasound measurement reads) hears
    // 2 Pa peak at 40 kHz: 20 log10(2 / 0.001) dB and the crest factor of a sine. The result
    // carries the shaft's speed of the moment it began.
    k6200::SensorAC microphone = *unit().acSensor(0);
    microphone.unit = k6200::Unit(k6200::UnitPascal);
    k6200::InstrumentState::instance().setAcSensor(0, microphone);
    EmulatedSignal signal;
    signal.tachoFrequency = shaftHertz;
    signal.tones[0] = { { 200.0, 40000.0, 0.0 } };
    Measurement ultrasound(k6200::DataTypeUltrasound, 1);
    runToEnd(signal, { &ultrasound });

    const auto& result = ultrasound.as<k6200::DataBufferUltrasound>();
    EXPECT_NEAR(result.level, 20.0 * std::log10(2.0 / 0.001), 0.1);
    EXPECT_NEAR(result.crest, std::sqrt(2.0), 0.02);
    EXPECT_NEAR(result.header.speed, shaftHertz, 0.05);
}
