/*
 * Runs SignalSourceHw against an emulated unit behind an emulated driver, from connection to
 * disconnection. The table leads the source to the unit's serial number; after connect, setup and
 * startReading, the chunks from getBlock pass through a SampleStream, which puts the blocks
 * together and checks their heads. Failures are read from the attached MeasuringUnit's status, and
 * the emulated unit's record of command codes shows what was sent. Most streaming tests hold the
 * unit at an exact byte count, so that the number of whole reads does not depend on timing. The
 * last tests cover the unit table and the emulator's own block heads.
 */
#include "device/usb/SignalSourceHw.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "device/frame/SampleStream.h"
#include "device/ftdi/FtdiLibrary.h"
#include "device/source/EndOfData.h"
#include "frame/BlockHead.h"
#include "testing/EmulatedUnit.h"
#include "testing/TempDir.h"
#include "testing/WaitUntil.h"

using testing_support::EmulatedUnit;
using testing_support::EmulatedUnitDriver;
using testing_support::EmulatedUnitFaults;

namespace {

// Bytes that the stream carries in addition to the whole reads; the byte counts at which the unit
// pauses or falls silent, and the dump size, include them.
constexpr uint64_t StreamHead = 16;
constexpr uint64_t Chunk = SignalSourceHw::ReadLength;

// What the device's loop sees of the blocks: each head check and counter, in order.
struct BlockSeen {
    int check;
    uint8_t counter;
    double firstSample;
};

class UsbSource : public ::testing::Test {
protected:
    void SetUp() override
    {
        emulated = driver.add("EMU0001");
        // The serial number must match the one added to the driver, because the source finds its
        // bridge through this table entry.
        table.set(0, "EMU0001");
        source = std::make_unique<SignalSourceHw>(driver, table);
        ASSERT_TRUE(source->attach(&unit));
        SignalSettings settings;
        settings.setSampleRate(65536);
        settings.setAcChannel(0, true);
        source->setSignalSettings(settings);
    }

    bool start()
    {
        // The order matters: the set-up fills the format, and the stream is initialised from that
        // format, so it comes last.
        if (!source->connect() || !source->setup() || !source->startReading(0)) {
            return false;
        }
        return stream.init(source->format().frameFormat(), source->isHeadFirst(), true);
    }

    // Takes chunks until the source gives no more or a block head fails.
    std::vector<BlockSeen> takeBlocks(size_t most)
    {
        std::vector<BlockSeen> seen;
        const uint8_t* chunk = nullptr;
        uint32_t length = 0;
        // The count is tested before getBlock, so no chunk is taken beyond what the wanted blocks
        // need.
        while (seen.size() < most && source->getBlock(chunk, length)) {
            // Chunks and blocks have different lengths, 31744 and 25616 bytes, so one chunk may
            // complete more than one block or end inside one. assemble is called again on the same
            // chunk until it completes no further block.
            while (seen.size() < most && stream.assemble(chunk, length)) {
                // The expected counter and the started flag are kept in the fixture because they
                // run on from block to block, across calls and chunks.
                const int check = stream.checkHead(true, expected, started);
                const uint8_t counter = stream.block()[stream.decoder().headOffset() + BlockHead::CounterOffset];
                double first = 0;
                // A block with a bad head is not decoded; it is still recorded, with 0 as its
                // sample, and ends the list.
                if (check == HeadValid) {
                    stream.decodeBlock();
                    first = stream.decoded().samples[0][0];
                }
                seen.push_back({ check, counter, first });
                if (check != HeadValid) {
                    return seen;
                }
            }
        }
        return seen;
    }

    EmulatedUnitDriver driver;
    std::shared_ptr<EmulatedUnit> emulated;
    UsbUnitTable table;
    k6200::MeasuringUnit unit;
    // Declared after the driver, the table and the unit it works with, so it is destroyed before
    // them.
    std::unique_ptr<SignalSourceHw> source;
    SampleStream stream;
    uint8_t expected = 0;
    bool started = false;
};

} // namespace

TEST_F(UsbSource, RunDeliversCompleteBlocksInOrderAndStopsTheUnit)
{
    // Set before the start, so that the unit cannot run past the limit. Nine blocks need 230544
    // bytes; seven reads give 222208, so the eighth is needed, and the 23408 bytes left over are
    // too few for a tenth block.
    emulated->pauseAfter(StreamHead + 8 * Chunk);
    ASSERT_TRUE(start());
    EXPECT_TRUE(testing_support::waitUntil([&] { return emulated->streaming(); }));

    const std::vector<BlockSeen> seen = takeBlocks(9);
    ASSERT_EQ(seen.size(), 9u) << "eight reads of 31744 bytes hold nine whole blocks of 25616";
    const double scale = stream.decoder().scale(0);
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].check, HeadValid) << i;
        EXPECT_EQ(seen[i].counter, i) << i;
        // A block holds 8192 samples of the channel, 1024 frames with eight each, so block i
        // begins at sample i * 8192.
        EXPECT_DOUBLE_EQ(seen[i].firstSample, EmulatedUnit::sampleValue(0, i * 8192) * scale) << i;
    }

    // The stop comes while the unit is held, and the pause ends after it. The bytes then released
    // belong to the stopped stream and must not turn up as another chunk.
    EXPECT_TRUE(source->stopTransfer());
    emulated->endPause();
    const uint8_t* chunk = nullptr;
    uint32_t length = 0;
    EXPECT_FALSE(source->getBlock(chunk, length)) << "nothing is left after the last whole read";
    // The reader ends by itself after the stop, at a moment the test does not control, so this is
    // polled.
    EXPECT_TRUE(testing_support::waitUntil([&] { return !source->readerActive(); }));
    source->disconnect();

    EXPECT_EQ(unit.status.errorCode(), 0) << "a read cut short by the stop is no error";
    EXPECT_FALSE(emulated->streaming());
    EXPECT_FALSE(emulated->isOpen());
    // Set-up, start, stop with its drain, the supplies' set-up (answered although the unit still
    // sent the tail of its stream after the stop) and its stop.
    EXPECT_EQ(emulated->commandCodes(), (std::vector<uint8_t> { 5, 222, 221, 5, 221 }));
}

TEST_F(UsbSource, FaultyBlockHeadsAreFound)
{
    struct Case {
        const char* what;
        EmulatedUnitFaults faults;
        int check;
        // Counted from 0. The faulty block is recorded too, so a fault at block 2 gives three
        // entries, of which the first two are valid.
        size_t atBlock;
    };
    EmulatedUnitFaults badChecksum;
    badChecksum.badChecksumAtBlock = 2;
    EmulatedUnitFaults skippedCounter;
    skippedCounter.skipCounterAtBlock = 3;
    for (const Case& c : { Case { "bad checksum", badChecksum, HeadChecksumWrong, 2 },
             Case { "skipped counter", skippedCounter, HeadCounterWrong, 3 } }) {
        // A new run counts its blocks from 0 again; without this reset its first block would be
        // compared with the counter of the run before.
        expected = 0;
        started = false;
        emulated->setFaults(c.faults);
        emulated->pauseAfter(StreamHead + 8 * Chunk);
        ASSERT_TRUE(start()) << c.what;
        const std::vector<BlockSeen> seen = takeBlocks(9);
        ASSERT_EQ(seen.size(), c.atBlock + 1) << c.what;
        EXPECT_EQ(seen.back().check, c.check) << c.what;
        // A bad head ends takeBlocks but not the transfer, so the run still has to be stopped and
        // closed before the next case connects the same source.
        source->stopTransfer();
        emulated->endPause();
        source->disconnect();
        EXPECT_FALSE(emulated->streaming()) << c.what;
    }
}

TEST_F(UsbSource, UnitFallingSilentEndsTheRunWithAReadingError)
{
    EmulatedUnitFaults faults;
    faults.silentAfterStreamBytes = StreamHead + 3 * Chunk;
    emulated->setFaults(faults);
    ASSERT_TRUE(start());

    int chunks = 0;
    const uint8_t* chunk = nullptr;
    uint32_t length = 0;
    // The loop needs no stop from the test: once the stored chunks are used up, the error makes
    // getBlock return false.
    while (source->getBlock(chunk, length)) {
        ++chunks;
    }
    EXPECT_EQ(chunks, 3) << "the reads before the silence are still handed out";
    EXPECT_EQ(unit.status.errorCode(), SignalSourceHw::ReadingError);
    // The status must tell a broken run from a regular end of the data.
    EXPECT_FALSE(endOfData(unit.status));
    source->disconnect();
}

TEST_F(UsbSource, SetupFailuresAfterThreeAttempts)
{
    struct Case {
        const char* what;
        EmulatedUnitFaults faults;
        bool ok;
        int error;
        // The command bytes the unit received, in decimal: 5 is the set-up, 190 (0xBE) the status
        // query and 180 (0xB4) the reset. A status query stands between two attempts, none follows
        // the third, and a unit found streaming is reset before the next set-up.
        std::vector<uint8_t> codes;
    };
    EmulatedUnitFaults silent;
    silent.silent = true;
    EmulatedUnitFaults oneBadAnswer;
    oneBadAnswer.badSetupAnswers = 1;
    EmulatedUnitFaults threeBadAnswers;
    threeBadAnswers.badSetupAnswers = 3;
    EmulatedUnitFaults stillStreaming;
    stillStreaming.streamingAtOpen = true;
    const Case cases[] = {
        { "silent unit", silent, false, SignalSourceHw::SetupNotReceived, { 5, 190, 5, 190, 5 } },
        { "one bad check byte", oneBadAnswer, true, 0, { 5, 190, 5 } },
        { "three bad check bytes", threeBadAnswers, false, SignalSourceHw::SetupChecksum, { 5, 190, 5, 190, 5 } },
        { "still streaming from an earlier run", stillStreaming, true, 0, { 5, 190, 180, 5 } },
    };
    for (const Case& c : cases) {
        // A driver and a unit of its own keep the command record and the faults of one case out of
        // the next. The serial number is the same, so the fixture's table serves here too.
        EmulatedUnitDriver ownDriver;
        auto ownUnit = ownDriver.add("EMU0001");
        ownUnit->setFaults(c.faults);
        k6200::MeasuringUnit status;
        SignalSourceHw hw(ownDriver, table);
        hw.attach(&status);
        ASSERT_TRUE(hw.connect()) << c.what;
        EXPECT_EQ(hw.setup(), c.ok) << c.what;
        // An attempt that fails before a later one succeeds leaves no error. After three failures
        // the code tells silence from bad check bytes.
        EXPECT_EQ(status.status.errorCode(), c.error) << c.what;
        EXPECT_EQ(ownUnit->commandCodes(), c.codes) << c.what;
        EXPECT_FALSE(ownUnit->streaming()) << c.what;
    }
}

TEST_F(UsbSource, SetupAnswerFillsTheFormatAndTellsOfSwitchedSupplies)
{
    // The first four factors belong to the channels, the last two end up as the trailing floats.
    emulated->setCalibration({ 1.5f, 1.25f, 1.0f, 0.75f, 2.0f, 3.0f });
    // 0x1B is 00 01 10 11 in pairs of bits, so the slots carry channels 0, 1, 2, 3.
    emulated->setInputMapByte(0x1B);
    unit.setup.acSensors[0].icp = 1;
    ASSERT_TRUE(source->connect());
    ASSERT_TRUE(source->setup());
    EXPECT_TRUE(source->supplySwitchedOn());
    EXPECT_EQ(emulated->suppliesOn(), 0x08);
    EXPECT_EQ(source->format().acScale, (std::array<float, 4> { 1.5f, 1.25f, 1.0f, 0.75f }));
    EXPECT_EQ(source->format().trailingFloats, (std::array<float, 2> { 2.0f, 3.0f }));
    EXPECT_EQ(source->format().channelMap, (std::array<uint32_t, 4> { 0, 1, 2, 3 }));

    // The unit keeps its supplies on between the two set-ups, so the second answer reports channel
    // 0's as on and nothing is newly switched.
    ASSERT_TRUE(source->setup());
    EXPECT_FALSE(source->supplySwitchedOn()) << "the supply was on already";
}

// At its real pace the unit sends eight blocks of 25616 bytes a second at 65536 Hz, so filling the
// ring with 789 reads of 31744 bytes would take about two minutes.
TEST_F(UsbSource, FullInputRingEndsTheRunWithAnError)
{
    // Nobody takes blocks, so no pace can keep the ring from filling; without one it fills at once.
    emulated->setRealTimePace(false);
    ASSERT_TRUE(start());
    // Chunks are taken only after the reader has ended; taking them earlier would free places in
    // the ring and make the count below depend on timing.
    ASSERT_TRUE(testing_support::waitUntil([&] { return !source->readerActive(); }));
    EXPECT_EQ(unit.status.errorCode(), SignalSourceHw::ReadingError);

    int chunks = 0;
    const uint8_t* chunk = nullptr;
    uint32_t length = 0;
    while (source->getBlock(chunk, length)) {
        ++chunks;
    }
    EXPECT_EQ(chunks, 789) << "a ring of 790 blocks holds 789 at most";
    EXPECT_FALSE(endOfData(unit.status));
    source->disconnect();
}

TEST_F(UsbSource, ConfigurationAccessCodeIsASetting)
{
    emulated->setAccessCode("K7Q2Z9X");
    // readConfigBlock gets a bare pointer and no length, so the caller must provide room for the
    // whole block of 528 bytes.
    std::vector<uint8_t> block(528);
    {
        // The inner scope destroys this source before the next one uses the same unit. Neither of
        // the two calls connect first.
        SignalSourceHw withDefault(driver, table);
        EXPECT_FALSE(withDefault.readConfigBlock(block.data()));
    }
    HwSourceSettings settings;
    settings.configAccessCode = "K7Q2Z9X";
    SignalSourceHw withSetting(driver, table, settings);
    ASSERT_TRUE(withSetting.readConfigBlock(block.data()));
    EXPECT_EQ(block, emulated->configBlock());
}

TEST_F(UsbSource, StatusValueStream)
{
    ASSERT_TRUE(source->connect());
    ASSERT_TRUE(source->startOutput(false, 1.0f));
    uint32_t value32 = 0;
    uint16_t a = 0, b = 0, c = 0;
    ASSERT_TRUE(source->readOutputValues(value32, a, b, c));
    EXPECT_EQ(value32, 0xDEADBEEFu);
    EXPECT_EQ(a, 0x1234);
    EXPECT_EQ(b, 0x5678);
    EXPECT_EQ(c, 0x9ABC);
    // The unit goes on reporting, every period, what it reads then.
    emulated->setStatusPeriod(std::chrono::milliseconds(20));
    emulated->setStatusValues(4194304, 52428, 14658, 0xE12C);
    // Reports sent before the change may still be waiting with the old values, so the first two
    // readings are just required to succeed and the third is compared.
    for (int reading = 0; reading < 3; ++reading) {
        ASSERT_TRUE(source->readOutputValues(value32, a, b, c));
    }
    EXPECT_EQ(value32, 4194304u);
    EXPECT_EQ(a, 52428);
    EXPECT_EQ(b, 14658);
    EXPECT_EQ(c, 0xE12C);
    EXPECT_TRUE(source->stopOutput());
    // Starting the output sends one 9, and stopping it sends the second 9 and the stop 221. The
    // readings add no command, since the unit reports on its own.
    EXPECT_EQ(emulated->commandCodes(), (std::vector<uint8_t> { 9, 9, 221 }));
    // Stopped, it reports nothing more.
    EXPECT_FALSE(source->readOutputValues(value32, a, b, c));
}

TEST_F(UsbSource, EachRunDumpsIntoItsOwnFile)
{
    testing_support::TempDir folder;
    source->setRawDump(true, folder.path());
    std::vector<std::filesystem::path> files;
    for (int run = 0; run < 2; ++run) {
        // The unit is held after 16 + 2 * 31744 = 63504 bytes, and the file must have exactly this
        // size: what arrives once the pause has ended is not dumped.
        emulated->pauseAfter(StreamHead + 2 * Chunk);
        ASSERT_TRUE(start());
        const uint8_t* chunk = nullptr;
        uint32_t length = 0;
        ASSERT_TRUE(source->getBlock(chunk, length));
        ASSERT_TRUE(source->getBlock(chunk, length));
        source->stopTransfer();
        emulated->endPause();
        source->disconnect();
        files.push_back(source->dumpPath());
    }
    ASSERT_NE(files[0], files[1]);
    for (const auto& file : files) {
        EXPECT_NE(file.filename().string().find("Orv_0"), std::string::npos) << file;
        EXPECT_EQ(std::filesystem::file_size(file), StreamHead + 2 * Chunk) << "the head and two whole reads";
    }
}

TEST(UsbUnitTable, ListedBridgesBecomeUnitsZeroToThree)
{
    EmulatedUnitDriver driver;
    for (const char* serial : { "A", "B", "C", "D", "E" }) {
        driver.add(serial);
    }
    UsbUnitTable table;
    std::string reason;
    EXPECT_EQ(table.fill(driver, reason), 4);
    EXPECT_EQ(table.entry(0).serialNumber, "A");
    EXPECT_EQ(table.entry(3).serialNumber, "D");
    // One past the end and -1 must give an absent entry instead of an access outside the array.
    EXPECT_FALSE(table.entry(4).present);
    EXPECT_FALSE(table.entry(-1).present);
}

TEST(UsbUnitTable, WithoutTheDriverLibraryNoUnitIsFoundAndTheLogLearnsWhy)
{
    FtdiLibrary library;
    library.Load("libftdi1-not-installed.so.2");
    UsbUnitTable table;
    std::string reason;
    EXPECT_EQ(table.fill(library, reason), 0);
    EXPECT_FALSE(reason.empty());
    EXPECT_FALSE(library.loadFailure().empty());

    // With an entry present, the connection gets past the table and fails for want of the driver.
    table.set(0, "FT000001");
    k6200::MeasuringUnit unit;
    SignalSourceHw source(library, table);
    source.attach(&unit);
    EXPECT_FALSE(source.connect());
    EXPECT_FALSE(source.isOpen());
    EXPECT_EQ(unit.status.errorCode(), 0) << "the device reports a failed connection, not the source";
}

TEST(UsbUnitTable, UnitIndexOutsideTheTableDoesNotConnect)
{
    EmulatedUnitDriver driver;
    driver.add("EMU0001");
    UsbUnitTable table;
    table.set(0, "EMU0001");
    // -1 and 4 lie outside the table, while 1 lies inside it but was not filled.
    for (int index : { -1, 4, 1 }) {
        k6200::MeasuringUnit unit;
        unit.unitNumber = index;
        SignalSourceHw source(driver, table);
        source.attach(&unit);
        EXPECT_FALSE(source.connect()) << index;
        EXPECT_FALSE(source.isOpen()) << index;
    }
}

TEST(EmulatedUnit, BlockHeadsFromTheLayout)
{
    const auto first = EmulatedUnit::blockHead(0, 0, {});
    const std::array<uint8_t, 16> expected { 'O', 'r', 'v', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x4B };
    EXPECT_EQ(first, expected) << "'O' ^ 'r' ^ 'v' = 0x4B";
    EXPECT_EQ(checkBlockHead(first.data()), HeadValid);

    const auto withData = EmulatedUnit::blockHead(7, 0x80, { 0x7FFF, -2, 0, 0x0102 });
    // The expected bytes are written out by hand: counter 7, the error bit of channel 0, then the
    // DC words with the high byte first, so that -2 stands as 0xFF 0xFE. Their XOR is 0x4E.
    const std::array<uint8_t, 15> body { 'O', 'r', 'v', 7, 0, 0, 0x80, 0x7F, 0xFF, 0xFF, 0xFE, 0, 0, 0x01, 0x02 };
    uint8_t check = 0;
    for (uint8_t byte : body) {
        check ^= byte;
    }
    EXPECT_TRUE(std::equal(body.begin(), body.end(), withData.begin()));
    EXPECT_EQ(withData[15], check);
    EXPECT_EQ(checkBlockHead(withData.data()), HeadValid);
}
