/*
 * Checks how the table of paths is composed from a program file, an optional data folder and a
 * start time. The cases built with compose work on path text with invented folders. One case goes
 * through build and current, which share a table for the process, and compares the directory tree
 * before and after. The rest cover the names that may go into a path and the running program's own
 * file.
 */
#include "core/paths/PathTable.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "core/files/PathText.h"
#include "platform/FsPath.h"
#include "testing/TempDir.h"

using k6200::PathTable;
using testing_support::TempDir;

namespace {

// A fixed time makes the startTime text predictable; its one-digit month, day, hour, minute and
// second show the zero padding.
const SYSTEMTIME startTime = makeSystemTime(2024, 3, 7, 9, 5, 2);

std::vector<std::filesystem::path> treeOf(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        entries.push_back(entry.path());
    }
    // Directory iteration has no specified order, so two listings can be compared only once they
    // are sorted.
    std::sort(entries.begin(), entries.end());
    return entries;
}

} // namespace

// The empty second argument stands for no data folder. The data then hangs on the parent of the
// program's folder: /opt/Inst/Bin gives the root /opt/Inst, with data and ORV_DISC under it.
TEST(PathTableTest, WithoutADataFolderTheDataAndTheDiscLieBesideTheProgramFolder)
{
    const PathTable t = PathTable::compose(L"/opt/Inst/Bin/prog", L"", startTime);
    EXPECT_EQ(t.programFile, L"/opt/Inst/Bin/prog");
    EXPECT_EQ(t.programDrive, L"");
    EXPECT_EQ(t.programFolder, L"/opt/Inst/Bin");
    EXPECT_EQ(t.rootFolder, L"/opt/Inst");
    EXPECT_EQ(t.dataFolder, L"/opt/Inst/data");
    EXPECT_EQ(t.discFolder, L"/opt/Inst/ORV_DISC");
    EXPECT_EQ(t.dataFolderOption, L"");
    EXPECT_EQ(t.startTime, L"2024_03_07_09_05_02");
    EXPECT_EQ(t.settingsFile, L"/opt/Inst/data/Orv.cfg");
}

// The given folder is taken as it is, with no data sub-folder added, and the settings file moves
// with it.
TEST(PathTableTest, ADataFolderReplacesTheDataAndLeavesNoDiscFolder)
{
    const PathTable t = PathTable::compose(L"/opt/Inst/Bin/prog", L"/media/meas", startTime);
    EXPECT_EQ(t.dataFolder, L"/media/meas");
    EXPECT_EQ(t.settingsFile, L"/media/meas/Orv.cfg");
    EXPECT_EQ(t.discFolder, L"");
    EXPECT_EQ(t.dataFolderOption, L"/media/meas");
    EXPECT_EQ(t.rootFolder, L"/opt/Inst");
}

// The parent of /Bin would be the top of the file system, so the program's folder itself serves as
// the root.
TEST(PathTableTest, AProgramInATopLevelFolderIsItsOwnRoot)
{
    const PathTable t = PathTable::compose(L"/Bin/prog", L"", startTime);
    EXPECT_EQ(t.programFolder, L"/Bin");
    EXPECT_EQ(t.rootFolder, L"/Bin");
    EXPECT_EQ(t.dataFolder, L"/Bin/data");
}

// build fills the table that current hands out, so a later case that uses current may find these
// temporary paths in it.
TEST(PathTableTest, TheProcessTableIsBuiltFromAProgramAndADataFolderWithoutTouchingTheDisc)
{
    TempDir dir;
    const std::filesystem::path bin = dir / "Inst" / "Bin";
    std::filesystem::create_directories(bin);
    const std::wstring program = platform::widePath(bin / "orv");
    const std::wstring data = platform::widePath(dir / "meas");
    // Taken after Bin is made, so a difference points to build. The meas folder is left uncreated:
    // build must neither need it nor make it.
    const auto before = treeOf(dir.path());

    PathTable::build(data, program);
    const PathTable& t = PathTable::current();
    EXPECT_EQ(treeOf(dir.path()), before);

    const std::wstring p = platform::widePath(bin);
    const std::wstring root = platform::widePath(dir / "Inst");
    EXPECT_EQ(t.programFile, program);
    EXPECT_EQ(t.programFolder, p);
    EXPECT_EQ(t.rootFolder, root);
    EXPECT_EQ(t.discFolder, L"");
    // build is given no time, so the text cannot be foretold, but its length of 19 characters can.
    EXPECT_EQ(t.startTime.size(), std::wstring(L"2024_03_07_09_05_02").size());

    // value refers to a field of the table, while expected owns its text, because the joined
    // strings in the list are temporaries.
    struct Entry {
        const std::wstring& value;
        std::wstring expected;
    };
    const Entry entries[] = {
        { t.dataFolder, data },
        { t.analyserFolder, data + L"/Orvanalyser" },
        { t.octaveFolder, data + L"/Orvoctave" },
        { t.balancerFolder, data + L"/Orvbalancer" },
        { t.recorderFolder, data + L"/Orvrecorder" },
        { t.routeFolder, data + L"/Orvroute" },
        { t.runupFolder, data + L"/Orvrunup" },
        { t.settingsFile, data + L"/Orv.cfg" },
        { t.colourFolder, data + L"/Orvcolors" },
        { t.logFolder, data + L"/Orvlog" },
        { t.localPictureFolder, data + L"/Bmp" },
        { t.programPictureFolder, p + L"/Bmp" },
        { t.languageFolder, p + L"/Orvlang" },
        { t.coefficientFolder, p + L"/Orvcoef" },
        { t.lowPassCoefficients, p + L"/Orvcoef/LP.txt" },
        { t.highPassCoefficients, p + L"/Orvcoef/HP.txt" },
        { t.integratingHighPassCoefficients, p + L"/Orvcoef/IHP.txt" },
        { t.doubleIntegratingHighPassCoefficients, p + L"/Orvcoef/IIHP.txt" },
        { t.helpFolder, p + L"/Help" },
        { t.driverTool, p + L"/devcon" },
        { t.dataTemplateFolder, data + L"/Orvtemplate" },
        { t.programTemplateFolder, p + L"/Orvtemplate" },
        { t.userNoticesFile, data + L"/Orvtemplate/user_notices.txt" },
        { t.programUserNoticesFile, p + L"/Orvtemplate/user_notices.txt" },
        { t.balancerProtocolFolder, data + L"/Orvbalancer_protocol" },
        { t.databaseFolder, data + L"/Dtb" },
        { t.bearingDatabase, data + L"/Dtb/bdx01.orv" },
        { t.profilesFolder, data + L"/Profiles" },
        { t.balancerPictureFolder, p + L"/Bmp/balancer" },
        { t.faultSourcePictures[0], p + L"/Bmp/morav/unbalance.bmp" },
        { t.faultSourcePictures[1], p + L"/Bmp/morav/looseness.bmp" },
        { t.faultSourcePictures[2], p + L"/Bmp/morav/misalignment.bmp" },
        { t.faultSourcePictures[3], p + L"/Bmp/morav/other.bmp" },
        { t.faultSourcePictures[4], p + L"/Bmp/morav/bearing.bmp" },
        { t.faultSourcePictures[5], p + L"/Bmp/morav/motor.bmp" },
        { t.faultSourcePictures[6], p + L"/Bmp/morav/iso.bmp" },
        { t.oilerGreenPicture, p + L"/Bmp/lubri/oiler_green1.emf" },
        { t.oilerYellowPictures[0], p + L"/Bmp/lubri/oiler_yellow1.emf" },
        { t.oilerYellowPictures[4], p + L"/Bmp/lubri/oiler_yellow5.emf" },
        { t.oilerRedPictures[0], p + L"/Bmp/lubri/oiler_red1.emf" },
        { t.oilerRedPictures[4], p + L"/Bmp/lubri/oiler_red5.emf" },
    };
    for (const Entry& e : entries) {
        EXPECT_EQ(e.value, e.expected);
    }

    // The regulator folder belongs to the root, its log folder to the data; the log's name carries
    // the table's own start time.
    EXPECT_EQ(t.calibConfigPath(), data + L"/calib.cfg");
    EXPECT_EQ(t.onlineConfigPath(), data + L"/online.cfg");
    EXPECT_EQ(t.regulatorsConfigPath(L"7"), data + L"/regulators_7.cfg");
    EXPECT_EQ(t.regulatorFolder(), root + L"/regulator");
    EXPECT_EQ(t.regulatorLogFolder(), data + L"/Orvlog/" + t.startTime + L"_regulators");
    EXPECT_EQ(t.demoFolderPath(), data + L"/demo");
    EXPECT_EQ(PathTable::settingsFileIn(L"/media/ORV_DISC"), L"/media/ORV_DISC/Orv.cfg");
}

// An empty result stands for a refused id. Two dots in a row are enough for that even without a
// separator, as in x..y, while a single dot or a space passes. An empty id is accepted and gives
// regulators_.cfg.
TEST(PathTableTest, OnlineIdsThatWouldLeaveTheDataFolderGiveNoPath)
{
    const PathTable t = PathTable::compose(L"/opt/Inst/Bin/prog", L"", startTime);
    for (const wchar_t* id : { L"../x", L"..", L"a/b", L"a\\b", L"/etc/passwd", L"x..y" }) {
        SCOPED_TRACE(platform::fsPath(id).string());
        EXPECT_EQ(t.regulatorsConfigPath(id), L"");
    }
    EXPECT_EQ(t.regulatorsConfigPath(L"line 7.b"), L"/opt/Inst/data/regulators_line 7.b.cfg");
    EXPECT_EQ(t.regulatorsConfigPath(L""), L"/opt/Inst/data/regulators_.cfg");
}

// Unlike the regulator id above, an empty name is refused here. One leading dot is allowed, so
// .hidden passes and ..b does not.
TEST(PathTableTest, NamesFromOutsideMayNotLeadOutOfTheirFolder)
{
    for (const wchar_t* name : { L"", L"..", L"../Orv", L"a/b", L"a\\b", L"/etc/x", L"a..", L"..b" }) {
        SCOPED_TRACE(platform::fsPath(name).string());
        EXPECT_FALSE(k6200::isSafeNameInPath(name));
    }
    for (const wchar_t* name : { L"Pumps", L"line 7", L"a.b", L".hidden", L"7" }) {
        EXPECT_TRUE(k6200::isSafeNameInPath(name));
    }
}

TEST(PathTableTest, TheRunningProgramIsFound)
{
    const std::filesystem::path program = platform::fsPath(k6200::runningProgramFile());
    EXPECT_TRUE(program.is_absolute());
    EXPECT_TRUE(std::filesystem::is_regular_file(program));
}
