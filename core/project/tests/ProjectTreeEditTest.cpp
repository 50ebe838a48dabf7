/*
 * Checks the searches and edits that work on a project's flat node list, where a sub-tree is a run
 * of neighbours and parentId carries the hierarchy. The fixture refills the list from buildPlant
 * before each test, so ids 0 to 9 start out equal to their positions, and expected orders are
 * compared through idsOf. Edits report through integer codes: 0 for done, 9 for a name already
 * taken, 10 for a missing child, 16 for a missing parent and 17 for a parent of the wrong kind.
 * The later tests add a project folder on disk, because removing and clearing also act on files
 * named after node ids.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/project/ProjectAnalyser.h"
#include "core/project/tests/ProjectTrees.h"

using namespace k6200;
using namespace k6200::project_test;
using testing_support::writeBytes;
namespace fs = std::filesystem;

namespace {

class PlantTree : public ::testing::Test {
protected:
    void SetUp() override { buildPlant(project.nodes); }

    ProjectAnalyser project;
};

// A hint is a position to start from and is updated on a hit. A miss returns the node count, here
// 10, and leaves the hint alone, so callers must compare with the list size and not with -1.
TEST_F(PlantTree, LookupWithAndWithoutHints)
{
    int32_t hint = 4;
    EXPECT_EQ(project.indexOfNode(4, &hint), 4);
    EXPECT_EQ(project.indexOfNode(8, &hint), 8);
    EXPECT_EQ(hint, 8);
    EXPECT_EQ(project.indexOfNode(42, &hint), 10);
    EXPECT_EQ(hint, 8);
    // A hint past the end of the list, as may remain after nodes were removed, must not spoil the
    // lookup.
    hint = 99;
    EXPECT_EQ(project.getNodeById(6, &hint)->nameText(), "C");

    int32_t a = 0;
    int32_t b = 0;
    // Each result belongs to its own argument, even though node 9 stands behind node 2 in the
    // list. When one id is missing the call fails and that position becomes the node count, 10.
    EXPECT_TRUE(project.indexOfTwoNodes(9, 2, a, b));
    EXPECT_EQ(a, 9);
    EXPECT_EQ(b, 2);
    EXPECT_FALSE(project.indexOfTwoNodes(9, 42, a, b));
    EXPECT_EQ(b, 10);

    int32_t parentPos = -1;
    EXPECT_EQ(project.getParentNode(6, nullptr, parentPos)->id, 5u);
    EXPECT_EQ(parentPos, 5);
    // The root stores parentId 0, which is its own id. Without a special case it would come out as
    // its own parent, and a walk up the tree would not end.
    EXPECT_EQ(project.getParentNode(0, nullptr, parentPos), nullptr);
    // The next id is the highest one in use plus one, 9 + 1 = 10. An empty project starts at 1,
    // which leaves 0 for the root.
    EXPECT_EQ(project.nextNodeId(), 10u);
    EXPECT_EQ(ProjectAnalyser().nextNodeId(), 1u);

    int32_t childPos = -1;
    EXPECT_EQ(project.findChild(1, 5, nullptr, childPos)->nameText(), "P2");
    EXPECT_EQ(childPos, 5);
    EXPECT_EQ(project.findChild(1, 8, nullptr, childPos), nullptr) << "a grandchild is no child";
}

// A child's state sums up the measurements below it. P1 holds states 1 and 3 and gives 3, while a
// single unmeasured measurement pulls the sum down to 0.
TEST_F(PlantTree, ChildrenWithTheirMeasuredStates)
{
    std::vector<TreeNode*> children;
    std::vector<uint8_t> states;
    ASSERT_TRUE(project.getChildNodes(1, children, &states));
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0]->id, 2u);
    EXPECT_EQ(children[1]->id, 5u);
    EXPECT_EQ(states, (std::vector<uint8_t> { 3, 0 })) << "P1 all measured, one faulty; P2 unmeasured";

    children.clear();
    states.clear();
    ASSERT_TRUE(project.getChildNodes(0, children, &states));
    // M1 has A = 1, B = 3 and C = 0, so the unmeasured C outweighs the fault in B and gives 0. M2
    // has only D = 1 and gives 1.
    EXPECT_EQ(states, (std::vector<uint8_t> { 0, 1 }));

    children.clear();
    EXPECT_TRUE(project.getChildren(3, children)) << "a measurement simply has no children";
    EXPECT_TRUE(children.empty());
    // An unknown parent is a failure, unlike a known node with an empty child list, so callers can
    // tell the two apart.
    EXPECT_FALSE(project.getChildren(42, children));

    // With nothing below it the machine must not count as fully measured, which a plain "no
    // unmeasured one found" test would report.
    project.nodes.push_back(makeNode(10, 0, NodeMachine, "Empty"));
    children.clear();
    states.clear();
    ASSERT_TRUE(project.getChildNodes(0, children, &states));
    EXPECT_EQ(states.back(), 0) << "a machine without measurements";
}

TEST_F(PlantTree, NextRouteSiblingSkipsMeasurementsOutOfTheRoute)
{
    // E is out of the route (last argument 0) and F is in it, so the step from D (9) passes over
    // 10 and lands on 11.
    project.nodes.push_back(makeMeasurement(10, 8, "E", 0, 0));
    project.nodes.push_back(makeMeasurement(11, 8, "F", 0));
    uint32_t next = 0;
    EXPECT_TRUE(project.findNextRouteSibling(8, 9, next));
    EXPECT_EQ(next, 11u);
    // Both the last sibling and an id that is no child of the place end the search with false.
    EXPECT_FALSE(project.findNextRouteSibling(8, 11, next));
    EXPECT_FALSE(project.findNextRouteSibling(8, 42, next));
    // Machines have no route flag. The step from M1 goes to M2 (7), past the places and
    // measurements stored between them.
    EXPECT_TRUE(project.findNextRouteSibling(0, 1, next));
    EXPECT_EQ(next, 7u);
}

// A new node goes behind the whole sub-tree of the child it follows. Inserting it right after that
// child would separate the child from its own descendants and break the pre-order.
TEST_F(PlantTree, NewNodesLandAfterTheRightSubtree)
{
    TreeNode* added = nullptr;
    // After the first machine: between the machines, after M1's places and measurements.
    ASSERT_EQ(project.addChildNode(added, 0, 1, narrow("M3"), true), 0);
    EXPECT_EQ(added->id, 10u);
    // The caller passes no kind, since it follows from the parent: a machine under the root, a
    // place under a machine, a measurement under a place.
    EXPECT_EQ(added->kind(), NodeMachine);
    EXPECT_EQ(added->parentId, 0u);
    // Node 10 takes position 7, between M1's last descendant (6) and M2 (7). From here on ids and
    // positions no longer match.
    EXPECT_EQ(idsOf(project.nodes), (std::vector<uint32_t> { 0, 1, 2, 3, 4, 5, 6, 10, 7, 8, 9 }));

    // An after id that names no child: after the last child's sub-tree.
    ASSERT_EQ(project.addChildNode(added, 1, 42, narrow("P4"), false), 0);
    // P4 becomes node 11 behind P2's measurement 6, yet still in front of M3 (10), because it
    // belongs to M1.
    EXPECT_EQ(idsOf(project.nodes), (std::vector<uint32_t> { 0, 1, 2, 3, 4, 5, 6, 11, 10, 7, 8, 9 }));

    // Under a childless parent: right after it.
    ASSERT_EQ(project.addChildNode(added, 11, 0, narrow(""), false), 0);
    EXPECT_EQ(idsOf(project.nodes), (std::vector<uint32_t> { 0, 1, 2, 3, 4, 5, 6, 11, 12, 10, 7, 8, 9 }));
    const MeasurementRecord* measurement = added->content.measurement();
    ASSERT_NE(measurement, nullptr);
    // A new measurement joins the route at once and is unmeasured, with its statistics marked as
    // changed.
    EXPECT_EQ(measurement->inRoute, 1);
    EXPECT_EQ(measurement->measuredState, 0);
    EXPECT_EQ(measurement->statistics.state, NodeStatistics::Changed);
    // An empty name asks for the default name, which can be built only after the id 12 has been
    // given out.
    EXPECT_EQ(added->nameText().substr(0, 4), "012_") << "the default name starts with the id";
    EXPECT_EQ(added->nameTag, 0u);
}

// The parent is checked for existence (16) and for being able to hold children (17). A taken name
// is refused with 9 only if the last argument asks for unique names.
TEST_F(PlantTree, AddingChecksParentAndNames)
{
    TreeNode previous;
    // The pointer starts out non-null to prove that a failed call resets it, so no caller goes on
    // with an old node.
    TreeNode* added = &previous;
    EXPECT_EQ(project.addChildNode(added, 42, 0, narrow("x"), false), 16);
    EXPECT_EQ(added, nullptr);
    EXPECT_EQ(project.addChildNode(added, 3, 0, narrow("x"), false), 17);
    EXPECT_EQ(project.addChildNode(added, 0, 0, narrow("M2"), true), 9);
    EXPECT_EQ(project.addChildNode(added, 0, 0, narrow("M2"), false), 0) << "names need not be unique";
    // The tag that comes with the name text must end up in the node's nameTag.
    ASSERT_EQ(project.addChildNode(added, 0, 0, NarrowText { "Pumpe", 1252 }, false), 0);
    EXPECT_EQ(added->nameTag, 1252u);
}

// The uniqueness check leaves out the node being renamed but covers its siblings, so A may stay A
// but may not become B while node 4 has that name.
TEST_F(PlantTree, RenamingAChild)
{
    EXPECT_EQ(project.renameChild(2, 3, narrow("A"), true), 0) << "its own name again";
    EXPECT_EQ(project.renameChild(2, 3, narrow("B"), true), 9);
    EXPECT_EQ(project.renameChild(2, 3, narrow("B"), false), 0);
    EXPECT_EQ(project.getNodeById(3)->nameText(), "B");
    EXPECT_EQ(project.renameChild(2, 42, narrow("x"), false), 10);
    // The parent's kind is judged before the child is searched: node 42 is missing too, but the
    // answer is 17 and not 10.
    EXPECT_EQ(project.renameChild(3, 42, narrow("x"), false), 17);
    EXPECT_EQ(project.renameChild(42, 3, narrow("x"), false), 16);
    // Node 3 exists, but not under this machine. Only children of the given parent count, so the
    // result is 10.
    project.nodes.push_back(makeNode(10, 0, NodeMachine, "Empty"));
    EXPECT_EQ(project.renameChild(10, 3, narrow("x"), false), 10);
}

// A copy gets fresh ids, no database keys and no measured states, and leaves out measurements that
// are not in the route.
TEST_F(PlantTree, DuplicatingAPlaceLeavesOutMeasurementsOutOfTheRoute)
{
    // P1 gets a third measurement out of the route and database keys on the first.
    project.nodes.insert(project.nodes.begin() + 5, makeMeasurement(20, 2, "X", 1, 0));
    // X was inserted at position 5, behind B, so position 3 is still A. The key is set to show
    // that the copy drops it.
    project.nodes[3]->externalKey1 = 77;
    TreeNode* copy = nullptr;
    // The source's own name is refused here, unlike in a rename, because source and copy end up as
    // siblings.
    EXPECT_EQ(project.copyChild(copy, 1, 2, narrow("P1"), nullptr), 9);
    EXPECT_EQ(project.copyChild(copy, 1, 2, narrow("P2"), nullptr), 9);
    ASSERT_EQ(project.copyChild(copy, 1, 2, narrow("P1 copy"), nullptr), 0);
    ASSERT_NE(copy, nullptr);

    // The highest id was 20, so the copy of P1 is 21, with A and B as 22 and 23. They follow the
    // whole source sub-tree, X (20) included, and X itself has no copy.
    EXPECT_EQ(idsOf(project.nodes), (std::vector<uint32_t> { 0, 1, 2, 3, 4, 20, 21, 22, 23, 5, 6, 7, 8, 9 }));
    EXPECT_EQ(copy->id, 21u);
    EXPECT_EQ(copy->parentId, 1u);
    EXPECT_EQ(copy->nameText(), "P1 copy");
    // The sources had measured states 1 and 3. Both copies must start at 0, since no result
    // belongs to them yet.
    for (uint32_t id : { 22u, 23u }) {
        const TreeNode& node = *project.getNodeById(id);
        EXPECT_EQ(node.parentId, 21u);
        EXPECT_EQ(node.content.measurement()->measuredState, 0);
        EXPECT_EQ(node.content.measurement()->statistics.state, NodeStatistics::Changed);
        EXPECT_EQ(node.externalKey1, 0u);
    }
    EXPECT_EQ(project.getNodeById(22)->nameText(), "A");
    EXPECT_EQ(project.getNodeById(3)->externalKey1, 77u) << "the source keeps its keys";
    EXPECT_EQ(project.copyChild(copy, 1, 42, narrow("new"), nullptr), 10);
}

// M1's six nodes 1 to 6 become 10 to 15 in the same order and are placed in front of M2.
TEST_F(PlantTree, DuplicatingAMachineRenumbersInPreOrder)
{
    TreeNode* copy = nullptr;
    ASSERT_EQ(project.copyChild(copy, 0, 1, narrow("M1b"), nullptr), 0);
    EXPECT_EQ(idsOf(project.nodes), (std::vector<uint32_t> { 0, 1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 15, 7, 8, 9 }));
    // Parent ids must be translated along with the ids: A (3) under P1 (2) turns into 12 under 11.
    // A parent id taken over unchanged would attach the copy to the source.
    const std::vector<std::pair<uint32_t, uint32_t>> parents
        = { { 10, 0 }, { 11, 10 }, { 12, 11 }, { 13, 11 }, { 14, 10 }, { 15, 14 } };
    for (const auto& [id, parent] : parents) {
        EXPECT_EQ(project.getNodeById(id)->parentId, parent) << id;
    }
}

// Both nodes must be measurements directly under the given parent. A refused swap leaves the order
// as it was.
TEST_F(PlantTree, SwappingOnlyMeasurementsOfOnePlace)
{
    project.nodes.push_back(makeMeasurement(10, 8, "E", 0));
    // Node 2 is the place itself and not one of its measurements.
    EXPECT_FALSE(project.swapMeasurements(2, 3, 2));
    EXPECT_FALSE(project.swapMeasurements(2, 3, 6)) << "a measurement of another place";
    EXPECT_FALSE(project.swapMeasurements(5, 3, 4)) << "the wrong parent";
    EXPECT_EQ(idsOf(project.nodes), (std::vector<uint32_t> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }));
    // The arguments may come in either order. The nodes change places and keep their ids, so the
    // route order changes but references by id stay valid.
    EXPECT_TRUE(project.swapMeasurements(8, 10, 9));
    EXPECT_EQ(idsOf(project.nodes), (std::vector<uint32_t> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 9 }));
}

// The marking goes down through the places to every measurement of the chosen machine and leaves
// the other machine alone. The statistics are not marked as changed, unlike after adding or
// copying.
TEST_F(PlantTree, MarkingForANewPassKeepsResults)
{
    EXPECT_EQ(project.clearChildMeasuredStates(0, 1), 0);
    for (uint32_t id : { 3u, 4u, 6u }) {
        EXPECT_EQ(project.getNodeById(id)->content.measurement()->measuredState, 0) << id;
        EXPECT_EQ(project.getNodeById(id)->content.measurement()->statistics.state, NodeStatistics::Empty);
    }
    EXPECT_EQ(project.getNodeById(9)->content.measurement()->measuredState, 1);
    EXPECT_EQ(project.clearChildMeasuredStates(3, 1), 17);
    EXPECT_EQ(project.clearChildMeasuredStates(42, 1), 16);
    // An unknown child is no error here: the call returns 0 and D keeps its state.
    EXPECT_EQ(project.clearChildMeasuredStates(0, 42), 0);
    project.clearMeasuredStates(0, 42);
    EXPECT_EQ(project.getNodeById(9)->content.measurement()->measuredState, 1);
}

// The place becomes the root of a small project of its own. Only its own measurements follow it,
// so the machine M2 and D, which belongs to P3, are left out.
TEST_F(PlantTree, ProjectFromOneMeasuringPlace)
{
    // [place, measurement, machine, measurement of another place]
    std::vector<const TreeNode*> list
        = { project.nodes[5].get(), project.nodes[6].get(), project.nodes[7].get(), project.nodes[9].get() };
    ProjectAnalyser place;
    place.root = L"/somewhere";
    EXPECT_EQ(place.setFromMeasurementPlace(list), 0);
    EXPECT_EQ(place.isOpen, 1);
    EXPECT_TRUE(place.root.empty());
    ASSERT_EQ(place.nodes.size(), 2u);
    EXPECT_EQ(place.nodes[0]->nameText(), "P2");
    // Ids are given out anew: P2 goes from 5 to 0, C from 6 to 1, and C's parentId must change
    // from 5 to 0 with them.
    EXPECT_EQ(place.nodes[0]->id, 0u);
    EXPECT_EQ(place.nodes[1]->nameText(), "C");
    EXPECT_EQ(place.nodes[1]->id, 1u);
    EXPECT_EQ(place.nodes[1]->parentId, 0u);

    // A list without a measuring place gives an empty project, not an error, and the nodes of the
    // previous call are gone.
    EXPECT_EQ(place.setFromMeasurementPlace({ project.nodes[1].get() }), 0);
    EXPECT_TRUE(place.nodes.empty());
}

// Only direct children are collected, so A, B and C are missing from the result.
TEST_F(PlantTree, CollectingANodeWithItsDirectChildren)
{
    // The leftover entry shows that the output is replaced and not appended to. It is emptied even
    // when the id is unknown.
    std::vector<const TreeNode*> out = { nullptr };
    ASSERT_TRUE(collectNodeWithChildren(project.nodes, 1, out));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0]->id, 1u);
    EXPECT_EQ(out[1]->id, 2u);
    EXPECT_EQ(out[2]->id, 5u);
    EXPECT_FALSE(collectNodeWithChildren(project.nodes, 42, out));
    EXPECT_TRUE(out.empty());
}

// Puts the plant into a project folder on disk, for the calls that also touch data and notice
// files. The ids in the file names are padded to five digits, as in Data_00003.bin for node 3.
class PlantProject : public PlantTree {
protected:
    void SetUp() override
    {
        PlantTree::SetUp();
        ASSERT_EQ(project.create(folder.root, L"Plant"), 0);
        fs::create_directories(folder / "Plant/data");
        fs::create_directories(folder / "Plant/notices");
    }

    ModuleFolder folder;
};

// A measurement with stored data is only taken out of the route, while one without data is deleted
// together with its files. The last argument tells the two outcomes apart: it is null once the
// node is gone.
TEST_F(PlantProject, RemovingAMeasurementKeepsItWhileItHasData)
{
    writeBytes(folder / "Plant/data/Data_00003.bin", { 1 });
    // An empty data file counts as no data, so node 4 can go although its file exists.
    writeBytes(folder / "Plant/data/Data_00004.bin", {});
    writeBytes(folder / "Plant/notices/Notices_00004.txt", { 'n' });

    TreeNode* kept = nullptr;
    EXPECT_EQ(project.removeMeasurement(2, 4, kept), 0);
    EXPECT_EQ(kept, nullptr);
    EXPECT_EQ(project.getNodeById(4), nullptr);
    EXPECT_FALSE(fs::exists(folder / "Plant/data/Data_00004.bin"));
    EXPECT_FALSE(fs::exists(folder / "Plant/notices/Notices_00004.txt"));

    EXPECT_EQ(project.removeMeasurement(2, 3, kept), 0);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->id, 3u);
    EXPECT_EQ(kept->content.measurement()->inRoute, 0);
    EXPECT_TRUE(fs::exists(folder / "Plant/data/Data_00003.bin"));

    // Here 17 means that the parent is no measuring place: a machine can hold children but no
    // measurements. A missing measurement, by contrast, gives 0.
    EXPECT_EQ(project.removeMeasurement(1, 3, kept), 17);
    EXPECT_EQ(project.removeMeasurement(42, 3, kept), 16);
    EXPECT_EQ(project.removeMeasurement(2, 42, kept), 0);
}

// Unlike removeMeasurement, this deletes the nodes even if there is data, so childHasData lets a
// caller ask first.
TEST_F(PlantProject, RemovingAChildTakesItsSubtreeAndFiles)
{
    writeBytes(folder / "Plant/data/Data_00006.bin", { 1 });
    writeBytes(folder / "Plant/notices/Notices_00005.txt", { 'n' });
    // The data belongs to C (6), one level below P2, so the check has to search the whole
    // sub-tree.
    EXPECT_TRUE(project.childHasData(1, 5));
    EXPECT_FALSE(project.childHasData(1, 2));
    EXPECT_FALSE(project.childHasData(6, 5));

    EXPECT_EQ(project.removeChild(1, 5), 0);
    EXPECT_EQ(idsOf(project.nodes), (std::vector<uint32_t> { 0, 1, 2, 3, 4, 7, 8, 9 }));
    EXPECT_FALSE(fs::exists(folder / "Plant/data/Data_00006.bin"));
    // Notices can belong to the place itself, so files must be removed for every node of the
    // sub-tree and not for measurements only.
    EXPECT_FALSE(fs::exists(folder / "Plant/notices/Notices_00005.txt"));
    EXPECT_EQ(project.removeChild(1, 42), 0);
    EXPECT_EQ(project.removeChild(3, 42), 17);
}

// Clearing keeps the nodes but deletes their data files and resets the measured states. It reaches
// D (9) from machine M2 through P3, while M1's file for node 3 stays.
TEST_F(PlantProject, ClearingAChildsData)
{
    writeBytes(folder / "Plant/data/Data_00009.bin", { 1 });
    writeBytes(folder / "Plant/data/Data_00003.bin", { 1 });
    project.getNodeById(9)->content.measurement()->measuredState = 1;
    EXPECT_EQ(project.clearChildData(0, 7), 0);
    EXPECT_FALSE(fs::exists(folder / "Plant/data/Data_00009.bin"));
    EXPECT_TRUE(fs::exists(folder / "Plant/data/Data_00003.bin"));
    EXPECT_EQ(project.getNodeById(9)->content.measurement()->measuredState, 0);
    EXPECT_EQ(project.clearChildData(0, 42), 0);
    EXPECT_EQ(project.clearChildData(9, 1), 17);
}

} // namespace
