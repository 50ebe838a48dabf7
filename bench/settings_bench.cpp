// A full load and save of a realistic settings file (about 400 keys in 40 sections, the size of
// an instrument with eight channels and two units) through the typed readers and writers, beside
// reading and writing the same bytes raw. "vs_raw" is the ratio to the raw operation. Saves are
// crash-safe (a synced copy renamed over the file); the raw write is a plain truncate and write.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/settings/IniValue.h"
#include "platform/Profile.h"

namespace {

enum class Kind { Int, Double, Flag, Text, Colour };

struct Key {
    std::wstring section;
    std::wstring name;
    Kind kind;
};

std::vector<Key> realisticKeys()
{
    std::vector<Key> keys;
    const Kind cycle[] = { Kind::Int, Kind::Flag, Kind::Double, Kind::Int, Kind::Flag, Kind::Text, Kind::Colour };
    auto addSection = [&](const std::wstring& section, int count) {
        for (int i = 0; i < count; ++i) {
            keys.push_back({ section, L"key " + std::to_wstring(i), cycle[i % std::size(cycle)] });
        }
    };
    addSection(L"globals", 70);
    addSection(L"INSTRUMENT", 12);
    addSection(L"LOG", 2);
    for (int channel = 1; channel <= 8; ++channel) {
        addSection(L"sensor" + std::to_wstring(channel), 16);
        addSection(L"MACHINE SETTINGS" + std::to_wstring(channel), 5);
        addSection(L"BEARING" + std::to_wstring(channel), 6);
    }
    for (const wchar_t* section : { L"sensorDC1", L"sensorDC2", L"tacho sensor1", L"tacho sensor2", L"meas settings",
             L"meas settings2", L"SPEC SETTINGS", L"RUNUP GLOBALS", L"MORAV", L"LUBRI", L"ONLINE BOARD", L"MULTIPLEXER",
             L"SPEED CHECK", L"Wav Export", L"ULTRASOUND" }) {
        addSection(section, 6);
    }
    return keys;
}

void writeAll(const std::vector<Key>& keys, const std::filesystem::path& file, int generation)
{
    for (size_t i = 0; i < keys.size(); ++i) {
        const Key& key = keys[i];
        int value = static_cast<int>(i) + generation;
        switch (key.kind) {
        case Kind::Int:
            writeIniInt(key.section, key.name, value, file);
            break;
        case Kind::Double:
            writeIniDouble(key.section, key.name, value * 0.1, file);
            break;
        case Kind::Flag:
            writeIniBool(key.section, key.name, (value & 1) != 0, file);
            break;
        case Kind::Text:
            writeIniString(key.section, key.name, L"text value " + std::to_wstring(value), file);
            break;
        case Kind::Colour:
            writeIniColour(key.section, key.name, static_cast<uint32_t>(value) * 0x010101u, file);
            break;
        }
    }
}

int64_t readAll(const std::vector<Key>& keys, const std::filesystem::path& file)
{
    int64_t sum = 0;
    for (const Key& key : keys) {
        switch (key.kind) {
        case Kind::Int:
            sum += readIniInt(key.section, key.name, 0, file);
            break;
        case Kind::Double:
            sum += static_cast<int64_t>(readIniDouble(key.section, key.name, 0, file));
            break;
        case Kind::Flag:
            sum += readIniBool(key.section, key.name, false, file);
            break;
        case Kind::Text:
            sum += static_cast<int64_t>(readIniText(key.section, key.name, {}, file).size());
            break;
        case Kind::Colour:
            sum += readIniColour(key.section, key.name, 0, file);
            break;
        }
    }
    return sum;
}

std::string readRaw(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

void writeRaw(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct Fixture {
    Fixture()
    {
        char pattern[] = "/tmp/orvbench-XXXXXX";
        folder = mkdtemp(pattern);
        file = folder / "Orv.cfg";
        writeAll(keys, file, 0);
        bytes = readRaw(file);
    }
    ~Fixture() { std::filesystem::remove_all(folder); }

    std::vector<Key> keys = realisticKeys();
    std::filesystem::path folder;
    std::filesystem::path file;
    std::string bytes;
};

Fixture& fixture()
{
    static Fixture shared;
    return shared;
}

template <typename Operation> double secondsPerRun(Operation operation, int runs)
{
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) {
        operation();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
}

// Runs the benchmark loop, then reports the file's size and the ratio to the raw operation.
template <typename Operation, typename Raw> void measure(benchmark::State& state, Operation operation, Raw raw)
{
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        operation();
    }
    double perRun = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()
        / static_cast<double>(state.iterations());
    state.counters["keys"] = static_cast<double>(fixture().keys.size());
    state.counters["bytes"] = static_cast<double>(fixture().bytes.size());
    state.counters["vs_raw"] = perRun / secondsPerRun(raw, 200);
}

// A full load as the store does it: one copy of the file for all keys.
void SettingsLoad(benchmark::State& state)
{
    Fixture& f = fixture();
    measure(
        state,
        [&] {
            platform::ProfileSession session(f.file);
            benchmark::DoNotOptimize(readAll(f.keys, f.file));
        },
        [&] { benchmark::DoNotOptimize(readRaw(f.file)); });
}

// A full save in which every value changed (as after selecting another profile): one rewrite.
void SettingsSave(benchmark::State& state)
{
    Fixture& f = fixture();
    int generation = 0;
    measure(
        state,
        [&] {
            platform::ProfileSession session(f.file);
            writeAll(f.keys, f.file, ++generation);
        },
        [&] { writeRaw(f.file, f.bytes); });
    writeAll(f.keys, f.file, 0);
}

// A full save of values that did not change, the usual case when the main window closes.
void SettingsSaveUnchanged(benchmark::State& state)
{
    Fixture& f = fixture();
    measure(
        state,
        [&] {
            platform::ProfileSession session(f.file);
            writeAll(f.keys, f.file, 0);
        },
        [&] { writeRaw(f.file, f.bytes); });
}

// Every key straight to the file, as single values outside a full load or save go.
void KeyByKeyLoad(benchmark::State& state)
{
    Fixture& f = fixture();
    measure(
        state, [&] { benchmark::DoNotOptimize(readAll(f.keys, f.file)); },
        [&] { benchmark::DoNotOptimize(readRaw(f.file)); });
}

void KeyByKeySave(benchmark::State& state)
{
    Fixture& f = fixture();
    int generation = 0;
    measure(
        state, [&] { writeAll(f.keys, f.file, ++generation); }, [&] { writeRaw(f.file, f.bytes); });
    writeAll(f.keys, f.file, 0);
}

void RawRead(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        benchmark::DoNotOptimize(readRaw(f.file));
    }
}

void RawWrite(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        writeRaw(f.file, f.bytes);
    }
}

} // namespace

BENCHMARK(RawRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(SettingsLoad)->Unit(benchmark::kMicrosecond);
BENCHMARK(KeyByKeyLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(RawWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(SettingsSave)->Unit(benchmark::kMicrosecond);
BENCHMARK(SettingsSaveUnchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(KeyByKeySave)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
