/*
 * Checks speed detection from both ends: how prepare() turns measurement nodes and the present
 * sensor set-up into the parameters of one spectrum, and how read() sorts the measured spectrum
 * into no result, a tacho speed, a fault or candidate peaks. The sensors sit in the
 * InstrumentState singleton and the unit system in GlobalSettings::live(), so the first test sets
 * both before it calls prepare(). The second needs neither: it reshapes one spectrum buffer step
 * by step and reads it again after each change.
 */
#include "ui/model/SpeedDetection.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/buffer/DataBufferSpec.h"
#include "core/instrument/InstrumentState.h"
#include "core/result/ResultStatus.h"
#include "core/settings/GlobalSettings.h"
#include "signal/processor/tests/ProcessorFixture.h"

using processor_testing::Measurement;

namespace {

k6200::SensorAC sensorIn(const k6200::Unit& unit)
{
    k6200::SensorAC sensor;
    sensor.unit = unit;
    sensor.sensitivity = 100.0f;
    return sensor;
}

// The sensors outlive a test because they belong to a singleton. Resetting on both sides gives a
// test a known start and leaves nothing behind for the next one.
class SpeedDetection : public ::testing::Test {
protected:
    SpeedDetection() { processor_testing::resetInstrument(); }
    ~SpeedDetection() override { processor_testing::resetInstrument(); }
};

} // namespace

TEST_F(SpeedDetection, TheSpectrumTakesTheFirstVelocityChannelOrTheLastDisplacementOne)
{
    const k6200::Unit acceleration(k6200::UnitMetrePerSecond2);
    const k6200::Unit velocity(k6200::UnitMetrePerSecond, k6200::PrefixMilli);
    const k6200::Unit micrometres(k6200::UnitMetre, k6200::PrefixMicro);
    const k6200::Unit celsius(k6200::UnitCelsius);
    struct Case {
        const char* name;
        k6200::Unit sensor0;
        k6200::Unit sensor1;
        int32_t unitsType;
        bool found;
        uint8_t channel;
        k6200::Unit unit;
        float fmin;
    };
    // Acceleration counts as a velocity source, since integrating it once gives velocity: in the
    // first row channel 0 wins although channel 1 measures velocity directly, and the band then
    // starts at 1 instead of 0. With two displacement sensors the later channel, 1, is expected.
    const Case cases[] = {
        { "acceleration integrates once", acceleration, velocity, 0, true, 0, velocity, 1.0f },
        { "velocity as it is", celsius, velocity, 0, true, 1, velocity, 0.0f },
        { "imperial velocity", velocity, velocity, 1, true, 0, k6200::Unit(k6200::UnitInchPerSecond), 0.0f },
        { "displacement: the last channel", micrometres, micrometres, 0, true, 1, micrometres, 0.0f },
        { "imperial displacement", micrometres, celsius, 1, true, 0, k6200::Unit(k6200::UnitMil), 0.0f },
        { "temperature only", celsius, celsius, 0, false, 0, {}, 0.0f },
    };
    // The first node measures channel 0 and the second channel 1, so the expected channel also
    // tells which node was picked.
    Measurement first(k6200::DataTypeWideband, 1);
    Measurement second(k6200::DataTypeWideband, 2);
    const uint8_t channel0 = 0;
    const uint8_t channel1 = 1;
    first.params().setChannel1(&channel0);
    second.params().setChannel1(&channel1);
    for (const Case& c : cases) {
        k6200::InstrumentState& state = k6200::InstrumentState::instance();
        state.setAcSensor(0, sensorIn(c.sensor0));
        state.setAcSensor(1, sensorIn(c.sensor1));
        GlobalSettings::live().unitsType = c.unitsType;
        k6200::MeasParams params;
        std::vector<std::wstring> reasons;
        EXPECT_EQ(speedDetection::prepare({ &first.node, &second.node }, params, reasons), c.found) << c.name;
        // Without a usable sensor the reason is checked and the rest skipped, because the checks
        // below dereference pointers taken from params.
        if (!c.found) {
            EXPECT_EQ(reasons, (std::vector<std::wstring> { L"Improper sensor" })) << c.name;
            continue;
        }
        EXPECT_EQ(params.dataType(), k6200::DataTypeSpec) << c.name;
        EXPECT_EQ(*params.getChannel1(), c.channel) << c.name;
        EXPECT_EQ(*params.getUnit(), c.unit) << c.name;
        EXPECT_EQ(*params.getBandFmin(), c.fmin) << c.name;
    }
}

TEST_F(SpeedDetection, TheResultGivesTheTachoSpeedOrWhyThereIsNoneOrThePeaksToChooseFrom)
{
    Measurement measurement(k6200::DataTypeSpec);
    auto& spectrum = measurement.as<k6200::DataBufferSpec>();
    // Read before any lines are filled in or hasResult is set.
    EXPECT_EQ(speedDetection::read(spectrum).kind, speedDetection::Reading::NoResult);

    constexpr uint32_t lines = 400;
    spectrum.resize(lines);
    spectrum.header.dataLength = lines;
    std::fill(spectrum.amplitude.begin(), spectrum.amplitude.end(), 0.0);
    // Peaks on lines 50 (stronger) and 100.
    const double shape[] = { 1, 2, 4, 2, 1 };
    // The shape has its maximum at i = 2, so the tops land on 48 + 2 = 50 with amplitude 8 and on
    // 98 + 2 = 100 with amplitude 4.
    for (int i = 0; i < 5; ++i) {
        spectrum.amplitude[48 + i] = 2 * shape[i];
        spectrum.amplitude[98 + i] = shape[i];
    }
    spectrum.hasResult = true;

    spectrum.header.speed = 25.0;
    speedDetection::Reading reading = speedDetection::read(spectrum);
    EXPECT_EQ(reading.kind, speedDetection::Reading::Tacho);
    EXPECT_EQ(reading.speed, 25.0);

    // A speed of 0 means no tacho speed, so the status decides next.
    spectrum.header.speed = 0.0;
    spectrum.header.status = ResultStatus::IcpError1;
    reading = speedDetection::read(spectrum);
    EXPECT_EQ(reading.kind, speedDetection::Reading::Faulty);
    EXPECT_EQ(reading.reason, L"ICP error");

    spectrum.header.status = 0;
    reading = speedDetection::read(spectrum);
    EXPECT_EQ(reading.kind, speedDetection::Reading::Peaks);
    const double resolution = spectrum.nodeParams().getResolution();
    // A candidate is the line number times the resolution, a frequency and not an index.
    EXPECT_EQ(reading.candidates, (std::vector<double> { 50 * resolution, 100 * resolution }));
}
