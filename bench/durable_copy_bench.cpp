// Copies that must outlast a pulled disc or a power cut once they say done: the copy of the sample
// analyser project (AnalyserProjects::copyProject) and the disc export of the sample record (the
// Copier that the export to the data disc runs), each beside the least a durable copy of the same
// files takes in plain POSIX calls in this file (each file written and synced, the new folder
// synced, renamed into place, the folder it went into synced), and beside the same plain copy
// without any sync, which shows what durability costs. Wall-clock time, as syncing waits for the
// disc; the copies go to the system's temporary folder.

#include "bench/Comparison.h"

#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <vector>

#include "core/files/DataDiscTransfers.h"
#include "core/files/DiscJobs.h"
#include "core/thread/LongProcess.h"
#include "module/analyser/model/AnalyserMode.h"
#include "module/analyser/model/AnalyserProjects.h"
#include "platform/FsPath.h"

namespace {

namespace fs = std::filesystem;

class NoDisc : public k6200::DataDiscUser {
public:
    std::wstring waitForDataDisc() override { return {}; }
    int runTransfer(k6200::DiscTransfer, k6200::LongProcess& job) override { return job.run(); }
    void showStorageError(int32_t) override { }
};

struct Fixture {
    Fixture()
    {
        const fs::path samples = fs::path(ORV_SOURCE_TREE) / "resources" / "sample";
        root = fs::temp_directory_path() / ("orv_durable_copy_bench_" + std::to_string(::getpid()));
        fs::create_directories(root / "disc" / "Orvrecorder");
        fs::create_directories(root / "Orvrecorder");
        fs::copy(samples / "Orvanalyser", root / "Orvanalyser", fs::copy_options::recursive);
        fs::copy(samples / "Orvrecorder" / "Sample", root / "Orvrecorder" / "Sample", fs::copy_options::recursive);
        projects.rootFolder = platform::widePath(root / "Orvanalyser");
    }
    ~Fixture() { fs::remove_all(root); }

    fs::path root;
    NoDisc disc;
    k6200::AnalyserProjects projects { disc, k6200::AnalyserMode::forModule(1) };
};

Fixture& fixture()
{
    static Fixture shared;
    return shared;
}

bool syncPath(const fs::path& path, int flags)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | flags);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return synced;
}

bool copyBytes(const fs::path& from, const fs::path& to, bool durable)
{
    std::vector<char> bytes(fs::file_size(from));
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    bool ok = in >= 0 && ::read(in, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    if (in >= 0) {
        ::close(in);
    }
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    ok = ok && out >= 0 && ::write(out, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ok = ok && (!durable || ::fsync(out) == 0);
    return out >= 0 && ::close(out) == 0 && ok;
}

// The folder's files copied into a new folder beside target that then takes target's name; with
// durable, each file synced, the new folder synced, and after the rename the folder it went into.
bool plainCopy(const fs::path& folder, const fs::path& target, bool durable)
{
    fs::path temporary = target.parent_path() / ".";
    temporary += target.filename();
    temporary += ".new";
    fs::create_directory(temporary);
    bool ok = true;
    for (const auto& entry : fs::directory_iterator(folder)) {
        ok = ok && copyBytes(entry.path(), temporary / entry.path().filename(), durable);
    }
    ok = ok && (!durable || syncPath(temporary, O_DIRECTORY));
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    return ok && (!durable || syncPath(target.parent_path(), O_DIRECTORY));
}

// Runs copy once an iteration; what it made goes between iterations, outside the timing.
template <typename Copy> void timeCopies(benchmark::State& state, const fs::path& made, Copy copy)
{
    for (auto _ : state) {
        if (!copy()) {
            state.SkipWithError("copy failed");
            break;
        }
        state.PauseTiming();
        fs::remove_all(made);
        state.ResumeTiming();
    }
}

fs::path projectCopy()
{
    return fixture().root / "Orvanalyser" / "Copy";
}

fs::path exportedRecord()
{
    return fixture().root / "disc" / "Orvrecorder" / "Sample";
}

void ProjectCopy(benchmark::State& state)
{
    timeCopies(state, projectCopy(), [] { return fixture().projects.copyProject(L"Sample", L"Copy") == 0; });
}

void ProjectCopyDurable(benchmark::State& state)
{
    timeCopies(
        state, projectCopy(), [] { return plainCopy(fixture().root / "Orvanalyser" / "Sample", projectCopy(), true); });
}

void ProjectCopyUnsynced(benchmark::State& state)
{
    timeCopies(state, projectCopy(),
        [] { return plainCopy(fixture().root / "Orvanalyser" / "Sample", projectCopy(), false); });
}

void RecordExport(benchmark::State& state)
{
    timeCopies(state, exportedRecord(), [] {
        k6200::Copier copier(platform::widePath(fixture().root / "Orvrecorder"),
            platform::widePath(exportedRecord().parent_path()), { L"Sample" }, true);
        return copier.run() == 0;
    });
}

void RecordExportDurable(benchmark::State& state)
{
    timeCopies(state, exportedRecord(),
        [] { return plainCopy(fixture().root / "Orvrecorder" / "Sample", exportedRecord(), true); });
}

void RecordExportUnsynced(benchmark::State& state)
{
    timeCopies(state, exportedRecord(),
        [] { return plainCopy(fixture().root / "Orvrecorder" / "Sample", exportedRecord(), false); });
}

// A fixed count of copies a repetition: the removals between them, outside the timing, would
// otherwise stretch the run to minutes.
void wallClock(benchmark::internal::Benchmark* b)
{
    bench::repeated(b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20), 30);
}

} // namespace

BENCHMARK(ProjectCopy)->Apply(wallClock);
BENCHMARK(ProjectCopyDurable)->Apply(wallClock);
BENCHMARK(ProjectCopyUnsynced)->Apply(wallClock);
BENCHMARK(RecordExport)->Apply(wallClock);
BENCHMARK(RecordExportDurable)->Apply(wallClock);
BENCHMARK(RecordExportUnsynced)->Apply(wallClock);

int main(int argc, char** argv)
{
    return bench::runComparisons(argc, argv,
        "the sample project's copy and the sample record's disc export vs the minimal durable copy of the same "
        "files (write, fsync each, fsync the new folder, rename, fsync the folder) in bench/durable_copy_bench.cpp, "
        "and beside it the same copy without syncs",
        "both baseline x86-64",
        {
            { "project copy / durable copy", "ProjectCopy", "ProjectCopyDurable", 1.25, true, "ProjectCopyUnsynced",
                "project copy / unsynced copy" },
            { "record export / durable copy", "RecordExport", "RecordExportDurable", 1.25, true, "RecordExportUnsynced",
                "record export / unsynced copy" },
        });
}
