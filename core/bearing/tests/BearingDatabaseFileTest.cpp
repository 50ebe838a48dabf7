/*
 * Checks the binary side of BearingDatabase: loading, finding, saving and installing. Catalogue
 * files are spelled out byte by byte with the fixtures, so the expected layout does not depend on
 * the code under test. The tests then look at the records, the error code and the bytes or
 * leftover files on disk. Each one works in its own temporary folder.
 */
#include "core/bearing/BearingDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/bearing/tests/BearingFixtures.h"
#include "testing/TempDir.h"

using namespace bearing_fixtures;
using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::writeBytes;

namespace {

// The values stand in the order the file stores them: elements, ball diameter, pitch diameter,
// contact angle, ftf, bsf, bpfo, bpfi.
const std::array<double, 8> geometry6205 = { 9, 7.94, 39.04, 0, 0.398, 2.357, 3.585, 5.415 };
const std::array<double, 8> plainGeometry = { 8, 7.5, 33.5, 0, 0, 0, 0, 0 };

TEST(BearingDatabaseFile, LoadsRecordsSortedByNameIgnoringCase)
{
    TempDir dir;
    GoldenBytes file = catalogueHead(2, 3);
    // The records are written as b, A, a and numbered 3, 1, 2, so both a missing sort and a swap
    // of the two equal names would show.
    appendBearing(file, 3, "b", plainGeometry);
    appendBearing(file, 1, "A", plainGeometry);
    appendBearing(file, 2, "a", geometry6205, 1);
    writeBytes(dir / "bdx01.orv", file);

    BearingDatabase database;
    ASSERT_TRUE(database.load(wide(dir / "bdx01.orv")));
    EXPECT_EQ(database.version(), 2u);
    ASSERT_EQ(database.count(), 3u);
    // Equal names ignoring case keep the file's order.
    EXPECT_STREQ(database.at(0).name, L"A");
    EXPECT_STREQ(database.at(1).name, L"a");
    EXPECT_STREQ(database.at(2).name, L"b");
    const k6200::BearingRecord& read = database.at(1);
    EXPECT_EQ(read.number, 2u);
    EXPECT_EQ(read.flags, 1u);
    // Exact comparison is right here, since the doubles travel through the file as their eight
    // bytes without any conversion to text.
    EXPECT_EQ(read.elements, 9);
    EXPECT_EQ(read.ballDiameter, 7.94);
    EXPECT_EQ(read.pitchDiameter, 39.04);
    EXPECT_EQ(read.ftf, 0.398);
    EXPECT_EQ(read.bsf, 2.357);
    EXPECT_EQ(read.bpfo, 3.585);
    EXPECT_EQ(read.bpfi, 5.415);
}

// The file is the 16-byte head alone. The first record read fails at offset 16, which is also the
// length, so it counts as a proper end, and zero records match the count of 0.
TEST(BearingDatabaseFile, LoadsAnEmptyCatalogue)
{
    TempDir dir;
    writeBytes(dir / "bdx01.orv", catalogueHead(2, 0));
    BearingDatabase database;
    EXPECT_TRUE(database.load(wide(dir / "bdx01.orv")));
    EXPECT_EQ(database.count(), 0u);
}

// The cases follow the order of the checks in read: magic, version, count block, the end of the
// records and last the count. A file wrong in several ways gets the code of the first check it
// fails.
TEST(BearingDatabaseFile, ReportsWhatIsWrongWithAFile)
{
    struct Case {
        const char* name;
        GoldenBytes bytes;
        int32_t code;
    };
    // The head promises five records and four follow. They end exactly at the file's end, so the
    // count comparison is what refuses the file.
    GoldenBytes countTooHigh = catalogueHead(2, 5);
    for (int i = 0; i < 4; ++i) {
        appendBearing(countTooHigh, i, "6204", plainGeometry);
    }
    GoldenBytes trailingBytes = catalogueHead(2, 1);
    // appendBearing returns the same object, so the chained calls add three bytes to trailingBytes
    // itself. The count of 1 is right; the bytes left over make the load fail.
    appendBearing(trailingBytes, 1, "6204", plainGeometry).u8(1).u8(2).u8(3);
    GoldenBytes blockBeyondEnd = catalogueHead(2, 1);
    // The block claims 200 bytes but 12 are there, its size field included.
    appendBearing(blockBeyondEnd, 1, "6204", plainGeometry).u32(200).u32(2).u32(0);
    const std::vector<Case> cases = {
        { "count above the records", countTooHigh, BearingDatabaseError::DamagedFile },
        { "bytes after the last record", trailingBytes, BearingDatabaseError::ReadFailed },
        { "last block beyond the end", blockBeyondEnd, BearingDatabaseError::ReadFailed },
        { "version 1", catalogueHead(1, 0), BearingDatabaseError::IncompatibleFile },
        { "other magic", GoldenBytes().chars("BEAS").u32(2).u32(8).u32(0), BearingDatabaseError::InvalidFile },
        { "short magic", GoldenBytes().chars("BEA"), BearingDatabaseError::ReadFailed },
        { "short version", GoldenBytes().chars("BEAR").u8(2), BearingDatabaseError::ReadFailed },
        { "no count block", GoldenBytes().chars("BEAR").u32(2), BearingDatabaseError::ReadFailed },
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(dir / "bdx01.orv", c.bytes);
        // A fresh object per case, because error_ keeps its code and one left by the case before
        // could hide a missing one.
        BearingDatabase database;
        EXPECT_FALSE(database.load(wide(dir / "bdx01.orv")));
        EXPECT_EQ(database.error(), c.code);
    }
    BearingDatabase database;
    EXPECT_FALSE(database.load(wide(dir / "missing.orv")));
    EXPECT_EQ(database.error(), BearingDatabaseError::NotFound);
}

TEST(BearingDatabaseFile, FindsANameIgnoringCase)
{
    TempDir dir;
    GoldenBytes file = catalogueHead(2, 3);
    appendBearing(file, 1, "6204-2RS", plainGeometry);
    appendBearing(file, 2, "NU206", plainGeometry);
    appendBearing(file, 3, "nu206", plainGeometry);
    writeBytes(dir / "bdx01.orv", file);
    BearingDatabase database;
    ASSERT_TRUE(database.load(wide(dir / "bdx01.orv")));

    const k6200::BearingRecord* found = database.find(L"6204-2rs");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->number, 1u);
    // Both "NU206" and "nu206" match; the stable sort keeps number 2 in front, as in the file.
    found = database.find(L"Nu206");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->number, 2u);
    // The whole name has to match: "6204" is merely the beginning of "6204-2RS".
    EXPECT_EQ(database.find(L"6204"), nullptr);
    EXPECT_EQ(database.find(L""), nullptr);
}

TEST(BearingDatabaseFile, SavesTheLayoutInNameOrder)
{
    TempDir dir;
    // The rows are out of name order, mix decimal comma and point, and one name holds a blank, so
    // the saved bytes show sorting, number reading and blank removal at once.
    writeText(dir / "BearTable.csv",
        "7;\"6205\";9;7,94;39.04;0;0.398;2.357;3.585;5.415;1\r\n"
        "12;\"6204 2RS\";8;7.94;33.5;0;0;0;0;0;0\r\n");
    BearingDatabase database;
    std::wstring line;
    ASSERT_TRUE(database.importCsv(wide(dir / "BearTable.csv"), line));
    ASSERT_TRUE(database.save(wide(dir / "bdx01.orv")));

    GoldenBytes expected = catalogueHead(2, 2);
    // Number 12 comes first, as "62042RS" sorts before "6205". The file is 16 + 94 + 88 = 198
    // bytes long.
    appendBearing(expected, 12, "62042RS", { 8, 7.94, 33.5, 0, 0, 0, 0, 0 });
    appendBearing(expected, 7, "6205", geometry6205, 1);
    EXPECT_EQ(readBytes(dir / "bdx01.orv"), expected.bytes());
    EXPECT_FALSE(std::filesystem::exists(dir / "bdx01.orv.tmp"));
}

TEST(BearingDatabaseFile, FailedSaveKeepsTheOldCatalogue)
{
    TempDir dir;
    GoldenBytes old = catalogueHead(2, 1);
    appendBearing(old, 1, "6204", plainGeometry);
    writeBytes(dir / "bdx01.orv", old);
    writeText(dir / "BearTable.csv", "2;\"6305\";8;10;45;0;0;0;0;0;0\n");
    BearingDatabase database;
    std::wstring line;
    ASSERT_TRUE(database.importCsv(wide(dir / "BearTable.csv"), line));

    // A catalogue cannot take the name of a folder; nothing is left beside it.
    std::filesystem::create_directories(dir / "folder" / "inside");
    // The target is a folder with something in it, so the replace fails. Its parent exists, which
    // makes the code WriteFailed and not NotFound.
    EXPECT_FALSE(database.save(wide(dir / "folder")));
    EXPECT_EQ(database.error(), BearingDatabaseError::WriteFailed);
    // The three entries are the old catalogue, the table and the folder; a temporary file left
    // behind would be a fourth.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 3);
    EXPECT_EQ(readBytes(dir / "bdx01.orv"), old.bytes());
}

TEST(BearingDatabaseFile, LoadingFinishesAnInstallationCutShort)
{
    // The crash fell between the two renames: the catalogue had stepped aside, the copy had not
    // yet taken its name.
    TempDir dir;
    GoldenBytes installed = catalogueHead(2, 1);
    appendBearing(installed, 1, "6204", plainGeometry);
    // Only the file that stepped aside exists, so without the recovery at the start of load the
    // open would fail with NotFound.
    writeBytes(dir / "bdx01.orv.bck", installed);
    BearingDatabase database;
    ASSERT_TRUE(database.load(wide(dir / "bdx01.orv")));
    EXPECT_EQ(database.count(), 1u);
    // The old contents must be back under the catalogue's own name, not merely have been read from
    // the backup.
    EXPECT_EQ(readBytes(dir / "bdx01.orv"), installed.bytes());
    EXPECT_FALSE(std::filesystem::exists(dir / "bdx01.orv.bck"));
}

TEST(BearingDatabaseFile, InstallsOnlyASoundCatalogue)
{
    TempDir dir;
    GoldenBytes installed = catalogueHead(2, 1);
    appendBearing(installed, 1, "6204", plainGeometry);
    GoldenBytes incoming = catalogueHead(2, 2);
    appendBearing(incoming, 1, "6204", plainGeometry);
    appendBearing(incoming, 2, "6205", geometry6205);
    // The head says two records and one whole record follows, as when a copy breaks off between
    // blocks. Checking just the head would let it through.
    GoldenBytes torn = catalogueHead(2, 2);
    appendBearing(torn, 1, "6204", plainGeometry);
    const std::wstring target = wide(dir / "bdx01.orv");

    struct Case {
        const char* name;
        GoldenBytes source;
        int32_t code;
    };
    const std::vector<Case> refused = {
        { "other magic", GoldenBytes().chars("RAEB").u32(2).u32(8).u32(0), BearingDatabaseError::InvalidFile },
        { "version 1", catalogueHead(1, 0), BearingDatabaseError::IncompatibleFile },
        { "torn copy", torn, BearingDatabaseError::DamagedFile },
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        // The target is written anew per case, so damage done by one case cannot carry over into
        // the next.
        writeBytes(dir / "bdx01.orv", installed);
        writeBytes(dir / "source.orv", c.source);
        BearingDatabase database;
        EXPECT_FALSE(database.install(wide(dir / "source.orv"), target));
        EXPECT_EQ(database.error(), c.code);
        // A refused source must leave the installed file the same byte for byte.
        EXPECT_EQ(readBytes(dir / "bdx01.orv"), installed.bytes());
    }

    writeBytes(dir / "source.orv", incoming);
    BearingDatabase database;
    EXPECT_TRUE(database.install(wide(dir / "source.orv"), target));
    EXPECT_EQ(readBytes(dir / "bdx01.orv"), incoming.bytes());
    EXPECT_FALSE(std::filesystem::exists(dir / "bdx01.orv.tmp"));
    EXPECT_FALSE(std::filesystem::exists(dir / "bdx01.orv.bck"));

    // The source is still sound and loads, so it is the copy that fails. install reports a missing
    // target folder as WriteFailed, where save would say NotFound.
    EXPECT_FALSE(database.install(wide(dir / "source.orv"), wide(dir / "missing" / "bdx01.orv")));
    EXPECT_EQ(database.error(), BearingDatabaseError::WriteFailed);
}

} // namespace
