// A full load and save of a realistic settings file (about 400 keys in 40 sections, the size of
// an instrument with eight channels and two units) through the typed readers and writers, beside
// plain POSIX references on the same bytes in this file: loads beside one read of the file, saves
// beside the same crash-safe replacement the settings make (a fresh file written, synced and
// renamed over the old one, the folder synced). Saves are set against their reference in wall-clock
// time, as syncing waits for the disc.

#include "bench/Comparison.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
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

// What platform::replaceFile does, in plain calls: the bytes into a fresh file beside the old one,
// synced, renamed over it, and the folder synced.
bool replaceRaw(const std::filesystem::path& file, const std::string& bytes)
{
    const std::filesystem::path temporary = file.string() + ".new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return false;
    }
    bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), file.c_str()) == 0;
    const int folder = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return ok;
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

void countKeys(benchmark::State& state)
{
    state.counters["keys"] = static_cast<double>(fixture().keys.size());
    state.counters["bytes"] = static_cast<double>(fixture().bytes.size());
}

// A full load as the store does it: one copy of the file for all keys.
void SettingsLoad(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        platform::ProfileSession session(f.file);
        benchmark::DoNotOptimize(readAll(f.keys, f.file));
    }
    countKeys(state);
}

// A full save in which every value changed (as after selecting another profile): one rewrite.
void SettingsSave(benchmark::State& state)
{
    Fixture& f = fixture();
    int generation = 0;
    for (auto _ : state) {
        platform::ProfileSession session(f.file);
        writeAll(f.keys, f.file, ++generation);
    }
    countKeys(state);
    writeAll(f.keys, f.file, 0);
}

// A full save of values that did not change, the usual case when the main window closes.
void SettingsSaveUnchanged(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        platform::ProfileSession session(f.file);
        writeAll(f.keys, f.file, 0);
    }
    countKeys(state);
}

// Every key straight to the file, as single values outside a full load or save go.
void KeyByKeyLoad(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        benchmark::DoNotOptimize(readAll(f.keys, f.file));
    }
    countKeys(state);
}

void KeyByKeySave(benchmark::State& state)
{
    Fixture& f = fixture();
    int generation = 0;
    for (auto _ : state) {
        writeAll(f.keys, f.file, ++generation);
    }
    countKeys(state);
    writeAll(f.keys, f.file, 0);
}

void RawRead(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        benchmark::DoNotOptimize(readRaw(f.file));
    }
}

void RawReplace(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        if (!replaceRaw(f.file, f.bytes)) {
            state.SkipWithError("replace failed");
            break;
        }
    }
}

} // namespace

BENCHMARK(RawRead)->Apply([](auto* b) { bench::repeated(b->Unit(benchmark::kMicrosecond)); });
BENCHMARK(SettingsLoad)->Apply([](auto* b) { bench::repeated(b->Unit(benchmark::kMicrosecond)); });
BENCHMARK(KeyByKeyLoad)->Apply([](auto* b) { bench::repeated(b->Unit(benchmark::kMillisecond)); });
BENCHMARK(RawReplace)->Apply([](auto* b) { bench::repeated(b->Unit(benchmark::kMicrosecond)); });
BENCHMARK(SettingsSave)->Apply([](auto* b) { bench::repeated(b->Unit(benchmark::kMicrosecond)); });
BENCHMARK(SettingsSaveUnchanged)->Apply([](auto* b) { bench::repeated(b->Unit(benchmark::kMicrosecond)); });
BENCHMARK(KeyByKeySave)->Apply([](auto* b) { bench::repeated(b->Unit(benchmark::kMillisecond)->Iterations(1), 3); });

int main(int argc, char** argv)
{
    return bench::runComparisons(argc, argv,
        "settings load and save through the typed readers and writers vs one read of the same bytes and the same "
        "crash-safe replacement (write, fsync, rename, folder fsync) in bench/settings_bench.cpp",
        "both baseline x86-64",
        {
            { "full load / read", "SettingsLoad", "RawRead" },
            { "key-by-key load / read", "KeyByKeyLoad", "RawRead" },
            { "full save, all changed / replace", "SettingsSave", "RawReplace", 0.0, true },
            { "full save, unchanged / replace", "SettingsSaveUnchanged", "RawReplace", 0.0, true },
            { "key-by-key save / replace", "KeyByKeySave", "RawReplace", 0.0, true },
        });
}
