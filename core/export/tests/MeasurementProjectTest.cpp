/*
 * Creates projects on disc from a live spectrum measurement and checks the files, the node tree
 * and the project information that result. LiveSpectrum supplies a buffer with one stored result,
 * and the tests hold that buffer's lock across createMeasurementProject. The finished project is
 * opened again through ProjectAnalyser, so the checks cover what was really written. Further tests
 * follow the order of disc operations at the end of the creation and the clean-up after a failure.
 */
#include "core/export/MeasurementProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <mutex>

#include "core/buffer/DataBuffer.h"
#include "core/project/ProjectAnalyser.h"
#include "core/project/ProjectFolder.h"
#include "core/project/tests/ProjectTrees.h"
#include "testing/SyncTrace.h"

using namespace k6200;
using namespace k6200::project_test;
namespace fs = std::filesystem;

namespace {

// A live spectrum measurement with one stored result, as a measurement leaves it.
struct LiveSpectrum {
    // Declared ahead of the buffer, which is created from this node's address, so the node is
    // destroyed after it.
    TreeNode node;
    std::unique_ptr<DataBuffer> buffer;

    LiveSpectrum()
    {
        node.initDefaultMeasurement();
        // Id 12 names the result file, Data_00012.bin, and must survive the move into a new
        // project. Parent 4 has no counterpart there and has to become 0, the new root.
        node.id = 12;
        node.parentId = 4;
        node.setName("Spectrum", 0);
        node.content.measurement()->params = MeasParams(DataTypeSpec);
        buffer = CreateDataBuffer(&node);
        ResultHeader header;
        header.nodeId = node.id;
        header.timeStamp = fileTimeFromTicks(133'000'000'000'000'000);
        header.acquisitionTime = header.timeStamp;
        header.dataLength = static_cast<uint32_t>(buffer->nodeParams().getDataLength());
        buffer->resize(header.dataLength);
        std::lock_guard guard(*buffer);
        buffer->storeResult(header, true);
    }
};

TEST(MeasurementProject, ProjectFromALiveMeasurement)
{
    ModuleFolder folder;
    LiveSpectrum live;
    MeasurementSet settings;
    settings.placeSpeed = 1480.0;
    {
        std::lock_guard guard(*live.buffer);
        ASSERT_EQ(createMeasurementProject(folder.root, L"Live", &settings, *live.buffer), 0);
    }
    // error.orv marks a project still being created, so a finished one must not contain it.
    EXPECT_FALSE(fs::exists(folder / "Live/error.orv"));
    EXPECT_GT(fs::file_size(folder / "Live/data/Data_00012.bin"), 0u);
    EXPECT_TRUE(live.buffer->unsaved) << "still to be saved where the measurement belongs";
    {
        // Saved into its own project meanwhile: the new project still gets the result.
        std::lock_guard guard(*live.buffer);
        // The result must be written on the strength of being in the buffer, not of the unsaved
        // flag, and the flag must keep the value it had.
        live.buffer->unsaved = false;
        ASSERT_EQ(createMeasurementProject(folder.root, L"Live again", nullptr, *live.buffer), 0);
        EXPECT_FALSE(live.buffer->unsaved);
    }
    EXPECT_GT(fs::file_size(folder / "Live again/data/Data_00012.bin"), 0u);

    ProjectAnalyser project;
    ASSERT_EQ(project.open(folder.root, L"Live"), 0);
    // The measurement place created as the root, and the measurement below it.
    ASSERT_EQ(project.nodes.size(), 2u);
    EXPECT_EQ(project.nodes[0]->kind(), NodeMeasPlace);
    EXPECT_EQ(project.nodes[0]->id, 0u);
    EXPECT_EQ(project.nodes[0]->content.measurementSet()->placeSpeed, 1480.0);
    EXPECT_EQ(project.nodes[1]->id, 12u) << "the id still names the result file";
    EXPECT_EQ(project.nodes[1]->parentId, 0u);
    EXPECT_EQ(project.nodes[1]->content.measurement()->measuredState, MeasurementRecord::ResultStored);
    EXPECT_TRUE(project.hasData(12));
    ProjectInfo info;
    loadProjectInfo(folder.root, L"Live", info);
    EXPECT_EQ(info.measuredState, 1);
    EXPECT_EQ(info.firstNodeKind, NodeMeasPlace);

    // An existing name fails without touching the project there.
    std::lock_guard guard(*live.buffer);
    EXPECT_EQ(createMeasurementProject(folder.root, L"Live", nullptr, *live.buffer), 24);
    // The project created earlier under this name still has its script, so the refused call did
    // not clear the folder.
    EXPECT_TRUE(fs::exists(folder / "Live/script"));
}

// Done only once the removal of its in-progress marker is on the disc: a marker back after a power
// loss would have the next listing delete the project.
TEST(MeasurementProject, TheMarkersRemovalIsOnTheDiscBeforeTheProjectIsDone)
{
    using testing_support::DiscCall;
    ModuleFolder folder;
    LiveSpectrum live;
    std::vector<DiscCall> trace;
    ASSERT_EQ(testing_support::runNotingSyncs(
                  [&] {
                      std::lock_guard guard(*live.buffer);
                      return createMeasurementProject(folder.root, L"Live", nullptr, *live.buffer);
                  },
                  trace),
        0);
    // The trace is matched by full path, so the folder's resolved path is used for the comparison.
    const fs::path project = fs::canonical(folder / "Live");
    const auto removal = std::find_if(trace.begin(), trace.end(), [&](const DiscCall& call) {
        return call.kind == DiscCall::Kind::Remove && call.path == project / "error.orv";
    });
    ASSERT_NE(removal, trace.end());
    // The search starts at the removal, because a sync of the folder made before it would say
    // nothing about the marker being gone.
    EXPECT_TRUE(std::any_of(removal, trace.end(),
        [&](const DiscCall& call) { return call.kind == DiscCall::Kind::Sync && call.path == project; }));
}

TEST(MeasurementProject, FailedMeasurementProjectLeavesNoFolder)
{
    ModuleFolder folder;
    LiveSpectrum live;
    // The project folder's path leaves room for "error.orv" and "data" but not for the result file.
    const fs::path root = makeFolderOfLength(folder.dir.path(), 4080 - std::string("/Live").size());
    std::lock_guard guard(*live.buffer);
    // The project folder's path has 4080 characters. "/error.orv" brings it to 4090, which still
    // fits the 4095 that Linux allows, but "/data/Data_00012.bin" brings it to 4100. The failure
    // therefore comes after the folder has been created, and the call has to remove it again.
    EXPECT_EQ(createMeasurementProject(platform::widePath(root), L"Live", nullptr, *live.buffer), 24);
    EXPECT_FALSE(fs::exists(root / "Live"));
}

} // namespace
