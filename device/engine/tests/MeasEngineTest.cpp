#include "device/engine/MeasEngine.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/buffer/DataBufferSpec.h"
#include "core/buffer/DataBufferStatic.h"
#include "core/buffer/DataBufferTime.h"
#include "core/util/FileTime.h"
#include "device/engine/CountDownTracker.h"
#include "platform/FsPath.h"
#include "testing/TempDir.h"
#include <filesystem>
#include "core/instrument/InstrumentState.h"
#include "core/settings/GlobalSettings.h"
#include "core/units/UnitConversion.h"
#include "signal/filter/tests/FilterTestSupport.h"
#include "signal/processor/tests/ProcessorFixture.h"
#include "testing/LogCapture.h"
#include "testing/WaitUntil.h"

using namespace processor_testing;
using testing_support::waitUntil;

namespace {

class EngineTest : public testing::Test {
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

    static void overall(Measurement& m, uint32_t detector)
    {
        const float fmax = 1000.0f;
        uint32_t samples = 4096;
        m.params().setBandFmax(&fmax);
        m.params().setDetectType(&detector);
        m.params().setSampleCount(&samples);
        m.rebind();
    }

    static void spectrum(Measurement& m, float fmax, uint32_t lines)
    {
        m.params().setLineCount(&lines);
        m.params().setBandFmax(&fmax);
        m.rebind();
    }

    static int32_t results(int unitIndex = 0)
    {
        return k6200::InstrumentState::instance().unit(unitIndex)->status.value();
    }

    static std::string narrow(const std::vector<std::wstring>& texts)
    {
        std::string all;
        for (const std::wstring& text : texts) {
            all += std::string(text.begin(), text.end()) + "|";
        }
        return all;
    }

    bool add(Measurement& m, int32_t expectedStatus = 0)
    {
        int32_t status = -1;
        const bool added = engine.addBuffer(m.buffer.get(), status, errors, warnings);
        EXPECT_EQ(status, expectedStatus);
        return added;
    }

    void runToEnd()
    {
        ASSERT_TRUE(engine.prepare(errors));
        ASSERT_TRUE(engine.start());
        ASSERT_TRUE(waitUntil([&] { return !engine.isRunning(); }));
    }

    testing_support::LogCapture log;
    MeasEngine engine;
    std::vector<std::wstring> errors;
    std::vector<std::wstring> warnings;
};

// Stops the engine before the measurements of a test go away.
struct StopsAtEnd {
    MeasEngine& engine;
    ~StopsAtEnd() { engine.stopAndFreeAll(); }
};

} // namespace

// The computed unit gives a 50 Hz cosine of 1 mm/s RMS on input 1 and one tacho pulse per period.
TEST_F(EngineTest, OneResultOfEveryMeasurementFromTheComputedUnit)
{
    testing_support::TempDir folder;
    ASSERT_TRUE(engine.open());
    Measurement rms(k6200::DataTypeWideband, 1);
    overall(rms, k6200::DetectorRms);
    Measurement peak(k6200::DataTypeWideband, 2);
    overall(peak, k6200::DetectorPeak);
    Measurement lines(k6200::DataTypeSpec, 3);
    spectrum(lines, 800.0f, 400); // 2 Hz lines: 50 Hz is line 25
    Measurement waveform(k6200::DataTypeTime, 4);
    Measurement speed(k6200::DataTypeSpeed, 5);
    const k6200::Unit hertz(k6200::UnitHertz);
    speed.params().setUnit(&hertz);
    speed.rebind();
    StopsAtEnd stop { engine };
    for (Measurement* m : { &rms, &peak, &lines, &waveform, &speed }) {
        ASSERT_TRUE(add(*m)) << narrow(errors);
    }
    ASSERT_EQ(engine.devices().size(), 1u) << "one module for the unit";
    ASSERT_TRUE(engine.prepare(errors));
    ASSERT_TRUE(engine.openValueFiles(platform::widePath(folder.path())));
    const FILETIME before = fileTimeNowUtc();
    ASSERT_TRUE(engine.start());
    ASSERT_TRUE(waitUntil([&] { return !engine.isRunning(); })) << "stop mode 0 ends by itself";

    const ResultHeader& first = rms.buffer->header;
    for (Measurement* m : { &peak, &lines, &waveform, &speed }) {
        EXPECT_EQ(fileTimeTicks(m->buffer->header.acquisitionTime), fileTimeTicks(first.acquisitionTime))
            << "results began once, for every processor together";
    }
    EXPECT_NEAR(rms.as<k6200::DataBufferStatic>().value, 1.0, 0.01);
    EXPECT_NEAR(peak.as<k6200::DataBufferStatic>().value, std::sqrt(2.0), 0.02);
    const auto& spec = lines.as<k6200::DataBufferSpec>();
    ASSERT_EQ(spec.header.dataLength, 401u);
    EXPECT_NEAR(spec.amplitude[25], 1.0, 0.02);
    EXPECT_LT(spec.amplitude[30], 0.01);
    const auto& time = waveform.as<k6200::DataBufferTime>();
    ASSERT_GT(time.header.dataLength, 0u);
    EXPECT_NEAR(time.maximum, std::sqrt(2.0), 0.03);
    EXPECT_NEAR(speed.as<k6200::DataBufferStatic>().value, 50.0, 0.1);
    for (Measurement* m : { &rms, &peak, &lines, &waveform, &speed }) {
        const ResultHeader& header = m->buffer->header;
        EXPECT_EQ(header.nodeId, m->node.id);
        EXPECT_EQ(header.averages, 1);
        EXPECT_GE(fileTimeTicks(header.acquisitionTime), fileTimeTicks(before) - kFileTimeTicksPerSecond);
        EXPECT_NEAR(header.speed, 50.0, 0.5) << "the tacho's speed at the beginning of the result";
        EXPECT_TRUE(m->buffer->hasResult);
    }
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "00001.txt")) << "the overall value's value file";
    EXPECT_EQ(k6200::InstrumentState::instance().unit(0)->status.errorCode(), 0);
}

TEST_F(EngineTest, RefusedBuffersGiveTheirStatusAndText)
{
    ASSERT_TRUE(engine.open());
    struct Case {
        const char* what;
        std::function<void(Measurement&)> change;
        int32_t status;
        std::string text;
    };
    const uint8_t fifthInput = 4;
    const Case cases[] = {
        { "a channel no unit has", [&](Measurement& m) { m.params().setChannel1(&fifthInput); m.rebind(); }, 3,
            "incorrect channels" },
        { "a type without processor", [](Measurement& m) { m.params() = k6200::MeasParams(static_cast<k6200::DataType>(5)); m.rebind(); },
            10, "null pModul, file: MeasEngine, line: 661|" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        Measurement m(k6200::DataTypeWideband);
        overall(m, k6200::DetectorRms);
        c.change(m);
        EXPECT_FALSE(add(m, c.status));
        EXPECT_TRUE(narrow(errors).find(c.text) != std::string::npos) << narrow(errors);
    }
    errors.clear();
    int32_t status = -1;
    EXPECT_FALSE(engine.addBuffer(nullptr, status, errors, warnings));
    EXPECT_EQ(status, 10);
    EXPECT_EQ(narrow(errors), "null buffer, file: MeasEngine, line: 492|null pModul, file: MeasEngine, line: 661|");
    EXPECT_TRUE(engine.devices().empty()) << "no module for refused buffers";
    EXPECT_FALSE(engine.hasWork());
}

TEST_F(EngineTest, ARunWithoutModulesEndsAtOnce)
{
    ASSERT_TRUE(engine.open());
    runToEnd();
    EXPECT_FALSE(engine.isRunning());
}

TEST_F(EngineTest, SeveralUnitsRunOneModuleEach)
{
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    state.createUnits(1, 2);
    state.useComputedUnits();
    k6200::SensorAC velocity = *state.acSensor(0);
    velocity.unit = k6200::Unit(k6200::UnitMetrePerSecond, k6200::PrefixMilli);
    velocity.sensitivity = 100.0f;
    for (int32_t channel = 0; channel < 8; ++channel) {
        state.setAcSensor(channel, velocity);
    }
    ASSERT_TRUE(engine.open());
    Measurement first(k6200::DataTypeWideband, 1);
    overall(first, k6200::DetectorRms);
    Measurement second(k6200::DataTypeWideband, 2);
    overall(second, k6200::DetectorPeak);
    Measurement other(k6200::DataTypeWideband, 3);
    overall(other, k6200::DetectorRms);
    const uint8_t secondUnitFirstInput = 4;
    other.params().setChannel1(&secondUnitFirstInput);
    other.rebind();
    StopsAtEnd stop { engine };
    for (Measurement* m : { &first, &second, &other }) {
        ASSERT_TRUE(add(*m)) << narrow(errors);
    }
    ASSERT_EQ(engine.devices().size(), 2u) << "two buffers of one unit share its module";
    runToEnd();
    EXPECT_NEAR(first.as<k6200::DataBufferStatic>().value, 1.0, 0.01);
    EXPECT_NEAR(second.as<k6200::DataBufferStatic>().value, std::sqrt(2.0), 0.02);
    EXPECT_NEAR(other.as<k6200::DataBufferStatic>().value, 1.0, 0.01);
    EXPECT_EQ(results(0), 1);
    EXPECT_EQ(results(1), 1);
}

TEST_F(EngineTest, LockPauseAndStopWhileTheLoopsRun)
{
    ASSERT_TRUE(engine.open());
    engine.setUnitsStopMode(2);
    Measurement m(k6200::DataTypeWideband);
    overall(m, k6200::DetectorRms);
    StopsAtEnd stop { engine };
    ASSERT_TRUE(add(m));
    ASSERT_TRUE(engine.prepare(errors));
    ASSERT_TRUE(engine.start());
    ASSERT_TRUE(waitUntil([] { return results() >= 2; })) << "stop mode 2 begins result after result";

    // Locked from another thread, the results stay as they are and the loop waits.
    for (int i = 0; i < 20; ++i) {
        engine.lock();
        const double value = m.as<k6200::DataBufferStatic>().value;
        EXPECT_NEAR(value, 1.0, 0.01);
        engine.unlock();
    }

    // A paused loop waits between blocks outside every lock: the page can still lock the engine.
    engine.pause();
    ASSERT_TRUE(engine.paused());
    engine.lock();
    engine.unlock();
    engine.resume();
    const int32_t seen = results();
    ASSERT_TRUE(waitUntil([&] { return results() > seen; })) << "resumed";

    engine.stopDevices(false);
    ASSERT_TRUE(waitUntil([&] { return !engine.isRunning(); }));
}

TEST_F(EngineTest, PauseIsRefusedWhileAUnitIsTheHardware)
{
    k6200::InstrumentState::instance().useHardwareUnits();
    engine.pause();
    EXPECT_FALSE(engine.paused());
}

TEST_F(EngineTest, ManualTriggerWaitsAndIsStoppedWhileWaiting)
{
    ASSERT_TRUE(engine.open());
    engine.setUnitsTriggerMode(2);
    engine.setUnitsStopMode(1);
    Measurement m(k6200::DataTypeWideband);
    overall(m, k6200::DetectorRms);
    StopsAtEnd stop { engine };
    ASSERT_TRUE(add(m));
    EXPECT_TRUE(engine.usesSaveTicks());
    ASSERT_TRUE(engine.prepare(errors));
    ASSERT_TRUE(engine.start());
    k6200::ModuleStatus& status = k6200::InstrumentState::instance().unit(0)->status;
    ASSERT_TRUE(waitUntil([&] { return status.waitingForTrigger(); })) << "2.5 s of blocks without a trigger";
    EXPECT_EQ(results(), 0);

    // Each save flag is a manual trigger: one result each (a retrigger).
    engine.raiseSaveFlags();
    ASSERT_TRUE(waitUntil([] { return results() == 1; }));
    // A trigger while the result is still measured is not taken; the next one after it is.
    ASSERT_TRUE(waitUntil([&] { return status.waitingForTrigger(); }));
    engine.raiseSaveFlags();
    ASSERT_TRUE(waitUntil([] { return results() == 2; }));

    engine.stopDevices(false);
    ASSERT_TRUE(waitUntil([&] { return !engine.isRunning(); })) << "stopped while waiting for the next trigger";
    EXPECT_EQ(results(), 2);
}

TEST_F(EngineTest, TheCountDownFollowsTheLongestResultOfTheRun)
{
    ASSERT_TRUE(engine.open());
    Measurement shortOne(k6200::DataTypeWideband, 1);
    overall(shortOne, k6200::DetectorRms);
    Measurement longOne(k6200::DataTypeTime, 2);
    uint32_t samples = 16384; // 4 s at 4096/s
    longOne.params().setSampleCount(&samples);
    longOne.rebind();
    StopsAtEnd stop { engine };
    ASSERT_TRUE(add(shortOne));
    ASSERT_TRUE(add(longOne));
    GlobalSettings::live().minimalMeasCountDownGlobal = 2;
    ASSERT_TRUE(engine.prepare(errors));
    CountDownTracker& tracker = CountDownTracker::instance();
    EXPECT_NEAR(tracker.totalSeconds(), 4.0, 0.01);
    EXPECT_TRUE(longOne.buffer->countdown);
    EXPECT_FALSE(shortOne.buffer->countdown);
    runToEnd();
    EXPECT_GE(tracker.shownSeconds(), 1);

    // Below the minimal count-down nothing is tracked.
    GlobalSettings::live().minimalMeasCountDownGlobal = 10;
    ASSERT_TRUE(engine.open());
    Measurement again(k6200::DataTypeTime, 3);
    again.params().setSampleCount(&samples);
    again.rebind();
    ASSERT_TRUE(add(again));
    ASSERT_TRUE(engine.prepare(errors));
    EXPECT_EQ(tracker.tracked(), nullptr);
    EXPECT_EQ(tracker.shownSeconds(), 0);
}
