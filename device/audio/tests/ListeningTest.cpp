/*
 * Tests the ultrasound mixer alone and then the whole listening engine on an emulated unit. The
 * engine runs its measuring loop apart from the test, so the tests poll with waitUntil() for a
 * state or for the end message, which EndCounter counts. The Listening fixture supplies the unit,
 * its table entry, the sensors and the settings; each test adds a loudspeaker, either the plain
 * fake or a paced one that can stall or run dry while the loop is writing to it.
 */
#include "device/audio/MeasEngineStethoscope.h"
#include "device/audio/UltrasoundHeterodyne.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <mutex>
#include <numbers>

#include "core/instrument/InstrumentState.h"
#include "core/settings/GlobalSettings.h"
#include "device/audio/tests/FakeSink.h"
#include "device/usb/UsbUnitTable.h"
#include "frame/Sample24.h"
#include "platform/MessageTarget.h"
#include "signal/filter/tests/FilterTestSupport.h"
#include "testing/EmulatedUnit.h"
#include "testing/LogCapture.h"
#include "testing/WaitUntil.h"

using audio_test::FakeSpeaker;
using audio_test::fakeSinks;
using testing_support::waitUntil;

namespace {

// Amplitude of the frequency in the samples (a single-bin Fourier sum).
double amplitudeAt(const std::vector<double>& x, double frequency, double rate)
{
    // A sine of amplitude 0.5 over N samples gives a sum of magnitude near N / 4, and doubling and
    // dividing by N returns 0.5. That is close when the samples span many periods.
    std::complex<double> sum;
    for (size_t i = 0; i < x.size(); ++i) {
        sum += x[i] * std::polar(1.0, -2.0 * std::numbers::pi * frequency * static_cast<double>(i) / rate);
    }
    return 2.0 * std::abs(sum) / static_cast<double>(x.size());
}

// A loudspeaker that keeps pace with the blocks it gets until the test makes it stall (nothing
// plays, the queue grows) or race (everything queued has played at once).
struct Loudspeaker {
    enum class Pace { Along, Stalled, Drained };
    // Guards all the members below: the measuring loop writes through the sink while the test
    // changes the pace and reads the stops.
    std::mutex lock;
    Pace pace = Pace::Along;
    bool playing = false;
    uint32_t queued = 0;
    int stops = 0;

    void setPace(Pace p)
    {
        std::lock_guard guard(lock);
        pace = p;
    }
    int stopCount()
    {
        std::lock_guard guard(lock);
        return stops;
    }
};

class PacedSink : public AudioSink {
public:
    explicit PacedSink(Loudspeaker& speaker) : speaker_(speaker) {}
    int connect() override { return 0; }
    int createBuffer(uint32_t, uint32_t) override { return 0; }
    std::optional<uint32_t> queuedBytes() override
    {
        std::lock_guard guard(speaker_.lock);
        return speaker_.queued;
    }
    int write(const int16_t*, uint32_t count) override
    {
        std::lock_guard guard(speaker_.lock);
        // Before playing starts, blocks queue up at any pace; otherwise the start level would
        // never be reached. Once playing, the pace Along takes neither branch: as much is played
        // as is written, so the queue keeps its length.
        if (!speaker_.playing || speaker_.pace == Loudspeaker::Pace::Stalled) {
            speaker_.queued += 2 * count;
        } else if (speaker_.pace == Loudspeaker::Pace::Drained) {
            speaker_.queued = 0;
        }
        return 0;
    }
    int start() override
    {
        std::lock_guard guard(speaker_.lock);
        speaker_.playing = true;
        return 0;
    }
    void stop() override
    {
        std::lock_guard guard(speaker_.lock);
        speaker_.playing = false;
        speaker_.queued = 0;
        ++speaker_.stops;
    }

private:
    Loudspeaker& speaker_;
};

class EndCounter : public platform::MessageTarget {
public:
    void postMessage(uint32_t, uintptr_t, intptr_t) override { ++ended; }
    // Atomic because the test polls it while the engine may be posting.
    std::atomic<int> ended { 0 };
};

} // namespace

TEST(UltrasoundHeterodyne, MovesAFortyKilohertzToneToFiveKilohertz)
{
    // Set before the heterodyne is built, as its constructor designs the filters.
    IirBiquadFilter::setCoefficientFolder(filter_test::coefficientFolder());
    constexpr double rate = 196608.0;
    constexpr int32_t n = 8192;
    std::vector<double> input(n);
    UltrasoundHeterodyne heterodyne(input.data(), n, rate);
    UltrasoundReadout readout;
    std::vector<double> mixed;
    double lastLevel = 0.0;
    std::vector<int> levelChanges;
    for (int block = 0; block < 24; ++block) {
        // The sample offset continues the tone's phase from block to block; a jump would add other
        // frequencies. The amplitude doubles at the thirteenth block.
        const auto tone = filter_test::sine(n, 40000.0, rate, block < 12 ? 1.0 : 2.0, static_cast<size_t>(block) * n);
        // Copied in place, because the heterodyne keeps the pointer it was given to this buffer.
        std::copy(tone.begin(), tone.end(), input.begin());
        heterodyne.process(readout);
        // Compared exactly, so a new quarter second is noticed even where the tone kept its
        // amplitude, as at block 12.
        if (readout.level != lastLevel) {
            levelChanges.push_back(block + 1);
            lastLevel = readout.level;
        }
        // Leaves out the first blocks, in which the filters still settle, and those with the
        // doubled amplitude.
        if (block >= 4 && block < 12) {
            mixed.insert(mixed.end(), heterodyne.output(), heterodyne.output() + n);
        }
    }
    // The product of the band and the 35 kHz tone: half the amplitude at the difference.
    EXPECT_NEAR(amplitudeAt(mixed, 5000.0, rate), 0.5, 0.05);
    // The band itself must not come through, only its products with the tone.
    EXPECT_LT(amplitudeAt(mixed, 40000.0, rate), 0.01);
    // Quarter seconds of six blocks: the level is the largest block peak of each.
    EXPECT_EQ(levelChanges, (std::vector<int> { 6, 12, 18, 24 }));
    EXPECT_NEAR(readout.level, 2.0, 0.1);
    // The peak of a sine is the square root of 2 times its RMS.
    EXPECT_NEAR(readout.crestFactor, std::sqrt(2.0), 0.1);
    EXPECT_EQ(readout.signal.size(), 65536u) << "replaced every eighth block";
    EXPECT_EQ(readout.audioSignal.size(), 65536u);
}

TEST(UltrasoundHeterodyne, SilenceHasACrestFactorOfZero)
{
    IirBiquadFilter::setCoefficientFolder(filter_test::coefficientFolder());
    std::vector<double> input(8192, 0.0);
    UltrasoundHeterodyne heterodyne(input.data(), 8192, 196608.0);
    UltrasoundReadout readout;
    // A value that silence cannot give, so the 0 below must have been written by process().
    readout.crestFactor = 5.0;
    // Six blocks of 8192 at 196608 Hz are one quarter second; with fewer, the readout would not be
    // updated yet.
    for (int block = 0; block < 6; ++block) {
        heterodyne.process(readout);
    }
    EXPECT_EQ(readout.level, 0.0);
    EXPECT_EQ(readout.crestFactor, 0.0);
}

// One emulated unit with four AC channels, set up anew for each test. The live settings and the
// instrument are shared by the whole process: the settings are put back afterwards, while the
// instrument is set up again by the next SetUp().
class Listening : public testing::Test {
protected:
    void SetUp() override
    {
        saved = GlobalSettings::live();
        settings.remeasuring = false;
        unit = driver.add("EMU0001");
        // The same serial number in the driver and in the table ties the first table entry to the
        // emulated unit.
        table.set(0, "EMU0001");
        k6200::InstrumentState& state = k6200::InstrumentState::instance();
        state.createUnits(1, 1);
        state.useHardwareUnits();
        k6200::SensorAC sensor;
        sensor.sensitivity = 1000.0f; // gain factor 1
        for (int32_t channel = 0; channel < 4; ++channel) {
            state.setAcSensor(channel, sensor);
        }
    }
    void TearDown() override { GlobalSettings::live() = saved; }

    RunInputs inputs() const { return { &k6200::InstrumentState::instance(), settings }; }

    GlobalSettings saved;
    GlobalSettings settings;
    testing_support::LogCapture log;
    testing_support::EmulatedUnitDriver driver;
    std::shared_ptr<testing_support::EmulatedUnit> unit;
    UsbUnitTable table;
    EndCounter window;
};

TEST_F(Listening, PlaysTheSelectedChannelOfALiveUnitAndHoldsPeaks)
{
    unit->setRealTimePace(false);
    testing_support::EmulatedSignal signal;
    // A 1 kHz tone on channel 1, the channel listened to first.
    signal.tones[1] = { { 400000 * MillivoltsPerCount, 1000.0 } };
    unit->setSignal(signal);
    std::vector<std::wstring> errors;
    FakeSpeaker speaker;
    MeasEngineStethoscope engine(false, driver, table, fakeSinks(speaker));
    ASSERT_TRUE(engine.prepare(inputs(), errors, 1));
    ASSERT_TRUE(engine.start(&window, platform::WM_APP + 8));
    // A progress of -1 also means that there is no audio, so hasAudio() is needed to tell playing
    // from not yet opened.
    ASSERT_TRUE(waitUntil([&] { return engine.hasAudio() && engine.bufferingProgress() == -1; }))
        << "buffering, then playing";
    DisplayValue levels[4];
    engine.readLevels(levels, 4);
    EXPECT_GT(levels[1].value, 0.0);
    EXPECT_EQ(levels[1].factor, 1.0);

    engine.selectChannel(2);
    ASSERT_TRUE(waitUntil([&] { return engine.bufferingProgress() >= 0; })) << "a new build buffers again";
    engine.stop();
    // The message is posted when the loop has ended, so the checks after it see the final state.
    ASSERT_TRUE(waitUntil([&] { return window.ended == 1; }));
    EXPECT_FALSE(engine.hasAudio());
    engine.readLevels(levels, 4);
    EXPECT_EQ(levels[1].value, 0.0);
}

TEST_F(Listening, AFailingSoundDeviceEndsListening)
{
    FakeSpeaker speaker;
    speaker.connectResult = -19;
    unit->setRealTimePace(false);
    std::vector<std::wstring> errors;
    {
        // In a block of its own, so this engine is gone before the next one is made.
        MeasEngineStethoscope engine(false, driver, table, fakeSinks(speaker));
        ASSERT_TRUE(engine.prepare(inputs(), errors, 0));
        ASSERT_TRUE(engine.start(&window, platform::WM_APP + 8));
        // Nothing calls stop() here: the failure to connect must end the loop by itself.
        ASSERT_TRUE(waitUntil([&] { return window.ended == 1; }));
        EXPECT_EQ(engine.audioError().stage, AudioError::cannotConnect);
        EXPECT_TRUE(log.contains("AUDIO ERROR: Cannot connect audio device"));
    }

    // An instrument without units, while the process's one has a unit.
    k6200::InstrumentState noUnits;
    MeasEngineStethoscope none(false, driver, table);
    ASSERT_FALSE(none.prepare({ &noUnits, settings }, errors, 0));
    EXPECT_EQ(errors.back(), L"device init error");
}

TEST_F(Listening, ALoudspeakerThatStallsOrRacesMakesALiveUnitBufferAgain)
{
    unit->setRealTimePace(false);
    Loudspeaker speaker;
    std::vector<std::wstring> errors;
    MeasEngineStethoscope engine(false, driver, table, [&speaker] { return std::make_unique<PacedSink>(speaker); });
    ASSERT_TRUE(engine.prepare(inputs(), errors, 0));
    ASSERT_TRUE(engine.start(&window, platform::WM_APP + 8));
    const auto playing = [&] { return waitUntil([&] { return engine.bufferingProgress() == -1; }); };
    ASSERT_TRUE(playing());
    for (const Loudspeaker::Pace pace : { Loudspeaker::Pace::Stalled, Loudspeaker::Pace::Drained }) {
        // Counted before the pace changes, so that a stop that follows at once is not missed.
        const int stops = speaker.stopCount();
        speaker.setPace(pace);
        // An overrun (stalled) or an underrun (drained) stops playing and buffering starts again.
        ASSERT_TRUE(waitUntil([&] { return speaker.stopCount() > stops; }));
        // Without this the stalled queue would overrun again, or the drained one run dry again,
        // soon after each restart.
        speaker.setPace(Loudspeaker::Pace::Along);
        ASSERT_TRUE(playing());
    }
    EXPECT_TRUE(engine.hasAudio()) << "restarts keep the audio";
    engine.stop();
    ASSERT_TRUE(waitUntil([&] { return window.ended == 1; }));
}

TEST_F(Listening, AUnitWithoutAFrequencyFactorCannotBePlayed)
{
    unit->setRealTimePace(false);
    // The fifth calibration value is the frequency factor. Zero and negative ones end in the stage
    // that AudioOutput also reports for a rate of 0 or below.
    for (const float factor : { 0.0f, -1.0f }) {
        unit->setCalibration({ 1.0f, 1.0f, 1.0f, 1.0f, factor, 1.0f });
        // A counter for each round, since the fixture's window would still hold the end of the
        // first. Declared before the engine, it also outlives it.
        EndCounter ends;
        std::vector<std::wstring> errors;
        FakeSpeaker speaker;
        MeasEngineStethoscope engine(false, driver, table, fakeSinks(speaker));
        ASSERT_TRUE(engine.prepare(inputs(), errors, 0));
        ASSERT_TRUE(engine.start(&ends, platform::WM_APP + 8));
        ASSERT_TRUE(waitUntil([&] { return ends.ended == 1; })) << factor;
        EXPECT_EQ(engine.audioError().stage, AudioError::unsupportedSpeed) << factor;
        EXPECT_FALSE(engine.hasAudio());
    }
}
