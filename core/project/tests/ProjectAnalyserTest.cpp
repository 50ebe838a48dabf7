/*
 * Saves, creates and opens projects in temporary folders and checks the result codes, the bytes of
 * the "script" and "info" files and the node list in memory. A script is an 8-byte header followed
 * by the node blocks in list order, so the sizes that savePlant returns tell the tests where a
 * block starts and where to damage it. A script cut short in its last node still opens, while a
 * damaged node further up fails the open. An interrupted save must leave info and script in
 * agreement.
 */
#include "core/project/ProjectAnalyser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/project/ProjectFolder.h"
#include "core/project/tests/ProjectTrees.h"
#include "core/util/FileTime.h"
#include "testing/GoldenBytes.h"
#include "testing/KillAtFileChange.h"

using namespace k6200;
using namespace k6200::project_test;
using testing_support::GoldenBytes;
using testing_support::readBytes;
using testing_support::writeBytes;
namespace fs = std::filesystem;

namespace {

// Joins the halves into one number so that times compare with plain operators. The cast comes
// before the shift because moving a 32-bit value by 32 is undefined.
uint64_t ticks(const FILETIME& time)
{
    return static_cast<uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

// Reads eight bytes stored low byte first. Going down from the highest, each step shifts the
// earlier bytes up, so 02 01 followed by zeros gives 0x0102. The index is signed so that the loop
// can end below zero, and offset + 8 must not pass the end of bytes.
uint64_t readU64At(const std::vector<unsigned char>& bytes, size_t offset)
{
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i) {
        value = value << 8 | bytes[offset + static_cast<size_t>(i)];
    }
    return value;
}

// Saves the plant tree as root/name and returns the sizes of its node blocks in list order.
std::vector<uint32_t> savePlant(const ModuleFolder& folder, const std::wstring& name)
{
    ProjectAnalyser project;
    buildPlant(project.nodes);
    // ASSERT returns without a value, so a function with a result has to use EXPECT.
    EXPECT_EQ(project.create(folder.root, name), 0);
    std::vector<uint32_t> sizes;
    for (const auto& node : project.nodes) {
        sizes.push_back(node->blockSize());
    }
    return sizes;
}

TEST(ProjectAnalyserFiles, RootOnlyProjectWritesTheSpecifiedScriptAndInfo)
{
    ModuleFolder folder;
    ProjectAnalyser project;
    project.nodes.push_back(makeNode(0, 0, NodeRoot, "Plant"));
    const uint64_t before = ticks(fileTimeNow());
    ASSERT_EQ(project.create(folder.root, L"New"), 0);
    const uint64_t after = ticks(fileTimeNow());
    EXPECT_EQ(project.isOpen, 1);

    const std::vector<uint8_t> script = GoldenBytes()
                                            .u32(5)
                                            .u32(0)
                                            .u32(91) // root node block: 79 + a 12-byte content block
                                            .u32(0)
                                            .chars("Plant")
                                            .zeros(45)
                                            .u32(0)
                                            .u32(0)
                                            .u32(0)
                                            .u32(0)
                                            .u32(12)
                                            .u32(0)
                                            .u32(4)
                                            .u32(0)
                                            .u8(0);
    // 8 header bytes plus the 91 of the block, in which the name fills a 50-byte field: 5 letters
    // and 45 zeros.
    ASSERT_EQ(script.size(), 99u);
    EXPECT_EQ(readBytes(folder / "New/script"), script);

    const auto info = readBytes(folder / "New/info");
    ASSERT_EQ(info.size(), 25u);
    // "INFO" and a number take 8 bytes, then comes the 17-byte record: its size at 8, the state at
    // 12, the kind at 13 and the time from 17 to 24.
    const std::vector<uint8_t> head = GoldenBytes().chars("INFO").u32(1).u32(17).u8(0).u32(0);
    EXPECT_EQ(std::vector<uint8_t>(info.begin(), info.begin() + 17), head);
    EXPECT_GE(readU64At(info, 17), before);
    EXPECT_LE(readU64At(info, 17), after);
}

TEST(ProjectAnalyserFiles, InfoSumsTheMeasuredStates)
{
    struct Case {
        std::vector<uint8_t> states;
        uint8_t expected;
    };
    // One 0 makes the whole project 0, wherever it stands; otherwise a 3 outweighs the 1s. A
    // project without measurements gives 0.
    const Case cases[] = {
        { {}, 0 },
        { { 1, 1, 1 }, 1 },
        { { 1, 3, 1 }, 3 },
        { { 1, 0, 3 }, 0 },
        { { 3, 1, 0 }, 0 },
    };
    for (const Case& c : cases) {
        ModuleFolder folder;
        ProjectAnalyser project;
        project.nodes.push_back(makeNode(0, 0, NodeMeasPlace, "Place"));
        uint32_t id = 1;
        for (uint8_t state : c.states) {
            project.nodes.push_back(makeMeasurement(id++, 0, "m", state));
        }
        // create clears the measured states, which would wipe the values under test, so the folder
        // is made here and saveAs is used.
        fs::create_directory(folder / "P");
        ASSERT_EQ(project.saveAs(folder.root, L"P"), 0);
        const auto info = readBytes(folder / "P/info");
        ASSERT_EQ(info.size(), 25u);
        EXPECT_EQ(info[12], c.expected);
        EXPECT_EQ(info[13], NodeMeasPlace) << "first node kind";
    }
}

TEST(ProjectAnalyserFiles, SavedTreeOpensAsItWasSaved)
{
    ModuleFolder folder;
    savePlant(folder, L"Plant");
    ProjectAnalyser project;
    ASSERT_EQ(project.open(folder.root, L"Plant"), 0);
    EXPECT_EQ(project.isOpen, 1);
    EXPECT_EQ(project.root, folder.root);
    EXPECT_EQ(project.name, L"Plant");
    EXPECT_EQ(idsOf(project.nodes), (std::vector<uint32_t> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }));
    EXPECT_EQ(namesOf(project.nodes),
        (std::vector<std::string> { "Plant", "M1", "P1", "A", "B", "P2", "C", "M2", "P3", "D" }));
    EXPECT_EQ(project.nodes[6]->parentId, 5u);
    EXPECT_EQ(project.nodes[8]->kind(), NodeMeasPlace);
    // A new project starts without results.
    EXPECT_EQ(project.nodes[4]->content.measurement()->measuredState, 0);
}

TEST(ProjectAnalyserFiles, OpenReportsWhatIsWrongWithTheScript)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t code;
        bool keepsAddress;
    };
    // Fewer than 8 bytes, an older version and a newer one each have their own code, and the
    // address stays set. Code 21, for a good header without nodes, also clears the address.
    const Case cases[] = {
        { "shorter than the header", GoldenBytes().u32(5).u8(0), 2, true },
        { "version 4", GoldenBytes().u32(4).u32(0), 4, true },
        { "version 3", GoldenBytes().u32(3).u32(0), 4, true },
        { "version 6", GoldenBytes().u32(6).u32(0), 3, true },
        { "no node", GoldenBytes().u32(5).u32(0), 21, false },
    };
    for (const Case& c : cases) {
        ModuleFolder folder;
        fs::create_directory(folder / "P");
        writeBytes(folder / "P/script", c.bytes);
        ProjectAnalyser project;
        EXPECT_EQ(project.open(folder.root, L"P"), c.code) << c.what;
        EXPECT_EQ(project.isOpen, 0) << c.what;
        EXPECT_TRUE(project.nodes.empty()) << c.what;
        EXPECT_EQ(project.name.empty(), !c.keepsAddress) << c.what;
    }

    ModuleFolder folder;
    ProjectAnalyser project;
    EXPECT_EQ(project.open(folder.root, L"Missing"), 26);
    // A name that climbs out of the root gets code 12, not the 26 of a missing project.
    EXPECT_EQ(project.open(folder.root, L"../Missing"), 12);
}

TEST(ProjectAnalyserFiles, LastNodeCutShortByACrashIsDropped)
{
    ModuleFolder folder;
    const std::vector<uint32_t> sizes = savePlant(folder, L"Plant");
    const auto whole = readBytes(folder / "Plant/script");
    const size_t lastStart = whole.size() - sizes.back();
    // Cut inside the size field, in the name, inside the content and one byte short of the end.
    for (size_t cut : { lastStart + 2, lastStart + 20, lastStart + 100, whole.size() - 1 }) {
        // Each cut leaves the first nine blocks whole, so open succeeds with nine of the ten
        // nodes.
        writeBytes(folder / "Plant/script", std::vector<unsigned char>(whole.begin(), whole.begin() + cut));
        ProjectAnalyser project;
        EXPECT_EQ(project.open(folder.root, L"Plant"), 0) << cut;
        EXPECT_EQ(project.nodes.size(), 9u) << cut;
        EXPECT_EQ(project.isOpen, 1);
    }
}

TEST(ProjectAnalyserFiles, NodeDamagedInsideTheFileFailsTheOpen)
{
    ModuleFolder folder;
    const std::vector<uint32_t> sizes = savePlant(folder, L"Plant");
    auto bytes = readBytes(folder / "Plant/script");
    // The second node claims fewer bytes than its fields take.
    const size_t second = 8 + sizes[0];
    bytes[second] = 40;
    // The true size may need two bytes, so the second is cleared to make it exactly 40, well below
    // the 79 bytes around a node's content.
    bytes[second + 1] = 0;
    writeBytes(folder / "Plant/script", bytes);
    ProjectAnalyser project;
    // More blocks follow this one, so it cannot be taken for a cut-off tail; open fails and leaves
    // no nodes and no address.
    EXPECT_EQ(project.open(folder.root, L"Plant"), 20);
    EXPECT_TRUE(project.nodes.empty());
    EXPECT_TRUE(project.root.empty());
}

TEST(ProjectAnalyserFiles, SaveNeedsASafeAddress)
{
    ModuleFolder folder;
    ProjectAnalyser project;
    buildPlant(project.nodes);
    // 18 stands for an incomplete address, with root or name missing. Once both are set, a name
    // that leaves the root gives 12: a/../../b goes down one level and up two.
    EXPECT_EQ(project.save(), 18);
    project.root = folder.root;
    EXPECT_EQ(project.save(), 18);
    project.name = L"..";
    EXPECT_EQ(project.save(), 12);
    EXPECT_EQ(project.saveAs(folder.root, L"a/../../b"), 12);
    EXPECT_EQ(project.create(folder.root, L"../Escaped"), 12);
    // Refusal has to come before the first write, so neither the root nor the folder above it may
    // gain anything.
    EXPECT_TRUE(fs::is_empty(folder.dir.path()));
    EXPECT_FALSE(fs::exists(folder.dir.path().parent_path() / "Escaped"));
}

TEST(ProjectAnalyserFiles, FailedSaveLeavesTheOldScriptWhole)
{
    ModuleFolder folder;
    // The "script" path is as long as the system allows: the file beside it that a save writes
    // first gets a longer name and cannot be made.
    const fs::path deep = makeFolderOfLength(folder.dir.path(), 4095 - std::string("/P/script").size());
    fs::create_directory(deep / "P");
    // With the closing zero this fills Linux's limit of 4096 bytes, so even one more character is
    // refused.
    ASSERT_EQ((deep / "P/script").string().size(), 4095u);
    const std::wstring root = platform::widePath(deep);

    ProjectAnalyser project;
    buildPlant(project.nodes);
    const std::vector<uint8_t> old = GoldenBytes().u32(5).u32(0).append(GoldenBytes().u32(91).zeros(87));
    writeBytes(deep / "P/script", old);
    EXPECT_NE(project.saveAs(root, L"P"), 0);
    EXPECT_EQ(readBytes(deep / "P/script"), old);
    EXPECT_FALSE(fs::exists(deep / "P/info"));
}

// "info" summarises "script": whichever file change a crash interrupts, a project list must not
// show a state that the tree does not have.
TEST(ProjectAnalyserFiles, AKilledSaveLeavesInfoAgreeingWithTheScript)
{
    // n is the file change at which the save is killed. With two changes, rounds 1 and 2 are
    // killed and round 3 runs through and ends the loop.
    int n = 1;
    for (;; ++n) {
        SCOPED_TRACE(n);
        ModuleFolder folder;
        ProjectAnalyser project;
        project.nodes.push_back(makeNode(0, 0, NodeMeasPlace, "Place"));
        project.nodes.push_back(makeMeasurement(1, 0, "a", 0));
        project.nodes.push_back(makeMeasurement(2, 0, "b", 0));
        fs::create_directory(folder / "P");
        // The whole project with state 0 is on disk before the kill, so each reopening must find
        // either that tree or the new one with state 1.
        ASSERT_EQ(project.saveAs(folder.root, L"P"), 0);
        for (uint32_t id : { 1, 2 }) {
            project.getNodeById(id)->content.measurement()->measuredState = 1;
        }
        const bool killed = testing_support::runKilledAtFileChange(n, [&project] { project.save(); });

        ProjectAnalyser reopened;
        ASSERT_EQ(reopened.open(folder.root, L"P"), 0);
        const uint8_t scriptState = reopened.getNodeById(1)->content.measurement()->measuredState;
        // Both nodes were changed together, so different states would mean a script half old and
        // half new.
        EXPECT_EQ(reopened.getNodeById(2)->content.measurement()->measuredState, scriptState);
        ProjectInfo info;
        loadProjectInfo(folder.root, L"P", info);
        EXPECT_EQ(info.measuredState, scriptState);
        if (!killed) {
            EXPECT_EQ(scriptState, 1);
            break;
        }
    }
    // The last round is not killed, so the save made n - 1 changes; n > 2 means that at least one
    // kill fell between two of them.
    EXPECT_GT(n, 2) << "the save changes files more than once";
}

TEST(ProjectAnalyserFiles, CreateRefusesAnExistingFolderAndStartsWithoutResults)
{
    ModuleFolder folder;
    fs::create_directory(folder / "Old");
    writeBytes(folder / "Old/keep", { 1, 2, 3 });
    ProjectAnalyser project;
    buildPlant(project.nodes);
    // An existing folder is refused with 9 and left as it was, even though it holds no script.
    EXPECT_EQ(project.create(folder.root, L"Old"), 9);
    EXPECT_EQ(readBytes(folder / "Old/keep"), (std::vector<unsigned char> { 1, 2, 3 }));
    EXPECT_FALSE(fs::exists(folder / "Old/script"));

    // Node 6 is out of the route, so create drops it from the list in memory as well; node 4 loses
    // its old results.
    project.nodes[6]->content.measurement()->inRoute = 0;
    project.nodes[4]->content.measurement()->statistics.state = NodeStatistics::FromResult;
    ASSERT_EQ(project.create(folder.root, L"New"), 0);
    EXPECT_EQ(idsOf(project.nodes), (std::vector<uint32_t> { 0, 1, 2, 3, 4, 5, 7, 8, 9 }));
    for (const auto& node : project.nodes) {
        if (const MeasurementRecord* measurement = node->content.measurement()) {
            EXPECT_EQ(measurement->measuredState, 0);
            EXPECT_EQ(measurement->statistics.state, NodeStatistics::Changed);
        }
    }
}

} // namespace
