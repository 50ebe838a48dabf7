#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "core/result/ResultFile.h"
#include "core/result/StoreTrigger.h"
#include "core/result/tests/ResultFileFixture.h"
#include "core/stream/StreamFile.h"
#include "testing/ChildProcess.h"
#include "testing/FileSizeLimit.h"
#include "testing/GoldenBytes.h"
#include "testing/HeldSync.h"
#include "testing/LogCapture.h"
#include "testing/ReadOnlyFolder.h"
#include "testing/RecordBytes.h"
#include "testing/TempDir.h"
#include "testing/WaitUntil.h"

using namespace result_testing;
using k6200::MeasParams;
using testing_support::FileSizeLimit;
using testing_support::GoldenBytes;
using testing_support::HeldSync;
using testing_support::waitUntil;

namespace {

class ResultFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sensors.ac[0].sensitivity = 100.0f;
        sensors.ac[1].sensitivity = 10.0f;
        // Counted from the first record on: the trigger's first portion is acknowledged.
        trigger.configure(true, UINT64_MAX, 0, false);
        trigger.start(stamp(0));
        trigger.acknowledge();
    }

    uint64_t fileSize() const { return std::filesystem::file_size(path); }

    bool appendSpectrum(ResultFile& file, int64_t seconds, const MeasParams& definition)
    {
        const bool full = !file.firstRecordWritten();
        ResultHeader header = spectrumHeader(stamp(seconds));
        if (!file.append(header, definition, sensors, doublesWriter(spectrumValues(static_cast<double>(seconds))))) {
            return false;
        }
        handedOver += 131 + 16 * kLines + (full ? ResultIndex::blocksSize(definition, sensors) : 0);
        return true;
    }

    // The writers of the files have written every record handed over to them.
    bool allWritten()
    {
        return waitUntil([&] { return trigger.appendedBytes() == handedOver; });
    }

    ResultIndex loadIndex()
    {
        ResultFile reader(trigger);
        ResultIndex index;
        EXPECT_TRUE(reader.load(path, index, params, sensors, kNodeId));
        return index;
    }

    // The data of every entry, read back from the file.
    std::vector<std::vector<double>> storedSpectra(const ResultIndex& index)
    {
        k6200::StreamFile stream;
        EXPECT_TRUE(stream.openRead(path));
        std::vector<std::vector<double>> spectra;
        for (uint32_t i = 0; i < index.size(); ++i) {
            spectra.push_back(readDoubles(stream, index.at(i).dataPosition, 2 * kLines));
        }
        return spectra;
    }

    // The two ways a record reaches the file: opened for a run, and saved on its own.
    struct Appender {
        const char* how;
        std::function<bool(int64_t)> append;
    };
    std::vector<Appender> appenders()
    {
        return {
            { "while measuring",
                [this](int64_t seconds) {
                    ResultFile file(trigger);
                    return file.openAppend(path, kNodeId) && appendSpectrum(file, seconds, params);
                } },
            { "saving the current result",
                [this](int64_t seconds) {
                    ResultHeader header = spectrumHeader(stamp(seconds));
                    return saveResultRecord(path, kNodeId, stamp(seconds), header, params, sensors,
                               doublesWriter(spectrumValues(static_cast<double>(seconds))))
                        == 0;
                } },
        };
    }

    testing_support::TempDir folder;
    std::filesystem::path path = folder / "Data_00007.bin";
    MeasParams params { k6200::DataTypeSpec };
    ChannelSensors sensors;
    StoreTrigger trigger;
    std::atomic<uint64_t> handedOver { 0 };
};

} // namespace

TEST_F(ResultFileTest, FullRecordIsHeaderParametersSensorThenData)
{
    ResultHeader header = spectrumHeader(stamp(0));
    std::vector<uint8_t> bytes(4096);
    k6200::StreamMem stream;
    stream.attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
    std::vector<uint8_t> recordBytes;
    uint32_t written
        = appendResultRecord(stream, header, params, sensors, true, doublesWriter(spectrumValues(1)), recordBytes);
    bytes.resize(static_cast<size_t>(stream.tell()));

    GoldenBytes golden;
    golden.u32(kNodeId)
        .u32(static_cast<uint32_t>(fileTimeTicks(stamp(0))))
        .u32(static_cast<uint32_t>(fileTimeTicks(stamp(0)) >> 32))
        .u32(static_cast<uint32_t>(fileTimeTicks(stamp(0))))
        .u32(static_cast<uint32_t>(fileTimeTicks(stamp(0)) >> 32))
        .u32(0) // trigger state
        .u8(0) // averages
        .i32(0) // trigger position
        .u8(1)
        .u8(1)
        .u8(0) // parameters and one sensor block follow: a one-channel spectrum
        .u32(0)
        .f32(0)
        .u8(0) // ISO zone, limit, class
        .f64(0)
        .u32(13) // speed, speed unit
        .u32(kLines)
        .u32(16 * kLines)
        .u32(0) // status
        .f32(0)
        .f32(0)
        .f64(0)
        .u8(0) // DC values, x start, first result
        .zeros(45)
        .u32(1); // linear
    ASSERT_EQ(golden.size(), 131u);
    golden.append(testing_support::writtenBytes(params));
    golden.append(testing_support::writtenBytes(sensors.ac[0]));
    for (double v : spectrumValues(1)) {
        golden.f64(v);
    }
    EXPECT_EQ(bytes, golden.bytes());
    EXPECT_EQ(written, bytes.size());
    // The header in memory announces what the file holds.
    EXPECT_EQ(header.paramsFollow, 1);
    EXPECT_EQ(header.sensor1Follows, 1);
    EXPECT_EQ(header.sensor2Follows, 0);
}

// A record, full or not, reaches the stream in one write; a data writer that writes other than the
// bytes it reports writes nothing at all.
TEST_F(ResultFileTest, RecordIsOneWriteAndAMiscountedDataSectionWritesNothing)
{
    class CountingWrites : public k6200::StreamMem {
    public:
        bool write(const void* data, uint32_t count) override
        {
            ++writes;
            return StreamMem::write(data, count);
        }
        int writes = 0;
    };
    std::vector<uint8_t> bytes(4096);
    CountingWrites stream;
    stream.attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
    std::vector<uint8_t> recordBytes;
    for (bool full : { true, false }) {
        ResultHeader header = spectrumHeader(stamp(full ? 1 : 2));
        ASSERT_NE(
            appendResultRecord(stream, header, params, sensors, full, doublesWriter(spectrumValues(1)), recordBytes),
            0u);
    }
    EXPECT_EQ(stream.writes, 2);

    const int64_t end = stream.tell();
    std::vector<double> oneShort = spectrumValues(3);
    oneShort.pop_back();
    const ResultDataWriter claimsAll = [writer = doublesWriter(oneShort)](k6200::Stream& s) -> uint32_t {
        writer(s);
        return 16 * kLines;
    };
    ResultHeader header = spectrumHeader(stamp(3));
    EXPECT_EQ(appendResultRecord(stream, header, params, sensors, false, claimsAll, recordBytes), 0u);
    EXPECT_EQ(stream.writes, 2);
    EXPECT_EQ(stream.tell(), end);
}

TEST_F(ResultFileTest, RecordsOfSeveralRunsReadBackOneByOne)
{
    MeasParams firstRun = params;
    uint8_t fourAverages = 4;
    firstRun.setAverageCount(&fourAverages);
    {
        ResultFile file(trigger);
        ASSERT_TRUE(file.openAppend(path, kNodeId));
        for (int s = 1; s <= 3; ++s) {
            ASSERT_TRUE(appendSpectrum(file, s, firstRun));
        }
        // Every appended byte reaches the store trigger's volume once it is written.
        ASSERT_TRUE(allWritten());
        EXPECT_EQ(trigger.appendedBytes(), fileSize());
        EXPECT_EQ(trigger.resultCount(), 3u);
    }
    MeasParams secondRun = params;
    uint8_t eightAverages = 8;
    secondRun.setAverageCount(&eightAverages);
    sensors.ac[0].sensitivity = 50.0f;
    {
        ResultFile file(trigger);
        ASSERT_TRUE(file.openAppend(path, kNodeId));
        ASSERT_TRUE(appendSpectrum(file, 4, secondRun));
        ASSERT_TRUE(appendSpectrum(file, 5, secondRun));
    }

    sensors.ac[0].sensitivity = 1.0f; // what the buffer holds now: overridden by the file's blocks
    ResultIndex index = loadIndex();
    ASSERT_EQ(index.size(), 5u);
    const uint8_t expectedAverages[] = { 4, 4, 4, 8, 8 };
    const float expectedSensitivity[] = { 100.0f, 100.0f, 100.0f, 50.0f, 50.0f };
    const uint8_t blocksFollow[] = { 1, 0, 0, 1, 0 };
    std::vector<std::vector<double>> spectra = storedSpectra(index);
    for (uint32_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const ResultEntry& entry = index.at(i);
        EXPECT_EQ(fileTimeTicks(entry.header.timeStamp), fileTimeTicks(stamp(i + 1)));
        EXPECT_EQ(entry.header.paramsFollow, blocksFollow[i]);
        EXPECT_EQ(entry.header.sensor1Follows, blocksFollow[i]);
        EXPECT_EQ(*entry.params().getAverageCount(), expectedAverages[i]);
        EXPECT_EQ(entry.sensors().ac[0].sensitivity, expectedSensitivity[i]);
        EXPECT_EQ(spectra[i], spectrumValues(i + 1));
        // The entries of a run hold its definition once between them.
        EXPECT_EQ(entry.blocks, index.at(i - i % 3).blocks);
    }
    EXPECT_NE(index.at(0).blocks, index.at(3).blocks);
    // Header-only records sit back to back after the full one.
    EXPECT_EQ(index.at(0).recordPosition, 0u);
    EXPECT_EQ(index.at(2).recordPosition - index.at(1).recordPosition, 131u + 16 * kLines);
}

// Two writers that opened one file append at its real end, not where each last wrote: no record
// overwrites another.
TEST_F(ResultFileTest, AppendsGoToTheRealEndOfTheFile)
{
    ResultFile first(trigger);
    ResultFile second(trigger);
    ASSERT_TRUE(first.openAppend(path, kNodeId));
    ASSERT_TRUE(second.openAppend(path, kNodeId));
    ASSERT_TRUE(appendSpectrum(first, 1, params));
    ASSERT_TRUE(appendSpectrum(second, 2, params));
    ASSERT_TRUE(appendSpectrum(first, 3, params));
    first.close();
    second.close();

    const ResultIndex index = loadIndex();
    ASSERT_EQ(index.size(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(fileTimeTicks(index.at(i).header.timeStamp), fileTimeTicks(stamp(i + 1))) << i;
    }
}

// Two writers appending at once, as two instruments storing into one project: every record of
// both is in the file, whole, each writer's in the order it appended them.
TEST_F(ResultFileTest, TwoWritersAppendingAtOnceLoseNothingAndInterleaveWholeRecords)
{
    constexpr int kRecords = 400;
    std::atomic<int> ready { 0 };
    const auto writer = [&](int first, bool& appended) {
        ResultFile file(trigger);
        appended = file.openAppend(path, kNodeId);
        ++ready;
        while (ready.load() < 2) {
            std::this_thread::yield();
        }
        for (int i = first; appended && i < first + kRecords; ++i) {
            appended = appendSpectrum(file, i, params);
        }
    };
    bool firstAppended = false;
    bool secondAppended = false;
    std::thread first(writer, 0, std::ref(firstAppended));
    std::thread second(writer, kRecords, std::ref(secondAppended));
    first.join();
    second.join();
    ASSERT_TRUE(firstAppended);
    ASSERT_TRUE(secondAppended);

    const ResultIndex index = loadIndex();
    ASSERT_EQ(index.size(), 2u * kRecords);
    const std::vector<std::vector<double>> spectra = storedSpectra(index);
    std::vector<uint64_t> positions;
    for (uint32_t i = 0; i < index.size(); ++i) {
        // Sorted by time, entry i is the record tagged i.
        ASSERT_EQ(fileTimeTicks(index.at(i).header.timeStamp), fileTimeTicks(stamp(i))) << i;
        ASSERT_EQ(spectra[i], spectrumValues(i)) << i;
        positions.push_back(index.at(i).recordPosition);
    }
    for (int w = 0; w < 2; ++w) {
        const auto begin = positions.begin() + w * kRecords;
        EXPECT_TRUE(std::is_sorted(begin, begin + kRecords)) << "writer " << w << " in its own order";
    }
    uint64_t bytes = 0;
    for (uint32_t i = 0; i < index.size(); ++i) {
        bytes += 131 + 16 * kLines + (index.at(i).header.paramsFollow != 0 ? ResultIndex::blocksSize(params, sensors) : 0);
    }
    EXPECT_EQ(fileSize(), bytes) << "nothing but the records";
}

// A run appending long spectra in another process while small results are stored one by one, as
// two programs storing into one project: the kernel grows the file page by page while a spectrum is
// written, yet no store takes it for a torn record. Every record either side was told is stored is
// in the file, whole, and nothing was kept apart as damage.
TEST_F(ResultFileTest, RunAndSavesInTwoProcessesLoseNoRecordOfEachOther)
{
    constexpr uint32_t kSpectrumLines = 3200; // 51 kB a record: many pages
    constexpr uint32_t kSpectra = 500;
    constexpr int64_t kFirstSave = 1'000'000;
    const auto spectrum = [](int tag) {
        std::vector<double> values(2 * kSpectrumLines);
        for (size_t i = 0; i < values.size(); ++i) {
            values[i] = tag * 10'000.0 + static_cast<double>(i);
        }
        return values;
    };
    testing_support::ChildProcess run([&](testing_support::ChildProcess& self) {
        ResultFile file(trigger);
        bool appended = file.openAppend(path, kNodeId);
        self.signal();
        for (int i = 0; appended && i < static_cast<int>(kSpectra); ++i) {
            ResultHeader header = spectrumHeader(stamp(i));
            header.dataLength = kSpectrumLines;
            header.dataSize = 16 * kSpectrumLines;
            appended = file.append(header, params, sensors, doublesWriter(spectrum(i)));
        }
        self.signal();
        return appended;
    });
    ASSERT_TRUE(run.await());
    // Small results stored while the run appends, each way that checks the file's tail; mostly
    // without a sync, so that many checks meet the run's writes.
    const std::vector<Appender> ways = appenders();
    uint32_t saves = 0;
    do {
        const Appender& way = ways[saves % 8 == 7 ? 1 : 0];
        ASSERT_TRUE(way.append(kFirstSave + saves)) << way.how << " " << saves;
        ++saves;
    } while (!run.hasWord(std::chrono::milliseconds(0)));
    ASSERT_EQ(run.join(), 0) << "the run appended every spectrum";

    const ResultIndex index = loadIndex();
    ASSERT_EQ(index.size(), kSpectra + saves) << saves << " saves";
    k6200::StreamFile stream;
    ASSERT_TRUE(stream.openRead(path));
    // Sorted by time: the run's spectra, then the saved results.
    for (uint32_t i = 0; i < index.size(); ++i) {
        const ResultEntry& entry = index.at(i);
        const bool ofRun = i < kSpectra;
        const int64_t seconds = ofRun ? i : kFirstSave + (i - kSpectra);
        ASSERT_EQ(fileTimeTicks(entry.header.timeStamp), fileTimeTicks(stamp(seconds))) << i;
        const std::vector<double> expected
            = ofRun ? spectrum(static_cast<int>(i)) : spectrumValues(static_cast<double>(seconds));
        ASSERT_EQ(readDoubles(stream, entry.dataPosition, static_cast<uint32_t>(expected.size())), expected) << i;
    }
    for (const auto& file : std::filesystem::directory_iterator(folder.path())) {
        EXPECT_EQ(file.path(), path) << "nothing kept apart";
    }
}

// A file system under FUSE holds a file's writes while it flushes it: the results that come
// meanwhile go on to the file's writer without waiting, and all of them reach the file.
TEST_F(ResultFileTest, AppendsGoOnWhileASyncHoldsTheWrites)
{
    HeldSync held(HeldSync::Kind::UntilRelease);
    ResultFile file(trigger);
    ASSERT_TRUE(file.openAppend(path, kNodeId));
    ASSERT_TRUE(appendSpectrum(file, 1, params));
    // The writer's first sync, an interval after the first record was written.
    ASSERT_TRUE(waitUntil([&] { return held.holding() == 1; }));
    constexpr int kRecords = 20;
    std::atomic<bool> done { false };
    bool appended = true;
    std::thread measuring([&] {
        for (int s = 2; s <= kRecords; ++s) {
            appended = appendSpectrum(file, s, params) && appended;
        }
        done = true;
    });
    const bool wentOn = waitUntil([&] { return done.load(); }, std::chrono::seconds(5)) && held.holding() == 1;
    held.release();
    measuring.join();
    EXPECT_TRUE(wentOn) << "an append waited for the held sync";
    EXPECT_TRUE(appended);
    EXPECT_TRUE(file.close());
    EXPECT_FALSE(trigger.dataWriteFailed());

    const ResultIndex index = loadIndex();
    ASSERT_EQ(index.size(), static_cast<uint32_t>(kRecords));
    const std::vector<std::vector<double>> spectra = storedSpectra(index);
    for (uint32_t i = 0; i < index.size(); ++i) {
        EXPECT_EQ(spectra[i], spectrumValues(i + 1)) << i;
    }
}

// A failed append is cut back to where its record began at the file's end, which another writer
// may have moved since this one opened the file or last wrote: that writer's records stay. A
// failure that no append told is told when the file is closed.
TEST_F(ResultFileTest, FailedAppendIsCutBackToWhereItsRecordBeganAtTheFilesEnd)
{
    ResultFile failing(trigger);
    ResultFile other(trigger);
    ASSERT_TRUE(failing.openAppend(path, kNodeId));
    ASSERT_TRUE(appendSpectrum(failing, 1, params));
    ASSERT_TRUE(other.openAppend(path, kNodeId));
    ASSERT_TRUE(appendSpectrum(other, 2, params));
    ASSERT_TRUE(appendSpectrum(other, 3, params));
    ASSERT_TRUE(allWritten());
    const uint64_t before = fileSize();
    {
        // The header fits, the data section breaks off in the middle of a value.
        FileSizeLimit full(before + 131 + 20);
        EXPECT_TRUE(appendSpectrum(failing, 4, params)) << "handed over without waiting for the disc";
        EXPECT_TRUE(failing.close()) << "what was written before is synced";
    }
    EXPECT_TRUE(trigger.dataWriteFailed());
    EXPECT_EQ(fileSize(), before);
    ASSERT_TRUE(appendSpectrum(other, 5, params));
    other.close();

    ResultIndex index = loadIndex();
    ASSERT_EQ(index.size(), 4u);
    const std::vector<std::vector<double>> spectra = storedSpectra(index);
    const int expectedTags[] = { 1, 2, 3, 5 };
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(spectra[i], spectrumValues(expectedTags[i])) << i;
    }
}

// The append after a record the disc did not take tells the failure; nothing handed over after that
// record lands behind it, so the file ends with its last whole record.
TEST_F(ResultFileTest, FailedAppendLeavesTheEarlierRecordsAndIsReported)
{
    ResultFile file(trigger);
    ASSERT_TRUE(file.openAppend(path, kNodeId));
    for (int s = 1; s <= 3; ++s) {
        ASSERT_TRUE(appendSpectrum(file, s, params));
    }
    ASSERT_TRUE(allWritten());
    const uint64_t before = fileSize();
    const uint64_t countedBefore = trigger.appendedBytes();
    {
        // The header fits, the data section breaks off in the middle of a value.
        FileSizeLimit full(before + 131 + 20);
        EXPECT_TRUE(appendSpectrum(file, 4, params)) << "handed over without waiting for the disc";
        int tag = 5;
        ASSERT_TRUE(waitUntil([&] { return !appendSpectrum(file, tag++, params); }));
    }
    EXPECT_TRUE(trigger.dataWriteFailed());
    EXPECT_FALSE(appendSpectrum(file, 100, params)) << "nothing more after the failure";
    file.close();
    EXPECT_EQ(fileSize(), before);
    EXPECT_EQ(trigger.appendedBytes(), countedBefore);

    ResultIndex index = loadIndex();
    ASSERT_EQ(index.size(), 3u);
    std::vector<std::vector<double>> spectra = storedSpectra(index);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(spectra[i], spectrumValues(i + 1));
    }
}

// No record without its blocks lands after a full one the disc did not take; the file's next
// opening starts with a full record again.
TEST_F(ResultFileTest, FailedFirstRecordIsWrittenFullAgainNextTime)
{
    ResultFile file(trigger);
    ASSERT_TRUE(file.openAppend(path, kNodeId));
    {
        FileSizeLimit full(100);
        ASSERT_TRUE(appendSpectrum(file, 1, params));
        ASSERT_TRUE(waitUntil([&] { return !appendSpectrum(file, 2, params); }));
    }
    file.close();
    EXPECT_EQ(fileSize(), 0u);
    ASSERT_TRUE(file.openAppend(path, kNodeId));
    ASSERT_TRUE(appendSpectrum(file, 3, params));
    ASSERT_TRUE(appendSpectrum(file, 4, params));
    file.close();
    ResultIndex index = loadIndex();
    ASSERT_EQ(index.size(), 2u);
    EXPECT_EQ(index.at(0).header.paramsFollow, 1);
    EXPECT_EQ(index.at(1).header.paramsFollow, 0);
}

TEST_F(ResultFileTest, SavingStampsTheRecordWithTheGivenTime)
{
    ResultHeader header = spectrumHeader(stamp(1));
    ASSERT_EQ(
        saveResultRecord(path, kNodeId, stamp(100), header, params, sensors, doublesWriter(spectrumValues(1))), 0);
    ResultHeader unstamped = spectrumHeader(stamp(2));
    unstamped.acquisitionTime = FILETIME {};
    ASSERT_EQ(
        saveResultRecord(path, kNodeId, stamp(200), unstamped, params, sensors, doublesWriter(spectrumValues(2))), 0);

    ResultIndex index = loadIndex();
    ASSERT_EQ(index.size(), 2u);
    EXPECT_EQ(fileTimeTicks(index.at(0).header.timeStamp), fileTimeTicks(stamp(100)));
    EXPECT_EQ(fileTimeTicks(index.at(0).header.acquisitionTime), fileTimeTicks(stamp(1)));
    EXPECT_EQ(fileTimeTicks(index.at(1).header.acquisitionTime), fileTimeTicks(stamp(200)));
    // Every saved record is a full one.
    EXPECT_EQ(index.at(1).header.paramsFollow, 1);
    EXPECT_EQ(storedSpectra(index)[1], spectrumValues(2));
}

TEST_F(ResultFileTest, SavingIntoAFileThatCannotBeOpenedFails)
{
    ResultHeader header = spectrumHeader(stamp(1));
    std::filesystem::path unreachable = folder / "missing" / "Data_00007.bin";
    EXPECT_EQ(
        saveResultRecord(unreachable, kNodeId, stamp(100), header, params, sensors, doublesWriter(spectrumValues(1))),
        InterfaceError::FileDescriptor);
    EXPECT_FALSE(std::filesystem::exists(unreachable));
}

TEST_F(ResultFileTest, FailedSaveKeepsTheEarlierRecords)
{
    ResultHeader header = spectrumHeader(stamp(1));
    ASSERT_EQ(
        saveResultRecord(path, kNodeId, stamp(100), header, params, sensors, doublesWriter(spectrumValues(1))), 0);
    const uint64_t before = fileSize();
    {
        FileSizeLimit full(before + 200);
        ResultHeader next = spectrumHeader(stamp(2));
        EXPECT_EQ(saveResultRecord(path, kNodeId, stamp(200), next, params, sensors, doublesWriter(spectrumValues(2))),
            InterfaceError::Write);
    }
    EXPECT_EQ(fileSize(), before);
    ResultIndex index = loadIndex();
    ASSERT_EQ(index.size(), 1u);
    EXPECT_EQ(storedSpectra(index)[0], spectrumValues(1));
}

// A crash while a record is appended leaves the start of it at the end of the file: the next
// opening for appending moves it apart, so the records that follow it can be read in sequence.
TEST_F(ResultFileTest, TornRecordAtTheEndIsCutOffBeforeTheNextAppend)
{
    const uint32_t full = 131 + ResultIndex::blocksSize(params, sensors) + 16 * kLines;
    const struct {
        const char* where;
        uint32_t kept; // bytes of the torn record left in the file
    } tears[] = {
        { "in the header", 60 },
        { "in the parameters block", 131 + 2 },
        { "in the sensor block", 131 + params.blockSize() + 10 },
        { "in the data", full - 3 },
    };
    for (const auto& tear : tears) {
        for (const Appender& appender : appenders()) {
            SCOPED_TRACE(std::string(appender.how) + ", torn " + tear.where);
            std::filesystem::remove(path);
            std::filesystem::remove(folder / "Data_00007.bin.damaged");
            testing_support::LogCapture log;
            for (int s = 1; s <= 3; ++s) {
                ASSERT_TRUE(appender.append(s));
            }
            const uint64_t whole = fileSize();
            ASSERT_TRUE(appender.append(4));
            ASSERT_EQ(fileSize(), whole + full) << "the torn record is a full one";
            std::filesystem::resize_file(path, whole + tear.kept);

            ASSERT_TRUE(appender.append(5));
            ResultIndex index = loadIndex();
            ASSERT_EQ(index.size(), 4u);
            std::vector<std::vector<double>> spectra = storedSpectra(index);
            const int expectedTags[] = { 1, 2, 3, 5 };
            for (uint32_t i = 0; i < 4; ++i) {
                EXPECT_EQ(fileTimeTicks(index.at(i).header.timeStamp), fileTimeTicks(stamp(expectedTags[i])));
                EXPECT_EQ(spectra[i], spectrumValues(expectedTags[i]));
            }
            EXPECT_EQ(index.at(3).recordPosition, whole);
            EXPECT_TRUE(log.contains("torn record")) << log.text();
            EXPECT_EQ(std::filesystem::file_size(folder / "Data_00007.bin.damaged"), tear.kept);
        }
    }
}

// Bytes behind the records that no interrupted append can leave are damage: appended behind them, a
// record could never be read in sequence. They are moved to a file beside the result file first.
TEST_F(ResultFileTest, DamagedTailIsKeptApartAndNeverAppendedBehind)
{
    const auto foreignRecord = [this] {
        ResultHeader foreign = spectrumHeader(stamp(9), kNodeId + 1);
        std::vector<uint8_t> bytes;
        k6200::StreamMem unused;
        appendResultRecord(unused, foreign, params, sensors, true, doublesWriter(spectrumValues(9)), bytes);
        return bytes;
    };
    const struct {
        const char* what;
        std::vector<uint8_t> tail;
    } damages[] = {
        { "6705 zero bytes", std::vector<uint8_t>(6705, 0x00) },
        { "6705 0xFF bytes", std::vector<uint8_t>(6705, 0xFF) },
        { "ten 0xFF bytes, shorter than a header", std::vector<uint8_t>(10, 0xFF) },
        { "a record of another node", foreignRecord() },
    };
    const std::filesystem::path kept = folder / "Data_00007.bin.damaged";
    for (const auto& damage : damages) {
        for (const Appender& appender : appenders()) {
            SCOPED_TRACE(std::string(appender.how) + ", " + damage.what);
            std::filesystem::remove(path);
            std::filesystem::remove(kept);
            testing_support::LogCapture log;
            for (int s = 1; s <= 2; ++s) {
                ASSERT_TRUE(appender.append(s));
            }
            std::vector<uint8_t> damaged = testing_support::readBytes(path);
            const uint64_t whole = damaged.size();
            damaged.insert(damaged.end(), damage.tail.begin(), damage.tail.end());
            testing_support::writeBytes(path, damaged);

            ASSERT_TRUE(appender.append(3));
            EXPECT_EQ(testing_support::readBytes(kept), damage.tail) << "the damage is kept, not lost";
            ResultFile reader(trigger);
            ResultIndex index;
            ASSERT_TRUE(reader.load(path, index, params, sensors, kNodeId)) << "the file reads whole to its end";
            ASSERT_EQ(index.size(), 3u);
            EXPECT_EQ(index.at(2).recordPosition, whole);
            EXPECT_EQ(storedSpectra(index)[2], spectrumValues(3));
            EXPECT_TRUE(log.contains("cannot be read, moved to")) << log.text();
        }
    }
}

// Damage found again is kept beside the earlier one, never over it; damage that cannot be kept
// apart is not cut off, and then nothing is appended.
TEST_F(ResultFileTest, DamageIsKeptApartWithoutLossOrNotAtAll)
{
    ResultHeader header = spectrumHeader(stamp(1));
    ASSERT_EQ(saveResultRecord(path, kNodeId, stamp(1), header, params, sensors, doublesWriter(spectrumValues(1))), 0);
    const std::vector<uint8_t> records = testing_support::readBytes(path);
    const auto damage = [&](uint8_t fill) {
        std::vector<uint8_t> bytes = records;
        bytes.insert(bytes.end(), 300, fill);
        testing_support::writeBytes(path, bytes);
        return bytes;
    };
    damage(0x00);
    ASSERT_EQ(saveResultRecord(path, kNodeId, stamp(2), header, params, sensors, doublesWriter(spectrumValues(2))), 0);
    damage(0xFF);
    ASSERT_EQ(saveResultRecord(path, kNodeId, stamp(3), header, params, sensors, doublesWriter(spectrumValues(3))), 0);
    EXPECT_EQ(testing_support::readBytes(folder / "Data_00007.bin.damaged"), std::vector<uint8_t>(300, 0x00));
    EXPECT_EQ(testing_support::readBytes(folder / "Data_00007.bin.damaged-2"), std::vector<uint8_t>(300, 0xFF));

    const std::vector<uint8_t> damaged = damage(0xEE);
    testing_support::LogCapture log;
    {
        testing_support::ReadOnlyFolder readOnly(folder.path());
        EXPECT_EQ(saveResultRecord(path, kNodeId, stamp(4), header, params, sensors, doublesWriter(spectrumValues(4))),
            InterfaceError::Write);
        ResultFile file(trigger);
        EXPECT_FALSE(file.openAppend(path, kNodeId));
    }
    EXPECT_EQ(testing_support::readBytes(path), damaged);
    EXPECT_FALSE(std::filesystem::exists(folder / "Data_00007.bin.damaged-3"));
    EXPECT_TRUE(log.contains("cannot be kept apart")) << log.text();
}

// A result file that is a link could lead anywhere: it is neither followed nor replaced, and what
// it points to stays as it was.
TEST_F(ResultFileTest, LinkInTheResultFilesPlaceIsRefused)
{
    const std::filesystem::path outside = folder / "outside";
    std::filesystem::create_directory(outside);
    const std::vector<uint8_t> victim { 'k', 'e', 'e', 'p', ' ', 'm', 'e' };
    testing_support::writeBytes(outside / "victim.txt", victim);
    for (const char* target : { "outside/victim.txt", "outside/missing.txt" }) {
        SCOPED_TRACE(target);
        std::filesystem::remove(path);
        std::filesystem::create_symlink(target, path);
        testing_support::LogCapture log;
        ResultHeader header = spectrumHeader(stamp(1));
        EXPECT_EQ(saveResultRecord(path, kNodeId, stamp(1), header, params, sensors, doublesWriter(spectrumValues(1))),
            InterfaceError::InvalidPath);
        ResultFile file(trigger);
        EXPECT_FALSE(file.openAppend(path, kNodeId));
        EXPECT_FALSE(file.openRead(path)) << "opened for reading, stored results can be removed from it";
        EXPECT_TRUE(log.contains("is a link: not written")) << log.text();
        EXPECT_TRUE(std::filesystem::is_symlink(path));
    }
    EXPECT_EQ(testing_support::readBytes(outside / "victim.txt"), victim);
    EXPECT_FALSE(std::filesystem::exists(outside / "missing.txt"));
}

TEST_F(ResultFileTest, MissingFileLoadsAsNoStoredResults)
{
    ResultFile reader(trigger);
    ResultIndex index;
    index.append(ResultEntry {});
    EXPECT_TRUE(reader.load(path, index, params, sensors, kNodeId));
    EXPECT_EQ(index.size(), 0u);
    EXPECT_FALSE(reader.isOpen());
}
