// What writing the project's tree adds to a store (F2) in a route of 1,000 measuring points (100
// machines of 10 points, each point with four measurements: two overall values, a spectrum and a
// waveform). The controller's store writes the tree when the tree on the disc does not name the
// store yet: at the first store into a point (its measurements' data flags are new), not at a
// repeated one. Each is set against the set's store alone, the result files appended and synced,
// in the same state: a point measured for the first time, and a point measured before. Wall-clock
// time, as syncing waits for the disc; the project lies in the system's temporary folder.
//
// Run: build/release/bench/tree_write_bench

#include "bench/Comparison.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "core/buffer/DataBuffer.h"
#include "core/project/ProjectAnalyser.h"
#include "core/result/ResultHeader.h"
#include "module/analyser/model/AnalyzerController.h"
#include "platform/FsPath.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t machines = 100;
constexpr uint32_t pointsPerMachine = 10;
constexpr k6200::DataType pointMeasurements[] = {
    k6200::DataTypeWideband,
    k6200::DataTypeWideband,
    k6200::DataTypeSpec,
    k6200::DataTypeTime,
};

std::unique_ptr<k6200::TreeNode> makeNode(uint32_t id, uint32_t parentId, k6200::NodeKind kind, const std::string& name)
{
    auto node = std::make_unique<k6200::TreeNode>();
    node->id = id;
    node->parentId = parentId;
    node->content.setKind(kind);
    node->setName(name, 0);
    return node;
}

struct Route {
    Route()
    {
        root = fs::temp_directory_path() / ("orv_tree_write_bench_" + std::to_string(::getpid()));
        fs::create_directories(root);
        k6200::ProjectAnalyser project;
        uint32_t id = 0;
        project.nodes.push_back(makeNode(id++, 0, k6200::NodeRoot, "Route"));
        for (uint32_t m = 0; m < machines; ++m) {
            const uint32_t machine = id++;
            project.nodes.push_back(makeNode(machine, 0, k6200::NodeMachine, "Machine" + std::to_string(m)));
            for (uint32_t p = 0; p < pointsPerMachine; ++p) {
                const uint32_t point = id++;
                project.nodes.push_back(makeNode(point, machine, k6200::NodeMeasPlace, "Point" + std::to_string(p)));
                points.push_back({ machine, point });
                for (const k6200::DataType type : pointMeasurements) {
                    auto node = makeNode(id++, point, k6200::NodeMeasurement, "Meas");
                    node->content.measurement()->params = k6200::MeasParams(type);
                    project.nodes.push_back(std::move(node));
                }
            }
        }
        ok = project.create(platform::widePath(root), L"Route") == 0;
        int32_t code = 0;
        std::vector<std::wstring> errors;
        ok = ok && controller.openProject(platform::widePath(root).c_str(), L"Route", code, errors);
    }
    ~Route()
    {
        controller.reset();
        fs::remove_all(root);
    }

    // The set of a point never measured, with a new result in each measurement; false when every
    // point was measured.
    bool openFreshPoint() { return nextFresh < points.size() && openPoint(nextFresh++); }
    // The set of the first point, measured before, with a new result in each measurement.
    bool openMeasuredPoint() { return openPoint(0); }

    fs::path root;
    std::vector<std::pair<uint32_t, uint32_t>> points; // machine, place
    size_t nextFresh = 1; // the first point is the measured one
    int64_t resultSecond = 0;
    bool ok = false;
    k6200::AnalyzerController controller;

private:
    bool openPoint(size_t at)
    {
        controller.goToParent();
        controller.goToParent();
        controller.enterChild(points[at].first);
        if (!controller.openSet(points[at].second)) {
            return false;
        }
        ++resultSecond;
        for (const auto& buffer : controller.set()->buffers()) {
            ResultHeader header;
            header.nodeId = buffer->getNode()->id;
            header.timeStamp = fileTimeFromTicks(133'000'000'000'000'000 + resultSecond * kFileTimeTicksPerSecond);
            header.acquisitionTime = header.timeStamp;
            header.dataLength = static_cast<uint32_t>(buffer->nodeParams().getDataLength());
            buffer->resize(header.dataLength);
            std::lock_guard guard(*buffer);
            buffer->storeResult(header, true);
        }
        return true;
    }
};

Route& route()
{
    static Route shared;
    return shared;
}

template <typename Open, typename Store> void timeStores(benchmark::State& state, Open open, Store store)
{
    Route& r = route();
    if (!r.ok) {
        state.SkipWithError("route not made");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        const bool opened = (r.*open)();
        state.ResumeTiming();
        if (!opened) {
            state.SkipWithError("no point left to measure");
            break;
        }
        if (!store(r.controller)) {
            state.SkipWithError("store failed");
            break;
        }
    }
}

bool storeAndTree(k6200::AnalyzerController& controller)
{
    return controller.storeSetResults();
}

bool storeAlone(k6200::AnalyzerController& controller)
{
    return controller.set()->storeResults();
}

void FirstStore(benchmark::State& state)
{
    timeStores(state, &Route::openFreshPoint, storeAndTree);
}

void FirstStoreAlone(benchmark::State& state)
{
    timeStores(state, &Route::openFreshPoint, storeAlone);
}

void RepeatedStore(benchmark::State& state)
{
    timeStores(state, &Route::openMeasuredPoint, storeAndTree);
}

void RepeatedStoreAlone(benchmark::State& state)
{
    timeStores(state, &Route::openMeasuredPoint, storeAlone);
}

// A fixed count of stores a repetition: the first stores use up the route's fresh points.
void wallClock(benchmark::internal::Benchmark* b)
{
    bench::repeated(b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20), 15);
}

} // namespace

BENCHMARK(FirstStore)->Apply(wallClock);
BENCHMARK(FirstStoreAlone)->Apply(wallClock);
BENCHMARK(RepeatedStore)->Apply(wallClock);
BENCHMARK(RepeatedStoreAlone)->Apply(wallClock);

int main(int argc, char** argv)
{
    // The measured point is measured once before the runs, so its stores are repeated ones.
    Route& r = route();
    r.ok = r.ok && r.openMeasuredPoint() && r.controller.storeSetResults();
    std::error_code error;
    const uintmax_t scriptBytes = fs::file_size(r.root / "Route" / "script", error);
    benchmark::AddCustomContext("route's script", std::to_string(error ? 0 : scriptBytes) + " bytes");
    return bench::runComparisons(argc, argv,
        "the analyser controller's store (the set's results, and the project's tree when the disc's tree does not "
        "name the store yet) vs the set's store alone, in a route of 1,000 points",
        "both baseline x86-64",
        {
            { "first store into a point / store alone", "FirstStore", "FirstStoreAlone", 0.0, true },
            { "repeated store / store alone", "RepeatedStore", "RepeatedStoreAlone", 0.0, true },
        });
}
