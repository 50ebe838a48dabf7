/*
 * Whole project histories run against real folders: a tree is built, saved, reopened in a second
 * ProjectAnalyser, changed and renamed, and each stage is checked from what the disc holds. The
 * creation tests derive projects from a single node or from a template, then reset data and
 * measured states. Changes made in memory reach the folder-level functions only after save(), so
 * every such call follows one. Return codes are part of what is checked, including the case where
 * the new tree cannot be written.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/project/ProjectAnalyser.h"
#include "core/project/ProjectCreation.h"
#include "core/project/ProjectFolder.h"
#include "core/project/tests/ProjectTrees.h"
#include "core/stream/InterfaceError.h"
#include "testing/FileSizeLimit.h"

using namespace k6200;
using namespace k6200::project_test;
using testing_support::readBytes;
using testing_support::writeBytes;
namespace fs = std::filesystem;

namespace {

TEST(ProjectLifecycle, CreateSaveOpenEditAndRename)
{
    ModuleFolder folder;
    ProjectAnalyser project;
    project.nodes.push_back(makeNode(0, 0, NodeRoot, "Plant"));
    ASSERT_EQ(project.create(folder.root, L"Plant"), 0);

    TreeNode* machine = nullptr;
    TreeNode* place = nullptr;
    TreeNode* first = nullptr;
    TreeNode* second = nullptr;
    // The call hands the new node back through its first argument. The next two are the parent's
    // id and the sibling it follows, with 0 for the first child: Envelope passes Velocity's id and
    // comes after it in the reopened tree.
    ASSERT_EQ(project.addChildNode(machine, 0, 0, narrow("Pump"), true), 0);
    ASSERT_EQ(project.addChildNode(place, machine->id, 0, narrow("Bearing DE"), true), 0);
    // Ids are kept as plain numbers because the later steps work on other ProjectAnalyser objects,
    // where these node pointers mean nothing.
    const uint32_t placeId = place->id;
    ASSERT_EQ(project.addChildNode(first, placeId, 0, narrow("Velocity"), true), 0);
    ASSERT_EQ(project.addChildNode(second, placeId, first->id, narrow("Envelope"), true), 0);
    const uint32_t firstId = first->id;
    const uint32_t secondId = second->id;
    ASSERT_EQ(project.save(), 0);

    // A result arrives for the first measurement.
    fs::create_directory(folder / "Plant/data");
    const std::vector<unsigned char> result = { 'R', 'E', 'S' };
    writeBytes(folder / "Plant/data/Data_00003.bin", result);
    // The file name above spells out id 3. Were the ids dealt differently, the result would belong
    // to another node and the later hasData check would mislead.
    ASSERT_EQ(firstId, 3u);
    ProjectInfo info;
    loadProjectInfo(folder.root, L"Plant", info);
    // A result file alone does not make the project measured; the summary follows the states in
    // the tree, and none has been set yet.
    EXPECT_EQ(info.measuredState, 0);

    ProjectAnalyser reopened;
    ASSERT_EQ(reopened.open(folder.root, L"Plant"), 0);
    EXPECT_EQ(
        namesOf(reopened.nodes), (std::vector<std::string> { "Plant", "Pump", "Bearing DE", "Velocity", "Envelope" }));
    reopened.getNodeById(firstId)->content.measurement()->measuredState = 1;
    EXPECT_EQ(reopened.renameChild(placeId, secondId, narrow("Envelope 2"), true), 0);
    TreeNode* kept = nullptr;
    // Velocity has a result on disc, so it is taken out of the route and handed back in kept
    // instead of being deleted.
    EXPECT_EQ(reopened.removeMeasurement(placeId, firstId, kept), 0);
    ASSERT_NE(kept, nullptr) << "its result keeps it in the tree";
    TreeNode* copy = nullptr;
    // The copy is taken after the rename and the removal. It therefore holds "Envelope 2" but not
    // Velocity, which is no longer in the route; that gives the seven names expected below.
    EXPECT_EQ(reopened.copyChild(copy, 1, placeId, narrow("Bearing NDE")), 0);
    ASSERT_EQ(reopened.save(), 0);

    ASSERT_EQ(renameProjectFolder(folder.root, L"Plant", L"Plant 2024"), 0);
    ProjectAnalyser renamed;
    ASSERT_EQ(renamed.open(folder.root, L"Plant 2024"), 0);
    // Renaming the folder does not touch the tree: the first node is still called "Plant" inside
    // "Plant 2024".
    EXPECT_EQ(namesOf(renamed.nodes),
        (std::vector<std::string> {
            "Plant", "Pump", "Bearing DE", "Velocity", "Envelope 2", "Bearing NDE", "Envelope 2" }));
    EXPECT_EQ(renamed.getNodeById(firstId)->content.measurement()->inRoute, 0);
    EXPECT_TRUE(renamed.hasData(firstId));
    EXPECT_EQ(readBytes(folder / "Plant 2024/data/Data_00003.bin"), result);
    EXPECT_EQ(readFirstNodeKind(folder.root, L"Plant 2024"), NodeRoot);
    EXPECT_FALSE(fs::exists(folder / "Plant"));
}

TEST(ProjectCreation, ProjectFromANode)
{
    ModuleFolder folder;
    // Node 12 has parent 3 in its old tree. That parent does not exist in the new project, so the
    // node becomes its own parent.
    auto place = makeNode(12, 3, NodeMeasPlace, "Place");
    ASSERT_EQ(createAnalyserProject(folder.root, L"P", *place), 0);
    ProjectAnalyser project;
    ASSERT_EQ(project.open(folder.root, L"P"), 0);
    ASSERT_EQ(project.nodes.size(), 1u);
    EXPECT_EQ(project.nodes[0]->parentId, 12u) << "the top names itself as its parent";
    ProjectInfo info;
    // The info is read directly, without loadProjectInfo, which shows that the creation itself
    // wrote it.
    ASSERT_TRUE(readProjectInfo(platform::widePath(folder / "P"), info));
    EXPECT_EQ(info.firstNodeKind, NodeMeasPlace);

    EXPECT_EQ(createAnalyserProject(folder.root, L"P", *place), 9);
    EXPECT_EQ(createAnalyserProject(folder.root, L"../P", *place), 12);
}

TEST(ProjectCreation, ProjectFromATemplateTakesTheRouteOnly)
{
    ModuleFolder folder;
    ProjectAnalyser source;
    buildPlant(source.nodes);
    ASSERT_EQ(source.create(folder.root, L"Template"), 0);
    // These edits must be saved, since the template is named by its folder and read from disc.
    source.getNodeById(4)->content.measurement()->measuredState = 3;
    source.getNodeById(6)->content.measurement()->inRoute = 0;
    ASSERT_EQ(source.save(), 0);

    ASSERT_EQ(createProjectFromTemplate(folder.root, L"Copy", L"Template"), 0);
    EXPECT_FALSE(fs::exists(folder / "Copy/info"));
    ProjectAnalyser copy;
    ASSERT_EQ(copy.open(folder.root, L"Copy"), 0);
    // Measurement 6 is out of the route and left out. The others keep their ids, so the gap
    // between 5 and 7 stays.
    EXPECT_EQ(idsOf(copy.nodes), (std::vector<uint32_t> { 0, 1, 2, 3, 4, 5, 7, 8, 9 }));
    EXPECT_EQ(copy.getNodeById(4)->content.measurement()->measuredState, 0);
    EXPECT_EQ(copy.getNodeById(4)->content.measurement()->statistics.state, NodeStatistics::Changed);

    EXPECT_EQ(createProjectFromTemplate(folder.root, L"Copy", L"Template"), 9);
    EXPECT_EQ(createProjectFromTemplate(folder.root, L"Other", L"Missing"), 26);
    EXPECT_TRUE(fs::is_directory(folder / "Other")) << "the new folder stays empty";
}

TEST(ProjectCreation, ResettingDataAndMeasuredStates)
{
    ModuleFolder folder;
    ProjectAnalyser project;
    buildPlant(project.nodes);
    ASSERT_EQ(project.create(folder.root, L"P"), 0);
    project.getNodeById(3)->content.measurement()->measuredState = 1;
    // Node 9 is measured, out of the route and has no result file. Resetting the states keeps it,
    // while resetting the data drops it.
    project.getNodeById(9)->content.measurement()->measuredState = 1;
    project.getNodeById(9)->content.measurement()->inRoute = 0;
    ASSERT_EQ(project.save(), 0);
    fs::create_directories(folder / "P/data");
    writeBytes(folder / "P/data/Data_00003.bin", { 1 });
    fs::create_directories(folder / "P/ref");

    EXPECT_EQ(resetProjectMeasuredStates(folder.root, L"P"), 0);
    // A fresh object reads what the reset wrote; the project object above still holds the old
    // states in memory.
    ProjectAnalyser reset;
    ASSERT_EQ(reset.open(folder.root, L"P"), 0);
    EXPECT_EQ(reset.getNodeById(3)->content.measurement()->measuredState, 0);
    EXPECT_TRUE(fs::exists(folder / "P/data/Data_00003.bin"));
    // All ten nodes remain, as this reset clears states and removes neither nodes nor files.
    EXPECT_EQ(reset.nodes.size(), 10u);

    EXPECT_EQ(resetProjectData(folder.root, L"P"), 0);
    EXPECT_FALSE(fs::exists(folder / "P/data"));
    EXPECT_TRUE(fs::exists(folder / "P/ref"));
    ASSERT_EQ(reset.open(folder.root, L"P"), 0);
    EXPECT_EQ(reset.getNodeById(9), nullptr) << "out of the route and without data: gone";
    // A project that does not exist counts as already reset, so both calls answer 0.
    EXPECT_EQ(resetProjectData(folder.root, L"Missing"), 0);
    EXPECT_EQ(resetProjectMeasuredStates(folder.root, L"Missing"), 0);

    // A tree the disc has no room for is reported by both, and stays as it was.
    const auto tree = readBytes(folder / "P/script");
    for (const auto resetTree : { resetProjectMeasuredStates, resetProjectData }) {
        // The limit of 16 bytes lasts for one pass of the loop, so the tree cannot be written in
        // full.
        const testing_support::FileSizeLimit full(16);
        EXPECT_EQ(resetTree(folder.root, L"P"), InterfaceError::Write);
    }
    // The bytes equal those read before the loop, so a failed write must not cut short or replace
    // the existing script.
    EXPECT_EQ(readBytes(folder / "P/script"), tree);
}

} // namespace
