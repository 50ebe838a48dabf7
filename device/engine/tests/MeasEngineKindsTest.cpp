#include "device/engine/MeasEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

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
        ASSERT_TRUE(engine.open(RunInputs::current(), errors));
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

    InstrumentReset instrument;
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
        k6200::InstrumentState::instance().useComputedUnits();
        engine.filterEnvironment() = filter_test::committedEnvironment();
    }
    void TearDown() override { engine.stopAndFreeAll(); }

    void runToEnd(std::initializer_list<Measurement*> measurements) { EngineRun::runToEnd(engine, measurements); }

    MeasEngine engine;
};

// The emulated USB unit streaming a signal of the test's. Its sensors give 100 mV per mm/s, so a
// tone of 100 mV peak is 1 mm/s peak.
class EmulatedKinds : public EngineRun {
protected:
    void SetUp() override
    {
        table.set(0, "EMU0001");
        engine.filterEnvironment() = filter_test::committedEnvironment();
    }
    void TearDown() override { engine.stopAndFreeAll(); }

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

// Orders 1, 2 and 0.5 of 2, 1 and 0.5 mm/s peak at 30, -60 and 45 degrees against the tacho.
const std::vector<EmulatedTone> shaftOrders = { { 200.0, shaftHertz, 30.0 }, { 100.0, 2.0 * shaftHertz, -60.0 },
    { 50.0, 0.5 * shaftHertz, 45.0 } };
constexpr uint8_t orderAverages = 2;

// Orders 0.5 and 1 to 10 in mm/s, averaged twice.
void defineHalfOrders(Measurement& m)
{
    const OrdersParam halfOrders { 1, 10 };
    m.params().setOrders(&halfOrders);
    m.params().setAverageCount(&orderAverages);
    m.params().setUnit(&millimetrePerSecond);
    m.rebind();
}

// The RMS amplitudes and the phases of shaftOrders, and nothing at the other orders.
void expectShaftOrders(const k6200::DataBufferOrders::OrderValues& amplitude,
    const k6200::DataBufferOrders::OrderValues& phase)
{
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

} // namespace

TEST_F(EmulatedKinds, OrdersAndVectorOfAShaft)
{
    EmulatedSignal signal;
    signal.tachoFrequency = shaftHertz;
    signal.tones[0] = shaftOrders;
    Measurement aps(k6200::DataTypeAps, 1);
    aps.params().setUnit(&millimetrePerSecond);
    aps.rebind();
    Measurement orders(k6200::DataTypeOrda, 2);
    defineHalfOrders(orders);
    runToEnd(signal, { &aps, &orders });

    const auto& vector = aps.as<k6200::DataBufferAps>();
    EXPECT_NEAR(vector.amplitude, 2.0 / std::sqrt(2.0), 0.015);
    EXPECT_NEAR(vector.phase, 30.0, 1.0);
    EXPECT_NEAR(vector.header.speed, shaftHertz, 0.05);
    const auto& analysis = orders.as<k6200::DataBufferOrda>();
    EXPECT_EQ(analysis.header.averages, orderAverages);
    EXPECT_NEAR(analysis.header.speed, shaftHertz, 0.05);
    expectShaftOrders(analysis.amplitudes[0], analysis.phases[0]);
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
    // excited lines (4 Hz apart: 800 lines up to 3200 Hz, blocks of 0.25 s).
    // On line 200 the output also carries a tone half a line higher. The Hann window shows it on
    // line 200 at sinc(1/2) / (1 - 1/4) of its amplitude, with its sign turned from block to
    // block: over two blocks it leaves the cross spectrum and H1 as they are and adds to the
    // output's power only. There the coherence is 1 / (1 + (d / y)^2) for the disturbance d and the
    // response y on the line, H2 = H1 / coherence and Hv their geometric mean.
    constexpr double tau = 0.0015;
    const double hannAtHalfALine = (2.0 / pi) / 0.75;
    struct Line {
        int line;
        double millivolts; // peak at the input
        double disturbance; // peak on the output's line
    };
    const Line lines[] = { { 50, 100.0, 0.0 }, { 120, 50.0, 0.0 }, { 200, 50.0, 100.0 }, { 300, 25.0, 0.0 } };
    EmulatedSignal signal;
    for (const Line& l : lines) {
        const double hertz = 4.0 * l.line;
        signal.tones[0].push_back({ l.millivolts, hertz, 20.0 });
        signal.tones[1].push_back({ 2.0 * l.millivolts, hertz, 20.0 - 360.0 * hertz * tau });
        if (l.disturbance > 0.0) {
            signal.tones[1].push_back({ l.disturbance / hannAtHalfALine, hertz + 2.0, 0.0 });
        }
    }
    const float fmax = 3200.0f;
    const uint32_t lineCount = 800;
    const uint8_t averages = 2;
    const uint32_t estimates[] = { k6200::FrespH1, k6200::FrespH2, k6200::FrespH3 };
    std::vector<std::unique_ptr<Measurement>> responses;
    for (const uint32_t& estimate : estimates) {
        auto& response = *responses.emplace_back(std::make_unique<Measurement>(k6200::DataTypeFresp, estimate + 1));
        response.params().setBandFmax(&fmax);
        response.params().setLineCount(&lineCount);
        response.params().setAverageCount(&averages);
        response.params().setFrespResultType(&estimate);
        response.params().setUnit(&millimetrePerSecond);
        response.rebind();
    }
    runToEnd(signal, { responses[0].get(), responses[1].get(), responses[2].get() });

    for (const uint32_t estimate : estimates) {
        const auto& fresp = responses[estimate]->as<k6200::DataBufferFresp>();
        SCOPED_TRACE(testing::Message() << "estimate " << estimate);
        EXPECT_EQ(fresp.header.averages, averages);
        EXPECT_EQ(fresp.header.dataLength, lineCount + 1);
        for (const Line& l : lines) {
            SCOPED_TRACE(l.line);
            const double coherence = 1.0 / (1.0 + std::pow(l.disturbance / (2.0 * l.millivolts), 2));
            const double gain[] = { 2.0, 2.0 / coherence, 2.0 / std::sqrt(coherence) };
            EXPECT_NEAR(fresp.amplitude[l.line], gain[estimate], 0.005 * gain[estimate]);
            EXPECT_NEAR(fresp.coherence[l.line], coherence, 1e-3);
            EXPECT_NEAR(normalizeAngle180(fresp.phase[l.line] + 360.0 * 4.0 * l.line * tau), 0.0, 0.5);
            // The input's averaged RMS spectrum.
            const double rms = l.millivolts / millivoltsPerMillimetrePerSecond / std::sqrt(2.0);
            EXPECT_NEAR(fresp.processorLines[0][l.line], rms, rms * 0.01);
        }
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

TEST_F(EmulatedKinds, FilteredOrbitAndDisplacementVectorOfTwoProbes)
{
    // Probe 1 sees the shaft's orders, probe 2 orders 1 and 3 of 1.5 and 0.6 mm/s peak at -50 and
    // 100 degrees. An orbit needs the probes' mounting angles.
    setSensorAngle(0, 45.0f);
    setSensorAngle(1, 135.0f);
    EmulatedSignal signal;
    signal.tachoFrequency = shaftHertz;
    signal.tones[0] = shaftOrders;
    signal.tones[1] = { { 150.0, shaftHertz, -50.0 }, { 60.0, 3.0 * shaftHertz, 100.0 } };
    Measurement orbit(k6200::DataTypeFilteredOrbit, 1);
    defineHalfOrders(orbit);
    // The 1x vector of probe 1 as a displacement: the velocity's RMS divided by the shaft's angular
    // speed, 90 degrees behind.
    Measurement displacement(k6200::DataTypeAps, 2);
    const k6200::Unit micrometre(k6200::UnitMetre, k6200::PrefixMicro);
    displacement.params().setUnit(&micrometre);
    displacement.rebind();
    runToEnd(signal, { &orbit, &displacement });

    const auto& path = orbit.as<k6200::DataBufferFOrbit>();
    EXPECT_EQ(path.header.averages, orderAverages);
    EXPECT_NEAR(path.header.speed, shaftHertz, 0.05);
    {
        SCOPED_TRACE("probe 1");
        expectShaftOrders(path.amplitudes[0], path.phases[0]);
    }
    const auto& amplitude = path.amplitudes[1];
    const auto& phase = path.phases[1];
    EXPECT_NEAR(amplitude[1], 1.5 / std::sqrt(2.0), 0.015);
    EXPECT_NEAR(phase[1], -50.0, 1.0);
    EXPECT_NEAR(amplitude[3], 0.6 / std::sqrt(2.0), 0.01);
    EXPECT_NEAR(phase[3], 100.0, 1.0);
    for (int entry : { 0, 2, 4, 5, 6, 7, 8, 9, 10 }) {
        EXPECT_LT(amplitude[entry], 0.01) << entry;
    }
    EXPECT_NEAR(path.maximum, path.amplitudes[0][1], 1e-12);

    const auto& vector = displacement.as<k6200::DataBufferAps>();
    const double omega = 2.0 * pi * shaftHertz;
    EXPECT_NEAR(vector.amplitude, 2.0 / std::sqrt(2.0) / omega * 1000.0, 0.03);
    EXPECT_NEAR(vector.phase, 30.0 - 90.0, 1.0);
}

TEST_F(EmulatedKinds, CepstrumOfAnEcho)
{
    // White noise with its echo, half as strong and 80 samples of the cepstrum's later:
    // log10 |1 + g exp(-j w tau)| ripples along the spectrum with the period 1 / tau, so the
    // cepstrum peaks at the quefrency tau, its first term g / ln 10 shared between tau and -tau.
    Measurement cepstrum(k6200::DataTypeCepstrum, 1);
    const uint8_t averages = 2;
    cepstrum.params().setAverageCount(&averages);
    cepstrum.rebind();
    const int32_t rate = cepstrum.params().getSamplingRate();
    ASSERT_EQ(rate, 4096) << "1600 lines up to 1600 Hz";
    constexpr uint32_t delay = 80;
    constexpr double gain = 0.5;
    EmulatedSignal signal;
    signal.noise[0] = { 300.0, 7, static_cast<double>(delay) / rate, gain };
    runToEnd(signal, { &cepstrum });

    const auto& ceps = cepstrum.as<k6200::DataBufferCeps>();
    ASSERT_TRUE(ceps.hasResult);
    EXPECT_EQ(ceps.header.averages, averages);
    ASSERT_GT(ceps.header.dataLength, 2 * delay);
    // Past the low quefrencies that the shape of the band gives.
    const auto from = ceps.values.begin() + delay / 4;
    const auto peak = std::max_element(from, ceps.values.begin() + ceps.header.dataLength);
    EXPECT_EQ(peak - ceps.values.begin(), delay);
    // The band's edges have a cepstrum of their own, which adds a little at every quefrency.
    const double height = gain / (2.0 * std::log(10.0));
    EXPECT_NEAR(*peak, height, 0.25 * height);
}

TEST_F(EmulatedKinds, FaultSourceExpertAt1500Rpm)
{
    // At 1500 rpm the velocity limit is 1.4995 mm/s and the acceleration limit 0.374 g; a bar of
    // 85 is a value at its limit. Each input shows one verdict; the fourth carries an
    // accelerometer, the only sensor the acceleration overall value can use, and a bearing's tone
    // at 2 kHz. Velocities are RMS at 1x and 2x of the running speed.
    constexpr double rpm = 1500.0;
    const double limit1 = 0.001227 * rpm - 0.34;
    const double limit2 = 0.000204 * rpm + 0.068;
    constexpr double standardGravity = 9.80665;
    k6200::SensorAC accelerometer = *unit().acSensor(3);
    accelerometer.unit = k6200::Unit(k6200::UnitG);
    k6200::InstrumentState::instance().setAcSensor(3, accelerometer);
    struct Case {
        double first;
        double second;
        double bearingG;
        double unbalance, misalignment, looseness;
        std::wstring verdict;
    };
    const Case cases[] = {
        // All on 1x: unbalance, 1.3 times the limit.
        { 1.3 * limit1, 0.0, 0.0, 1.3 * limit1, 0.0, 0.0,
            MoravTexts.ConditionWarning.str() + L"\n" + MoravTexts.Unbalance.str() },
        // Energies 1 and 2: 2x above 1x is misalignment, all of the synchronous energy.
        { 1.0, std::sqrt(2.0), 0.0, 0.0, std::sqrt(3.0), 0.0,
            MoravTexts.ConditionWarning.str() + L"\n" + MoravTexts.Misalignment.str() },
        // Energies 9 and 1.44: 2x not below a ninth of 1x gives unbalance (1x) and looseness (all
        // of it, at most the overall value); the larger names the fault.
        { 3.0, 1.2, 0.0, 3.0, 0.0, std::sqrt(10.44),
            MoravTexts.ConditionDanger.str() + L"\n" + MoravTexts.Looseness.str() },
        // A sound shaft on a bearing 1.3 times its acceleration limit.
        { 1.0, 0.0, 1.3 * limit2, 1.0, 0.0, 0.0,
            MoravTexts.ConditionWarning.str() + L"\n" + MoravTexts.BearingFailure.str() },
    };
    constexpr double shaft = rpm / 60.0;
    constexpr double bearingHertz = 2000.0;
    EmulatedSignal signal;
    signal.tachoFrequency = shaft;
    std::vector<std::unique_ptr<Measurement>> experts;
    for (uint8_t channel = 0; channel < 4; ++channel) {
        const Case& c = cases[channel];
        // The accelerometer's 100 mV are 1 g; the others' 1 mm/s.
        auto millivoltsPeak = [&](double millimetresPerSecond, double hertz) {
            const double perUnit = channel == 3 ? 2.0 * pi * hertz / 1000.0 / standardGravity : 1.0;
            return millimetresPerSecond * perUnit * std::sqrt(2.0) * millivoltsPerMillimetrePerSecond;
        };
        signal.tones[channel] = { { millivoltsPeak(c.first, shaft), shaft, 20.0 },
            { millivoltsPeak(c.second, 2.0 * shaft), 2.0 * shaft, -40.0 },
            { c.bearingG * std::sqrt(2.0) * 100.0, bearingHertz, 0.0 } };
        experts.push_back(std::make_unique<Measurement>(k6200::DataTypeMorav, channel + 1));
        experts.back()->params().setChannel1(&channel);
        experts.back()->rebind();
    }
    runToEnd(signal, { experts[0].get(), experts[1].get(), experts[2].get(), experts[3].get() });

    for (int channel = 0; channel < 4; ++channel) {
        SCOPED_TRACE(channel);
        const Case& c = cases[channel];
        auto& fault = experts[channel]->as<k6200::DataBufferMorav>();
        ASSERT_TRUE(fault.hasResult);
        const MoravRecord record = MoravRecord::read(fault.block);
        EXPECT_NEAR(fault.header.speed * 60.0, rpm, 1.0);
        EXPECT_EQ(fault.header.status & ResultStatus::LowSpeed, 0u);
        EXPECT_NEAR(record.limit1, limit1, 0.002);
        EXPECT_NEAR(record.limit2, limit2, 0.001);
        const double value1 = std::hypot(c.first, c.second);
        EXPECT_NEAR(record.value1, value1, 0.01 * value1);
        EXPECT_NEAR(record.value2, c.bearingG, 0.01 * limit2);
        EXPECT_NEAR(record.barValue1, static_cast<int>(value1 / (3.0 * limit1) * 255.0), 2);
        EXPECT_NEAR(record.barValue2, static_cast<int>(c.bearingG / (3.0 * limit2) * 255.0), 2);
        // The rules give exact zeros; the rest within the spectrum's accuracy.
        auto expectFault = [&](double measured, double expected) {
            if (expected == 0.0) {
                EXPECT_EQ(measured, 0.0);
            } else {
                EXPECT_NEAR(measured, std::min(expected, value1), 0.02 * expected);
            }
        };
        expectFault(record.unbalance, c.unbalance);
        expectFault(record.misalignment, c.misalignment);
        expectFault(record.looseness, c.looseness);
        EXPECT_LT(record.other, 0.1 * value1);
        EXPECT_EQ(MoravReadout(fault).verdict(), c.verdict);
    }
}
