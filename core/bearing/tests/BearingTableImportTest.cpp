/*
 * Checks the text side of BearingDatabase: how importCsv splits and reads table lines, where it
 * stops, and how ConvertCsv turns a table into a catalogue file and reports on it. The tables are
 * written as plain text into a temporary folder, and the results are read from the records, the
 * line handed back, the report or the file loaded again.
 */
#include "core/bearing/BearingDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/bearing/BearingConversion.h"
#include "core/bearing/BearingDatabaseError.h"
#include "core/bearing/tests/BearingFixtures.h"
#include "testing/TempDir.h"

using namespace bearing_fixtures;
using testing_support::TempDir;

namespace {

TEST(BearingTableImport, ReadsEveryFieldOfALine)
{
    TempDir dir;
    const std::string seventy(70, 'n');
    // The second row has text around its quotes, of which "6205" alone becomes the name, and a
    // decimal comma in "12,5". The first row's name loses its blank.
    writeText(dir / "BearTable.csv",
        "12;\"6204 2RS\";8;7,94;33.5;0;0;0;0;0;0\r\n"
        "7;type \"6205\" (SKF);9;7.94;39.04;12,5;0.398;2.357;3.585;5.415;1\r\n"
        "3;\""
            + seventy + "\";1;1;1;0;0;0;0;0;0\n");
    BearingDatabase database;
    std::wstring line;
    ASSERT_TRUE(database.importCsv(wide(dir / "BearTable.csv"), line));
    ASSERT_EQ(database.count(), 3u);

    const k6200::BearingRecord* first = database.find(L"62042RS");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->number, 12u);
    EXPECT_EQ(first->elements, 8);
    EXPECT_EQ(first->ballDiameter, 7.94);
    EXPECT_EQ(first->pitchDiameter, 33.5);
    EXPECT_EQ(first->flags, 0u);

    const k6200::BearingRecord* second = database.find(L"6205");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->number, 7u);
    EXPECT_EQ(second->contactAngle, 12.5);
    EXPECT_EQ(second->ftf, 0.398);
    EXPECT_EQ(second->bsf, 2.357);
    EXPECT_EQ(second->bpfo, 3.585);
    EXPECT_EQ(second->bpfi, 5.415);
    EXPECT_EQ(second->flags, k6200::BearingRecord::flagEnteredFactors);

    // Seventy characters are accepted from the table but cut to 63 in the record. The name sorts
    // last because digits come before letters.
    EXPECT_EQ(database.at(2).name, std::wstring(63, L'n'));
    EXPECT_STREQ(database.at(0).name, L"62042RS");
}

TEST(BearingTableImport, AnOverlongLineGoesOnAsTheNextLine)
{
    TempDir dir;
    std::string first = "1;\"a\";1;1;1;0;0;0;0;0;0";
    // Padding to 1023 characters puts the second bearing exactly at the start of the second piece;
    // the blanks after the last field do no harm. The text line is 1023 + 23 = 1046 characters
    // long.
    first.resize(BearingDatabase::lineCapacity - 1, ' ');
    writeText(dir / "BearTable.csv", first + "2;\"b\";1;1;1;0;0;0;0;0;0\n");
    BearingDatabase database;
    std::wstring line;
    ASSERT_TRUE(database.importCsv(wide(dir / "BearTable.csv"), line));
    ASSERT_EQ(database.count(), 2u);
    EXPECT_STREQ(database.at(1).name, L"b");
}

TEST(BearingTableImport, StopsAtALineItCannotRead)
{
    const std::string good = "1;\"6204\";8;7.94;33.5;0;0;0;0;0;0";
    // Each entry breaks one rule of importLine. Ten fields lack the flags, and 511 characters are
    // one too many because the capacity of 511 includes the terminator.
    const std::vector<std::pair<const char*, std::string>> broken = {
        { "ten fields", "2;\"6205\";9;7.94;39.04;0;0;0;0;0" },
        { "name without quotes", "2;6205;9;7.94;39.04;0;0;0;0;0;0" },
        { "name of 511 characters", "2;\"" + std::string(511, 'x') + "\";9;7.94;39.04;0;0;0;0;0;0" },
        { "empty line", "" },
        { "diameter not a number", "2;\"6205\";9;nan;39.04;0;0;0;0;0;0" },
        { "infinite factor", "2;\"6205\";9;7.94;39.04;0;inf;0;0;0;0" },
    };
    TempDir dir;
    for (const auto& [name, line] : broken) {
        SCOPED_TRACE(name);
        // A good line stands on both sides of the broken one. The count of 1 then shows that the
        // import kept what came before and stopped there, instead of skipping the line and going
        // on.
        writeText(dir / "BearTable.csv", good + "\n" + line + "\n" + good + "\n");
        BearingDatabase database;
        std::wstring read;
        EXPECT_FALSE(database.importCsv(wide(dir / "BearTable.csv"), read));
        EXPECT_EQ(database.error(), BearingDatabaseError::DamagedFile);
        // The texts are plain ASCII, so widening them character by character gives the expected
        // line.
        EXPECT_EQ(read, std::wstring(line.begin(), line.end()));
        EXPECT_EQ(database.count(), 1u);
    }

    // With 510 characters the name just fits together with its terminator.
    writeText(dir / "BearTable.csv", "2;\"" + std::string(510, 'x') + "\";9;7.94;39.04;0;0;0;0;0;0\n");
    BearingDatabase database;
    std::wstring read;
    EXPECT_TRUE(database.importCsv(wide(dir / "BearTable.csv"), read));
}

TEST(BearingTableImport, ConvertsATableIntoACatalogueFile)
{
    TempDir dir;
    writeText(dir / "BearTable.csv",
        "20;\"6305\";8;10,32;45;0;0;0;0;0;0\n"
        "12;\"6204 2RS\";8;7,94;33.5;0;0;0;0;0;0\n");
    BearingDatabase database;
    BearingConversion report;
    ASSERT_TRUE(database.ConvertCsv(wide(dir / "BearTable.csv"), wide(dir / "bdx01.orv"), report));
    EXPECT_EQ(report.stage, BearingConversion::Stage::Converted);
    EXPECT_EQ(report.count, 2u);

    // A second object loads the file, so the checks see what reached the disk and not what the
    // conversion left in memory.
    BearingDatabase saved;
    ASSERT_TRUE(saved.load(wide(dir / "bdx01.orv")));
    ASSERT_EQ(saved.count(), 2u);
    EXPECT_STREQ(saved.at(0).name, L"62042RS");
    // Second by name, though first in the table; "10,32" was read with its decimal comma.
    EXPECT_EQ(saved.at(1).ballDiameter, 10.32);
}

TEST(BearingTableImport, ConvertsAnEmptyTable)
{
    TempDir dir;
    writeText(dir / "BearTable.csv", "");
    BearingDatabase database;
    BearingConversion report;
    // An empty file yields no lines at all. A single empty line would be refused as broken.
    ASSERT_TRUE(database.ConvertCsv(wide(dir / "BearTable.csv"), wide(dir / "bdx01.orv"), report));
    EXPECT_EQ(report.stage, BearingConversion::Stage::Converted);
    EXPECT_EQ(report.count, 0u);
    EXPECT_EQ(database.count(), 0u);
}

TEST(BearingTableImport, ReportsWhyAConversionFailed)
{
    TempDir dir;
    // The second row has ten fields, so one bearing has been read when the import stops.
    writeText(dir / "BearTable.csv",
        "1;\"6204\";8;7,94;33.5;0;0;0;0;0;0\n"
        "2;\"6205\";9;7,94;39.04;0;0;0;0;0\n");
    BearingDatabase database;
    BearingConversion report;
    EXPECT_FALSE(database.ConvertCsv(wide(dir / "BearTable.csv"), wide(dir / "bdx01.orv"), report));
    // The broken line as the file holds it, after the lines read.
    EXPECT_EQ(report.stage, BearingConversion::Stage::Reading);
    EXPECT_EQ(report.error, BearingDatabaseError::DamagedFile);
    EXPECT_EQ(report.count, 1u);
    EXPECT_EQ(report.line, L"2;\"6205\";9;7,94;39.04;0;0;0;0;0");
    // A failed import ends the conversion before save, so no catalogue file appears.
    EXPECT_FALSE(std::filesystem::exists(dir / "bdx01.orv"));

    // The same report is passed again; ConvertCsv resets it first, so nothing of the broken line
    // is carried over.
    EXPECT_FALSE(database.ConvertCsv(wide(dir / "missing.csv"), wide(dir / "bdx01.orv"), report));
    EXPECT_EQ(report.stage, BearingConversion::Stage::Reading);
    EXPECT_EQ(report.error, BearingDatabaseError::NotFound);

    writeText(dir / "BearTable.csv", "1;\"6204\";8;7,94;33.5;0;0;0;0;0;0\n");
    // The table is fine and the target folder is missing. The code is NotFound as in the case
    // above, so it takes the stage to tell an absent table from an absent folder.
    EXPECT_FALSE(database.ConvertCsv(wide(dir / "BearTable.csv"), wide(dir / "missing" / "bdx01.orv"), report));
    EXPECT_EQ(report.stage, BearingConversion::Stage::Writing);
    EXPECT_EQ(report.error, BearingDatabaseError::NotFound);
}

} // namespace
