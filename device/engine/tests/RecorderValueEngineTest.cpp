#include "device/engine/MeasEngineRec.h"
#include "device/engine/MeasEngineValue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <vector>

#include "core/instrument/InstrumentState.h"
#include "core/records/ProjectRecorder.h"
#include "core/records/RecordBufferSet.h"
#include "core/records/RecordFolder.h"
#include "core/records/RecordPlayer.h"
#include "core/records/RecordTrigger.h"
#include "core/settings/GlobalSettings.h"
#include "device/usb/UsbUnitTable.h"
#include "platform/FsPath.h"
#include "platform/MessageTarget.h"
#include "testing/EmulatedUnit.h"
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
        GlobalSettings::live().remeasuring = false;
        k6200::InstrumentState& state = k6200::InstrumentState::instance();
        state.createUnits(1, 1);
        k6200::SensorAC sensor;
        sensor.sensitivity = 100.0f;
        state.setAcSensor(0, sensor);
    }
    void TearDown() override { GlobalSettings::live() = saved; }

    GlobalSettings saved;
    testing_support::LogCapture log;
    EndWatcher window;
    std::vector<std::wstring> errors;
};

int32_t signed24(const uint8_t* bytes)
{
    const auto raw = static_cast<uint32_t>(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16));
    return static_cast<int32_t>(raw << 8) >> 8;
}

} // namespace

TEST_F(SmallEngines, RecorderWritesWhatTheRecordPlayerReadsBackSampleForSample)
{
    testing_support::EmulatedUnitDriver driver;
    driver.add("EMU0001");
    UsbUnitTable table;
    table.set(0, "EMU0001");
    k6200::InstrumentState::instance().useHardwareUnits();
    testing_support::TempDir folder;
    const std::wstring root = platform::widePath(folder.path());
    ASSERT_EQ(k6200::createRecord(root, L"run"), 0);
    k6200::ProjectRecorder recorder;
    ASSERT_EQ(recorder.open(root, L"run"), 0);
    k6200::RecordSettings settings;
    settings.samplingRate = 65536;
    settings.acEnable = { 1, 0, 0, 0 };
    recorder.setRecordParams(&settings);
    k6200::RecordTrigger trigger;
    trigger.lengthLimit = 0.5f / 60.0f; // half a second: four blocks
    recorder.setTriggerParams(&trigger);
    k6200::RecordBufferSet buffers;

    {
        MeasEngineRec engine(driver, table);
        ASSERT_TRUE(engine.prepare(recorder, 0, &buffers, errors));
        ASSERT_TRUE(engine.start(&window, endedMessage));
        ASSERT_TRUE(waitUntil([&] { return window.ended == 1; })) << "the complete recording ends the loop";
        engine.release();
    }
    recorder.close();

    k6200::RecordPlayer player;
    ASSERT_TRUE(player.open(root, L"run", false));
    const k6200::RecordFormat& format = player.getFormat();
    ASSERT_EQ(format.getSampleRate(), 65536u);
    ASSERT_TRUE(player.startReading(0));
    std::vector<uint8_t> block(format.getBlockSize());
    const size_t head = player.isHeadFirst() ? 16 : 0;
    const uint32_t frames = format.framesPerBlock;
    ASSERT_EQ(block.size(), frames * (3 * 8 + 1) + 16) << "one channel of 3 bytes per sample and the tacho byte";
    int64_t first = -1;
    int64_t samples = 0;
    while (player.readBlock(block.data(), static_cast<uint32_t>(block.size()))) {
        for (uint32_t frame = 0; frame < frames; ++frame) {
            for (uint32_t sub = 0; sub < 8; ++sub) {
                const int32_t value = signed24(&block[head + frame * 25 + sub * 3]);
                if (first < 0) {
                    // The unit's samples are a known sequence: find where the recording began.
                    for (int64_t k = 0; k < 64 * 8192 && first < 0; k += 8192) {
                        first = testing_support::EmulatedUnit::sampleValue(0, uint64_t(k)) == value ? k : -1;
                    }
                    ASSERT_GE(first, 0) << "the first stored sample begins a block of the unit";
                }
                ASSERT_EQ(value, testing_support::EmulatedUnit::sampleValue(0, uint64_t(first + samples))) << samples;
                ++samples;
            }
        }
        player.advance();
    }
    EXPECT_EQ(samples, 4 * 8192);
}

TEST_F(SmallEngines, ValueEngineKeepsCurrentAndLargestPeaks)
{
    k6200::InstrumentState::instance().useComputedUnits();
    MeasEngineValue engine;
    ASSERT_TRUE(engine.prepare(0, errors));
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
    EXPECT_FALSE(engine.prepare(4, errors));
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
    GlobalSettings::live().fastMultipleChannels = false;
    MeasEngineRec engine;
    EXPECT_FALSE(engine.prepare(recorder, 0, &buffers, errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), L"More than one channel used or improper frequency ranges");
    EXPECT_FALSE(engine.prepare(recorder, 3, &buffers, errors)) << "no such unit";
    EXPECT_EQ(errors.back(), L"Group");
}
