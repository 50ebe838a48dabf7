// Playing back a 4-channel record at 65536 samples per second block by block (read, decode with the
// speed from the tacho, advance, as the replay source does), beside reading the same bytes with one
// plain read() per block. Two records: a tacho of one pulse per revolution at 20 to 30 revolutions
// per second, and a dense one whose every sample is a pulse or not at random, which the speed meter
// pays for per pulse. The reference is the read loop in this file, run in the same process.

#include "bench/Comparison.h"

#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <numbers>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/records/ProjectRecorder.h"
#include "core/records/RecordFolder.h"
#include "core/records/RecordPlayer.h"
#include "frame/BlockHead.h"
#include "frame/FrameDecoder.h"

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

enum class Tacho { OncePerRevolution, Dense };

std::wstring recordName(Tacho tacho)
{
    return tacho == Tacho::Dense ? L"dense" : L"rec";
}

// Writes the record once through the block codec: a tone per channel, a tacho pulse once per
// revolution of a machine that runs up from 20 to 30 revolutions per second (or pulses at random),
// a valid head.
std::filesystem::path writeRecord(Tacho tacho)
{
    const auto root = benchFolder();
    const std::wstring name = recordName(tacho);
    const k6200::RecorderHeader header = benchHeader();
    std::filesystem::create_directories(root / name);
    k6200::writeHeaderFile(root.wstring(), name, header);
    const FrameFormat format = header.format.frameFormat();
    FrameDecoder codec;
    codec.setup(format, false, false);
    const int32_t n = codec.samplesPerBlock();
    std::vector<uint8_t> block(codec.blockSize());
    std::array<std::vector<double>, 4> values;
    std::vector<uint8_t> pulses(n);
    double revolution = 0.0;
    std::mt19937 random(7);
    std::FILE* data = std::fopen((root / name / "data").c_str(), "wb");
    for (int b = 0; b < kBlocks; ++b) {
        for (int c = 0; c < 4; ++c) {
            values[c].resize(n);
            for (int32_t i = 0; i < n; ++i) {
                const double t = static_cast<double>(b * n + i) / format.sampleRate;
                values[c][i] = 3e6 * codec.scale(c) * std::sin(2.0 * std::numbers::pi * (100.0 * (c + 1)) * t);
            }
        }
        for (int32_t i = 0; i < n; ++i) {
            const double speed = 20.0 + 10.0 * (b * n + i) / (kBlocks * n);
            const double next = revolution + speed / format.sampleRate;
            pulses[i] = tacho == Tacho::Dense ? static_cast<uint8_t>(random() & 1)
                                              : (std::floor(next) > std::floor(revolution) ? 1 : 0);
            revolution = next;
        }
        codec.encodeFrames({ values[0].data(), values[1].data(), values[2].data(), values[3].data() },
            pulses.data(), block.data());
        writeBlockHead(block.data() + codec.headOffset(), static_cast<uint8_t>(b), 0, {});
        std::fwrite(block.data(), 1, block.size(), data);
    }
    std::fclose(data);
    return root / name;
}

const std::filesystem::path& benchRecord(Tacho tacho)
{
    static const std::filesystem::path once = writeRecord(Tacho::OncePerRevolution);
    static const std::filesystem::path dense = writeRecord(Tacho::Dense);
    return tacho == Tacho::Dense ? dense : once;
}

Tacho tachoOf(const benchmark::State& state)
{
    return static_cast<Tacho>(state.range(0));
}

void recordPlayback(benchmark::State& state)
{
    benchRecord(tachoOf(state));
    k6200::RecordPlayer player;
    if (!player.open(benchFolder().wstring(), recordName(tachoOf(state)), false) || !player.startReading(0)) {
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
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(length));
}

void plainRead(benchmark::State& state)
{
    const auto path = benchRecord(tachoOf(state)) / "data";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        state.SkipWithError("cannot open the data file");
        return;
    }
    std::vector<uint8_t> block(benchHeader().format.getBlockSize());
    const auto size = static_cast<ssize_t>(block.size());
    for (auto _ : state) {
        if (::read(fd, block.data(), block.size()) != size) {
            ::lseek(fd, 0, SEEK_SET);
            ::read(fd, block.data(), block.size());
        }
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
    }
    ::close(fd);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(block.size()));
}

} // namespace

BENCHMARK(recordPlayback)->ArgName("denseTacho")->Arg(0)->Arg(1)->Apply([](auto* b) { bench::repeated(b); });
BENCHMARK(plainRead)->ArgName("denseTacho")->Arg(0)->Arg(1)->Apply([](auto* b) { bench::repeated(b); });

int main(int argc, char** argv)
{
    const int result = bench::runComparisons(argc, argv,
        "record playback (read, decode, tacho speed) vs one read() per block of the same bytes; the reference is the "
        "read loop in bench/record_playback_bench.cpp",
        "project: baseline x86-64, its frame decoder dispatched to " + bench::dispatchedInstructionSet()
            + "; reference: read() only, no computation",
        {
            { "playback, tacho once per revolution / read", "recordPlayback/denseTacho:0", "plainRead/denseTacho:0",
                3.0 },
            { "playback, dense tacho / read", "recordPlayback/denseTacho:1", "plainRead/denseTacho:1", 3.0 },
        });
    std::filesystem::remove_all(benchFolder());
    return result;
}
