/*
 * Exercises the base processor's life cycle through BlockKind, a minimal subclass that gathers
 * fixed-length sample blocks. Init() runs the definition checks before it reports a refusal by
 * initKind(), so a status of 10 shows that those checks let the definition through. Start() leads
 * to setup(), and the rig then drives the samples into processBlock(), which publishes one result
 * per filled block. Around this path the tests check the result header, trigger gate, progress
 * count, online cells and value file. Instrument state and live settings are global and are reset
 * around each test.
 */
#include "core/buffer/DataBufferStatic.h"
#include "core/instrument/InstrumentState.h"
#include "core/measure/MeasLimits.h"
#include "core/result/AlarmCondition.h"
#include "core/result/ResultStatus.h"
#include "signal/processor/OnlineCellProvider.h"
#include "signal/processor/tests/ProcessorFixture.h"
#include "platform/FsPath.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

using namespace processor_testing;

namespace {

// The smallest kind: collects the raw samples of its channel through the gate and ring into a
// block of `length` samples and publishes their count as a single value.
class BlockKind : public DataProcessor {
public:
    explicit BlockKind(uint32_t length = 1000)
        : length_(length)
    {
    }

    void releaseBuffers() override
    {
        ring.release();
        block.release();
    }
    // The cast yields null for a buffer that is not a static one, which makes Init() refuse the
    // measurement. own_ is kept without ownership, so the buffer must outlive this processor's
    // run.
    bool initKind(k6200::DataBuffer* target, int32_t&, std::vector<std::wstring>&, std::vector<std::wstring>&) override
    {
        own_ = dynamic_cast<k6200::DataBufferStatic*>(target);
        return own_ != nullptr && acceptsInit;
    }
    bool setup(int) override
    {
        releaseBuffers();
        if (!acceptsSetup) {
            return false;
        }
        FilterSpec spec;
        spec.channel = channels[0];
        spec.lowPass = 0.0f;
        if (!filterBank->request(spec, nullptr, binding_)) {
            return false;
        }
        block.init(length_, 0);
        if (testSignalRate > 0.0) {
            signalRate = testSignalRate;
            duration = testDuration;
        }
        trigger.setup(firedAtStart(), filterBank->pretrigger(), length_);
        // The ring keeps the history from before the trigger, and triggerPosition tells where the
        // trigger lies in the block: 25 % of 1024 samples gives 256.
        ring.init(pretriggerCount(filterBank->pretrigger(), length_), 0);
        header.triggerPosition = pretriggerOffset(filterBank->pretrigger(), length_);
        // A processor that is not done gets no new result begun, so a freshly set-up one must
        // count as done.
        done = true;
        return true;
    }
    // With a pre-trigger the ring must also be full, so that a new block can have its whole
    // history.
    bool isDone() const override { return done && ring.full(); }
    uint32_t sampleCount() const override { return block.position(); }
    uint32_t valueCount() const override { return 1; }
    void processBlock() override
    {
        // After a refused setup binding_ is still null, and the next step dereferences it.
        if (setupFailed()) {
            return;
        }
        const SampleCursor& cursor = *binding_->cursor;
        if (!cursor.hasSample()) {
            return;
        }
        const uint32_t i = cursor.outputIndex();
        // acquire() is handed one sample per call and returns false until the block is full, so
        // what follows runs once per filled block.
        if (!acquire(ring, block, binding_->triggerMarks[i], binding_->firstOutput[i])) {
            return;
        }
        blocks.emplace_back(block.channel(0), block.channel(0) + length_);
        // The lock covers just the value and is given up before publishResult(). The value is the
        // number of blocks so far, 1 after the first.
        own_->lock();
        own_->value = static_cast<double>(blocks.size());
        own_->unlock();
        publishResult(own_, 0);
        afterResult(block, false);
    }

    // Exposed for the tests.
    double conversionFactor() const { return factor[0]; }
    double conversionOffset() const { return offset[0]; }
    bool gateOpen() const { return trigger.fired(); }

    // Switches for a refusal in Init() or in Start(); each must be set before the call it affects.
    bool acceptsInit = true;
    bool acceptsSetup = true;
    // A rate above 0 makes setup() replace both the rate and the duration, so the two must be set
    // before Start().
    double testSignalRate = 0.0;
    double testDuration = 0.0;
    std::vector<std::vector<double>> blocks;
    MonoAccumulator ring;
    MonoAccumulator block;

private:
    uint32_t length_;
    k6200::DataBufferStatic* own_ = nullptr;
    ChainBinding* binding_ = nullptr;
};

struct InitResult {
    bool accepted = false;
    int32_t status = -1;
    std::vector<std::wstring> errors;
    std::vector<std::wstring> warnings;
};

InitResult initialise(DataProcessor& processor, Measurement& measurement)
{
    InitResult result;
    result.accepted = processor.Init(measurement.buffer.get(), RunInputs::current(), result.status, result.errors, result.warnings);
    return result;
}

// Looks for a fragment in the given texts. An empty fragment is found in the first text there is,
// so callers test for it and skip the search.
bool mentions(const std::vector<std::wstring>& texts, std::wstring_view part)
{
    for (const std::wstring& text : texts) {
        if (text.find(part) != std::wstring::npos) {
            return true;
        }
    }
    return false;
}

class Processors : public testing::Test {
protected:
    void SetUp() override { resetInstrument(); }
    void TearDown() override { resetInstrument(); }

    void setAcAngle(int channel, float angle)
    {
        k6200::SensorAC sensor = *unit().acSensor(channel);
        sensor.angle = angle;
        k6200::InstrumentState::instance().setAcSensor(channel, sensor);
    }
};

} // namespace

TEST_F(Processors, ProbeAnglesDecideWhetherAnOrbitIsPossible)
{
    // The angle between the probes decides: 20° and 160° are refused with status 5, each lying 20°
    // from a common line, while 45°, 90° and 135° pass. An angle of 400° counts as not defined.
    // Status 10 means that the angles passed and just the kind refused.
    struct Case {
        float a;
        float b;
        int32_t status;
        std::wstring_view text;
    };
    const Case cases[] = {
        { 0, 20, 5, L"Positions of sensors A = 0° and B = 20°" },
        { 10, 170, 5, L"Positions of sensors A = 10° and B = 170°" },
        { 0, 45, 10, L"" },
        { 0, 90, 10, L"" },
        { 30, 165, 10, L"" },
        { 0, 400, 5, L"Positions of sensors are not defined." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " and " << c.b);
        setAcAngle(0, c.a);
        setAcAngle(1, c.b);
        Measurement orbit(k6200::DataTypeOrbit);
        const k6200::Unit velocity(k6200::UnitMetrePerSecond, k6200::PrefixMilli);
        orbit.params().setUnit(&velocity);
        BlockKind kind;
        kind.acceptsInit = false; // an orbit buffer is no static one: the checks alone decide
        const InitResult result = initialise(kind, orbit);
        EXPECT_FALSE(result.accepted);
        EXPECT_EQ(result.status, c.status);
        if (!c.text.empty()) {
            EXPECT_TRUE(mentions(result.errors, c.text));
        }
    }
}

// Each entry spoils one thing in the measurement or the instrument, and the status and text tell
// which check caught it.
TEST_F(Processors, DefinitionChecksReportTheirStatus)
{
    struct Case {
        const char* name;
        std::function<void(Measurement&)> arrange;
        int32_t status;
        std::wstring_view text;
        // What the user can do about it, when the check tells.
        std::wstring_view remedy;
    };
    const Case cases[] = {
        { "trigger-controlled value in free run",
            [](Measurement& m) {
                const uint8_t on = 1;
                const uint32_t triggers = 4;
                m.params().setTriggerControlFlag(&on);
                m.params().setSampleCount(&triggers);
            },
            6, L"Trigger required", {} },
        { "averaged waveform without tacho trigger",
            [](Measurement& m) {
                m.params() = k6200::MeasParams(k6200::DataTypeTime);
                const uint8_t four = 4;
                m.params().setAverageCount(&four);
                unit().workingTrigger.triggerSource = 1;
            },
            6, L"can be averaged only with tacho trigger", {} },
        { "orders with external trigger",
            [](Measurement& m) {
                m.params() = k6200::MeasParams(k6200::DataTypeOrda);
                unit().workingTrigger.triggerSource = 1;
            },
            6, L"is not allowed with external trigger", {} },
        { "channel beyond the unit table",
            [](Measurement& m) {
                const uint8_t channel = 5;
                m.params().setChannel1(&channel);
            },
            3, L"incorrect channels", {} },
        { "unit the sensor cannot give",
            [](Measurement& m) {
                const k6200::Unit pascal(k6200::UnitPascal);
                m.params().setUnit(&pascal);
            },
            2, L"", {} },
        { "velocity integrated from an accelerometer down to 0 Hz",
            [](Measurement& m) {
                k6200::SensorAC accelerometer = *unit().acSensor(0);
                accelerometer.unit = k6200::Unit(k6200::UnitG);
                k6200::InstrumentState::instance().setAcSensor(0, accelerometer);
                // Integrating divides by the frequency, so a band reaching down to 0 Hz has no
                // valid result.
                const float zero = 0.0f;
                m.params().setBandFmin(&zero);
            },
            4, L"integration is not valid for Fmin", L"Choose a higher Fmin" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Some entries change the trigger source or a sensor; without this reset the change would
        // carry over into the next entry and could trip a different check.
        resetInstrument();
        Measurement measurement(k6200::DataTypeWideband);
        c.arrange(measurement);
        measurement.rebind();
        BlockKind kind;
        const InitResult result = initialise(kind, measurement);
        EXPECT_FALSE(result.accepted);
        EXPECT_EQ(result.status, c.status);
        EXPECT_FALSE(result.errors.empty());
        if (!c.text.empty()) {
            EXPECT_TRUE(mentions(result.errors, c.text));
        }
        if (!c.remedy.empty()) {
            EXPECT_TRUE(mentions(result.errors, c.remedy));
        }
    }
}

TEST_F(Processors, SensorsConvertIntoTheMeasurementUnit)
{
    Measurement speed(k6200::DataTypeSpeed);
    const k6200::Unit rpm(k6200::UnitRpm);
    speed.params().setUnit(&rpm);
    BlockKind speedKind;
    ASSERT_TRUE(initialise(speedKind, speed).accepted);
    // The processor's speed is in Hz, and 1 Hz is 60 rpm.
    EXPECT_DOUBLE_EQ(speedKind.conversionFactor(), 60.0);

    // The samples are in the sensor's unit, so g to m/s^2 is the unit table's factor.
    k6200::SensorAC accelerometer = *unit().acSensor(0);
    accelerometer.unit = k6200::Unit(k6200::UnitG);
    k6200::InstrumentState::instance().setAcSensor(0, accelerometer);
    Measurement overall(k6200::DataTypeWideband);
    const k6200::Unit acceleration(k6200::UnitMetrePerSecond2);
    overall.params().setUnit(&acceleration);
    BlockKind overallKind;
    ASSERT_TRUE(initialise(overallKind, overall).accepted);
    EXPECT_DOUBLE_EQ(overallKind.conversionFactor(), 9.81);

    // A DC sensor of 10 mV per unit with 50 mV offset: value = (mV - 50) / 10.
    k6200::SensorDC gap = *unit().dcSensor(0);
    gap.unit = k6200::Unit(k6200::UnitMetre, k6200::PrefixMicro);
    gap.sensitivity = 10.0f;
    gap.offset = 50.0f;
    k6200::InstrumentState::instance().setDcSensor(0, gap);
    Measurement dc(k6200::DataTypeDc);
    const k6200::Unit micrometre(k6200::UnitMetre, k6200::PrefixMicro);
    dc.params().setUnit(&micrometre);
    BlockKind dcKind;
    ASSERT_TRUE(initialise(dcKind, dc).accepted);
    // 1 / 10 = 0.1 and -50 / 10 = -5, so 100 mV come out as 100 * 0.1 - 5 = 5 micrometres.
    EXPECT_DOUBLE_EQ(dcKind.conversionFactor(), 0.1);
    EXPECT_DOUBLE_EQ(dcKind.conversionOffset(), -5.0);

    // The conversion divides by the sensitivity, so a sensitivity of 0 has to be refused in
    // Init().
    gap.sensitivity = 0.0f;
    k6200::InstrumentState::instance().setDcSensor(0, gap);
    BlockKind broken;
    const InitResult refused = initialise(broken, dc);
    EXPECT_EQ(refused.status, 4) << "a sensor without sensitivity converts nothing";
}

TEST_F(Processors, KindRefusalAndChannellessDefinitions)
{
    Measurement overall(k6200::DataTypeWideband);
    BlockKind refusing;
    refusing.acceptsInit = false;
    const InitResult refused = initialise(refusing, overall);
    EXPECT_FALSE(refused.accepted);
    EXPECT_EQ(refused.status, 10);

    Measurement record(k6200::DataTypeRecord);
    BlockKind kind;
    kind.acceptsInit = false;
    EXPECT_EQ(initialise(kind, record).status, 10) << "no channels pass the channel check";
}

TEST_F(Processors, HeaderFieldsStandAtTheirOffsets)
{
    unit().workingTrigger.triggerSource = 4;
    Measurement overall(k6200::DataTypeWideband, 4321);
    Rig rig(4096);
    rig.start(0);
    BlockKind kind(1000);
    ASSERT_TRUE(initAndStart(kind, overall, rig));

    uint8_t bytes[ResultHeader::byteSize];
    kind.resultHeader().toBytes(bytes);
    // Puts four bytes together with the lowest first, whatever the alignment: 4321 is stored as E1
    // 10 00 00.
    const auto u32 = [&bytes](int at) {
        return static_cast<uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24);
    };
    EXPECT_EQ(u32(0), 4321u);
    EXPECT_EQ(u32(20), 4u) << "the unit's trigger source";
    EXPECT_EQ(bytes[24], 0);
    EXPECT_EQ(u32(49), 13u) << "speed in Hz";
    EXPECT_EQ(u32(53), overall.params().getDataLength());
    EXPECT_EQ(bytes[127], 1);
    EXPECT_EQ(bytes[128] | bytes[129] | bytes[130], 0);

    // The flags are up for this block alone, so the second result can show that they do not stick.
    unit().status.setAcOverload(0, true);
    unit().status.setIcpError(0, true);
    rig.setSpeed(25.0);
    // 4096 samples would fill four blocks of 1000, but the next result waits for the next rig
    // block, so one comes out.
    rig.runBlock({ &kind });
    unit().status.setAcOverload(0, false);
    unit().status.setIcpError(0, false);
    ASSERT_EQ(kind.blocks.size(), 1u) << "one result per begun block";

    overall.buffer->header.toBytes(bytes);
    EXPECT_EQ(bytes[24], 1) << "a single result";
    double speed = 0.0;
    // The speed starts at byte 41, which is not aligned for a double, hence the copy.
    std::memcpy(&speed, bytes + 41, sizeof speed);
    EXPECT_EQ(speed, 25.0);
    EXPECT_EQ(u32(61), ResultStatus::Overload1 | ResultStatus::IcpError1);
    EXPECT_EQ(bytes[81], 1) << "the processor's first result";
    // A time stamp takes eight bytes, so bytes 4 to 11 are compared with 12 to 19 in two halves.
    EXPECT_EQ(u32(4), u32(12)) << "both time stamps";
    EXPECT_EQ(u32(8), u32(16));

    rig.runBlock({ &kind });
    ASSERT_EQ(kind.blocks.size(), 2u);
    overall.buffer->header.toBytes(bytes);
    EXPECT_EQ(bytes[81], 0);
    EXPECT_EQ(u32(61), 0u);
}

TEST_F(Processors, ChannelFlagsLastForTheWholeResult)
{
    Measurement overall(k6200::DataTypeWideband);
    Rig rig(1024);
    rig.start(0);
    BlockKind kind(2048);
    ASSERT_TRUE(initAndStart(kind, overall, rig));
    // The 2048-sample result spans two rig blocks of 1024. The overload is up in the first and
    // gone in the second, where the result is published, so the status has to be gathered over the
    // whole result and then start afresh.
    unit().status.setAcOverload(0, true);
    rig.runBlock({ &kind });
    unit().status.setAcOverload(0, false);
    rig.runBlock({ &kind });
    ASSERT_EQ(kind.blocks.size(), 1u);
    EXPECT_TRUE(hasOverload1(overall.buffer->header.status)) << "an overload in the first half counts";
    EXPECT_EQ(overall.buffer->header.firstResult, 1);

    rig.runBlocks({ &kind }, 2);
    ASSERT_EQ(kind.blocks.size(), 2u);
    EXPECT_FALSE(hasOverload1(overall.buffer->header.status));
}

TEST_F(Processors, BlockStatusBeginsOnlyDoneProcessors)
{
    Measurement overall(k6200::DataTypeWideband);
    Rig rig(1024);
    rig.start(0);
    BlockKind kind(4096);
    ASSERT_TRUE(initAndStart(kind, overall, rig));
    rig.setSpeed(10.0);
    rig.runBlock({ &kind });
    ASSERT_FALSE(kind.isDone());
    const ResultHeader before = kind.resultHeader();
    // A new time, a speed of 77 and a status arriving after 1024 of 4096 samples must not touch
    // the result under way; the header and sample count stay as they were.
    kind.SetBlockStatus(fileTimeFromTicks(999), 77.0, nullptr, unit().status);
    EXPECT_TRUE(kind.resultHeader() == before);
    EXPECT_EQ(kind.sampleCount(), 1024u);
}

TEST_F(Processors, PretriggerHistoryAndDelay)
{
    // At 25 % the block needs 256 samples of history, which the mark at 100 lacks, so it starts at
    // 5000 - 256 = 4744. At 100 % the trigger is the last of the 1024 samples. At -10 % the
    // 1000-sample block starts 101 samples after its mark, at 201 and 5101.
    struct Case {
        int32_t pretrigger;
        uint32_t length;
        int64_t firstSample;
        size_t results;
    };
    // Marks at 100 and 5000: a ring still filling lets the first one pass, so positive
    // pre-triggers start at the second; results begin only in a block with a trigger.
    const Case cases[] = {
        { 25, 1024, 5000 - 256, 1 },
        { 100, 1024, 5000 - 1023, 1 },
        { -10, 1000, 100 + 101, 2 },
        { 0, 1000, 100, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pretrigger);
        Measurement overall(k6200::DataTypeWideband);
        Rig rig(1024);
        // Each sample's value is its own index, so the first and last value of a block give its
        // position.
        rig.setSignal(0, [](int64_t n) { return static_cast<double>(n); });
        rig.setTriggers({ 100, 5000 });
        rig.start(3, c.pretrigger);
        BlockKind kind(c.length);
        ASSERT_TRUE(initAndStart(kind, overall, rig));
        EXPECT_EQ(kind.resultHeader().triggerPosition, pretriggerOffset(c.pretrigger, c.length));
        rig.runBlocks({ &kind }, 8);
        ASSERT_EQ(kind.blocks.size(), c.results);
        EXPECT_EQ(kind.blocks[0].front(), static_cast<double>(c.firstSample));
        EXPECT_EQ(kind.blocks[0].back(), static_cast<double>(c.firstSample + c.length - 1));
        if (c.results == 2) {
            EXPECT_EQ(kind.blocks[1].front(), static_cast<double>(5000 - 100 + c.firstSample));
        }
    }
}

TEST_F(Processors, ProgressCountsWholeSeconds)
{
    Measurement overall(k6200::DataTypeWideband);
    // Changed before the start, because the countdown is already decided when initAndStart()
    // returns.
    GlobalSettings::live().minimalMeasCountDownGraph = 1;
    Rig rig(16384);
    rig.start(0);
    // Ten rig blocks of 0.25 s fill this 2.5 s block, while the duration used for the progress is
    // set separately to 3 s.
    BlockKind kind(10 * 16384);
    kind.testSignalRate = 65536.0;
    kind.testDuration = 3.0;
    ASSERT_TRUE(initAndStart(kind, overall, rig));
    EXPECT_TRUE(overall.buffer->countdown);
    std::vector<int32_t> shown;
    for (int i = 0; i < 14; ++i) {
        rig.runBlock({ &kind });
        shown.push_back(overall.buffer->progressCount);
    }
    // Block 4 reaches 1.0 s and shows 1, block 6 reaches 1.5 s and shows 2, block 10 reaches 2.5 s
    // and shows 3. Blocks 11 to 13 lie in the second result's first second and show the whole 3;
    // block 14 reaches 1.0 s of it and shows 1.
    ASSERT_EQ(kind.blocks.size(), 1u);
    // A quarter of a second per block: nothing in the first second of the first result, then
    // rounded seconds; during the first second of a later result the whole duration.
    const std::vector<int32_t> expected = { 0, 0, 0, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 1 };
    EXPECT_EQ(shown, expected);
}

TEST_F(Processors, FailedSetupKeepsTheProcessorOutOfTheRun)
{
    Measurement overall(k6200::DataTypeWideband);
    Rig rig(1024);
    rig.start(0);
    BlockKind kind;
    kind.acceptsSetup = false;
    int32_t status = -1;
    std::vector<std::wstring> errors;
    std::vector<std::wstring> warnings;
    ASSERT_TRUE(kind.Init(overall.buffer.get(), RunInputs::current(), status, errors, warnings));
    testing_support::LogCapture log;
    EXPECT_FALSE(kind.Start(&rig.bank, 0));
    EXPECT_TRUE(log.contains("DataProcessor 7: set-up failed")) << log.text();
    EXPECT_TRUE(kind.setupFailed());
    EXPECT_TRUE(kind.ignoredByStop());
    EXPECT_TRUE(kind.isComplete()) << "a single measurement does not wait for it";
    // The failed kind is still given blocks, which it has to pass over without a result.
    rig.runBlocks({ &kind }, 2);
    EXPECT_FALSE(overall.buffer->hasResult);
}

namespace {

class RecordingCell : public OnlineResultCell {
public:
    explicit RecordingCell(k6200::DataBuffer& buffer)
        : buffer_(buffer)
    {
    }
    void save() override
    {
        // The processor has left the buffer's lock: another thread can take it.
        bool free = false;
        // A separate thread is needed, since a try on the thread that holds the lock proves
        // nothing: it would succeed with a recursive lock. join() comes before free is read.
        std::thread([&] {
            free = buffer_.try_lock();
            if (free) {
                buffer_.unlock();
            }
        }).join();
        savedWithLockFree.push_back(free);
        values.push_back(buffer_.processorData);
    }
    std::vector<bool> savedWithLockFree;
    std::vector<std::vector<double>> values;

private:
    k6200::DataBuffer& buffer_;
};

class RecordingProvider : public OnlineCellProvider {
public:
    // The provider owns the cells and hands out plain pointers; each cell is allocated on its own,
    // so a pointer stays valid when the vector grows.
    OnlineResultCell* createCell(k6200::DataBuffer* buffer) override
    {
        cells.push_back(std::make_unique<RecordingCell>(*buffer));
        return cells.back().get();
    }
    std::vector<std::unique_ptr<RecordingCell>> cells;
};

} // namespace

TEST_F(Processors, OnlineCellsAreOptionalAndSkipLimitCheckedBuffers)
{
    // Declared before the processors, so the cells are destroyed after the processors they were
    // created for.
    RecordingProvider provider;
    Measurement overall(k6200::DataTypeWideband);
    Rig rig(1024);
    rig.start(0);
    BlockKind kind(1024);
    ASSERT_TRUE(initAndStart(kind, overall, rig));
    kind.registerOnline(&provider);
    ASSERT_EQ(provider.cells.size(), 1u);
    EXPECT_EQ(overall.buffer->processorData.size(), 1u);
    EXPECT_DOUBLE_EQ(overall.buffer->totalTime, kind.totalDuration());
    rig.runBlocks({ &kind }, 2);
    EXPECT_EQ(provider.cells[0]->savedWithLockFree, (std::vector<bool> { true, true }));

    BlockKind withoutLink(1024);
    Measurement second(k6200::DataTypeWideband, 8);
    ASSERT_TRUE(initAndStart(withoutLink, second, rig));
    withoutLink.registerOnline(nullptr);
    rig.runBlock({ &withoutLink });
    EXPECT_TRUE(second.buffer->hasResult) << "a run without the online link publishes nothing else";

    AlarmCondition alarm;
    Measurement limited(k6200::DataTypeWideband, 9);
    ASSERT_TRUE(limited.buffer->setLimitChecker(&alarm));
    BlockKind continuous(1024);
    ASSERT_TRUE(initAndStart(continuous, limited, rig));
    EXPECT_TRUE(continuous.hasLimitChecker());
    EXPECT_TRUE(continuous.gateOpen());
    continuous.registerOnline(&provider);
    EXPECT_EQ(provider.cells.size(), 1u) << "a buffer with a limit checker gets no cell";
}

TEST_F(Processors, ValueFileHoldsTheLatestValue)
{
    testing_support::TempDir temp;
    const std::wstring folder = platform::widePath(temp.path());
    Measurement overall(k6200::DataTypeWideband, 42);
    Rig rig(1024);
    rig.start(0);
    BlockKind kind(1024);
    ASSERT_TRUE(initAndStart(kind, overall, rig));
    ASSERT_TRUE(kind.openValueFile(folder));
    kind.writeValue(1234.56789);
    kind.writeValue(0.5);
    // Binary mode keeps the padding exactly as written. The file is read while the processor still
    // exists, so writeValue() must not leave the text waiting in a stream buffer.
    const auto read = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    // The measurement number in five digits names the file. The value is padded to 16 characters,
    // and nothing of the longer 1234.56789 written before it may remain.
    EXPECT_EQ(read(temp.path() / "00042.txt"), "0.5             ");

    // The prefix is this number plus one in three digits, 2 giving 003; the first file above had
    // none.
    overall.buffer->valueFileNumber = 2;
    BlockKind numbered(1024);
    ASSERT_TRUE(initAndStart(numbered, overall, rig));
    ASSERT_TRUE(numbered.openValueFile(folder));
    numbered.writeValue(-3.25e-7);
    EXPECT_EQ(read(temp.path() / "003_00042.txt"), "-3.25e-07       ");
}
