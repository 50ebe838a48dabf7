// Playing back a 4-channel record at 65536 samples per second block by block (read, decode,
// advance, as the replay source does), beside reading the same bytes with plain file I/O in the
// same run. Both report blocks per second; the ratio is printed at the end.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <unistd.h>
#include <vector>

#include "core/records/ProjectRecorder.h"
#include "core/records/RecordFolder.h"
#include "core/records/RecordPlayer.h"
#include "device/frame/BlockHead.h"
#include "device/frame/FrameDecoder.h"

namespace {

constexpr int kBlocks = 256; // 32 s of signal, about 25 MB

std::filesystem::path benchFolder()
{
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("orv_record_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

k6200::RecorderHeader benchHeader()
{
    k6200::RecorderHeader header;
    header.format.settings.samplingRate = 65536;
    header.format.settings.acEnable = { 1, 1, 1, 1 };
    header.format.settings.tachoEnable = 1;
    header.settings = header.format.settings;
    return header;
}

// Writes the record once: random samples, and a valid head behind the frames of every block.
const std::filesystem::path& benchRecord()
{
    static const std::filesystem::path folder = [] {
        const auto root = benchFolder();
        const k6200::RecorderHeader header = benchHeader();
        std::filesystem::create_directories(root / "rec");
        k6200::writeHeaderFile(root.wstring(), L"rec", header);
        const uint32_t blockSize = header.format.getBlockSize();
        std::vector<uint8_t> block(blockSize);
        std::mt19937 random(7);
        std::FILE* data = std::fopen((root / "rec" / "data").c_str(), "wb");
        for (int b = 0; b < kBlocks; ++b) {
            std::generate(block.begin(), block.end(), [&] { return static_cast<uint8_t>(random()); });
            writeBlockHead(block.data() + blockSize - BlockHead::Size, static_cast<uint8_t>(b), 0, {});
            std::fwrite(block.data(), 1, block.size(), data);
        }
        std::fclose(data);
        return root / "rec";
    }();
    return folder;
}

void recordPlayback(benchmark::State& state)
{
    benchRecord();
    k6200::RecordPlayer player;
    if (!player.open(benchFolder().wstring(), L"rec", false) || !player.startReading(0)) {
        state.SkipWithError("cannot open the record");
        return;
    }
    FrameDecoder decoder;
    decoder.setup(player.getHeader().format.frameFormat(), player.isHeadFirst(), true);
    std::vector<uint8_t> block(player.getBlockSize());
    const auto length = static_cast<uint32_t>(block.size());
    DecodedBlock decoded;
    for (auto _ : state) {
        if (!player.readBlock(block.data(), length)) {
            player.rewind();
            player.readBlock(block.data(), length);
        }
        decoder.DecodeFrame(block.data(), block.size());
        decoder.fillView(decoded);
        benchmark::DoNotOptimize(decoded.samples[3][decoded.N - 1]);
        player.advance();
    }
    player.stopReading();
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(length));
}

void rawRead(benchmark::State& state)
{
    const auto path = benchRecord() / "data";
    std::FILE* data = std::fopen(path.c_str(), "rb");
    if (data == nullptr) {
        state.SkipWithError("cannot open the data file");
        return;
    }
    std::vector<uint8_t> block(benchHeader().format.getBlockSize());
    for (auto _ : state) {
        if (std::fread(block.data(), 1, block.size(), data) != block.size()) {
            std::rewind(data);
            std::fread(block.data(), 1, block.size(), data);
        }
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
    }
    std::fclose(data);
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(block.size()));
}

double fastest(const std::vector<double>& times)
{
    return *std::min_element(times.begin(), times.end());
}

BENCHMARK(recordPlayback)->Repetitions(10)->ComputeStatistics("min", fastest);
BENCHMARK(rawRead)->Repetitions(10)->ComputeStatistics("min", fastest);

// Console output plus, at the end, the playback time per block as a ratio of the raw read's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "min") {
                continue;
            }
            (run.benchmark_name().rfind("recordPlayback", 0) == 0 ? playback_ : raw_) = run.GetAdjustedRealTime();
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        if (playback_ > 0 && raw_ > 0) {
            std::printf("\nblocks per second (fastest repetition): playback %.0f, raw read %.0f; playback / raw time %.2f\n",
                1e9 / playback_, 1e9 / raw_, playback_ / raw_);
        }
    }

private:
    double playback_ = 0.0;
    double raw_ = 0.0;
};

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string aggregatesOnly = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, { interleave.data(), aggregatesOnly.data() });
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::filesystem::remove_all(benchFolder());
    return 0;
}
