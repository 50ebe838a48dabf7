/*
 * Checks how the root folder of the data disc is chosen and which module folders lie below it. The
 * fixture builds a label folder of links to device files and a mount table in plain text, and
 * passes their paths to the lookup through sources. A test adds volumes, writes the table and then
 * changes sources between calls, to see which rule decides next.
 */
#include "core/files/DataDisc.h"

#include <fstream>

#include <gtest/gtest.h>

#include "core/files/tests/FilesTestSupport.h"

namespace {

using namespace k6200;
using files_test::wide;
using files_test::writeFile;
namespace fs = std::filesystem;

// A stand-in for /dev/disk/by-label and /proc/self/mounts in a temporary tree.
class DataDiscTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(dir / "dev/disk/by-label");
        fs::create_directories(dir / "media");
        sources.byLabelFolder = dir / "dev/disk/by-label";
        sources.mountTable = dir / "mounts";
        sources.homeFolder = wide(dir / "home");
        // The table starts as an existing, empty file: nothing is mounted, which is a different
        // case from a missing table.
        writeMounts("");
    }

    // A block device named name with the given label.
    void addVolume(const std::string& name, const std::string& label)
    {
        writeFile(dir / "dev" / name, 0);
        // The link is relative: two levels up from dev/disk/by-label is dev, so ../../sdb1
        // resolves to dev/sdb1, the path that device() puts into the mount table.
        fs::create_symlink("../../" + name, dir / "dev/disk/by-label" / label);
    }

    void writeMounts(const std::string& lines) { std::ofstream(dir / "mounts") << lines; }

    std::string device(const std::string& name) const { return (dir / "dev" / name).string(); }
    std::string media(const std::string& name) const { return (dir / "media" / name).string(); }

    testing_support::TempDir dir;
    DataDiscSources sources;
};

TEST_F(DataDiscTest, FindsTheMountPointOfTheVolumeLabelledOrvDisc)
{
    addVolume("sdb1", "ORV_DISC");
    addVolume("sdc1", "orv_disc");
    // The lower-case volume is listed first, so taking the first mounted one would fail. For sdb1
    // the first of its two lines counts, and \040 in it is the table's octal escape for a space,
    // giving media/ORV DISC.
    writeMounts("proc /proc proc rw 0 0\n" + device("sdc1") + " " + media("lower") + " vfat rw 0 0\n" + device("sdb1")
        + " " + media("ORV\\040DISC") + " vfat rw 0 0\n" + device("sdb1") + " " + media("again") + " vfat rw 0 0\n");
    EXPECT_EQ(findDataDisc(sources), wide(dir / "media/ORV DISC"));
    EXPECT_EQ(analyserFolder(findDataDisc(sources)), wide(dir / "media/ORV DISC/Orvanalyser"));
}

TEST_F(DataDiscTest, ALabelDifferingInCaseOrAnUnmountedVolumeIsNoDisc)
{
    addVolume("sdc1", "orv_disc");
    writeMounts(device("sdc1") + " " + media("lower") + " vfat rw 0 0\n");
    EXPECT_EQ(findDataDisc(sources), L"");

    // The label now matches, but the table has a line for sdc1 alone, so there is still no disc.
    addVolume("sdb1", "ORV_DISC");
    EXPECT_EQ(findDataDisc(sources), L"");

    sources.mountTable = dir / "no-such-table";
    EXPECT_EQ(findDataDisc(sources), L"");
}

TEST_F(DataDiscTest, CommandLineFolderWinsAndThePcEditionFallsBackToHome)
{
    addVolume("sdb1", "ORV_DISC");
    writeMounts(device("sdb1") + " " + media("disc") + " vfat rw 0 0\n");
    sources.commandLineFolder = L"/given/folder";
    EXPECT_EQ(findDataDisc(sources), L"/given/folder");

    sources.commandLineFolder.clear();
    writeMounts("");
    EXPECT_EQ(findDataDisc(sources), L"");
    // SetUp sets the home path without making the folder, so the test makes it; ORV_DISC inside it
    // is made by the lookup.
    fs::create_directory(dir / "home");
    sources.pcEdition = true;
    EXPECT_EQ(findDataDisc(sources), wide(dir / "home/ORV_DISC"));
    EXPECT_TRUE(fs::is_directory(dir / "home/ORV_DISC"));
}

TEST_F(DataDiscTest, TheSubstituteFolderServesWhenNoVolumeCarriesTheLabel)
{
    const std::wstring substitute = wide(dir / "ORV_DISC");
    EXPECT_EQ(dataDiscPath(substitute, sources), substitute);
    EXPECT_TRUE(fs::is_directory(dir / "ORV_DISC")) << "made on first use";
    EXPECT_EQ(dataDiscPath(L"", sources), L"") << "started with a data folder: no substitute";
}

TEST(DataDiscFoldersTest, ModuleFoldersOfARoot)
{
    EXPECT_EQ(analyserFolder(L"/d"), L"/d/Orvanalyser");
    EXPECT_EQ(balancerFolder(L"/d"), L"/d/Orvbalancer");
    EXPECT_EQ(routeFolder(L"/d"), L"/d/Orvroute");
    EXPECT_EQ(runupFolder(L"/d"), L"/d/Orvrunup");
}

} // namespace
