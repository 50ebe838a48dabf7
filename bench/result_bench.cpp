// Result files: appending an overall value and a 3200-line spectrum through the result file (what
// the measuring thread does: the hand-over to the file's writer), each beside the least an append
// that another writer may share the file with takes, flock(), one write() of the same encoded
// record and flock() again (and beside the write() alone); saving an overall value at the end of
// a file of 100 (open, check, append, sync, close) beside open(), write() and fsync() of it, in
// wall-clock time as the sync waits for the disc; indexing 10,000 stored overall values beside the
// record headers picked out of 4096-byte windows of the file, one pread() per window, and 10,000
// stored spectra beside one pread() per record header: the buffering the index itself uses for
// each kind. The references are the plain POSIX loops in this file, run in the same process.

#include "bench/Comparison.h"

#include <algorithm>
#include <bit>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "core/buffer/ArrayIo.h"
#include "core/result/ResultFile.h"
#include "core/result/StoreTrigger.h"
#include "core/stream/LittleEndian.h"

namespace {

constexpr uint32_t kNodeId = 1;
constexpr uint32_t kSpectrumLines = 3200;
constexpr int kIndexedRecords = 10000;
// Where a result header keeps the size of its record's data section.
constexpr uint32_t kDataSizeOffset = 57;
// The window through which the index reads records of single values.
constexpr size_t kScanWindowBytes = 4096;

std::filesystem::path benchFolder()
{
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("orv_result_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

// Results handed over to a result file's writer between pauses in which it writes them, outside
// the timing: a run hands results over at the pace of its measurement, which the writer keeps up
// with, where a loop without pauses would fill its queue.
constexpr int64_t kHandedOverBetweenPauses = 64;

// A trigger that counts every record the writer writes.
void countEveryRecord(StoreTrigger& trigger)
{
    trigger.configure(true, UINT64_MAX, 0, false);
    trigger.start(fileTimeFromTicks(0));
    trigger.acknowledge();
}

void letTheWriterCatchUp(const StoreTrigger& trigger, int64_t handedOver)
{
    while (trigger.resultCount() < handedOver) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

FILETIME stampOf(int64_t i)
{
    return fileTimeFromTicks(133'000'000'000'000'000 + i * 10'000'000);
}

// One kind of stored result: its definition, its values and the header that announces them.
struct ResultKind {
    k6200::DataType type;
    uint32_t dataLength;
    std::vector<double> values;

    ResultHeader header(int64_t i) const
    {
        ResultHeader h;
        h.nodeId = kNodeId;
        h.timeStamp = stampOf(i);
        h.speedUnit = 13;
        h.dataLength = dataLength;
        h.dataSize = static_cast<uint32_t>(8 * values.size());
        h.linearFlag = 1;
        return h;
    }

    // Writes the values as a result buffer does.
    ResultDataWriter writer() const
    {
        return [this](k6200::Stream& stream) -> uint32_t {
            const auto count = static_cast<uint32_t>(values.size());
            return k6200::writeDoubleArray(stream, values.data(), count) ? 8 * count : 0;
        };
    }
};

const ResultKind& overallValue()
{
    static const ResultKind kind { k6200::DataTypeWideband, 1, { 4.25 } };
    return kind;
}

// Amplitudes, then phases.
const ResultKind& spectrum()
{
    static const ResultKind kind = [] {
        ResultKind k { k6200::DataTypeSpec, kSpectrumLines, std::vector<double>(2 * kSpectrumLines) };
        for (size_t i = 0; i < k.values.size(); ++i) {
            k.values[i] = 0.001 * static_cast<double>(i);
        }
        return k;
    }();
    return kind;
}

// Appends records of one kind through the result file, as a running measurement does.
void appendThroughResultFile(benchmark::State& state, const ResultKind& kind)
{
    const auto path = benchFolder() / "Data_append.bin";
    std::filesystem::remove(path);
    StoreTrigger trigger;
    countEveryRecord(trigger);
    ResultFile file(trigger);
    if (!file.openAppend(path, kNodeId)) {
        state.SkipWithError("cannot open the result file");
        return;
    }
    const k6200::MeasParams params(kind.type);
    const ChannelSensors sensors;
    const ResultDataWriter writeData = kind.writer();
    int64_t i = 0;
    for (auto _ : state) {
        ResultHeader header = kind.header(i++);
        if (!file.append(header, params, sensors, writeData)) {
            state.SkipWithError("append failed");
            break;
        }
        if (i % kHandedOverBetweenPauses == 0) {
            state.PauseTiming();
            letTheWriterCatchUp(trigger, i);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(i);
    file.close();
    std::filesystem::remove(path);
}

// The record the result file appends after its first: the header and the values.
std::vector<uint8_t> encodedRecord(const ResultKind& kind)
{
    std::vector<uint8_t> record(ResultHeader::byteSize);
    ResultHeader header = kind.header(0);
    k6200::StreamMem headerBytes;
    headerBytes.attach(record.data(), ResultHeader::byteSize);
    header.write(headerBytes);
    for (double v : kind.values) {
        const auto bits = std::bit_cast<uint64_t>(v);
        for (int b = 0; b < 8; ++b) {
            record.push_back(static_cast<uint8_t>(bits >> (8 * b)));
        }
    }
    return record;
}

// That record, encoded once and written with one write(); locked, under the file's lock as every
// writer of a result file takes it.
void appendEncodedRecord(benchmark::State& state, const ResultKind& kind, bool locked)
{
    const std::vector<uint8_t> record = encodedRecord(kind);
    const auto path = benchFolder() / "plain_append.bin";
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        state.SkipWithError("cannot open the file");
        return;
    }
    for (auto _ : state) {
        if (locked && ::flock(fd, LOCK_EX) != 0) {
            state.SkipWithError("lock failed");
            break;
        }
        const bool written = ::write(fd, record.data(), record.size()) == static_cast<ssize_t>(record.size());
        if (locked) {
            ::flock(fd, LOCK_UN);
        }
        if (!written) {
            state.SkipWithError("write failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    ::close(fd);
    std::filesystem::remove(path);
}

// Saves one record at a time at the end of a file of 100 earlier ones, as the saving phase of an
// analysis does for each measurement: open, check the records, append, sync and close. Its folder
// is synced once per save of all measurements, not here.
void saveThroughResultFile(benchmark::State& state, const ResultKind& kind)
{
    const auto path = benchFolder() / "Data_saved.bin";
    std::filesystem::remove(path);
    const k6200::MeasParams params(kind.type);
    const ChannelSensors sensors;
    const ResultDataWriter writeData = kind.writer();
    int64_t i = 0;
    for (auto _ : state) {
        if (i % 100 == 0) {
            state.PauseTiming();
            std::filesystem::remove(path);
            for (int earlier = 0; earlier < 100; ++earlier) {
                ResultHeader header = kind.header(i);
                saveResultRecord(path, kNodeId, stampOf(i), header, params, sensors, writeData);
            }
            state.ResumeTiming();
        }
        ResultHeader header = kind.header(i);
        if (saveResultRecord(path, kNodeId, stampOf(i), header, params, sensors, writeData) != 0) {
            state.SkipWithError("save failed");
            break;
        }
        ++i;
    }
    state.SetItemsProcessed(i);
    std::filesystem::remove(path);
}

// The same encoded record appended by open(), one write(), fsync() and close().
void saveEncodedRecord(benchmark::State& state, const ResultKind& kind)
{
    const std::vector<uint8_t> record = encodedRecord(kind);
    const auto path = benchFolder() / "plain_saved.bin";
    ::close(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        const bool saved = fd >= 0 && ::write(fd, record.data(), record.size()) == static_cast<ssize_t>(record.size())
            && ::fsync(fd) == 0;
        if (fd >= 0) {
            ::close(fd);
        }
        if (!saved) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    std::filesystem::remove(path);
}

// 10,000 stored results of a kind, written once.
const std::filesystem::path& storedFile(const ResultKind& kind)
{
    static std::map<const ResultKind*, std::filesystem::path> files;
    auto& path = files[&kind];
    if (path.empty()) {
        path = benchFolder() / ("Data_indexed_" + std::to_string(kind.type) + ".bin");
        StoreTrigger trigger;
        countEveryRecord(trigger);
        ResultFile result(trigger);
        result.openAppend(path, kNodeId);
        const k6200::MeasParams params(kind.type);
        const ChannelSensors sensors;
        for (int i = 0; i < kIndexedRecords; ++i) {
            ResultHeader header = kind.header(i);
            result.append(header, params, sensors, kind.writer());
            if ((i + 1) % kHandedOverBetweenPauses == 0) {
                letTheWriterCatchUp(trigger, i + 1);
            }
        }
    }
    return path;
}

void indexThroughResultFile(benchmark::State& state, const ResultKind& kind)
{
    const auto& path = storedFile(kind);
    const k6200::MeasParams params(kind.type);
    const ChannelSensors sensors;
    StoreTrigger trigger;
    ResultIndex index;
    for (auto _ : state) {
        ResultFile file(trigger);
        if (!file.load(path, index, params, sensors, kNodeId) || index.size() != kIndexedRecords) {
            state.SkipWithError("index failed");
            break;
        }
        benchmark::DoNotOptimize(index.at(kIndexedRecords / 2));
    }
    state.SetItemsProcessed(state.iterations() * kIndexedRecords);
}

// One pread() of every record's header, stepping over the blocks of the first record and every
// data section by the sizes the headers give.
void readEveryHeader(benchmark::State& state, const ResultKind& kind)
{
    const auto& path = storedFile(kind);
    const k6200::MeasParams params(kind.type);
    const off_t firstBlocks = ResultIndex::blocksSize(params, ChannelSensors {});
    uint8_t header[ResultHeader::byteSize];
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        int records = 0;
        off_t at = 0;
        while (::pread(fd, header, sizeof header, at) == static_cast<ssize_t>(sizeof header)) {
            at += ResultHeader::byteSize + k6200::loadU32LE(header + kDataSizeOffset)
                + (records == 0 ? firstBlocks : 0);
            ++records;
        }
        ::close(fd);
        if (records != kIndexedRecords) {
            state.SkipWithError("unexpected record count");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kIndexedRecords);
}

// Every record's header out of windows of the file, as the index reads single values: a window of
// kScanWindowBytes from the first header that does not lie whole in the last one.
void readHeadersThroughWindow(benchmark::State& state, const ResultKind& kind)
{
    const auto& path = storedFile(kind);
    const k6200::MeasParams params(kind.type);
    const off_t firstBlocks = ResultIndex::blocksSize(params, ChannelSensors {});
    std::vector<uint8_t> window(kScanWindowBytes);
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        int records = 0;
        off_t at = 0;
        off_t windowStart = 0;
        off_t windowEnd = 0;
        for (;;) {
            if (at + static_cast<off_t>(ResultHeader::byteSize) > windowEnd) {
                const ssize_t got = ::pread(fd, window.data(), window.size(), at);
                windowStart = at;
                windowEnd = at + std::max<ssize_t>(got, 0);
                if (at + static_cast<off_t>(ResultHeader::byteSize) > windowEnd) {
                    break;
                }
            }
            const uint8_t* header = window.data() + (at - windowStart);
            at += ResultHeader::byteSize + k6200::loadU32LE(header + kDataSizeOffset)
                + (records == 0 ? firstBlocks : 0);
            ++records;
        }
        ::close(fd);
        if (records != kIndexedRecords) {
            state.SkipWithError("unexpected record count");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kIndexedRecords);
}

} // namespace

BENCHMARK_CAPTURE(appendThroughResultFile, overallValue, overallValue())->Apply([](auto* b) {
    bench::repeated(b->Iterations(20000));
});
BENCHMARK_CAPTURE(appendEncodedRecord, lockedOverallValue, overallValue(), true)->Apply([](auto* b) {
    bench::repeated(b->Iterations(20000));
});
BENCHMARK_CAPTURE(appendEncodedRecord, overallValue, overallValue(), false)->Apply([](auto* b) {
    bench::repeated(b->Iterations(20000));
});
BENCHMARK_CAPTURE(appendThroughResultFile, spectrum, spectrum())->Apply([](auto* b) {
    bench::repeated(b->Iterations(500));
});
BENCHMARK_CAPTURE(appendEncodedRecord, lockedSpectrum, spectrum(), true)->Apply([](auto* b) {
    bench::repeated(b->Iterations(500));
});
BENCHMARK_CAPTURE(appendEncodedRecord, spectrum, spectrum(), false)->Apply([](auto* b) {
    bench::repeated(b->Iterations(500));
});
BENCHMARK_CAPTURE(saveThroughResultFile, overallValue, overallValue())->Apply([](auto* b) {
    bench::repeated(b->Iterations(200)->UseRealTime());
});
BENCHMARK_CAPTURE(saveEncodedRecord, overallValue, overallValue())->Apply([](auto* b) {
    bench::repeated(b->Iterations(200)->UseRealTime());
});
BENCHMARK_CAPTURE(indexThroughResultFile, overallValues, overallValue())->Apply([](auto* b) {
    bench::repeated(b->Unit(benchmark::kMillisecond));
});
BENCHMARK_CAPTURE(readHeadersThroughWindow, overallValues, overallValue())->Apply([](auto* b) {
    bench::repeated(b->Unit(benchmark::kMillisecond));
});
BENCHMARK_CAPTURE(indexThroughResultFile, spectra, spectrum())->Apply([](auto* b) {
    bench::repeated(b->Unit(benchmark::kMillisecond));
});
BENCHMARK_CAPTURE(readEveryHeader, spectra, spectrum())->Apply([](auto* b) {
    bench::repeated(b->Unit(benchmark::kMillisecond));
});

int main(int argc, char** argv)
{
    const int result = bench::runComparisons(argc, argv,
        "result append vs flock(), one write() of the same encoded record and flock(), result save vs open(), write() and fsync() of it "
        "(wall clock), index of 10,000 results vs their headers read "
        "through the same buffering (4096-byte windows for single values, one pread() per header for spectra); the "
        "references are the plain POSIX loops in bench/result_bench.cpp",
        "both baseline x86-64",
        {
            { "append overall value / locked write", "appendThroughResultFile/overallValue",
                "appendEncodedRecord/lockedOverallValue", 1.25, false, "appendEncodedRecord/overallValue",
                "/ write alone" },
            { "append 3200-line spectrum / locked write", "appendThroughResultFile/spectrum",
                "appendEncodedRecord/lockedSpectrum", 1.25, false, "appendEncodedRecord/spectrum", "/ write alone" },
            { "save overall value / write and fsync", "saveThroughResultFile/overallValue",
                "saveEncodedRecord/overallValue", 1.25, true },
            { "index 10,000 overall values / header reads", "indexThroughResultFile/overallValues",
                "readHeadersThroughWindow/overallValues", 2.0 },
            { "index 10,000 spectra / header reads", "indexThroughResultFile/spectra", "readEveryHeader/spectra", 2.0 },
        });
    std::filesystem::remove_all(benchFolder());
    return result;
}
