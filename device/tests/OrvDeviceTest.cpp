/*
 * Runs the measuring loop of OrvDevice against an emulated USB unit, a synthetic source, demo
 * files and replayed records, and checks which blocks, errors and log lines come out.
 * RecordingDevice overrides the loop's hooks, copies what they see into plain members and lets a
 * test act at a chosen pass, data block or wait step. A test attaches a unit first, then prepares
 * the signal settings, which need the source, and then starts the loop. The hooks run while the
 * loop is active, so the recorded members are compared after the loop has ended.
 */
#include "device/OrvDevice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <numbers>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/paths/PathTable.h"
#include "core/records/RecordPlayer.h"
#include "core/records/tests/RecordFixture.h"
#include "core/settings/GlobalSettings.h"
#include "device/ftdi/FtdiLibrary.h"
#include "device/MinimumSettling.h"
#include "device/source/EndOfData.h"
#include "device/usb/SignalSourceHw.h"
#include "device/usb/UsbUnitTable.h"
#include "frame/BlockHead.h"
#include "platform/FsPath.h"
#include "testing/EmulatedUnit.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"
#include "testing/WaitUntil.h"

using testing_support::EmulatedUnit;
using testing_support::EmulatedUnitDriver;
using testing_support::EmulatedUnitFaults;

namespace {

// What the hooks saw of one block.
struct SeenBlock {
    // Number of the loop round, from 1, in which the block came; it tells blocks before a
    // reconnection from those after it.
    int pass;
    uint8_t counter;
    bool settling;
    std::vector<double> channel0;
    uint8_t firstTrigger;
};

// A device that keeps what its hooks saw, waits in short steps and stops after a number of data
// blocks. Everything it records is read after the loop has ended.
class RecordingDevice : public OrvDevice {
public:
    using OrvDevice::OrvDevice;
    using OrvDevice::setRunInputs;
    // Ends the loop while the members below still exist. By the time the base destructor runs they
    // are gone, and a hook called from the loop would then use destroyed vectors and functions.
    ~RecordingDevice() override { StopMeasLoop(); }

    void setSettings(const GlobalSettings& settings) { setRunInputs({ nullptr, settings }); }

    // Needs a source, so attachUnit must have succeeded before; without one source() is null. A
    // second call replaces the settling count too, which falls back to 0 unless given.
    void prepare(const SignalSettings& settings, uint32_t settling = 0)
    {
        signalSettings_ = settings;
        settlingBlocks_ = settling;
        source()->setSignalSettings(signalSettings_);
    }
    TriggerSourceSettings& trigger() { return triggerSettings_; }
    void setIcpCheck(bool on) { icpCheck_ = on; }
    void setIcpWarmUp(uint32_t seconds) { icpWarmUpSeconds_ = seconds; }

    // Ends the run by the user's stop after this many data blocks in all.
    size_t stopAfter = 1000000;
    // These functions are called from inside the loop, so a change they make to the unit or the
    // table happens at a known point of the run. An empty one is skipped.
    std::function<void(RecordingDevice&, int pass)> onRound;
    std::function<void(RecordingDevice&, size_t dataBlock)> onData;
    std::function<void(RecordingDevice&, int step)> onWait;

    std::vector<SeenBlock> blocks;
    std::vector<k6200::ModuleStatus::Run> streamStarts;
    int passes = 0;
    int waitSteps = 0;
    int setups = 0;
    bool ended = false;

    // Counts over the passes together and leaves the settling blocks out, so stopAfter = 5 with
    // two settling blocks gives seven recorded blocks in one pass.
    size_t dataBlocks() const
    {
        return static_cast<size_t>(
            std::count_if(blocks.begin(), blocks.end(), [](const SeenBlock& b) { return !b.settling; }));
    }

protected:
    void onLoopRound() override
    {
        ++passes;
        if (onRound) {
            onRound(*this, passes);
        }
    }
    void onSetup() override { ++setups; }
    void onInitBlock() override { keep(true); }
    void onBlock() override
    {
        // Kept first, so the count includes the present block and onData sees 1 for the first. The
        // stop comes after the hook, which can therefore still act on the last block.
        keep(false);
        const size_t count = dataBlocks();
        if (onData) {
            onData(*this, count);
        }
        if (count == stopAfter) {
            terminate(false);
        }
    }
    // Takes the run status at this moment because the loop changes it later; the tests find one
    // entry for settling and one for data.
    void onStreamStart() override { streamStarts.push_back(status()->getRun()); }
    void onLoopEnd() override { ended = true; }
    void waitStep() override
    {
        // A wait of 5 s is 50 steps, one per 0.1 s. Sleeping 200 microseconds instead shortens it
        // to little more than 10 ms, while the step count still shows how long the wait would be.
        ++waitSteps;
        if (onWait) {
            onWait(*this, waitSteps);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }

private:
    void keep(bool settling)
    {
        // The counter is read from the head of the raw block, the samples and triggers from the
        // decoded view. The samples are copied because the record must outlast the block now being
        // decoded.
        const uint8_t* head = sampleStream().block() + sampleStream().decoder().headOffset();
        const DecodedBlock& view = decoded();
        blocks.push_back({ passes, head[BlockHead::CounterOffset], settling,
            std::vector<double>(view.samples[0], view.samples[0] + view.N), view.trigger[0] });
    }
};

SignalSettings channelsAt(int32_t rate, std::initializer_list<int> channels)
{
    SignalSettings settings;
    settings.setSampleRate(rate);
    for (int channel : channels) {
        settings.setAcChannel(channel, true);
    }
    return settings;
}

// Runs until the loop ends by itself.
void runToEnd(RecordingDevice& device)
{
    // An ASSERT that fails here leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(device.StartMeasLoop());
    ASSERT_TRUE(testing_support::waitUntil([&] { return !device.threadActive(); }));
    device.StopMeasLoop();
}

// The process-wide settings, which the devices must not read, are restored after every test.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override { saved = GlobalSettings::live(); }
    void TearDown() override
    {
        // Tests change the process-wide settings on purpose to show that a device ignores them, so
        // the next test needs them as they were. The minimum settling time is shared as well and
        // goes back to 0.
        GlobalSettings::live() = saved;
        minimumSettlingSeconds() = 0;
    }

    GlobalSettings saved;
    // What the tests give their devices.
    GlobalSettings settings;
    testing_support::LogCapture log;
};

class HardwareDevice : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        // With remeasuring off, a failed pass on the hardware ends the loop, which lets runToEnd
        // return; tests of reconnection switch it on.
        settings.remeasuring = false;
        device.setSettings(settings);
        emulated = driver.add("EMU0001");
        table.set(0, "EMU0001");
        unit.setup.acSensors[0].sensitivity = 100.0f;
        ASSERT_TRUE(device.attachUnit(&unit));
        device.prepare(channelsAt(65536, { 0 }));
    }

    // The value the unit sent for channel 1 at a sample, in millivolts per sensor unit.
    static double physical(uint64_t sample)
    {
        // A raw value of 4194304 gives 6900, and divided by the sensitivity of 100 from SetUp it
        // gives 69. The last divisor must follow that sensitivity.
        return EmulatedUnit::sampleValue(0, sample) * 6900.0 / 4194304.0 / 100.0;
    }

    EmulatedUnitDriver driver;
    std::shared_ptr<EmulatedUnit> emulated;
    UsbUnitTable table;
    k6200::MeasuringUnit unit;
    // Declared last so that it is destroyed first: its loop may still use the driver, the table
    // and the unit until its destructor has stopped it.
    RecordingDevice device { driver, table };
};

class MathDevice : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        unit.kind = 4;
        // The number shows up in the log: this unit is logged as Orv_1, the one of HardwareDevice
        // as plain Orv.
        unit.unitNumber = 1;
        unit.setup.acSensors[0].sensitivity = 1.0f;
        ASSERT_TRUE(device.attachUnit(&unit));
        device.prepare(channelsAt(32768, { 0 }));
    }

    k6200::MeasuringUnit unit;
    RecordingDevice device;
};

} // namespace

TEST_F(HardwareDevice, RunOnTheEmulatedUnitFromConnectToStop)
{
    EmulatedUnitFaults faults;
    // Two wrong answers still leave a third attempt that succeeds; with three the pass ends, as
    // the next test shows.
    faults.badSetupAnswers = 2;
    emulated->setFaults(faults);
    device.prepare(channelsAt(65536, { 0 }), 2);
    device.stopAfter = 5;
    runToEnd(device);

    // Set-up answered wrongly twice, each time followed by a status query, then accepted.
    const std::vector<uint8_t> codes = emulated->commandCodes();
    ASSERT_GE(codes.size(), 6u);
    EXPECT_EQ(
        std::vector<uint8_t>(codes.begin(), codes.begin() + 6), (std::vector<uint8_t> { 5, 190, 5, 190, 5, 222 }));
    EXPECT_FALSE(emulated->streaming());
    EXPECT_FALSE(emulated->isOpen());

    ASSERT_EQ(device.blocks.size(), 7u);
    for (size_t b = 0; b < device.blocks.size(); ++b) {
        const SeenBlock& seen = device.blocks[b];
        EXPECT_EQ(seen.counter, b) << "blocks come in order, none left out";
        EXPECT_EQ(seen.settling, b < 2) << b;
        ASSERT_EQ(seen.channel0.size(), 8192u);
    }
    // The settling blocks rise along the first half of a Hann window over both blocks.
    const double length = 2.0 * 16384 - 1;
    // The full window has 32768 points, and the two settling blocks of 8192 samples use its rising
    // half. The weight is 0 at sample 0 and almost 1 at sample 16383, so the data blocks follow
    // without a jump.
    for (uint64_t i : { 0u, 1u, 4000u, 8191u }) {
        const double w = 0.5 * (1 - std::cos(2 * std::numbers::pi * double(i) / length));
        EXPECT_NEAR(device.blocks[0].channel0[i], physical(i) * w, 1e-12) << i;
        const double w2 = 0.5 * (1 - std::cos(2 * std::numbers::pi * double(8192 + i) / length));
        EXPECT_NEAR(device.blocks[1].channel0[i], physical(8192 + i) * w2, 1e-12) << i;
    }
    // The data blocks carry the unit's samples unchanged, in physical units.
    for (size_t b = 2; b < device.blocks.size(); ++b) {
        for (uint64_t i : { 0u, 1u, 5000u, 8191u }) {
            // Sample numbers go on from the settling blocks, which used up 0 to 16383: the first
            // data block, b = 2, starts at sample 16384.
            EXPECT_DOUBLE_EQ(device.blocks[b].channel0[i], physical(b * 8192 + i)) << b << " " << i;
        }
    }
    EXPECT_EQ(unit.status.errorCode(), 0);
    EXPECT_EQ(device.passes, 1);
    EXPECT_TRUE(device.ended);
    ASSERT_EQ(device.streamStarts.size(), 2u);
    EXPECT_EQ(device.streamStarts[0].state, k6200::ModuleStatus::RunRunning) << "settling";
    // Times count in units of 100 ns: 8192 samples at 65536 Hz last 0.125 s, or 1250000 units.
    EXPECT_EQ(device.streamStarts[0].startTime, 2 * 1250000) << "two blocks of 1/8 s still to settle";
    EXPECT_EQ(device.streamStarts[1].state, k6200::ModuleStatus::RunIdle) << "measuring";
    EXPECT_EQ(device.streamStarts[1].startTime, 0);
    for (const char* line : { "Device Orv: MeasLoop BEGIN (LIVE)", "Device Orv: connect begin", "Device Orv: setup OK",
             "Device Orv: start transfer OK", "Device Orv: init loop running", "Device Orv: init loop stopped",
             "Device Orv: data processing running", "Device Orv: user termination",
             "Device Orv: data processing stopped", "Device Orv: Disconnect End", "Device Orv: MeasLoop END" }) {
        EXPECT_TRUE(log.contains(line)) << line;
    }
}

TEST_F(HardwareDevice, ThreeFailedSetUpsEndThePass)
{
    EmulatedUnitFaults faults;
    faults.badSetupAnswers = 3;
    emulated->setFaults(faults);
    runToEnd(device);
    EXPECT_EQ(device.setups, 0);
    EXPECT_TRUE(device.blocks.empty());
    EXPECT_EQ(unit.status.errorCode(), 7) << "check byte wrong";
    EXPECT_TRUE(log.contains("Device Orv: setup ERROR (device setup)"));
    EXPECT_EQ(device.passes, 1) << "without remeasuring the hardware is not tried again";
}

TEST_F(HardwareDevice, BadBlockHeadEndsThePassAndTheNextPassReconnects)
{
    struct Case {
        const char* what;
        EmulatedUnitFaults faults;
        const char* logged;
    };
    EmulatedUnitFaults badChecksum;
    badChecksum.badChecksumAtBlock = 3;
    EmulatedUnitFaults skippedCounter;
    skippedCounter.skipCounterAtBlock = 3;
    for (const Case& c : { Case { "checksum", badChecksum, "Orv: HEAD ERROR CHSUM (" },
             Case { "counter", skippedCounter, "Orv: HEAD ERROR NR (03 expected, 04 obtained, 01) " } }) {
        // Each case has a log of its own, so that the error line of the first cannot satisfy the
        // check in the second.
        testing_support::LogCapture caseLog;
        settings.remeasuring = true;
        emulated->setFaults(c.faults);
        RecordingDevice run(driver, table);
        run.setSettings(settings);
        ASSERT_TRUE(run.attachUnit(&unit));
        run.prepare(channelsAt(65536, { 0 }));
        run.onRound = [&](RecordingDevice&, int pass) {
            // The fault is lifted as the second round begins, so the reconnected unit delivers
            // good blocks.
            if (pass == 2) {
                emulated->setFaults({});
            }
        };
        run.stopAfter = 5;
        runToEnd(run);

        ASSERT_EQ(run.passes, 2) << c.what;
        std::vector<uint8_t> firstPass;
        std::vector<uint8_t> secondPass;
        for (const SeenBlock& seen : run.blocks) {
            (seen.pass == 1 ? firstPass : secondPass).push_back(seen.counter);
        }
        // Block 3 carries the fault and does not reach the hooks. stopAfter counts over both
        // passes: three blocks before the reconnection and two after it make 5.
        EXPECT_EQ(firstPass, (std::vector<uint8_t> { 0, 1, 2 })) << c.what;
        EXPECT_EQ(secondPass, (std::vector<uint8_t> { 0, 1 })) << c.what << ": the counter restarts";
        EXPECT_TRUE(caseLog.contains(c.logged)) << caseLog.text();
        EXPECT_TRUE(caseLog.contains("Orv: error (17)")) << c.what;
        EXPECT_EQ(run.waitSteps, 50) << c.what << ": 5 s after the reconnection";
        EXPECT_EQ(unit.status.errorCode(), 0) << c.what << ": the good set-up cleared it";
    }
}

TEST_F(HardwareDevice, ConnectionIsRetriedEveryFiveSecondsWithRemeasuring)
{
    table.clear();
    {
        testing_support::LogCapture once;
        runToEnd(device);
        EXPECT_EQ(device.passes, 1);
        EXPECT_EQ(device.waitSteps, 0);
        EXPECT_EQ(unit.status.errorCode(), 2);
        EXPECT_TRUE(once.contains("Orv: error (2)"));
    }

    settings.remeasuring = true;
    RecordingDevice retrying(driver, table);
    retrying.setSettings(settings);
    ASSERT_TRUE(retrying.attachUnit(&unit));
    retrying.prepare(channelsAt(65536, { 0 }));
    retrying.onWait = [&](RecordingDevice&, int step) {
        // The first two attempts fail on the empty table, each followed by 50 steps. Entering the
        // unit at step 100, the last of the second wait, makes the third attempt succeed.
        if (step == 100) {
            table.set(0, "EMU0001");
        }
    };
    retrying.stopAfter = 2;
    runToEnd(retrying);
    EXPECT_EQ(retrying.waitSteps, 100) << "two waits of 5 s, none after a first connection";
    // Repeated connection attempts stay within one round, so they do not add to passes; a break in
    // a running stream does.
    EXPECT_EQ(retrying.passes, 1);
    EXPECT_EQ(retrying.dataBlocks(), 2u);
}

TEST_F(HardwareDevice, IcpErrorStopsTheLoopWhenAsked)
{
    // Remeasuring is on so that a single pass shows that the ICP error overrides it. The fixture
    // handed over its settings in SetUp, so the changed ones are passed again.
    settings.remeasuring = true;
    settings.stopIfIcpError = true;
    device.setSettings(settings);
    unit.setup.acSensors[0].icp = 1;
    emulated->setSensorErrorBits(0x80);
    device.setIcpCheck(true);
    runToEnd(device);
    EXPECT_EQ(device.passes, 1) << "no restart after an ICP error";
    EXPECT_EQ(device.dataBlocks(), 0u);
    EXPECT_TRUE(unit.status.hasIcpError());
    EXPECT_TRUE(log.contains("Orv: icp err 0"));
}

TEST_F(HardwareDevice, TheLoopFollowsTheSettingsItWasGivenNotTheProcessWideOnes)
{
    // The live settings ask for a stop that the given ones do not. Had stopIfIcpError been read
    // from here, the loop would end before its first data block, as in the test above.
    GlobalSettings::live().remeasuring = true;
    GlobalSettings::live().stopIfIcpError = true;
    unit.setup.acSensors[0].icp = 1;
    emulated->setSensorErrorBits(0x80);
    device.setIcpCheck(true);
    device.stopAfter = 5;
    runToEnd(device);
    EXPECT_EQ(device.passes, 1);
    EXPECT_GE(device.dataBlocks(), 5u) << "an ICP error stops only a run given that setting";
    EXPECT_TRUE(unit.status.hasIcpError());
}

TEST_F(HardwareDevice, DrainingWorksOffWhatTheSourceHolds)
{
    // The unit sends 40 reads and then holds; the loop takes the first block only when all of
    // them wait, so it is far behind and the source reports it. The unit need not keep time for
    // that: the loop is held anyway.
    constexpr uint64_t Reads = 40;
    emulated->setRealTimePace(false);
    // The reads hold 40 * 31744 = 1269760 bytes. 49 blocks take 1255184 of them, and the remaining
    // 14576 are too few for another block.
    emulated->pauseAfter(16 + Reads * SignalSourceHw::ReadLength);
    std::atomic<size_t> blocksAtTermination { 0 };
    device.onData = [&](RecordingDevice& self, size_t count) {
        // Holds the loop inside its first data block until the unit has sent the 40 reads, which
        // builds up the backlog to be drained.
        if (count == 1) {
            ASSERT_TRUE(
                testing_support::waitUntil([&] { return emulated->streamBytesSent() == 16 + Reads * SignalSourceHw::ReadLength; }));
        }
        // Acts only once, as blocksAtTermination is 0 until the backlog has been reported.
        // terminate(true) asks for the held data to be processed before the end, and then the unit
        // is released from its pause.
        if (self.status()->nonRealTime() && blocksAtTermination == 0) {
            blocksAtTermination = count;
            self.terminate(true);
            emulated->endPause();
        }
    };
    runToEnd(device);
    ASSERT_GT(blocksAtTermination.load(), 0u);
    EXPECT_TRUE(device.isDraining());
    // 40 reads of 31744 bytes hold 49 whole blocks of 25616.
    EXPECT_EQ(device.dataBlocks(), 49u) << "every buffered block is still processed";
    const k6200::ModuleStatus::Run run = unit.status.getRun();
    EXPECT_EQ(run.state, k6200::ModuleStatus::RunCounting);
    EXPECT_EQ(run.current, 0) << "nothing left at the end";
    EXPECT_GT(run.total, 0);
    EXPECT_EQ(unit.status.errorCode(), 0);
}

TEST_F(MathDevice, SyntheticSourceRunsThroughTheLoop)
{
    device.stopAfter = 4;
    runToEnd(device);
    ASSERT_EQ(device.blocks.size(), 4u);
    for (size_t b = 0; b < 4; ++b) {
        EXPECT_EQ(device.blocks[b].counter, b);
        EXPECT_FALSE(device.blocks[b].settling) << "no settling blocks asked for";
    }
    EXPECT_NEAR(device.blocks[0].channel0[0], 141.42, 0.01);
    EXPECT_TRUE(log.contains("Device Orv_1: MeasLoop BEGIN (MATH)"));
}

TEST_F(MathDevice, SettlingTimeGrowsByTheMinimumAndTheProlongation)
{
    struct Case {
        int32_t rate;
        uint32_t own;
        int32_t minimum;
        uint32_t prolongation;
        uint32_t blocks;
    };
    // Blocks of 0.25 s at 32768 Hz; of 416666 ticks at 196608 Hz, so 3 s hold 72 of them.
    for (const Case& c : { Case { 32768, 0, 0, 0, 0 }, Case { 32768, 2, 0, 0, 2 }, Case { 32768, 1, 3, 0, 12 },
             Case { 32768, 20, 3, 0, 20 }, Case { 32768, 1, 3, 1, 16 }, Case { 32768, 0, 0, 2, 8 },
             Case { 196608, 0, 3, 0, 72 } }) {
        // The own count is raised to the minimum if it is smaller, and the prolongation is added
        // on top: own 1, minimum 3 s and prolongation 1 s give max(1, 12) + 4 = 16. An own count
        // of 20 already exceeds 12 and stays.
        minimumSettlingSeconds() = c.minimum;
        unit.setup.settlingProlongation = c.prolongation;
        RecordingDevice run;
        ASSERT_TRUE(run.attachUnit(&unit));
        run.prepare(channelsAt(c.rate, { 0 }), c.own);
        run.stopAfter = 1;
        runToEnd(run);
        EXPECT_EQ(run.settlingBlocks(), c.blocks) << c.rate << " " << c.minimum << " " << c.prolongation;
        EXPECT_EQ(run.blocks.size(), c.blocks + 1);
        ASSERT_EQ(run.streamStarts.size(), 2u);
        // 8192 samples at 196608 Hz last 416666.67 units of 100 ns, cut to 416666; 30000000 /
        // 416666 still gives 72 whole blocks. Without settling blocks the first stream start is
        // still reported, at time 0.
        const int64_t block = c.rate == 32768 ? 2500000 : 416666;
        EXPECT_EQ(run.streamStarts[0].startTime, int64_t(c.blocks) * block);
    }
}

TEST_F(MathDevice, FailuresInsideAPassEndTheLoop)
{
    struct Case {
        const char* what;
        std::function<void()> fail;
        int error;
    };
    for (const Case& c : { Case { "out of memory", [] { throw std::bad_alloc(); }, 19 },
             Case { "anything else", [] { throw std::runtime_error("x"); }, 20 } }) {
        RecordingDevice run;
        ASSERT_TRUE(run.attachUnit(&unit));
        run.prepare(channelsAt(32768, { 0 }));
        run.onData = [&](RecordingDevice&, size_t count) {
            if (count == 2) {
                // Thrown from a hook, so the exception arises within the loop itself, which turns
                // it into an error code and still calls onLoopEnd.
                c.fail();
            }
        };
        runToEnd(run);
        EXPECT_EQ(unit.status.errorCode(), c.error) << c.what;
        EXPECT_EQ(run.passes, 1) << c.what << ": a simulated source is not restarted after it";
        EXPECT_TRUE(run.ended);
    }
}

TEST_F(MathDevice, ClockTickMarksTheNextBlockAndRaisesTheSaveFlag)
{
    device.trigger().clockTick = true;
    EXPECT_FALSE(device.saveDue());
    device.onData = [](RecordingDevice& self, size_t count) {
        if (count == 2) {
            EXPECT_TRUE(self.saveDue()) << "raised when the loop started";
            // The current block is already decoded when the hook runs, so the mark can only appear
            // in the next one, index 2. It is used up there, and index 3 is free of it again.
            self.raiseSaveFlags();
        }
    };
    device.stopAfter = 4;
    runToEnd(device);
    ASSERT_EQ(device.blocks.size(), 4u);
    EXPECT_EQ(device.blocks[0].firstTrigger, 0);
    EXPECT_EQ(device.blocks[1].firstTrigger, 0);
    EXPECT_EQ(device.blocks[2].firstTrigger, 1);
    EXPECT_EQ(device.blocks[3].firstTrigger, 0);
    EXPECT_TRUE(device.saveDue());
}

TEST_F(MathDevice, DrainStopsAtOnceWhileTheLoopKeepsUp)
{
    device.onData = [](RecordingDevice& self, size_t count) {
        if (count == 3) {
            // The loop has no backlog here, so a request to drain ends the run with the present
            // block and isDraining stays false.
            self.terminate(true);
        }
    };
    runToEnd(device);
    EXPECT_FALSE(device.isDraining());
    EXPECT_EQ(device.dataBlocks(), 3u);
}

TEST_F(MathDevice, BlocksForSecondsCountsWholeBlocksOfTheFormat)
{
    // The source is set up first because the count rests on its block format. At 32768 Hz a block
    // lasts 0.25 s, so 0.3 s hold 1.2 blocks, counted as 1, and 0.2 s hold no whole one. Without a
    // source the answer is 0.
    ASSERT_TRUE(device.source()->setup());
    EXPECT_EQ(device.blocksForSeconds(1.0), 4);
    EXPECT_EQ(device.blocksForSeconds(0.3), 1);
    EXPECT_EQ(device.blocksForSeconds(0.2), 0);
    RecordingDevice none;
    EXPECT_EQ(none.blocksForSeconds(1.0), 0);
}

TEST_F(DeviceTest, DemoFilesRunThroughTheLoop)
{
    testing_support::TempDir data;
    std::filesystem::create_directory(data / "demo");
    // A duration of 0 takes effect with the first sample, so a steady 100 Hz tone plays from the
    // start.
    const std::string tone = "0 100 1\n";
    testing_support::writeBytes(data / "demo" / "tone.txt", { tone.begin(), tone.end() });
    k6200::PathTable::build(platform::widePath(data.path()));
    settings.demoFile = L"tone.txt";
    // Cleared so that only the settings given to the device can supply the file; the second half
    // swaps the two around.
    GlobalSettings::live().demoFile.clear();

    k6200::MeasuringUnit unit;
    unit.kind = 2;
    unit.setup.acSensors[0].sensitivity = 1.0f;
    RecordingDevice device;
    device.setSettings(settings);
    ASSERT_TRUE(device.attachUnit(&unit));
    device.prepare(channelsAt(65536, { 0 }), 1);
    device.stopAfter = 3;
    runToEnd(device);
    ASSERT_EQ(device.blocks.size(), 4u);
    for (size_t b = 0; b < 4; ++b) {
        EXPECT_EQ(device.blocks[b].counter, b);
    }
    // Block 0 is the settling block and is weighted by the window, so the peak is looked for in
    // block 1. Its 0.125 s hold 12.5 periods of 100 Hz, enough to contain a crest.
    const std::vector<double>& data1 = device.blocks[1].channel0;
    EXPECT_NEAR(*std::max_element(data1.begin(), data1.end()), 1414.2, 0.5);
    EXPECT_TRUE(log.contains("Device Orv: MeasLoop BEGIN (DEMO)"));

    // Without a demo file the connection fails, and a simulated source keeps trying.
    GlobalSettings::live().demoFile = L"tone.txt";
    settings.demoFile.clear();
    RecordingDevice waiting;
    waiting.setSettings(settings);
    ASSERT_TRUE(waiting.attachUnit(&unit));
    waiting.prepare(channelsAt(65536, { 0 }));
    waiting.onWait = [](RecordingDevice& self, int step) {
        // Step 120 lies 20 steps into the third wait of 50, so the final count shows that a stop
        // ends a wait early.
        if (step == 120) {
            self.stop();
        }
    };
    runToEnd(waiting);
    EXPECT_EQ(waiting.waitSteps, 120);
    EXPECT_EQ(unit.status.errorCode(), 2);
    EXPECT_TRUE(log.contains("demo file not entered"));
    EXPECT_TRUE(waiting.blocks.empty());
}

TEST_F(DeviceTest, WithoutTheUsbDriverNoUnitIsFoundAndTheLogSaysWhy)
{
    FtdiLibrary library;
    library.Load("libftdi1-not-installed.so.2");
    ASSERT_FALSE(library.isLoaded());
    UsbUnitTable table;
    k6200::MeasuringUnit unit;
    RecordingDevice device(library, table);
    EXPECT_FALSE(device.attachUnit(&unit));
    EXPECT_EQ(device.source(), nullptr);
    EXPECT_TRUE(log.contains("Device 0: no measuring unit (")) << log.text();
    EXPECT_TRUE(log.contains("libftdi1-not-installed.so.2")) << log.text();

    // The loop of a device without a source ends at once.
    EXPECT_TRUE(device.StartMeasLoop());
    EXPECT_TRUE(testing_support::waitUntil([&] { return !device.threadActive(); }));
    device.StopMeasLoop();
    // onLoopEnd is called even when there was no source to run.
    EXPECT_TRUE(device.ended);
    EXPECT_TRUE(log.contains("MeasLoop error null dev"));

    // Other kinds of unit still run.
    unit.kind = 4;
    EXPECT_TRUE(device.attachUnit(&unit));
}

TEST_F(DeviceTest, RecordIsReplayedThroughTheLoopUntilItEnds)
{
    testing_support::TempDir dir;
    k6200::RecorderHeader header = testing_support::smallRecordHeader({ 1, 0, 0, 0 });
    const testing_support::StoredLayout layout = testing_support::layoutOf(header);
    std::vector<uint8_t> data;
    for (int b = 0; b < 5; ++b) {
        // Each value tells its block and sample: 1000 * 3 + 10 * 5 = 3050 is sample 5 of block 3,
        // so a wrong start position would show.
        const auto block = testing_support::storedBlock(
            layout, static_cast<uint8_t>(b), [b](int, int sample) { return 1000 * b + 10 * sample; });
        data.insert(data.end(), block.begin(), block.end());
    }
    testing_support::writeRecord(dir.path(), L"rec", header, data);
    k6200::MeasuringUnit unit;
    unit.kind = 1;
    RecordingDevice device;
    EXPECT_FALSE(device.attachUnit(&unit)) << "no player, no source";
    unit.recordPlayer = std::make_unique<k6200::RecordPlayer>();
    ASSERT_TRUE(unit.recordPlayer->open(dir.path().wstring(), L"rec", false));
    unit.recordPlayer->setPosition(2);
    ASSERT_TRUE(device.attachUnit(&unit));
    // The settling block is taken from before position 2, so the counters run 1, 2, 3, 4 and only
    // the first is settling.
    device.prepare(channelsAt(256, { 0 }), 1);
    runToEnd(device);

    // One settling block before the position, then the data to the end, and no restart after it.
    ASSERT_EQ(device.blocks.size(), 4u);
    EXPECT_EQ(device.passes, 1);
    EXPECT_TRUE(endOfData(unit.status));
    const double sensitivity = header.format.acSensors[0].sensitivity;
    for (size_t i = 0; i < 4; ++i) {
        const SeenBlock& seen = device.blocks[i];
        EXPECT_EQ(seen.counter, i + 1);
        EXPECT_EQ(seen.settling, i == 0);
        ASSERT_EQ(seen.channel0.size(), 32u);
        if (!seen.settling) {
            EXPECT_DOUBLE_EQ(seen.channel0[5], testing_support::acValue(1000 * int(i + 1) + 50, sensitivity));
        }
    }
    EXPECT_TRUE(log.contains("Device Orv: MeasLoop BEGIN (rec)"));
}

// A record with a damaged block is read on behind it in the same pass; one damaged to its end
// ends the loop with the head error. A replayed record is never connected again.
TEST_F(DeviceTest, ADamagedRecordIsReadOnOrEndsButNeverReconnects)
{
    struct Case {
        const char* what;
        size_t damagedFrom; // in blocks
        size_t damagedBlocks;
        std::vector<int> counters;
        bool ended;
        int32_t error;
    };
    const Case cases[] = {
        { "a zeroed block", 2, 1, { 0, 1, 3, 4, 5 }, true, 0 },
        { "damage to the end", 3, 3, { 0, 1, 2 }, false, 17 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir dir;
        k6200::RecorderHeader header = testing_support::smallRecordHeader({ 1, 0, 0, 0 });
        const testing_support::StoredLayout layout = testing_support::layoutOf(header);
        std::vector<uint8_t> data;
        for (int b = 0; b < 6; ++b) {
            const auto block = testing_support::storedBlock(layout, static_cast<uint8_t>(b), [](int, int) { return 0; });
            data.insert(data.end(), block.begin(), block.end());
        }
        const size_t size = data.size() / 6;
        // Zeros replace whole blocks, head included. The first case leaves blocks 3 to 5 to go on
        // with; the second leaves nothing behind the damage, hence error 17 and no end of data.
        std::fill_n(data.begin() + static_cast<long>(c.damagedFrom * size), c.damagedBlocks * size, uint8_t { 0 });
        testing_support::writeRecord(dir.path(), L"rec", header, data);
        k6200::MeasuringUnit unit;
        unit.kind = 1;
        unit.recordPlayer = std::make_unique<k6200::RecordPlayer>();
        ASSERT_TRUE(unit.recordPlayer->open(dir.path().wstring(), L"rec", false));
        RecordingDevice device;
        ASSERT_TRUE(device.attachUnit(&unit));
        device.prepare(channelsAt(256, { 0 }));
        runToEnd(device);

        std::vector<int> counters;
        for (const SeenBlock& seen : device.blocks) {
            counters.push_back(seen.counter);
        }
        EXPECT_EQ(counters, c.counters);
        EXPECT_EQ(device.passes, 1);
        EXPECT_EQ(endOfData(unit.status), c.ended);
        EXPECT_EQ(unit.status.errorCode(), c.error);
    }
}
