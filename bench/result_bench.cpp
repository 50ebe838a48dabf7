// Result files: appending overall values and 3200-line spectra, and indexing 10,000 stored
// spectra, each beside plain POSIX I/O of the same bytes in the same run.

#include <benchmark/benchmark.h>

#include <bit>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <vector>

#include "core/result/ResultFile.h"
#include "core/result/StoreTrigger.h"

namespace {

constexpr uint32_t kNodeId = 1;
constexpr uint32_t kSpectrumLines = 3200;
constexpr uint32_t kSpectrumDataSize = 16 * kSpectrumLines; // amplitudes, then phases
constexpr int kIndexedSpectra = 10000;

std::filesystem::path benchFolder()
{
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("orv_result_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

FILETIME stampOf(int64_t i) { return fileTimeFromTicks(133'000'000'000'000'000 + i * 10'000'000); }

// Little-endian doubles into one buffer, so a data section is one write on an unbuffered file.
void encodeDoubles(const std::vector<double>& values, std::vector<uint8_t>& bytes)
{
    bytes.resize(8 * values.size());
    uint8_t* out = bytes.data();
    for (double v : values) {
        uint64_t bits = std::bit_cast<uint64_t>(v);
        for (int b = 0; b < 8; ++b) {
            *out++ = static_cast<uint8_t>(bits >> (8 * b));
        }
    }
}

ResultHeader headerFor(uint32_t dataLength, uint32_t dataSize)
{
    ResultHeader header;
    header.nodeId = kNodeId;
    header.speedUnit = 13;
    header.dataLength = dataLength;
    header.dataSize = dataSize;
    header.linearFlag = 1;
    return header;
}

std::vector<double> spectrumValues()
{
    std::vector<double> values(2 * kSpectrumLines);
    for (size_t i = 0; i < values.size(); ++i) {
        values[i] = 0.001 * static_cast<double>(i);
    }
    return values;
}

// Appends records of one kind through the result file, as a running measurement does.
void appendResults(benchmark::State& state, k6200::DataType type, uint32_t dataLength, std::vector<double> values)
{
    const auto path = benchFolder() / "Data_append.bin";
    std::filesystem::remove(path);
    StoreTrigger trigger;
    ResultFile file(trigger);
    if (!file.openAppend(path)) {
        state.SkipWithError("cannot open the result file");
        return;
    }
    const k6200::MeasParams params(type);
    const ChannelSensors sensors;
    std::vector<uint8_t> data;
    const ResultDataWriter writeData = [&](k6200::Stream& stream) -> uint32_t {
        encodeDoubles(values, data);
        return stream.write(data.data(), static_cast<uint32_t>(data.size())) ? static_cast<uint32_t>(data.size()) : 0;
    };
    const uint32_t dataSize = static_cast<uint32_t>(8 * values.size());
    int64_t i = 0;
    for (auto _ : state) {
        ResultHeader header = headerFor(dataLength, dataSize);
        header.timeStamp = stampOf(i++);
        if (!file.append(header, params, sensors, writeData)) {
            state.SkipWithError("append failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(file.stream().length()));
    state.SetItemsProcessed(i);
    file.close();
    std::filesystem::remove(path);
}

// The same bytes per record with one plain write() each.
void plainWrites(benchmark::State& state, size_t recordBytes)
{
    const auto path = benchFolder() / "plain_append.bin";
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        state.SkipWithError("cannot open the file");
        return;
    }
    std::vector<uint8_t> record(recordBytes, 0x5A);
    int64_t written = 0;
    for (auto _ : state) {
        if (::write(fd, record.data(), record.size()) != static_cast<ssize_t>(record.size())) {
            state.SkipWithError("write failed");
            break;
        }
        written += static_cast<int64_t>(record.size());
    }
    state.SetBytesProcessed(written);
    state.SetItemsProcessed(state.iterations());
    ::close(fd);
    std::filesystem::remove(path);
}

void BM_AppendOverallValue_ResultFile(benchmark::State& state)
{
    appendResults(state, k6200::DataTypeWideband, 1, { 4.25 });
}

void BM_AppendOverallValue_PlainWrite(benchmark::State& state) { plainWrites(state, ResultHeader::byteSize + 8); }

void BM_AppendSpectrum3200_ResultFile(benchmark::State& state)
{
    appendResults(state, k6200::DataTypeSpec, kSpectrumLines, spectrumValues());
}

void BM_AppendSpectrum3200_PlainWrite(benchmark::State& state)
{
    plainWrites(state, ResultHeader::byteSize + kSpectrumDataSize);
}

// 10,000 stored spectra, written once for the index benchmarks.
const std::filesystem::path& storedSpectraFile()
{
    static const std::filesystem::path path = [] {
        auto file = benchFolder() / "Data_indexed.bin";
        StoreTrigger trigger;
        ResultFile result(trigger);
        result.openAppend(file);
        const k6200::MeasParams params(k6200::DataTypeSpec);
        const ChannelSensors sensors;
        std::vector<uint8_t> data;
        encodeDoubles(spectrumValues(), data);
        const ResultDataWriter writeData = [&](k6200::Stream& stream) -> uint32_t {
            return stream.write(data.data(), static_cast<uint32_t>(data.size())) ? kSpectrumDataSize : 0;
        };
        for (int i = 0; i < kIndexedSpectra; ++i) {
            ResultHeader header = headerFor(kSpectrumLines, kSpectrumDataSize);
            header.timeStamp = stampOf(i);
            result.append(header, params, sensors, writeData);
        }
        return file;
    }();
    return path;
}

void BM_IndexSpectra10000_ResultIndex(benchmark::State& state)
{
    const auto& path = storedSpectraFile();
    const k6200::MeasParams params(k6200::DataTypeSpec);
    const ChannelSensors sensors;
    ResultIndex index;
    for (auto _ : state) {
        k6200::StreamFile stream;
        if (!stream.openReadWrite(path) || !index.load(stream, params, sensors, kNodeId)
            || index.size() != kIndexedSpectra) {
            state.SkipWithError("index failed");
            break;
        }
        benchmark::DoNotOptimize(index.at(kIndexedSpectra / 2));
    }
    state.SetItemsProcessed(state.iterations() * kIndexedSpectra);
}

// The bytes the index reads (every header), with one read() and one lseek() per record.
void BM_IndexSpectra10000_PlainReadHeaders(benchmark::State& state)
{
    const auto& path = storedSpectraFile();
    const off_t firstRecord = static_cast<off_t>(ResultHeader::byteSize + k6200::MeasParams(k6200::DataTypeSpec).blockSize()
        + k6200::SensorAC {}.blockSize() + kSpectrumDataSize);
    uint8_t header[ResultHeader::byteSize];
    for (auto _ : state) {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        int records = 1;
        ::lseek(fd, firstRecord, SEEK_SET);
        while (::read(fd, header, sizeof header) == static_cast<ssize_t>(sizeof header)) {
            ::lseek(fd, kSpectrumDataSize, SEEK_CUR);
            ++records;
        }
        ::close(fd);
        if (records != kIndexedSpectra) {
            state.SkipWithError("unexpected record count");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kIndexedSpectra);
}

// The whole file, which indexing by skipping the data sections avoids.
void BM_IndexSpectra10000_PlainReadWholeFile(benchmark::State& state)
{
    const auto& path = storedSpectraFile();
    std::vector<uint8_t> chunk(1 << 20);
    int64_t total = 0;
    for (auto _ : state) {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ssize_t n = 0;
        while ((n = ::read(fd, chunk.data(), chunk.size())) > 0) {
            total += n;
        }
        ::close(fd);
    }
    state.SetBytesProcessed(total);
}

} // namespace

BENCHMARK(BM_AppendOverallValue_ResultFile)->Iterations(200000);
BENCHMARK(BM_AppendOverallValue_PlainWrite)->Iterations(200000);
BENCHMARK(BM_AppendSpectrum3200_ResultFile)->Iterations(2000);
BENCHMARK(BM_AppendSpectrum3200_PlainWrite)->Iterations(2000);
BENCHMARK(BM_IndexSpectra10000_ResultIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexSpectra10000_PlainReadHeaders)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexSpectra10000_PlainReadWholeFile)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(benchFolder());
    return 0;
}
