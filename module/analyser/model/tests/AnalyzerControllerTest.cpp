/*
 * Drives an AnalyzerController against a small project written to disc and compares what it
 * answers with what a second ProjectAnalyser reads back. Plant writes the tree; a test then opens
 * it, walks to a node, opens a set, gives its buffers results and stores them. The order matters,
 * because child edits and openSet work from the current node, and buffers exist only once a set is
 * open. Much of the checking is about when the script on the disc catches up with the tree in
 * memory, and what the caller is told when it cannot.
 */
#include "module/analyser/model/AnalyzerController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "core/instrument/InstrumentState.h"
#include "core/project/AnalyserProjectFolder.h"
#include "core/stream/InterfaceError.h"
#include "module/analyser/model/tests/AnalyserFixture.h"
#include "testing/ReadOnlyFolder.h"
#include "text/format/InterfaceErrorText.h"
#include "text/format/MeasDescriptionText.h"
#include "text/format/TreeNodeNameText.h"

using namespace k6200;
using namespace k6200::project_test;
using analyser_test::giveResult;
using analyser_test::measurementOf;
namespace fs = std::filesystem;

namespace {

// Plant(0): Fan(1, speed mode 2) [Bearing(2) [Meas01(3), Meas02(4), Meas1(5)]], Pump(6) [Motor(7)]
struct Plant {
    ModuleFolder folder;

    // The project object is local, so the controller under test has to read everything from the
    // disc. The check is an EXPECT because a fatal ASSERT returns from the function and cannot be
    // used in a constructor.
    Plant()
    {
        ProjectAnalyser project;
        project.nodes.push_back(makeNode(0, 0, NodeRoot, "Plant"));
        project.nodes.push_back(makeNode(1, 0, NodeMachine, "Fan"));
        // Only Fan is given a speed mode. Pump keeps its default, which lets the speed test
        // compare the two machines.
        std::get<MachineRecord>(project.nodes.back()->content.record()).flag = 2;
        project.nodes.push_back(makeNode(2, 1, NodeMeasPlace, "Bearing"));
        project.nodes.push_back(measurementOf(3, 2, "Meas01", DataTypeWideband));
        project.nodes.push_back(measurementOf(4, 2, "Meas02", DataTypeSpec));
        project.nodes.push_back(measurementOf(5, 2, "Meas1", DataTypeWideband));
        project.nodes.push_back(makeNode(6, 0, NodeMachine, "Pump"));
        project.nodes.push_back(makeNode(7, 6, NodeMeasPlace, "Motor"));
        EXPECT_EQ(project.create(folder.root, L"Plant"), 0);
    }

    // Code and errors are dropped here, as these callers need only success or failure. A test that
    // looks at the code calls openProject itself.
    bool open(AnalyzerController& controller, const wchar_t* name = L"Plant") const
    {
        int32_t code = -1;
        std::vector<std::wstring> errors;
        return controller.openProject(folder.root.c_str(), name, code, errors);
    }

    // The project open at Bearing, with its set open.
    bool openBearing(AnalyzerController& controller) const
    {
        if (!open(controller)) {
            return false;
        }
        // The two steps cannot be shortened to enterChild(2): only a child of the current node is
        // entered, and any other id leaves the position unchanged.
        controller.enterChild(1);
        controller.enterChild(2);
        return controller.openSet(2);
    }
};

// The project as the disc holds it now, as a power cut would leave it.
std::unique_ptr<ProjectAnalyser> onDisc(const Plant& plant)
{
    // A fresh object shares nothing with the controller's tree, so a state that exists only in
    // memory cannot make a check pass.
    auto project = std::make_unique<ProjectAnalyser>();
    EXPECT_EQ(project->open(plant.folder.root, L"Plant"), 0);
    return project;
}

uint8_t measuredState(const ProjectAnalyser& project, uint32_t id)
{
    const TreeNode* node = project.getNodeById(id);
    // 0xFF marks a missing node, so that it is not mistaken for 0, the state without stored
    // results. The id must be that of a measurement, since the record is used without a check.
    return node != nullptr ? node->content.measurement()->measuredState : 0xFF;
}

// The number of results of the measurement in the open set's history.
uint32_t storedResults(AnalyzerController& controller, uint32_t id)
{
    // The trend buffers are read only after the history has opened. A failed open and an absent
    // measurement both count as 0 results.
    if (!controller.openSetHistory()) {
        return 0;
    }
    for (const auto& buffer : *controller.trendBuffers()) {
        if (buffer->getNode()->id == id) {
            return buffer->index.size();
        }
    }
    return 0;
}

} // namespace

TEST(AnalyzerController, WalksTheTreeWithoutEnteringMeasurements)
{
    Plant plant;
    AnalyzerController controller;
    ASSERT_TRUE(plant.open(controller));
    EXPECT_EQ(controller.currentNode()->id, 0u);
    EXPECT_TRUE(controller.isAtTop());
    EXPECT_EQ(controller.pathText(), L"Plant");
    // A refused step returns the current node, not null, so callers have to compare the id to
    // learn whether they moved.
    EXPECT_EQ(controller.enterChild(2)->id, 0u) << "not a child of the root";
    EXPECT_EQ(controller.enterChild(1)->id, 1u);
    EXPECT_TRUE(controller.hasMachineSpeedMode());
    EXPECT_EQ(controller.machineSpeedMode(), 2);
    EXPECT_EQ(controller.enterChild(2)->id, 2u);
    EXPECT_EQ(controller.enterChild(3)->id, 2u) << "a measuring place has no children to enter";
    EXPECT_EQ(controller.pathText(), L"Plant/Fan/Bearing");
    EXPECT_EQ(controller.goToParent()->id, 1u);
    EXPECT_EQ(controller.goToParent()->id, 0u);
    EXPECT_EQ(controller.goToParent()->id, 0u) << "the top stays";
    EXPECT_FALSE(controller.hasMachineSpeedMode());
}

TEST(AnalyzerController, ChildNamesAndEdits)
{
    Plant plant;
    AnalyzerController controller;
    ASSERT_TRUE(plant.open(controller));
    controller.enterChild(1);
    controller.enterChild(2);
    // The number has two digits: Meas01 and Meas02 are taken, which makes 03 the first free one.
    EXPECT_EQ(controller.uniqueChildName(L"Meas"), L"Meas03") << "Meas1 does not block Meas01";
    EXPECT_TRUE(controller.childNameExists(L"Meas1"));
    EXPECT_FALSE(controller.childNameExists(L"meas1"));

    controller.goToParent();
    std::vector<std::wstring> errors;
    TreeNode* place = controller.addChild(L"Shaft", 2, nullptr, errors);
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->kind(), NodeMeasPlace) << "one level below a machine";
    EXPECT_EQ(controller.addChild(L"Shaft", 2, nullptr, errors), nullptr);
    // Exactly one message shows that the successful add before it left the list empty.
    EXPECT_EQ(errors, (std::vector<std::wstring> { L"Item exists" }));
    EXPECT_TRUE(controller.renameChild(place->id, L"Shaft end", errors));
    EXPECT_FALSE(controller.renameChild(99, L"X", errors));
    EXPECT_TRUE(controller.isModified());
}

TEST(AnalyzerController, OpeningAnotherProjectDropsTheFirstUnwritten)
{
    Plant plant;
    AnalyzerController controller;
    ASSERT_TRUE(plant.open(controller));
    EXPECT_EQ(analyserProjectFolder(), plant.folder.root + L"/Plant") << "recordings go beside its results";
    std::vector<std::wstring> errors;
    controller.addChild(L"Blower", 6, nullptr, errors);
    // Taken after the edit, which writes the script itself. A later time at the end would mean
    // that switching projects wrote the first one again.
    const auto before = fs::last_write_time(plant.folder / "Plant/script");
    fs::copy(plant.folder / "Plant", plant.folder / "Copy", fs::copy_options::recursive);
    ASSERT_TRUE(plant.open(controller, L"Copy"));
    EXPECT_EQ(analyserProjectFolder(), plant.folder.root + L"/Copy");
    EXPECT_FALSE(controller.isModified());
    EXPECT_EQ(fs::last_write_time(plant.folder / "Plant/script"), before);

    int32_t code = 0;
    // A failed open does not fall back to the project that was open: Copy is gone as well, and the
    // recording folder is cleared with it.
    EXPECT_FALSE(controller.openProject(plant.folder.root.c_str(), L"Gone", code, errors));
    EXPECT_NE(code, 0);
    EXPECT_FALSE(controller.hasProject());
    EXPECT_EQ(analyserProjectFolder(), L"");
}

TEST(AnalyzerController, SetsAndTheirResultsReachTheScriptWhenTheProjectCloses)
{
    Plant plant;
    AnalyzerController controller;
    ASSERT_TRUE(plant.open(controller));
    EXPECT_FALSE(controller.openSet(1)) << "a machine is no set";
    EXPECT_FALSE(controller.openSetAtMeasurement(99, 3));
    // Neither refused open leaves a half-loaded set behind.
    EXPECT_EQ(controller.set(), nullptr);
    ASSERT_TRUE(controller.openSet(2));
    EXPECT_EQ(controller.titleText(), L"Bearing");
    std::vector<DataBuffer*> active;
    EXPECT_EQ(controller.collectActiveBuffers(active), 3u);
    // The first active buffer belongs to Meas01, id 3, which is the node looked up after the
    // close.
    giveResult(*active[0], 0);
    EXPECT_TRUE(controller.anyNewResult());
    ASSERT_TRUE(controller.storeSetResults());
    controller.closeProject();
    EXPECT_TRUE(controller.isModified()) << "still known after the close";

    ProjectAnalyser reread;
    ASSERT_EQ(reread.open(plant.folder.root, L"Plant"), 0);
    EXPECT_EQ(reread.getNodeById(3)->content.measurement()->measuredState, MeasurementRecord::ResultStored);
}

TEST(AnalyzerController, SpeedsInTheirOrder)
{
    Plant plant;
    AnalyzerController controller;
    ASSERT_TRUE(plant.open(controller));
    // The default is the weakest source. The place speed of 20 replaces it, and the measured 30
    // replaces both.
    controller.setDefaultSpeed(10.0);
    EXPECT_EQ(controller.speed(), 10.0);
    controller.enterChild(6);
    controller.enterChild(7);
    ASSERT_TRUE(controller.openSet(7));
    // Written straight into the record of the open set's place, so the controller has to look at
    // the place again on the next call to speed().
    controller.set()->place()->content.measurementSet()->placeSpeed = 20.0;
    EXPECT_EQ(controller.speed(), 20.0);
    controller.setMeasuredSpeed(30.0);
    EXPECT_EQ(controller.speed(), 30.0);

    controller.goToParent();
    // Two steps up, from Motor over Pump to Plant, because Fan is a child of the root and cannot
    // be entered from Pump.
    controller.goToParent();
    controller.enterChild(1);
    // Under a speed mode neither the default of 10 nor the measured 30 is used. The speed stays 0
    // until setMachineSpeed gives one.
    EXPECT_EQ(controller.speed(), 0.0) << "a machine with a speed mode and no speed given";
    controller.setMachineSpeed(25.0);
    EXPECT_EQ(controller.speed(), 25.0);
}

TEST(AnalyzerController, SwapsOnceWhileTheHistoryOfTheSameProjectIsOpen)
{
    Plant plant;
    AnalyzerController controller;
    ASSERT_TRUE(plant.openBearing(controller));
    giveResult(*controller.set()->buffers()[0], 0);
    ASSERT_TRUE(controller.storeSetResults());
    // With the history open, two sets refer to the same project nodes. If both carried out the
    // swap, the second would undo the first and the order would be 3, 4 again.
    ASSERT_TRUE(controller.openSetHistory());
    controller.swapMeasurements(3, 4);
    controller.closeProject();
    ProjectAnalyser reread;
    ASSERT_EQ(reread.open(plant.folder.root, L"Plant"), 0);
    EXPECT_EQ(idsOf(reread.nodes), (std::vector<uint32_t> { 0, 1, 2, 4, 3, 5, 6, 7 }));
}

TEST(AnalyzerController, EditsOfTheOpenSetAndItsStoredDataReachTheProject)
{
    Plant plant;
    AnalyzerController controller;
    ASSERT_TRUE(plant.openBearing(controller));
    MeasurementRecord time;
    time.params = MeasParams(DataTypeTime);
    // The new measurement goes in after id 3, and the empty name asks for one made from its
    // parameters.
    DataBuffer* added = controller.addMeasurement(time, 3, L"", nullptr);
    ASSERT_NE(added, nullptr);
    const uint32_t addedId = added->getNode()->id;
    EXPECT_EQ(treeNodeNameText(added->getNode()), measDescriptionText(time.params)) << "named after its definition";
    EXPECT_TRUE(controller.isModified()) << "through the set";
    MeasurementSet setup;
    setup.settlingProlongation = 11;
    controller.updateSetSetup(setup);

    EXPECT_FALSE(controller.setHasStoredData());
    giveResult(*controller.set()->buffers()[0], 0);
    ASSERT_TRUE(controller.storeSetResults());
    EXPECT_TRUE(controller.setHasStoredData());
    // childHasData looks among the children of the current node, so the position has to be Fan
    // before asking about Bearing.
    controller.goToParent();
    EXPECT_TRUE(controller.childHasData(2));
    EXPECT_FALSE(controller.childHasData(1)) << "not a child of the machine";

    // The page opens a place's set from the machine's list.
    ASSERT_TRUE(controller.openSet(2));
    std::vector<std::wstring> errors;
    EXPECT_TRUE(controller.clearSetData(false, errors));
    EXPECT_FALSE(controller.setHasStoredData());
    // Meas1 never received a result, so its node is deleted and id 5 is missing from the list read
    // back.
    controller.removeMeasurement(5);
    controller.closeProject();

    ProjectAnalyser reread;
    ASSERT_EQ(reread.open(plant.folder.root, L"Plant"), 0);
    // The added node stands between 3 and 4, where it was inserted, and not at the end of the
    // place.
    EXPECT_EQ(idsOf(reread.nodes), (std::vector<uint32_t> { 0, 1, 2, 3, addedId, 4, 6, 7 }));
    EXPECT_EQ(reread.getNodeById(2)->content.measurementSet()->settlingProlongation, 11u);
}

// A power cut right after a store: the tree on the disc names the stored results, also of a
// measurement added since the project was opened, and the next store goes on from them.
TEST(AnalyzerController, AStoreIsOnTheDiscWithItsMeasurementsBeforeTheProjectCloses)
{
    Plant plant;
    // Declared outside the block because the id must outlive the first controller.
    uint32_t addedId = 0;
    {
        AnalyzerController controller;
        ASSERT_TRUE(plant.openBearing(controller));
        MeasurementRecord wideband;
        wideband.params = MeasParams(DataTypeWideband);
        DataBuffer* added = controller.addMeasurement(wideband, 5, L"Added", nullptr);
        ASSERT_NE(added, nullptr);
        addedId = added->getNode()->id;
        giveResult(*added, 0);
        giveResult(*controller.set()->buffers()[0], 0);
        ASSERT_TRUE(controller.storeSetResults());
        // The power goes: nothing more is written.
        controller.reset();
    }
    // Nothing has closed the project, so the states found here can only come from the store
    // itself.
    const auto project = onDisc(plant);
    EXPECT_EQ(measuredState(*project, addedId), MeasurementRecord::ResultStored);
    EXPECT_EQ(measuredState(*project, 3), MeasurementRecord::ResultStored);

    AnalyzerController controller;
    // This controller knows of the first result only through the script. If the script did not
    // name it, the coming store would not continue from it.
    ASSERT_TRUE(plant.openBearing(controller));
    // The measurement was added after id 5, the last in the place, so its buffer is the last one.
    // The next line confirms it.
    giveResult(*controller.set()->buffers().back(), 1);
    ASSERT_EQ(controller.set()->buffers().back()->getNode()->id, addedId);
    ASSERT_TRUE(controller.storeSetResults());
    EXPECT_EQ(storedResults(controller, addedId), 2u) << "the first result was kept, not set aside";
}

// Each edit of the tree's structure is on the disc at once, without a close.
TEST(AnalyzerController, EditsOfTheTreeAreOnTheDiscWithoutAClose)
{
    using Edit = std::function<void(AnalyzerController&, std::vector<std::wstring>&)>;
    using Check = std::function<bool(const ProjectAnalyser&)>;
    // Builds a check that looks for a node of the given name anywhere in the tree. The name is
    // copied into the lambda, so the check does not depend on how long the argument lives.
    const auto named = [](std::string_view name) {
        return [name = std::string(name)](const ProjectAnalyser& project) {
            for (const auto& node : project.nodes) {
                if (node->nameText() == name) {
                    return true;
                }
            }
            return false;
        };
    };
    // An edit must leave the error list empty, and its check sees only the tree read back from the
    // disc. Deleting Bearing has to take its measurements along, which is why that check also
    // looks for id 3.
    const struct {
        const char* what;
        uint32_t at; // the node whose children are edited
        Edit edit;
        Check check;
    } cases[] = {
        { "add", 1, [](auto& c, auto& errors) { c.addChild(L"Shaft", 2, nullptr, errors); }, named("Shaft") },
        { "copy", 1, [](auto& c, auto& errors) { c.copyChild(2, L"Bearing2", nullptr, errors); }, named("Bearing2") },
        { "rename", 1, [](auto& c, auto& errors) { c.renameChild(2, L"Drive end", errors); }, named("Drive end") },
        { "delete", 1, [](auto& c, auto& errors) { c.deleteChild(2, errors); },
            [](const ProjectAnalyser& p) { return p.getNodeById(2) == nullptr && p.getNodeById(3) == nullptr; } },
        { "move", 2, [](auto& c, auto&) { c.swapMeasurements(3, 4); },
            [](const ProjectAnalyser& p) {
                return idsOf(p.nodes) == std::vector<uint32_t> { 0, 1, 2, 4, 3, 5, 6, 7 };
            } },
        { "measurement added in the set", 2,
            [](auto& c, auto&) {
                MeasurementRecord time;
                time.params = MeasParams(DataTypeTime);
                c.addMeasurement(time, 5, L"Wave", nullptr);
            },
            named("Wave") },
        { "measurement removed from the set", 2, [](auto& c, auto&) { c.removeMeasurement(5); },
            [](const ProjectAnalyser& p) { return p.getNodeById(5) == nullptr; } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new project for each case, since the edits use fixed ids such as 2 and 5 that an
        // earlier case may have deleted or moved.
        Plant plant;
        AnalyzerController controller;
        // Position 1 needs only the walk to Fan, while the measurement edits at 2 need Bearing's
        // set open. A refused enterChild also returns a node, so here it is the open that decides
        // the result.
        ASSERT_TRUE(c.at == 1 ? plant.open(controller) && controller.enterChild(1) : plant.openBearing(controller));
        std::vector<std::wstring> errors;
        c.edit(controller, errors);
        EXPECT_TRUE(errors.empty());
        // Read while the controller is still alive and the project open, so a write made on
        // closing cannot help.
        EXPECT_TRUE(c.check(*onDisc(plant)));
        EXPECT_TRUE(controller.treeWritten());
    }
}

// A tree the disc does not take is told as a failed store; a store that the disc's tree already
// names writes nothing.
TEST(AnalyzerController, ATreeTheDiscDoesNotTakeIsAFailedStore)
{
    Plant plant;
    AnalyzerController controller;
    ASSERT_TRUE(plant.openBearing(controller));
    // The data folder is made beforehand because it could not be created inside a read-only
    // project folder. That way the result can be stored and only the script fails.
    fs::create_directory(plant.folder / "Plant/data");
    DataBuffer& first = *controller.set()->buffers()[0];
    giveResult(first, 0);
    {
        // The folder is read-only just for this block. It has to be writable again before the
        // store that is expected to succeed.
        testing_support::ReadOnlyFolder readOnly(plant.folder / "Plant");
        EXPECT_FALSE(controller.storeSetResults()) << "the result is stored, the tree naming it is not";
        EXPECT_FALSE(controller.treeWritten());
        giveResult(first, 1);
        // The failure is reported again although the measurement already has a stored result in
        // memory: what counts is whether the script was written.
        EXPECT_FALSE(controller.storeSetResults()) << "still not named on the disc";
    }
    EXPECT_EQ(measuredState(*onDisc(plant), 3), 0);
    giveResult(first, 2);
    // This store makes up for both failed ones, as it writes the tree that was still waiting.
    EXPECT_TRUE(controller.storeSetResults());
    EXPECT_TRUE(controller.treeWritten());
    EXPECT_EQ(measuredState(*onDisc(plant), 3), MeasurementRecord::ResultStored);

    giveResult(first, 3);
    {
        testing_support::ReadOnlyFolder readOnly(plant.folder / "Plant");
        EXPECT_TRUE(controller.storeSetResults()) << "the disc's tree names this store already";
        // Renaming works on children of the current node, so the position moves from Bearing to
        // Fan first.
        controller.goToParent();
        std::vector<std::wstring> errors;
        // The return value covers only the tree in memory. A caller that needs to know about the
        // disc has to ask treeWritten() afterwards.
        EXPECT_TRUE(controller.renameChild(2, L"Drive end", errors)) << "renamed in the tree";
        EXPECT_FALSE(controller.treeWritten()) << "but not on the disc";
    }
}

// Clear Data on a set whose data folder the disc will not change: the write error, and the tree
// keeps naming the results that stay.
TEST(AnalyzerController, ClearingDataTheDiscKeepsIsAWriteErrorAndClearsNothing)
{
    Plant plant;
    AnalyzerController controller;
    ASSERT_TRUE(plant.openBearing(controller));
    giveResult(*controller.set()->buffers()[0], 0);
    ASSERT_TRUE(controller.storeSetResults());
    controller.goToParent();
    std::vector<std::wstring> errors;
    {
        // Only the data folder is locked, so the script could still be written. Marking the
        // results as cleared before deleting them would therefore show up below.
        testing_support::ReadOnlyFolder readOnly(plant.folder / "Plant/data");
        EXPECT_FALSE(controller.clearChildData(2, errors));
    }
    EXPECT_EQ(errors, (std::vector<std::wstring> { interfaceErrorText(InterfaceError::Write) }));
    // The tree in memory is checked as well as the disc, as either could lose the state without
    // the other.
    EXPECT_EQ(measuredState(*controller.project(), 3), MeasurementRecord::ResultStored);
    EXPECT_EQ(measuredState(*onDisc(plant), 3), MeasurementRecord::ResultStored);
    EXPECT_TRUE(controller.childHasData(2));

    // The message of the failed attempt is removed so that the second call starts with an empty
    // list.
    errors.clear();
    EXPECT_TRUE(controller.clearChildData(2, errors));
    EXPECT_EQ(measuredState(*onDisc(plant), 3), 0) << "a clear that took place is on the disc";
    EXPECT_FALSE(controller.childHasData(2));
}

// The same from the open set's graphs: what the disc keeps stays stored, the user is told.
TEST(AnalyzerController, ClearingASetsDataTheDiscKeepsIsAWriteError)
{
    Plant plant;
    AnalyzerController controller;
    ASSERT_TRUE(plant.openBearing(controller));
    giveResult(*controller.set()->buffers()[0], 0);
    ASSERT_TRUE(controller.storeSetResults());
    controller.goToParent();
    ASSERT_TRUE(controller.openSet(2));
    std::vector<std::wstring> errors;
    {
        testing_support::ReadOnlyFolder readOnly(plant.folder / "Plant/data");
        EXPECT_FALSE(controller.clearSetData(true, errors));
    }
    EXPECT_EQ(errors, (std::vector<std::wstring> { interfaceErrorText(InterfaceError::Write) }));
    // The open set must agree with the disc after the failure, or its graphs would appear empty
    // while the files remain.
    EXPECT_TRUE(controller.setHasStoredData());
    EXPECT_EQ(measuredState(*onDisc(plant), 3), MeasurementRecord::ResultStored);

    errors.clear();
    // The same call with the same arguments, so the lock on the folder is the only difference from
    // the failure above.
    EXPECT_TRUE(controller.clearSetData(true, errors));
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(controller.setHasStoredData());
    EXPECT_EQ(measuredState(*onDisc(plant), 3), 0);
}
