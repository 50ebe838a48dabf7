/*
 * Small projects are written into a temporary module folder, and the folder-level functions are
 * asked about them by root and name, without opening the project. The summary tests delete, damage
 * or withhold "info" and check what loadProjectInfo builds from "script" and when it writes the
 * result back. The remaining tests read the first node alone and derive the paths of its notes
 * files. Order matters in several of them, because some calls create files or folders that later
 * checks look for.
 */
#include "core/project/ProjectFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/project/tests/ProjectTrees.h"
#include "testing/GoldenBytes.h"

using namespace k6200;
using namespace k6200::project_test;
using testing_support::GoldenBytes;
using testing_support::readBytes;
using testing_support::writeBytes;
namespace fs = std::filesystem;

namespace {

// A saved project without its "info".
void savePlantWithoutInfo(const ModuleFolder& folder, uint8_t stateOfC)
{
    // The state given to C decides the rebuilt summary: with 1 the tests below expect 3, with 0
    // they expect 0.
    ProjectAnalyser project;
    buildPlant(project.nodes);
    project.nodes[6]->content.measurement()->measuredState = stateOfC;
    fs::create_directory(folder / "Plant");
    // ASSERT_ macros need a function returning void. A failure here ends only this helper, and the
    // calling test goes on.
    ASSERT_EQ(project.saveAs(folder.root, L"Plant"), 0);
    fs::remove(folder / "Plant/info");
}

TEST(ProjectSummary, LoadRebuildsAMissingInfoOnceAndThenReadsIt)
{
    ModuleFolder folder;
    savePlantWithoutInfo(folder, 1);
    ProjectInfo info;
    loadProjectInfo(folder.root, L"Plant", info);
    EXPECT_EQ(info.measuredState, 3);
    EXPECT_EQ(info.firstNodeKind, NodeRoot);
    ASSERT_EQ(readBytes(folder / "Plant/info").size(), 25u);

    // The cached summary answers without the tree.
    fs::remove(folder / "Plant/script");
    // With the script gone a second rebuild could not find the tree, so 3 and the same saved time
    // can only come from the stored info.
    ProjectInfo cached;
    loadProjectInfo(folder.root, L"Plant", cached);
    EXPECT_EQ(cached.measuredState, 3);
    EXPECT_EQ(cached.savedTime.dwLowDateTime, info.savedTime.dwLowDateTime);
}

TEST(ProjectSummary, AnUnmeasuredMeasurementMakesTheRebuiltStateZero)
{
    ModuleFolder folder;
    savePlantWithoutInfo(folder, 0);
    ProjectInfo info;
    // Starting from 7 shows that the 0 is written by the load and is not left over from the
    // constructor.
    info.measuredState = 7;
    loadProjectInfo(folder.root, L"Plant", info);
    EXPECT_EQ(info.measuredState, 0);
}

TEST(ProjectSummary, UnreadableInfoIsRebuilt)
{
    // A complete info has 4 + 4 + 4 + 1 + 4 + 8 = 25 bytes. The first two entries have that length
    // and differ from an accepted one in a single field, the leading characters or the number
    // after them. The other two break off after 13 and 2 bytes.
    const std::vector<std::vector<uint8_t>> damaged = {
        GoldenBytes().chars("INFX").u32(1).u32(17).u8(1).u32(2).zeros(8),
        GoldenBytes().chars("INFO").u32(2).u32(17).u8(1).u32(2).zeros(8),
        GoldenBytes().chars("INFO").u32(1).u32(17).u8(1),
        GoldenBytes().chars("IN"),
    };
    for (const auto& bytes : damaged) {
        ModuleFolder folder;
        savePlantWithoutInfo(folder, 1);
        writeBytes(folder / "Plant/info", bytes);
        ProjectInfo info;
        // The plain reader refuses the bytes and repairs nothing; the rebuild and the new 25-byte
        // file come from loadProjectInfo.
        EXPECT_FALSE(readProjectInfo(platform::widePath(folder / "Plant"), info));
        loadProjectInfo(folder.root, L"Plant", info);
        EXPECT_EQ(info.measuredState, 3);
        EXPECT_EQ(readBytes(folder / "Plant/info").size(), 25u);
    }
}

TEST(ProjectSummary, OlderOrMissingScriptGivesDefaultsAndWritesNothing)
{
    ModuleFolder folder;
    fs::create_directory(folder / "Old");
    writeBytes(folder / "Old/script", GoldenBytes().u32(4).u32(0).u32(91).zeros(87));
    fs::create_directory(folder / "Empty");
    for (const wchar_t* name : { L"Old", L"Empty" }) {
        ProjectInfo info;
        // Non-zero values go in, so the zeros below prove that the load resets them.
        info.measuredState = 1;
        info.firstNodeKind = 2;
        loadProjectInfo(folder.root, name, info);
        EXPECT_EQ(info.measuredState, 0);
        EXPECT_EQ(info.firstNodeKind, 0u);
    }
    EXPECT_FALSE(fs::exists(folder / "Old/info"));
    EXPECT_FALSE(fs::exists(folder / "Empty/info"));

    // A folder without a script gives defaults, but a project without a folder leaves the caller's
    // values alone.
    ProjectInfo untouched;
    untouched.firstNodeKind = 2;
    loadProjectInfo(folder.root, L"Missing", untouched);
    EXPECT_EQ(untouched.firstNodeKind, 2u);
}

TEST(ProjectFirstNode, ReadAloneFromTheScript)
{
    ModuleFolder folder;
    savePlantWithoutInfo(folder, 1);
    TreeNode node;
    ASSERT_TRUE(readFirstNode(folder.root, L"Plant", node));
    EXPECT_EQ(node.nameText(), "Plant");
    EXPECT_EQ(readFirstNodeKind(folder.root, L"Plant"), NodeRoot);

    // A script that cannot be read and a missing project both give NodeMeasurement as the kind, so
    // that answer alone does not prove that a first node was read.
    writeBytes(folder / "Plant/script", GoldenBytes().u32(4).u32(0).u32(91).zeros(87));
    EXPECT_FALSE(readFirstNode(folder.root, L"Plant", node));
    EXPECT_EQ(readFirstNodeKind(folder.root, L"Plant"), NodeMeasurement);
    EXPECT_EQ(readFirstNodeKind(folder.root, L"Missing"), NodeMeasurement);
}

TEST(ProjectNotices, PathsOfTheNotesFiles)
{
    ModuleFolder folder;
    ProjectAnalyser project;
    // The node's id 12 reappears in the file name, padded to five digits as 00012. A longer id
    // such as 123456 is written out in full.
    project.nodes.push_back(makeNode(12, 12, NodeMeasPlace, "Place"));
    fs::create_directory(folder / "P");
    ASSERT_EQ(project.saveAs(folder.root, L"P"), 0);
    const std::wstring notices = platform::widePath(folder / "P/notices");

    // This must come before firstNodeNoticesPath, which creates the notices folder as a side
    // effect.
    EXPECT_FALSE(firstNodeHasNotices(folder.root, L"P"));
    EXPECT_FALSE(fs::exists(folder / "P/notices")) << "asking does not make the folder";
    EXPECT_EQ(firstNodeNoticesPath(folder.root, L"P"), notices + L"/Notices_00012.txt");
    EXPECT_TRUE(fs::is_directory(folder / "P/notices"));
    EXPECT_EQ(noticesFilePathFor(folder.root, L"P", 123456), notices + L"/Notices_123456.txt");

    writeBytes(folder / "P/notices/Notices_00012.txt", { 'x' });
    EXPECT_TRUE(firstNodeHasNotices(folder.root, L"P"));
    EXPECT_TRUE(noticesFileExists(notices, 12));
    EXPECT_FALSE(noticesFileExists(notices, 13));
    EXPECT_FALSE(noticesFileExists(notices + L"x", 12));

    // For a missing project the path is empty and no folder is made; a name that leaves the root
    // gets an empty path too.
    EXPECT_EQ(noticesFolderPath(folder.root, L"Missing"), L"");
    EXPECT_FALSE(fs::exists(folder / "Missing"));
    EXPECT_EQ(noticesFilePathFor(folder.root, L"..", 1), L"");
    EXPECT_EQ(firstNodeNoticesPath(folder.root, L"Missing"), L"");
}

} // namespace
