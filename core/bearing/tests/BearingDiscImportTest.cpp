/*
 * Checks what the disc import leaves behind: whether the source file is still on the disc, what
 * the local catalogue holds, and which report or code the caller gets. Two temporary folders play
 * the disc and the local folder, so that removal and replacement can be seen apart.
 */
#include "core/bearing/BearingDiscImport.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/bearing/BearingConversion.h"
#include "core/bearing/BearingDatabase.h"
#include "core/bearing/tests/BearingFixtures.h"
#include "testing/TempDir.h"

using namespace bearing_fixtures;
using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::writeBytes;

namespace {

// The folders must be declared before the paths, because members are initialised in that order and
// the paths are built from them.
struct DiscAndFolder {
    TempDir disc;
    TempDir dtb;
    std::filesystem::path table = disc / "BearTable.csv";
    std::filesystem::path discCatalogue = disc / "bdx01.orv";
    std::filesystem::path catalogue = dtb / "bdx01.orv";
};

GoldenBytes oneBearingCatalogue()
{
    GoldenBytes bytes = catalogueHead(2, 1);
    // appendBearing returns a reference to the local object; returning by value copies it before
    // it goes.
    return appendBearing(bytes, 1, "6204", { 8, 7.94, 33.5, 0, 0, 0, 0, 0 });
}

TEST(BearingDiscImport, AConvertedTableLeavesTheDisc)
{
    DiscAndFolder files;
    writeText(files.table, "12;\"6204 2RS\";8;7,94;33.5;0;0;0;0;0;0\n");
    BearingConversion report;
    EXPECT_TRUE(importBearingTable(wide(files.table), wide(files.catalogue), report));
    EXPECT_EQ(report.stage, BearingConversion::Stage::Converted);
    EXPECT_EQ(report.count, 1u);
    EXPECT_FALSE(std::filesystem::exists(files.table));
    BearingDatabase database;
    ASSERT_TRUE(database.load(wide(files.catalogue)));
    EXPECT_NE(database.find(L"62042rs"), nullptr);
}

TEST(BearingDiscImport, AFailedConversionKeepsTheTableAndTheCatalogue)
{
    DiscAndFolder files;
    writeBytes(files.catalogue, oneBearingCatalogue());
    // The line stops after five of its eleven fields, so no record is appended and the count stays
    // 0.
    writeText(files.table, "12;\"6204 2RS\";8;7,94;33.5\n");
    BearingConversion report;
    EXPECT_FALSE(importBearingTable(wide(files.table), wide(files.catalogue), report));
    EXPECT_EQ(report.stage, BearingConversion::Stage::Reading);
    EXPECT_EQ(report.count, 0u);
    EXPECT_TRUE(std::filesystem::exists(files.table));
    EXPECT_EQ(readBytes(files.catalogue), oneBearingCatalogue().bytes());
}

TEST(BearingDiscImport, ACatalogueFileStaysOnTheDiscOnlyWhenItCouldNotBeWritten)
{
    DiscAndFolder files;
    // No code has this value, so the check below proves that error was set.
    int32_t error = -1;
    writeBytes(files.discCatalogue, oneBearingCatalogue());
    EXPECT_FALSE(
        importBearingDatabaseFile(wide(files.discCatalogue), wide(files.dtb / "missing" / "bdx01.orv"), error));
    EXPECT_EQ(error, BearingDatabaseError::WriteFailed);
    EXPECT_TRUE(std::filesystem::exists(files.discCatalogue));

    // The second try uses the file that the failed first one left on the disc.
    EXPECT_TRUE(importBearingDatabaseFile(wide(files.discCatalogue), wide(files.catalogue), error));
    EXPECT_EQ(readBytes(files.catalogue), oneBearingCatalogue().bytes());
    EXPECT_FALSE(std::filesystem::exists(files.discCatalogue));

    // A file that is no catalogue would fail at every start.
    writeBytes(files.discCatalogue, GoldenBytes().chars("not a catalogue"));
    // The first four bytes are not the magic, so the code is InvalidFile and the file is removed.
    EXPECT_FALSE(importBearingDatabaseFile(wide(files.discCatalogue), wide(files.catalogue), error));
    EXPECT_EQ(error, BearingDatabaseError::InvalidFile);
    EXPECT_FALSE(std::filesystem::exists(files.discCatalogue));
    EXPECT_EQ(readBytes(files.catalogue), oneBearingCatalogue().bytes());
}

} // namespace
