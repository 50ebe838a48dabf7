/*
 * The files that belong to tree nodes are followed through clearing and deleting. The fixture
 * gives the plant project a full set of files on disc, the tests change the tree through
 * ProjectAnalyser, and then they compare the remaining ids with the remaining files. Route
 * membership decides whether a cleared measurement stays in the tree, and a file the disc will not
 * delete keeps its measurement as it was. The last two tests use no tree and check how project
 * folders are judged and cleared by name.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/project/ProjectAnalyser.h"
#include "core/project/ProjectFolder.h"
#include "core/project/tests/ProjectTrees.h"
#include "core/stream/InterfaceError.h"
#include "testing/FailAtCall.h"
#include "testing/ReadOnlyFolder.h"

#include <sys/syscall.h>

using namespace k6200;
using namespace k6200::project_test;
using testing_support::writeBytes;
namespace fs = std::filesystem;

namespace {

// The plant project on disc with every file a node can have: data, records, reference and notes
// for each measurement, notes for the other nodes, and a data set folder.
class PlantOnDisc : public ::testing::Test {
protected:
    void SetUp() override
    {
        buildPlant(project.nodes);
        // The project folder has to exist before the subfolders can be made in it. A fatal failure
        // in SetUp keeps the test body from running.
        ASSERT_EQ(project.create(folder.root, L"Plant"), 0);
        for (const char* sub : { "data", "records", "ref", "notices", "2024_5_6_7_8_9" }) {
            fs::create_directory(folder / "Plant" / sub);
        }
        for (const auto& node : project.nodes) {
            const std::string id = fmtId(node->id);
            writeBytes(folder / "Plant/notices" / ("Notices_" + id + ".txt"), { 'n' });
            if (node->kind() == NodeMeasurement) {
                writeBytes(folder / "Plant/data" / ("Data_" + id + ".bin"), { 1 });
                writeBytes(folder / "Plant/ref" / ("Ref_" + id + ".bin"), { 2 });
                // Records are a folder for each measurement, unlike the single files for data and
                // references.
                fs::create_directory(folder / "Plant/records" / ("Records_" + id));
                writeBytes(folder / "Plant/records" / ("Records_" + id) / "x", { 3 });
            }
        }
    }

    // Pads with zeros to the five digits used in the file names, so 3 becomes "00003". The id may
    // have at most five digits, because 5 - size is unsigned and would wrap round for a longer
    // one.
    static std::string fmtId(uint32_t id)
    {
        std::string text = std::to_string(id);
        return std::string(5 - text.size(), '0') + text;
    }
    bool has(const std::string& relative) const { return fs::exists(folder / "Plant" / relative); }
    bool hasData(uint32_t id) const { return has("data/Data_" + fmtId(id) + ".bin"); }
    bool hasRecords(uint32_t id) const { return has("records/Records_" + fmtId(id)); }
    bool hasRef(uint32_t id) const { return has("ref/Ref_" + fmtId(id) + ".bin"); }
    bool hasNotices(uint32_t id) const { return has("notices/Notices_" + fmtId(id) + ".txt"); }

    ModuleFolder folder;
    ProjectAnalyser project;
};

TEST_F(PlantOnDisc, HasDataNeedsAResultOrARecordFolder)
{
    EXPECT_TRUE(project.hasData(3));
    // Writing no bytes empties the result file but leaves it in place. Once the record folder is
    // gone too, the empty file does not count as data.
    writeBytes(folder / "Plant/data/Data_00003.bin", {});
    EXPECT_TRUE(project.hasData(3)) << "the record folder still holds data";
    fs::remove_all(folder / "Plant/records/Records_00003");
    EXPECT_FALSE(project.hasData(3));
    EXPECT_FALSE(project.hasData(77));

    // This tree was never created or opened on disc, so it has no project folder in which to look
    // for results.
    ProjectAnalyser unaddressed;
    buildPlant(unaddressed.nodes);
    EXPECT_FALSE(unaddressed.hasData(4));
}

TEST_F(PlantOnDisc, ClearingDataKeepsRouteMeasurementsAndDropsTheOthers)
{
    project.nodes[6]->content.measurement()->inRoute = 0; // C(6)
    project.nodes[3]->content.measurement()->measuredState = 1;
    // Both ends of the range are indexes and both are included, so the last one is size - 1, here
    // 9.
    project.clearDataRange(0, static_cast<int32_t>(project.nodes.size()) - 1);

    EXPECT_EQ(idsOf(project.nodes), (std::vector<uint32_t> { 0, 1, 2, 3, 4, 5, 7, 8, 9 }));
    for (uint32_t id : { 3u, 4u, 9u }) {
        EXPECT_FALSE(hasData(id)) << id;
        EXPECT_FALSE(hasRecords(id)) << id;
        // References and notes survive for measurements that stay in the tree. Node 6 leaves the
        // tree and loses them as well.
        EXPECT_TRUE(hasRef(id)) << id;
        EXPECT_TRUE(hasNotices(id)) << id;
        const MeasurementRecord& m = *project.getNodeById(id)->content.measurement();
        EXPECT_EQ(m.measuredState, 0);
        EXPECT_EQ(m.statistics.state, NodeStatistics::Changed);
    }
    EXPECT_FALSE(hasData(6));
    EXPECT_FALSE(hasRef(6));
    EXPECT_FALSE(hasNotices(6));
    EXPECT_TRUE(hasNotices(2));
    EXPECT_TRUE(has("2024_5_6_7_8_9")) << "data sets are a matter of the folder, not of nodes";
}

// Results the disc does not let go stay claimed by their measurements; the others are cleared.
TEST_F(PlantOnDisc, ClearingDataTheDiscKeepsLeavesThoseMeasurementsAsTheyWere)
{
    project.nodes[6]->content.measurement()->inRoute = 0; // C(6)
    // The states are all non-zero, so a measurement cleared by mistake would show up as 0.
    for (const auto& [id, state] : { std::pair { 3u, 1 }, { 4u, 3 }, { 6u, 1 } }) {
        project.getNodeById(id)->content.measurement()->measuredState = static_cast<uint8_t>(state);
    }
    {
        testing_support::ReadOnlyFolder readOnly(folder / "Plant/data");
        // The arguments are the parent's id and the child's id: machine M1 under the root. In a
        // read-only folder none of the three result files can be deleted.
        EXPECT_EQ(project.clearChildData(0, 1), InterfaceError::Write);
    }
    ASSERT_EQ(idsOf(project.nodes), (std::vector<uint32_t> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 })) << "C stays in the tree";
    for (uint32_t id : { 3u, 4u, 6u }) {
        EXPECT_TRUE(hasData(id)) << id;
        EXPECT_TRUE(hasRef(id) && hasNotices(id)) << id;
        EXPECT_NE(project.getNodeById(id)->content.measurement()->measuredState, 0) << id;
    }

    // M1 is cleared from its last node back: C, then B (its file refused), then A.
    bool failed = false;
    // The first call that matches is made to fail. The tree is judged inside the action, which
    // answers 0 when everything fits; the files are checked afterwards.
    const int code = testing_support::runFailingAt(
        1,
        [](const testing_support::TracedCall& call) {
            const bool unlink = call.number == SYS_unlink || call.number == SYS_unlinkat;
            // The path is the first argument of unlink but the second of unlinkat, which takes a
            // folder descriptor before it.
            return unlink
                && call.pathArgument(call.number == SYS_unlinkat ? 1 : 0).find("Data_00004.bin") != std::string::npos;
        },
        [&] {
            const int32_t cleared = project.clearChildData(0, 1);
            const auto state = [&](uint32_t id) { return project.getNodeById(id)->content.measurement()->measuredState; };
            const bool dropped = project.getNodeById(6) == nullptr;
            // The conditional operator binds more weakly than &&, so 0 is returned only if all
            // four conditions hold.
            return cleared == InterfaceError::Write && state(4) == 3 && state(3) == 0 && dropped ? 0 : 1;
        },
        failed);
    // Without this check a run in which no call matched would not be told apart from the case
    // meant here.
    ASSERT_TRUE(failed);
    EXPECT_EQ(code, 0) << "B keeps its state, A and C are cleared, 24 is answered";
    EXPECT_TRUE(hasData(4));
    EXPECT_FALSE(hasData(3) || hasData(6));
}

TEST_F(PlantOnDisc, DeletingNodesTakesAllTheirFiles)
{
    // M1 with its places and measurements.
    project.deleteNodeRange(1, 6);
    EXPECT_EQ(idsOf(project.nodes), (std::vector<uint32_t> { 0, 7, 8, 9 }));
    for (uint32_t id : { 1u, 2u, 5u }) {
        EXPECT_FALSE(hasNotices(id)) << id;
    }
    for (uint32_t id : { 3u, 4u, 6u }) {
        EXPECT_FALSE(hasData(id) || hasRecords(id) || hasRef(id) || hasNotices(id)) << id;
    }
    EXPECT_TRUE(hasData(9) && hasRecords(9) && hasRef(9) && hasNotices(9));
    EXPECT_TRUE(hasNotices(0));

    // Only indexes 0 to 3 are left. A range that ends beyond them is refused as a whole, not cut
    // down to 2 and 3.
    project.deleteNodeRange(2, 9); // out of range: nothing happens
    EXPECT_EQ(project.nodes.size(), 4u);
}

TEST_F(PlantOnDisc, ClearAllDataRemovesDataFoldersButKeepsReferencesNotesAndFiles)
{
    // The changed spelling shows that the folders to keep are recognised whatever the case of
    // their names.
    fs::rename(folder / "Plant/notices", folder / "Plant/Notices");
    fs::rename(folder / "Plant/ref", folder / "Plant/REF");
    // A folder with an unknown name is removed along with the data folders; only references and
    // notes are spared.
    fs::create_directory(folder / "Plant/other");
    project.nodes[4]->content.measurement()->inRoute = 0; // B(4)
    EXPECT_TRUE(projectFolderHasData(folder.root, L"Plant"));

    EXPECT_EQ(project.clearAllData(), 0);
    EXPECT_FALSE(has("data") || has("records") || has("other") || has("2024_5_6_7_8_9"));
    EXPECT_TRUE(has("Notices/Notices_00003.txt") && has("REF/Ref_00003.bin"));
    EXPECT_TRUE(has("script") && has("info"));
    // B was out of the route and goes with its data, while the other measurements stay.
    EXPECT_EQ(idsOf(project.nodes), (std::vector<uint32_t> { 0, 1, 2, 3, 5, 6, 7, 8, 9 }));
    EXPECT_FALSE(projectFolderHasData(folder.root, L"Plant"));
}

TEST(ProjectFolderData, DataFoldersAndDataSetsCount)
{
    struct Case {
        const char* folder;
        bool hasData;
    };
    // A data set folder needs six numbers joined by underscores. Signs and trailing text do not
    // matter, so "-1_+2_3_4_5_6x" counts, but five numbers do not, even with a final underscore.
    const Case cases[] = {
        { "data", true },
        { "records", true },
        { "2024_1_2_3_4_5", true },
        { "-1_+2_3_4_5_6x", true },
        { "2024_1_2_3_4", false },
        { "2024_1_2_3_4_", false },
        { "ref", false },
        { "notices", false },
    };
    for (const Case& c : cases) {
        // Each case gets a new module folder, so one case's folder cannot count for the next.
        ModuleFolder folder;
        fs::create_directories(folder / "P" / c.folder);
        EXPECT_EQ(projectFolderHasData(folder.root, L"P"), c.hasData) << c.folder;
    }
    ModuleFolder folder;
    fs::create_directories(folder / "P");
    writeBytes(folder / "P/data", { 1 });
    EXPECT_FALSE(projectFolderHasData(folder.root, L"P")) << "a file named data is no data folder";
}

TEST(ProjectFolderData, ClearingNeverLeavesTheProjectFolder)
{
    ModuleFolder folder;
    fs::create_directories(folder / "P/data");
    fs::create_directories(folder / "Q/data");
    EXPECT_FALSE(clearProjectFolders(folder.root, L".."));
    // This path would end in Q, inside the same root, and is refused all the same: the argument
    // must be a plain name, not a path.
    EXPECT_FALSE(clearProjectFolders(folder.root, L"P/../Q"));
    EXPECT_TRUE(fs::exists(folder / "Q/data"));
    // Nothing to clear counts as success.
    EXPECT_TRUE(clearProjectFolders(folder.root, L"Missing"));
    EXPECT_TRUE(clearProjectFolders(folder.root, L"P"));
    EXPECT_FALSE(fs::exists(folder / "P/data"));
}

} // namespace
