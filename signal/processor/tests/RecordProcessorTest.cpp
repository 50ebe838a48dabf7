#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <thread>

#include "core/records/ProjectRecorder.h"
#include "core/records/RecordBufferSet.h"
#include "core/records/RecordFolder.h"
#include "core/stream/InterfaceError.h"
#include "frame/FrameDecoder.h"
#include "platform/FsPath.h"
#include "signal/processor/RecordProcessor.h"
#include "text/sections/MessagesTexts.h"
#include "testing/FileSizeLimit.h"
#include "testing/GoldenBytes.h"
#include "testing/HeldSync.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"
#include "testing/WaitUntil.h"

using namespace k6200;
using testing_support::GoldenBytes;
using testing_support::HeldSync;
using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::waitUntil;

namespace {

// The decoded blocks of an emulated unit: every value tells the block and sample it belongs to.
struct UnitBlocks {
    explicit UnitBlocks(int32_t frames)
        : n(8 * frames)
    {
        for (auto& channel : samples) {
            channel.assign(static_cast<size_t>(n), 0.0);
        }
        pulses.assign(static_cast<size_t>(n), 0);
        speed.assign(static_cast<size_t>(n), 0.0);
        view.N = n;
        view.pulses = pulses.data();
        view.speed = speed.data();
        for (int c = 0; c < 4; ++c) {
            view.samples[c] = samples[c].data();
        }
        view.overload = overload.data();
        view.sensorError = sensorError.data();
        view.dc = dc.data();
        view.dcOverload = dcOverload.data();
    }

    // Fills block k; the head carries the unit's signature and k.
    void fill(int k, int pulseAt = -1)
    {
        for (int c = 0; c < 4; ++c) {
            for (int32_t i = 0; i < n; ++i) {
                samples[c][i] = value(k, c, i);
            }
        }
        std::fill(pulses.begin(), pulses.end(), 0);
        if (pulseAt >= 0) {
            pulses[pulseAt] = 1;
        }
        std::fill(speed.begin(), speed.end(), 10.0 + k);
        for (int c = 0; c < 4; ++c) {
            dc[c] = 100.0 * (c + 1) + k;
        }
        head = { 0x55, 0xAA, 0x5A, static_cast<uint8_t>(k), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    }
    static double value(int k, int c, int32_t i) { return std::sin(0.01 * (k * 1000 + i)) * (c + 1); }

    int32_t n;
    std::array<std::vector<double>, 4> samples;
    std::vector<uint8_t> pulses;
    std::vector<double> speed;
    std::array<uint8_t, 4> overload {};
    std::array<uint8_t, 4> sensorError {};
    std::array<double, 4> dc {};
    std::array<uint8_t, 4> dcOverload {};
    std::array<uint8_t, 16> head {};
    DecodedBlock view;
};

class RecordProcessorTest : public ::testing::Test {
protected:
    static constexpr int32_t frames = 64;

    void SetUp() override { ASSERT_EQ(createRecord(root(), L"rec"), 0); }

    std::wstring root() const { return platform::widePath(dir.path()); }

    // A unit of AC channels 0, 1 and 2, DC channel 1 and the tacho, at a rate that makes blocks
    // of the given seconds.
    static RecordFormat unitFormat(double blockSeconds)
    {
        RecordFormat format;
        format.settings.samplingRate = static_cast<uint32_t>(std::lround(8 * frames / blockSeconds));
        format.settings.acEnable = { 1, 1, 1, 0 };
        format.settings.dcEnable = { 0, 1, 0, 0 };
        format.settings.tachoEnable = 1;
        format.framesPerBlock = frames;
        format.acSensors[1].sensitivity = 10.0f;
        format.acScale[2] = 2.0f;
        format.channelMap = { 1, 0, 2, 3 };
        return format;
    }

    // Opens the record with the record's own settings (AC 0 and 2 only, at the given rate) and
    // the trigger.
    void prepare(const RecordTrigger& trigger, uint32_t recordRate)
    {
        ASSERT_EQ(recorder.open(root(), L"rec"), 0);
        RecordSettings settings;
        settings.acEnable = { 1, 0, 1, 0 };
        settings.samplingRate = recordRate;
        recorder.setRecordParams(&settings);
        recorder.setTriggerParams(&trigger);
        ASSERT_TRUE(processor.attach(&recorder, &buffers, nullptr));
    }

    // Records at the unit's own rate.
    void prepareAndStart(const RecordTrigger& trigger, double blockSeconds)
    {
        prepare(trigger, unitFormat(blockSeconds).getSampleRate());
        startWith(unitFormat(blockSeconds));
    }

    void startWith(const RecordFormat& format)
    {
        ASSERT_TRUE(processor.start(format, unit.view, unit.head.data()));
    }

    // Feeds blocks first..last; pulseBlock gets a tacho pulse.
    void feed(int first, int last, int pulseBlock = -1)
    {
        for (int k = first; k <= last; ++k) {
            unit.fill(k, k == pulseBlock ? 17 : -1);
            processor.processBlock();
        }
    }

    // Feeds blocks from first on, on a thread of their own as the measuring thread does, while
    // the recorder's first sync holds the writes, until one is refused or last is fed; then lets
    // the sync end. True when the feeding ended while the sync still held the writes. Blocks
    // handed over go to handedOver.
    bool feedWhileASyncHolds(HeldSync& held, int first, int last, int& handedOver)
    {
        feed(0, first - 1);
        handedOver = first;
        // The writer's first sync, an interval after the first block was written.
        if (!waitUntil([&] { return held.holding() == 1; })) {
            return false;
        }
        std::atomic<bool> fed { false };
        std::thread measuring([&] {
            for (int k = first; k <= last; ++k) {
                unit.fill(k);
                if (!processor.processBlock()) {
                    break;
                }
                ++handedOver;
            }
            fed = true;
        });
        const bool wentOn = waitUntil([&] { return fed.load(); }, std::chrono::seconds(20)) && held.holding() == 1;
        held.release();
        measuring.join();
        return wentOn;
    }

    // The block numbers of the stored blocks, from their heads.
    std::vector<int> storedBlocks()
    {
        ProjectRecorder replay;
        EXPECT_EQ(replay.open(root(), L"rec"), 0);
        std::vector<uint8_t> block(replay.getBlockSize());
        std::vector<int> numbers;
        EXPECT_EQ(replay.openDataForReading(), 0);
        for (int64_t b = 0; b < replay.getBlockCount(); ++b) {
            EXPECT_EQ(replay.readData(block.data(), static_cast<uint32_t>(block.size())), 0);
            numbers.push_back(block[block.size() - 16 + 3]);
        }
        EXPECT_EQ(replay.getPreviewCount(), replay.getBlockCount());
        return numbers;
    }

    static std::vector<int> range(int first, int last)
    {
        std::vector<int> numbers;
        for (int k = first; k <= last; ++k) {
            numbers.push_back(k);
        }
        return numbers;
    }

    TempDir dir;
    ProjectRecorder recorder;
    RecordBufferSet buffers;
    RecordProcessor processor;
    UnitBlocks unit { frames };
};

} // namespace

TEST_F(RecordProcessorTest, FreeRunStoresBlocksInTheDataAndPreviewLayouts)
{
    prepareAndStart(RecordTrigger(), 0.5);
    feed(0, 2);
    EXPECT_EQ(processor.getRecordedTime(), 3 * 5000000);
    {
        // The live display sees the stored channels with the newest block's values.
        std::lock_guard<RecordBufferSet> guard(buffers);
        EXPECT_TRUE(buffers.valid);
        EXPECT_TRUE(buffers.triggered);
        EXPECT_EQ(buffers.recordedTime, 3 * 5000000);
        EXPECT_EQ(buffers.acCount(), 2);
        EXPECT_EQ(buffers.dcCount(), 1);
        EXPECT_EQ(buffers.tachoCount(), 1);
        EXPECT_EQ(buffers.ac[2].values[5], UnitBlocks::value(2, 2, 5));
        EXPECT_EQ(buffers.dc[1].value, 202.0);
        EXPECT_EQ(buffers.dc[1].factor, 1.0);
    }
    ASSERT_TRUE(processor.finish());

    ProjectRecorder replay;
    ASSERT_EQ(replay.open(root(), L"rec"), 0);
    const RecordFormat& stored = replay.getHeader().format;
    // Channel 1 is on in the unit but not in the record: not stored, and shown disabled.
    EXPECT_EQ(stored.settings.acEnable, (std::array<uint8_t, 4> { 1, 0, 1, 0 }));
    EXPECT_EQ(stored.channelMap, (std::array<uint32_t, 4> { 0, 1, 2, 3 }));
    EXPECT_EQ(stored.framesPerBlock, 64u);
    EXPECT_EQ(stored.getBlockSize(), 64u * 49 + 16);
    EXPECT_EQ(replay.getBlockCount(), 3);
    EXPECT_EQ(replay.getTail().flag, 0);

    // Each block holds, per frame, 8 sub-samples of channels 0 and 2 as 3-byte values and the
    // pulse-mark byte, then the unit's head; the decoder of the stored header reads the values back.
    FrameDecoder decoder;
    ASSERT_TRUE(decoder.setup(stored.frameFormat(), false, false));
    std::vector<uint8_t> block(replay.getBlockSize());
    ASSERT_EQ(replay.openDataForReading(), 0);
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(replay.readData(block.data(), static_cast<uint32_t>(block.size())), 0);
        unit.fill(k);
        EXPECT_EQ(0, std::memcmp(block.data() + block.size() - 16, unit.head.data(), 16));
        ASSERT_TRUE(decoder.DecodeFrame(block.data(), block.size()));
        DecodedBlock decoded;
        decoder.fillView(decoded);
        for (int c : { 0, 2 }) {
            for (int32_t i = 0; i < unit.n; i += 37) {
                EXPECT_NEAR(decoded.samples[c][i], UnitBlocks::value(k, c, i), decoder.scale(c)) << k << c << i;
            }
        }
    }
    // The third sample of the first frame is channel 0, sub-sample 1: bytes 6..8.
    FrameDecoder encoder;
    ASSERT_TRUE(encoder.setup(stored.frameFormat(), false, false));
    uint8_t expected[3];
    encoder.rawFromValue(0, UnitBlocks::value(2, 0, 1), expected);
    EXPECT_EQ(0, std::memcmp(block.data() + 6, expected, 3));

    // Preview: tacho speed, the DC value, then minimum and maximum of channels 0 and 2.
    unit.fill(1);
    auto [min0, max0] = std::minmax_element(unit.samples[0].begin(), unit.samples[0].end());
    auto [min2, max2] = std::minmax_element(unit.samples[2].begin(), unit.samples[2].end());
    std::vector<uint8_t> preview = GoldenBytes()
                                       .f32(11.0f)
                                       .f32(201.0f)
                                       .f32(static_cast<float>(*min0))
                                       .f32(static_cast<float>(*max0))
                                       .f32(static_cast<float>(*min2))
                                       .f32(static_cast<float>(*max2));
    std::vector<unsigned char> previewFile = readBytes(dir.path() / "rec" / "preview");
    ASSERT_EQ(previewFile.size(), 3 * preview.size());
    EXPECT_TRUE(std::equal(preview.begin(), preview.end(), previewFile.begin() + preview.size()));
    EXPECT_EQ(stored.getPreviewRecordSize(), preview.size());
}

TEST_F(RecordProcessorTest, ExternalTriggerWritesThePreTriggerBlocksFirst)
{
    struct Case {
        float preTrigger; // minutes
        int blocksBefore;
        std::vector<int> expected;
        int64_t recordedSeconds;
    };
    const Case cases[] = {
        { 0.1f, 10, range(4, 12), 9 }, // the six newest blocks before the pulse, then the rest
        { 0.1f, 3, range(0, 5), 6 }, // fewer arrived than the ring holds
        { 0.01f, 10, range(10, 12), 3 }, // shorter than a block: no ring
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preTrigger);
        ASSERT_EQ(clearRecordData(root(), L"rec"), 0);
        RecordTrigger trigger;
        trigger.mode = TriggerExternal;
        trigger.preTrigger = c.preTrigger;
        prepareAndStart(trigger, 1.0);
        feed(0, c.blocksBefore - 1);
        EXPECT_FALSE(processor.isTriggered());
        feed(c.blocksBefore, c.blocksBefore + 2, c.blocksBefore);
        EXPECT_TRUE(processor.isTriggered());
        EXPECT_EQ(processor.getRecordedTime(), c.recordedSeconds * 10000000);
        ASSERT_TRUE(processor.finish());
        EXPECT_EQ(storedBlocks(), c.expected);
    }
}

TEST_F(RecordProcessorTest, NegativeLevelTriggersOnAFallingCrossing)
{
    RecordTrigger trigger;
    trigger.mode = TriggerAmplitude;
    trigger.channel = 2;
    trigger.level = -2.5f;
    prepareAndStart(trigger, 1.0);
    // Channel 2 stays just above the level, rises to 3 in block 2 and falls to -3 in block 4.
    const double levels[] = { -2.0, -2.0, 3.0, 3.0, -3.0 };
    for (int k = 0; k < 5; ++k) {
        unit.fill(k);
        for (int32_t i = 0; i < unit.n; ++i) {
            const double from = k == 0 ? levels[0] : levels[k - 1];
            unit.samples[2][i] = from + (levels[k] - from) * i / (unit.n - 1);
        }
        processor.processBlock();
        EXPECT_EQ(processor.isTriggered(), k >= 4) << k;
    }
    ASSERT_TRUE(processor.finish());
    EXPECT_EQ(storedBlocks(), std::vector<int> { 4 });
}

TEST_F(RecordProcessorTest, LengthLimitEndsTheRecording)
{
    RecordTrigger trigger;
    trigger.lengthLimit = 1.0f;
    // Faster than real time, as from a replayed record: the blocks wait for the disc.
    processor.setRealTime(false);
    prepareAndStart(trigger, 0.4);
    feed(0, 159);
    EXPECT_TRUE(processor.isDone());
    ASSERT_TRUE(processor.finish());
    ProjectRecorder replay;
    ASSERT_EQ(replay.open(root(), L"rec"), 0);
    EXPECT_EQ(replay.getBlockCount(), 150);
    EXPECT_EQ(replay.getDurationTicks(), 600000000);
}

TEST_F(RecordProcessorTest, RestartMarksTheFirstHeadAndKeepsTheHeader)
{
    prepareAndStart(RecordTrigger(), 1.0);
    feed(0, 1);
    const std::vector<unsigned char> header = readBytes(dir.path() / "rec" / "header");
    startWith(unitFormat(1.0));
    feed(2, 3);
    ASSERT_TRUE(processor.finish());
    EXPECT_EQ(readBytes(dir.path() / "rec" / "header"), header);
    std::vector<unsigned char> data = readBytes(dir.path() / "rec" / "data");
    const size_t blockSize = 64 * 49 + 16;
    ASSERT_EQ(data.size(), 4 * blockSize);
    EXPECT_EQ(data[2 * blockSize - 16], 0x55);
    EXPECT_EQ(data[3 * blockSize - 16], 0x00);
    EXPECT_EQ(data[4 * blockSize - 16], 0x55);
    EXPECT_EQ(processor.getRecordedTime(), 4 * 10000000);
}

TEST_F(RecordProcessorTest, UnitRateAboveTheRecordRateIsHalved)
{
    RecordFormat format = unitFormat(1.0);
    format.settings.samplingRate = 65536;
    format.framesPerBlock = 1024;
    UnitBlocks fast(1024);
    prepare(RecordTrigger(), 16384);
    ASSERT_TRUE(processor.start(format, fast.view, fast.head.data()));
    for (int k = 0; k < 3; ++k) {
        fast.fill(k, 40);
        processor.processBlock();
    }
    ASSERT_TRUE(processor.finish());
    ProjectRecorder replay;
    ASSERT_EQ(replay.open(root(), L"rec"), 0);
    const RecordFormat& stored = replay.getHeader().format;
    EXPECT_EQ(stored.getSampleRate(), 16384u);
    EXPECT_EQ(stored.framesPerBlock, 256u);
    EXPECT_EQ(replay.getBlockCount(), 3);
    EXPECT_EQ(replay.getBlockDuration(), 1250000u);
    // The pulse at sample 40 of the unit lands on stored sample 10: frame 1, sub-sample 2.
    std::vector<unsigned char> data = readBytes(dir.path() / "rec" / "data");
    EXPECT_EQ(data[2 * 49 - 1], 1 << 2);
}

TEST_F(RecordProcessorTest, HalvedPulsesThatShareASampleAreKeptAndTheLastOneIsStoredAsPending)
{
    RecordFormat format = unitFormat(1.0);
    format.settings.samplingRate = 65536;
    format.framesPerBlock = 1024;
    UnitBlocks fast(1024);
    prepare(RecordTrigger(), 16384);
    ASSERT_TRUE(processor.start(format, fast.view, fast.head.data()));
    // Block 0: pulses at unit samples 40 and 41 share stored sample 10; the second moves to 11.
    fast.fill(0, 40);
    fast.pulses[41] = 1;
    processor.processBlock();
    // Block 1: two pulses in the last stored sample; the second is still pending at the end.
    fast.fill(1, 8188);
    fast.pulses[8189] = 1;
    processor.processBlock();
    ASSERT_TRUE(processor.finish());

    ProjectRecorder replay;
    ASSERT_EQ(replay.open(root(), L"rec"), 0);
    EXPECT_EQ(replay.getTail().flag, 1);
    const size_t blockSize = replay.getBlockSize();
    std::vector<unsigned char> data = readBytes(dir.path() / "rec" / "data");
    ASSERT_EQ(data.size(), 2 * blockSize);
    EXPECT_EQ(data[2 * 49 - 1], (1 << 2) | (1 << 3));
    EXPECT_EQ(data[blockSize + 256 * 49 - 1], 1 << 7);
    {
        std::lock_guard<RecordBufferSet> guard(buffers);
        EXPECT_EQ(buffers.status, 1);
    }
}

// A file system under FUSE holds a file's writes while it flushes it: the blocks that come
// meanwhile go on to the recorder's writer without waiting, and all of them reach the record.
TEST_F(RecordProcessorTest, BlocksGoOnWhileASyncHoldsTheWrites)
{
    HeldSync held(HeldSync::Kind::UntilRelease);
    prepareAndStart(RecordTrigger(), 1.0);
    int handedOver = 0;
    EXPECT_TRUE(feedWhileASyncHolds(held, 1, 5, handedOver)) << "a block waited for the held sync";
    ASSERT_TRUE(processor.finish());
    EXPECT_EQ(storedBlocks(), range(0, 5));
}

// A disc that falls behind until the writer's queue is full stops the recording with the write
// error at the block that finds no room; every block handed over before it is stored, and the
// tail closes the record after them.
TEST_F(RecordProcessorTest, AFullQueueStopsTheRecordingAndKeepsWhatWasHandedOver)
{
    HeldSync held(HeldSync::Kind::UntilRelease);
    prepareAndStart(RecordTrigger(), 1.0);
    int handedOver = 0;
    EXPECT_TRUE(feedWhileASyncHolds(held, 1, 100, handedOver)) << "a block waited for the held sync";
    EXPECT_TRUE(processor.isDone());
    EXPECT_EQ(processor.getWriteError(), InterfaceError::Write);
    EXPECT_GE(handedOver, 8) << "the queue holds seconds of blocks";
    EXPECT_LT(handedOver, 100);
    ASSERT_TRUE(processor.finish());
    EXPECT_EQ(storedBlocks(), range(0, handedOver - 1));
}

// The disc that takes no more stops the recording with its error at a block after the one it
// refused; the record ends with its last whole block and preview record, which its tail closes.
TEST_F(RecordProcessorTest, FullDiscStopsTheRecordingAtItsLastWholeBlock)
{
    prepareAndStart(RecordTrigger(), 1.0);
    const size_t blockSize = 64 * 49 + 16;
    {
        testing_support::FileSizeLimit full(3 * blockSize + 100);
        feed(0, 3);
        int k = 4;
        ASSERT_TRUE(waitUntil([&] {
            unit.fill(k++);
            return !processor.processBlock();
        }));
    }
    EXPECT_TRUE(processor.isDone());
    EXPECT_EQ(processor.getWriteError(), InterfaceError::Write);
    unit.fill(100);
    EXPECT_FALSE(processor.processBlock());
    ASSERT_TRUE(processor.finish());
    EXPECT_EQ(std::filesystem::file_size(dir.path() / "rec" / "data"), 3 * blockSize);
    EXPECT_EQ(storedBlocks(), range(0, 2));
}

TEST_F(RecordProcessorTest, RecordThatCannotBeCreatedIsNotStarted)
{
    std::filesystem::create_directory(dir.path() / "rec" / "data");
    prepare(RecordTrigger(), unitFormat(1.0).getSampleRate());
    EXPECT_FALSE(processor.start(unitFormat(1.0), unit.view, unit.head.data()));
    EXPECT_EQ(processor.getWriteError(), InterfaceError::FileDescriptor);
    unit.fill(0);
    EXPECT_FALSE(processor.processBlock());
    // Nothing was recorded, so no tail is owed: a tail of an earlier recording would stay.
    EXPECT_TRUE(processor.finish());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "rec" / "tail"));
}

TEST_F(RecordProcessorTest, AttachNeedsRecorderAndBuffers)
{
    testing_support::LogCapture log;
    std::vector<std::wstring> errors;
    EXPECT_FALSE(processor.attach(nullptr, &buffers, &errors));
    EXPECT_FALSE(processor.attach(&recorder, nullptr, &errors));
    // The user reads what failed and what to do, once; the log keeps the details.
    EXPECT_EQ(errors, (std::vector<std::wstring> { MessagesTexts.InternalFault.str() }));
    EXPECT_TRUE(log.contains("RecordProcessor: rec == NULL"));
    EXPECT_TRUE(log.contains("RecordProcessor: buffers == NULL"));
}
