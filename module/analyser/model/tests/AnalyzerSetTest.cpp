/*
 * Exercises AnalyzerSet directly on a ProjectAnalyser, without a controller in between. A set
 * sorts the measurements of a place into buffers, which can take results, and idle nodes, which
 * stay visible by name. It works on the project's own nodes, so its inserts, replacements and
 * swaps appear in the project's list at once, and the tests compare both orders. Results go from a
 * buffer through storeResults into data files, which a second set can then open as history.
 */
#include "module/analyser/model/AnalyzerSet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "module/analyser/model/tests/AnalyserFixture.h"
#include "testing/SyncTrace.h"

using namespace k6200;
using namespace k6200::project_test;
using analyser_test::giveResult;
using analyser_test::measurementOf;
namespace fs = std::filesystem;

namespace {

// Place(0) [Acc(1) wideband, Acc01(2) out of the route, Cross(3) no results, Spec(4)]
struct SetProject {
    ModuleFolder folder;
    ProjectAnalyser project;

    SetProject()
    {
        project.nodes.push_back(makeNode(0, 0, NodeMeasPlace, "Place"));
        project.nodes.push_back(measurementOf(1, 0, "Acc", DataTypeWideband));
        // The trailing 0 takes this measurement out of the route, so load() with true leaves it
        // idle and with false gives it a buffer.
        project.nodes.push_back(measurementOf(2, 0, "Acc01", DataTypeWideband, 0));
        project.nodes.push_back(measurementOf(3, 0, "Cross", DataTypeCrossSpec));
        project.nodes.push_back(measurementOf(4, 0, "Spec", DataTypeSpec));
        // Written as it stands: a new project would drop the measurement out of the route.
        fs::create_directories(folder / "Set");
        EXPECT_EQ(project.saveAs(folder.root, L"Set"), 0);
    }
    // The place is the first node, and no edit in these tests moves it. Nodes are held by pointer,
    // so the address stays good while others are inserted.
    TreeNode* place() { return project.nodes.front().get(); }
};

std::vector<uint32_t> bufferIds(const AnalyzerSet& set)
{
    std::vector<uint32_t> ids;
    for (const auto& buffer : set.buffers()) {
        ids.push_back(buffer->getNode()->id);
    }
    return ids;
}

std::vector<uint32_t> idleIds(const AnalyzerSet& set)
{
    std::vector<uint32_t> ids;
    for (const TreeNode* node : set.idleNodes()) {
        ids.push_back(node->id);
    }
    return ids;
}

} // namespace

TEST(AnalyzerSet, LoadsActiveMeasurementsAndKeepsTheOthersVisible)
{
    SetProject p;
    AnalyzerSet set;
    ASSERT_TRUE(set.load(&p.project, p.place(), true));
    EXPECT_EQ(bufferIds(set), (std::vector<uint32_t> { 1, 4 }));
    EXPECT_EQ(idleIds(set), (std::vector<uint32_t> { 2, 3 })) << "out of the route, and a type without results";
    EXPECT_TRUE(set.nameExists(L"Acc01"));
    EXPECT_TRUE(set.nameExists(L"Cross"));
    EXPECT_FALSE(set.nameExists(L"acc")) << "case matters";
    // Acc01 is idle but its name still counts as taken, so the first free number is 02.
    EXPECT_EQ(set.uniqueName(L"Acc"), L"Acc02");

    // Loading again replaces the earlier contents. Cross stays without a buffer, because its type
    // gives no results whatever the route says.
    ASSERT_TRUE(set.load(&p.project, p.place(), false));
    EXPECT_EQ(bufferIds(set), (std::vector<uint32_t> { 1, 2, 4 }));
    EXPECT_FALSE(set.load(&p.project, p.project.nodes[1].get(), false)) << "a measurement is no place";

    ASSERT_TRUE(set.loadMeasurement(&p.project, p.place(), 4));
    EXPECT_EQ(bufferIds(set), (std::vector<uint32_t> { 4 }));
    EXPECT_TRUE(set.idleNodes().empty());
    EXPECT_TRUE(set.isSingle());
    // An unknown measurement is not a failed load, so a caller has to look at the buffers to
    // notice it.
    ASSERT_TRUE(set.loadMeasurement(&p.project, p.place(), 99));
    EXPECT_TRUE(set.buffers().empty()) << "no such child: an empty set";
}

TEST(AnalyzerSet, InsertsReplacesAndRemovesInProjectOrder)
{
    SetProject p;
    AnalyzerSet set;
    ASSERT_TRUE(set.load(&p.project, p.place(), true));
    MeasurementRecord time;
    time.params = MeasParams(DataTypeTime);
    time.view.primaryCursor = 1;
    // Inserted after id 1 in both lists. In the project it therefore comes before the idle Acc01,
    // which the buffer order does not show.
    DataBuffer* added = set.addMeasurement(time, 1, L"Wave", nullptr);
    ASSERT_NE(added, nullptr);
    const uint32_t waveId = added->getNode()->id;
    EXPECT_EQ(bufferIds(set), (std::vector<uint32_t> { 1, waveId, 4 }));
    EXPECT_EQ(namesOf(p.project.nodes), (std::vector<std::string> { "Place", "Acc", "Wave", "Acc01", "Cross", "Spec" }));
    EXPECT_EQ(added->nodeRecord().view.primaryCursor, 0) << "a fresh view from the spectrum settings";
    EXPECT_TRUE(set.isModified());

    // Acc holds a stored result: replaced by another type, its node stays out of the route.
    giveResult(*set.buffers()[0], 0);
    // The stored result decides what follows: a measurement with data keeps its node when it is
    // replaced, one without data loses it.
    ASSERT_TRUE(set.storeResults());
    MeasurementRecord spectrum;
    spectrum.params = MeasParams(DataTypeSpec);
    DataBuffer* replaced = set.replaceMeasurement(spectrum, 1, false);
    ASSERT_NE(replaced, nullptr);
    const uint32_t newId = replaced->getNode()->id;
    EXPECT_EQ(bufferIds(set), (std::vector<uint32_t> { newId, waveId, 4 }));
    EXPECT_EQ(replaced->getNode()->nameText(), "Acc") << "the old name stays without rename";
    // The new node stands directly behind the old one, and both are now called Acc. Its buffer
    // takes the old buffer's place, while node 1 joins the end of the idle list.
    EXPECT_EQ(idsOf(p.project.nodes), (std::vector<uint32_t> { 0, 1, newId, waveId, 2, 3, 4 }));
    EXPECT_EQ(p.project.getNodeById(1)->content.measurement()->inRoute, 0);
    EXPECT_EQ(idleIds(set), (std::vector<uint32_t> { 2, 3, 1 }));

    // Wave has no data: a compatible definition keeps the buffer, removal deletes the node.
    MeasurementRecord longer = time;
    EXPECT_EQ(set.replaceMeasurement(longer, waveId, false), added);
    set.removeMeasurement(waveId);
    EXPECT_EQ(p.project.getNodeById(waveId), nullptr);
    EXPECT_EQ(bufferIds(set), (std::vector<uint32_t> { newId, 4 }));

    // The two nodes change places and the idle ones between them stay: 1, new, 2, 3, 4 becomes 1,
    // 4, 2, 3, new.
    ASSERT_TRUE(set.swapMeasurements(newId, 4, true));
    EXPECT_EQ(bufferIds(set), (std::vector<uint32_t> { 4, newId }));
    EXPECT_EQ(idsOf(p.project.nodes), (std::vector<uint32_t> { 0, 1, 4, 2, 3, newId }));
}

// The first store into a project makes its "data" folder, which is on the disc with its name in the
// project's folder before the results are called stored.
TEST(AnalyzerSet, AStoreThatMakesTheDataFolderPutsItOnTheDiscBeforeItSaysStored)
{
    SetProject p;
    AnalyzerSet set;
    ASSERT_TRUE(set.load(&p.project, p.place(), true));
    giveResult(*set.buffers()[0], 10);
    // The folder must be absent at first, or the store would have no folder to make and the trace
    // nothing to show.
    ASSERT_FALSE(fs::exists(p.folder / "Set/data"));
    std::vector<testing_support::DiscCall> trace;
    // The traced function reports 0 for success, so the bool is turned round.
    ASSERT_EQ(testing_support::runNotingSyncs([&] { return set.storeResults() ? 0 : 1; }, trace), 0);
    // The recorded calls are checked because a folder that merely exists afterwards does not prove
    // it was synced in time.
    EXPECT_EQ(testing_support::madeFolderFault(trace, p.folder / "Set/data"), "");
}

TEST(AnalyzerSet, StoresNewResultsAndTellsTheirTimes)
{
    SetProject p;
    AnalyzerSet set;
    ASSERT_TRUE(set.load(&p.project, p.place(), true));
    EXPECT_FALSE(set.anyNewResult());
    giveResult(*set.buffers()[0], 10);
    giveResult(*set.buffers()[1], 20, false);
    EXPECT_TRUE(set.anyNewResult());
    FILETIME time {};
    ASSERT_TRUE(set.storeTime(time));
    // The second argument of giveResult is in seconds from a fixed base. With results at 10 and 20
    // the store time is that of the 10.
    EXPECT_EQ(fileTimeTicks(time), 133'000'000'000'000'000 + 10 * kFileTimeTicksPerSecond);

    // A data file that cannot be written fails that buffer only.
    fs::create_directories(p.folder / "Set/data/Data_00004.bin");
    // A folder now stands where the data file of node 4 belongs. Node 1 is still written, but one
    // failed buffer makes the whole call false.
    EXPECT_FALSE(set.storeResults());
    EXPECT_TRUE(p.project.hasData(1));
    EXPECT_FALSE(set.buffers()[0]->unsaved);
    EXPECT_TRUE(set.buffers()[1]->unsaved) << "the result whose file could not be written stays unsaved";
    EXPECT_TRUE(set.anyNewResult());
    EXPECT_TRUE(set.hasStoredData());
    EXPECT_TRUE(set.anyHasData());

    // A second set sees only what reached the files. Node 1 alone has a result, so first and last
    // are the same time.
    AnalyzerSet history;
    ASSERT_TRUE(history.load(&p.project, p.place(), false));
    ASSERT_TRUE(history.openDataFiles());
    FILETIME first {};
    FILETIME last {};
    history.timeRange(first, last);
    EXPECT_EQ(fileTimeTicks(first), 133'000'000'000'000'000 + 10 * kFileTimeTicksPerSecond);
    EXPECT_EQ(fileTimeTicks(last), fileTimeTicks(first));

    AnalyzerSet empty;
    ASSERT_TRUE(empty.load(&p.project, p.place(), true));
    fs::remove_all(p.folder / "Set/data");
    ASSERT_TRUE(empty.openDataFiles());
    empty.timeRange(first, last);
    // With no results the range keeps its starting values, first at the maximum and last at 0. A
    // first later than last thus means an empty range.
    EXPECT_EQ(fileTimeTicks(first), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(fileTimeTicks(last), 0);
}

TEST(AnalyzerSet, ChannelsInUseAndSetUpUpdates)
{
    SetProject p;
    uint8_t second = 2;
    // Set before the load. Spec's channel 2 then marks index 2, and Acc, left at its default,
    // marks index 0.
    p.project.nodes[4]->content.measurement()->params.setChannel1(&second);
    AnalyzerSet set;
    ASSERT_TRUE(set.load(&p.project, p.place(), true));
    AnalyzerSet::ChannelFlags ac {}, dc {}, acPairs {}, dcPairs {};
    set.usedChannels(ac, dc, acPairs, dcPairs);
    EXPECT_EQ(ac, (AnalyzerSet::ChannelFlags { 1, 0, 1, 0 }));
    EXPECT_EQ(dc, (AnalyzerSet::ChannelFlags { 0, 0, 0, 0 }));

    MeasurementSet setup;
    setup.settlingProlongation = 7;
    // Changed in the project after the load, so updateSetup has to keep the place's current speed
    // and not the one in the setup it is given.
    p.place()->content.measurementSet()->placeSpeed = 24.5;
    set.updateSetup(setup);
    EXPECT_EQ(p.place()->content.measurementSet()->settlingProlongation, 7u);
    EXPECT_EQ(p.place()->content.measurementSet()->placeSpeed, 24.5) << "the stored place speed stays";
    // A nonzero key marks the place as belonging to the PC program. Its setup is then left alone,
    // so the 9 is ignored and the 7 stays.
    p.place()->externalKey1 = 5;
    setup.settlingProlongation = 9;
    set.updateSetup(setup);
    EXPECT_EQ(p.place()->content.measurementSet()->settlingProlongation, 7u) << "a place of the PC program";
}
