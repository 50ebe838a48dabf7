#include "device/engine/MeasEngineRec.h"
#include "device/engine/MeasEngineValue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <vector>

#include "core/instrument/InstrumentState.h"
#include "core/measure/RecordTrigger.h"
#include "core/records/ProjectRecorder.h"
#include "core/records/RecordBufferSet.h"
#include "core/records/RecordFolder.h"
#include "core/settings/GlobalSettings.h"
#include "device/engine/RunIndicators.h"
#include "device/engine/tests/UnitSequenceRecord.h"
#include "device/usb/UsbUnitTable.h"
#include "platform/FsPath.h"
#include "platform/MessageTarget.h"
#include "testing/EmulatedUnit.h"
#include "testing/FileSizeLimit.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"
#include "testing/WaitUntil.h"

using testing_support::waitUntil;

namespace {

constexpr uint32_t endedMessage = platform::WM_APP + 8;

// The page's window: counts the loop-end messages it receives.
class EndWatcher : public platform::MessageTarget {
public:
    void postMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override
    {
        if (message == endedMessage && wParam == 0 && lParam == 1) {
            ++ended;
        }
    }
    std::atomic<int> ended { 0 };
};

class SmallEngines : public testing::Test {
protected:
    void SetUp() override
    {
        saved = GlobalSettings::live();
        runSettings.remeasuring = false;
        k6200::InstrumentState& state = k6200::InstrumentState::instance();
        state.createUnits(1, 1);
        k6200::SensorAC sensor;
        sensor.sensitivity = 100.0f;
        state.setAcSensor(0, sensor);
    }
    void TearDown() override { GlobalSettings::live() = saved; }

    // What the tests' runs are given: the process's instrument and their own settings.
    RunInputs inputs() const { return { &k6200::InstrumentState::instance(), runSettings }; }

    // The process-wide settings, which the engines must not read, are restored after every test.
    GlobalSettings saved;
    GlobalSettings runSettings;
    testing_support::LogCapture log;
    EndWatcher window;
    std::vector<std::wstring> errors;
};

// The record "run" in a folder of its own, recording the first input of an emulated unit at 65536
// samples a second for the given seconds.
struct EmulatedRecording {
    explicit EmulatedRecording(float seconds)
    {
        driver.add("EMU0001");
        table.set(0, "EMU0001");
        k6200::InstrumentState::instance().useHardwareUnits();
        EXPECT_EQ(k6200::createRecord(root(), L"run"), 0);
        EXPECT_EQ(recorder.open(root(), L"run"), 0);
        k6200::RecordSettings settings;
        settings.samplingRate = 65536;
        settings.acEnable = { 1, 0, 0, 0 };
        recorder.setRecordParams(&settings);
        k6200::RecordTrigger trigger;
        trigger.lengthLimit = seconds / 60.0f;
        recorder.setTriggerParams(&trigger);
    }

    std::wstring root() const { return platform::widePath(folder.path()); }
    std::filesystem::path file(const char* name) const { return folder.path() / "run" / name; }

    testing_support::EmulatedUnitDriver driver;
    UsbUnitTable table;
    testing_support::TempDir folder;
    k6200::ProjectRecorder recorder;
    k6200::RecordBufferSet buffers;
};

bool unitToldWriteError()
{
    return writeError(k6200::InstrumentState::instance().unit(0)->status);
}

} // namespace

TEST_F(SmallEngines, RecorderWritesWhatTheRecordPlayerReadsBackSampleForSample)
{
    EmulatedRecording run(0.5f); // four blocks
    {
        MeasEngineRec engine(run.driver, run.table);
        ASSERT_TRUE(engine.prepare(inputs(), run.recorder, 0, &run.buffers, errors));
        ASSERT_TRUE(engine.start(&window, endedMessage));
        ASSERT_TRUE(waitUntil([&] { return window.ended == 1; })) << "the complete recording ends the loop";
        engine.release();
    }
    run.recorder.close();

    EXPECT_EQ(engine_testing::countUnitSequenceSamples(run.root(), L"run"), 4 * 8192);
    EXPECT_FALSE(unitToldWriteError());
}

// The disc that takes no more samples ends the recording at once, and the page, which reads the
// unit's status when the run has ended, tells a write error.
TEST_F(SmallEngines, RecorderStopsAtAWriteErrorAndTellsIt)
{
    EmulatedRecording run(60.0f);
    {
        testing_support::FileSizeLimit full(200000);
        MeasEngineRec engine(run.driver, run.table);
        ASSERT_TRUE(engine.prepare(inputs(), run.recorder, 0, &run.buffers, errors));
        ASSERT_TRUE(engine.start(&window, endedMessage));
        ASSERT_TRUE(waitUntil([&] { return window.ended == 1; })) << "the recording ends by itself";
        engine.release();
    }
    EXPECT_TRUE(unitToldWriteError());
    EXPECT_TRUE(log.contains("record not written, error 24"));
    EXPECT_LE(std::filesystem::file_size(run.file("data")), 200000u);
}

// A tail that cannot be written is told as a write error too: the record would not say it is whole.
TEST_F(SmallEngines, RecorderTellsATailThatCouldNotBeWritten)
{
    EmulatedRecording run(60.0f);
    MeasEngineRec engine(run.driver, run.table);
    ASSERT_TRUE(engine.prepare(inputs(), run.recorder, 0, &run.buffers, errors));
    ASSERT_TRUE(engine.start(&window, endedMessage));
    ASSERT_TRUE(waitUntil(
        [&] { return std::filesystem::exists(run.file("data")) && std::filesystem::file_size(run.file("data")) > 0; }));
    // A folder in the tail's place: nothing can be renamed over it.
    std::filesystem::remove(run.file("tail"));
    std::filesystem::create_directory(run.file("tail"));
    engine.stop();
    ASSERT_TRUE(waitUntil([&] { return window.ended == 1; }));
    engine.release();
    EXPECT_TRUE(unitToldWriteError());
    EXPECT_TRUE(log.contains("record tail not written"));
}

TEST_F(SmallEngines, ValueEngineKeepsCurrentAndLargestPeaks)
{
    k6200::InstrumentState::instance().useComputedUnits();
    MeasEngineValue engine;
    ASSERT_TRUE(engine.prepare(inputs(), 0, errors));
    ASSERT_TRUE(engine.start(&window, endedMessage));
    DisplayValue current;
    ASSERT_TRUE(waitUntil([&] {
        engine.readCurrent(current);
        return current.value > 0.0;
    }));
    // The computed unit's cosine of 100 RMS through a sensor of 100 per unit.
    EXPECT_NEAR(current.value, std::sqrt(2.0), 0.01);
    EXPECT_NEAR(current.factor, 0.1, 1e-9);
    DisplayValue largest;
    engine.readMax(largest);
    EXPECT_NEAR(largest.value, std::sqrt(2.0), 0.01);
    EXPECT_NEAR(engine.maxSinceStart().value, std::sqrt(2.0), 0.01);

    engine.stop();
    ASSERT_TRUE(waitUntil([&] { return window.ended == 1; })) << "a second after the loop ended";
    engine.readCurrent(current);
    EXPECT_EQ(current.value, 0.0);
    engine.readMax(largest);
    EXPECT_EQ(largest.value, 0.0);
    engine.readMax(largest);
    EXPECT_EQ(largest.value, 0.0) << "the second read gives the current value";
}

TEST_F(SmallEngines, ValueEngineRefusesAChannelBeyondTheUnits)
{
    MeasEngineValue engine;
    EXPECT_FALSE(engine.prepare(inputs(), 4, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], L"device init error");
}

TEST_F(SmallEngines, RecorderAtTheHighRateWithTwoChannelsNeedsFastMultipleChannels)
{
    k6200::InstrumentState::instance().useComputedUnits();
    testing_support::TempDir folder;
    const std::wstring root = platform::widePath(folder.path());
    ASSERT_EQ(k6200::createRecord(root, L"fast"), 0);
    k6200::ProjectRecorder recorder;
    ASSERT_EQ(recorder.open(root, L"fast"), 0);
    k6200::RecordSettings settings;
    settings.samplingRate = 196608;
    settings.acEnable = { 1, 1, 0, 0 };
    recorder.setRecordParams(&settings);
    k6200::RecordBufferSet buffers;
    // The run is set up without them, whatever the process-wide settings say.
    runSettings.fastMultipleChannels = false;
    GlobalSettings::live().fastMultipleChannels = true;
    MeasEngineRec engine;
    EXPECT_FALSE(engine.prepare(inputs(), recorder, 0, &buffers, errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), L"More than one channel used or improper frequency ranges");
    EXPECT_FALSE(engine.prepare(inputs(), recorder, 3, &buffers, errors)) << "no such unit";
    EXPECT_EQ(errors.back(), L"Group");
}

TEST_F(SmallEngines, ValueEngineMeasuresTheInstrumentItWasGiven)
{
    // The process's instrument has no units; the run's own has a computed one.
    k6200::InstrumentState::instance().createUnits(0, 0);
    k6200::InstrumentState instrument;
    instrument.createUnits(1, 1);
    instrument.useComputedUnits();
    k6200::SensorAC sensor;
    sensor.sensitivity = 50.0f;
    instrument.setAcSensor(0, sensor);
    MeasEngineValue engine;
    ASSERT_TRUE(engine.prepare({ &instrument, runSettings }, 0, errors));
    ASSERT_TRUE(engine.start(&window, endedMessage));
    DisplayValue current;
    ASSERT_TRUE(waitUntil([&] {
        engine.readCurrent(current);
        return current.value > 0.0;
    }));
    EXPECT_NEAR(current.factor, 0.05, 1e-9) << "the given instrument's sensor";
    EXPECT_EQ(engine.unit(), instrument.unit(0));
    engine.stop();
    ASSERT_TRUE(waitUntil([&] { return window.ended == 1; }));
}
