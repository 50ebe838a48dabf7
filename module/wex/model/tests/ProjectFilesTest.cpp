/*
 * Runs the project's result file and tree file through real files in a temporary directory. A
 * result is written and read together with an index entry: an empty entry makes writing append and
 * reading continue at the current position, while a filled one leads back to the result's own
 * place. The tests follow that entry through appending, rewriting, refusals and failed writes, and
 * compare file sizes to show what reached the disc. codeOf() turns the exceptions into codes that
 * can be compared.
 */
#include "module/wex/model/ProjectFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/measure/MeasParams.h"
#include "core/project/TreeNode.h"
#include "core/stream/InterfaceError.h"
#include "core/stream/StreamFile.h"
#include "module/wex/model/Record.h"
#include "module/wex/model/WexException.h"
#include "testing/FileSizeLimit.h"
#include "testing/TempDir.h"

namespace fs = std::filesystem;

namespace {

// A 1x amplitude-and-phase result of one value at 25 Hz, as the binder hands it over.
wex::RecordOrda apsResult(double amplitude, double phase)
{
    const k6200::MeasParams params(k6200::DataTypeAps);
    wex::RecordOrda result(params.getDataLength());
    result.params() = params;
    result.header().nodeId = 2;
    // The header's length has to agree with the parameters, because writeResult() refuses a result
    // where they differ.
    result.header().dataLength = static_cast<uint32_t>(params.getDataLength());
    result.header().speed = 25.0;
    result.sensor(0).sensitivity = 100.0f;
    result.array(0)[0] = amplitude;
    result.array(1)[0] = phase;
    return result;
}

// Gives the code of the wex::Exception the action throws, or 0 when it throws nothing, so
// expecting a nonzero code also proves that it threw. Other exception types pass through and fail
// the test.
int32_t codeOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const wex::Exception& e) {
        EXPECT_EQ(e.sourceName(), wex::projectSourceName);
        return e.code();
    }
    return 0;
}

class ProjectFilesTest : public ::testing::Test {
protected:
    // EXPECT is used because the ASSERT macros return from the function, which a constructor does
    // not allow.
    ProjectFilesTest() { EXPECT_TRUE(stream.openReadWriteCreate(file)); }

    // The order matters: file is built from dir, and stream, declared last, is destroyed before
    // the directory is.
    testing_support::TempDir dir;
    fs::path file = dir / "Data_00002.bin";
    k6200::StreamFile stream;
};

} // namespace

TEST_F(ProjectFilesTest, AResultOfOneChannelIsReadBackAtItsDirection)
{
    const wex::RecordOrda written = apsResult(0.004, 30.0);
    wex::IndexEntry entry;
    wex::writeResult(stream, 7, written, entry);
    ASSERT_TRUE(entry.exists());
    // Position 0 is a valid place, so a zero position must not be taken for an entry without a
    // result.
    EXPECT_EQ(entry.headerPosition, 0u);
    EXPECT_EQ(entry.direction(), 7);
    EXPECT_EQ(entry.header[29], 1);
    EXPECT_EQ(entry.header[30], 1);
    EXPECT_EQ(entry.header[31], 0);
    // One short sensor block, then the arrays: channel 1's place is where the arrays begin.
    EXPECT_EQ(entry.sensorPositions[1], entry.arraysPosition);
    EXPECT_EQ(entry.arraysPosition, entry.sensorPositions[0] + 54);
    // Two arrays of one 8-byte double each, 16 bytes, end the file.
    EXPECT_EQ(static_cast<uint64_t>(fs::file_size(file)), entry.arraysPosition + 2 * 8);

    const auto firstSize = fs::file_size(file);
    wex::IndexEntry second;
    wex::writeResult(stream, 3, apsResult(0.002, -90.0), second);
    EXPECT_EQ(second.headerPosition, firstSize) << "appended";

    // Read as a fresh load does: one after another from the start.
    ASSERT_TRUE(stream.seek(0));
    wex::RecordOrda read = apsResult(0, 0);
    wex::IndexEntry loaded;
    int32_t direction = 0;
    // The entry is still empty, so the read starts where the stream stands and fills in both the
    // direction and the entry.
    wex::readResult(stream, direction, read, loaded);
    EXPECT_EQ(direction, 7);
    EXPECT_EQ(read.array(0)[0], 0.004);
    EXPECT_EQ(read.array(1)[0], 30.0);
    EXPECT_EQ(read.sensor(0).sensitivity, 100.0f);
    EXPECT_EQ(read.header().speed, 25.0);
    EXPECT_EQ(loaded.arraysPosition, entry.arraysPosition);
    wex::IndexEntry next;
    wex::readResult(stream, direction, read, next);
    EXPECT_EQ(direction, 3);
    EXPECT_EQ(read.array(1)[0], -90.0);
    // The second read ends exactly at the end of the file, so neither read skipped or left over a
    // byte.
    EXPECT_EQ(stream.tell(), stream.length());

    // The first result, at position 0, is read again through its entry.
    direction = 7;
    // The stream stands at the end of the file here, so only the position in the entry can lead
    // back to the first result. The direction is now an input and has to match the entry's.
    wex::readResult(stream, direction, read, loaded);
    EXPECT_EQ(read.array(0)[0], 0.004);
}

TEST_F(ProjectFilesTest, ARewriteKeepsItsPlaceAndRefusesAnotherShape)
{
    wex::IndexEntry entry;
    wex::writeResult(stream, 7, apsResult(0.004, 30.0), entry);
    wex::IndexEntry other;
    // A second result behind the first would be damaged or moved if the rewrite changed the length
    // of its predecessor.
    wex::writeResult(stream, 8, apsResult(0.001, 0.0), other);
    const auto size = fs::file_size(file);

    wex::writeResult(stream, 7, apsResult(0.005, 45.0), entry);
    EXPECT_EQ(fs::file_size(file), size);
    wex::RecordOrda read = apsResult(0, 0);
    int32_t direction = 7;
    wex::readResult(stream, direction, read, entry);
    EXPECT_EQ(read.array(0)[0], 0.005);

    // The entry belongs to direction 7, so writing direction 9 through it is refused.
    EXPECT_EQ(codeOf([&] { wex::writeResult(stream, 9, apsResult(0.005, 45.0), entry); }), InterfaceError::CompatibilityError);
    wex::RecordOrda wrongLength = apsResult(0.005, 45.0);
    // The header now announces two values while the parameters still stand for one.
    wrongLength.header().dataLength = 2;
    wex::IndexEntry fresh;
    EXPECT_EQ(codeOf([&] { wex::writeResult(stream, 10, wrongLength, fresh); }), InterfaceError::CompatibilityError);
    EXPECT_EQ(fs::file_size(file), size) << "refused before anything was written";
    // A refusal comes before the first byte is written, so the entry stays usable; only a rewrite
    // that fails on the way breaks it.
    EXPECT_FALSE(entry.broken);
    EXPECT_FALSE(fresh.exists());
    direction = 8;
    EXPECT_EQ(codeOf([&] { wex::readResult(stream, direction, read, entry); }), InterfaceError::CompatibilityError);
}

TEST_F(ProjectFilesTest, ANewResultThatCannotBeWrittenWholeIsCutOffAgain)
{
    wex::IndexEntry first;
    wex::writeResult(stream, 1, apsResult(0.004, 30.0), first);
    const auto size = fs::file_size(file);
    wex::IndexEntry second;
    {
        // The disc fills up in the middle of the second result.
        const testing_support::FileSizeLimit full(size + 150);
        EXPECT_EQ(codeOf([&] { wex::writeResult(stream, 2, apsResult(0.002, 10.0), second); }), InterfaceError::Write);
    }
    EXPECT_EQ(fs::file_size(file), size);
    // With the partial bytes cut off, the entry is as empty as before the attempt and does not
    // point at a half result.
    EXPECT_FALSE(second.broken);
    EXPECT_FALSE(second.exists());

    // The file holds the first result only and reads as such.
    k6200::StreamFile again;
    // A second stream on the same file shows what is on disc, independent of the state of the
    // stream whose write failed.
    ASSERT_TRUE(again.openReadWrite(file));
    wex::RecordOrda read = apsResult(0, 0);
    wex::IndexEntry loaded;
    int32_t direction = 0;
    wex::readResult(again, direction, read, loaded);
    EXPECT_EQ(direction, 1);
    EXPECT_EQ(again.tell(), again.length());

    // A rewrite that fails cannot be undone: its entry is broken until the file is read again.
    {
        const testing_support::FileSizeLimit none(0);
        k6200::StreamFile readOnly;
        ASSERT_TRUE(readOnly.openRead(file));
        // The entry was filled by the read above, which makes this a rewrite. The test asks only
        // for some failure and leaves open which code it carries.
        EXPECT_NE(codeOf([&] { wex::writeResult(readOnly, 1, apsResult(0.003, 0.0), loaded); }), 0);
    }
    EXPECT_TRUE(loaded.broken);
    // The read-only stream could not change the stored bytes, yet the entry's broken mark is
    // enough to refuse the read.
    EXPECT_EQ(codeOf([&] { wex::readResult(again, direction, read, loaded); }), InterfaceError::CorruptedData);
}

TEST(ProjectTreeFile, NodesRoundTripAndOtherVersionsAreRefused)
{
    testing_support::TempDir dir;
    k6200::StreamFile stream;
    ASSERT_TRUE(stream.openReadWriteCreate(dir / "script"));
    k6200::TreeNode place;
    place.id = 1;
    place.content.setKind(k6200::NodeMeasPlace);
    k6200::TreeNode measurement;
    measurement.id = 2;
    // The measurement hangs below the place, whose id is 1.
    measurement.parentId = 1;
    measurement.content.setKind(k6200::NodeMeasurement);
    measurement.content.measurement()->measuredState = 1;
    wex::writeTreeFile(stream, place, measurement);
    ASSERT_TRUE(stream.seek(0));
    k6200::TreeNode readPlace;
    k6200::TreeNode readMeasurement;
    wex::readTreeFile(stream, readPlace, readMeasurement);
    EXPECT_EQ(readPlace.id, 1u);
    EXPECT_EQ(readPlace.kind(), k6200::NodeMeasPlace);
    EXPECT_EQ(readMeasurement.id, 2u);
    ASSERT_NE(readMeasurement.content.measurement(), nullptr);
    EXPECT_EQ(readMeasurement.content.measurement()->measuredState, 1);

    ASSERT_TRUE(stream.seek(0));
    // Overwrites only the version at the start of the file. The nodes behind it stay readable, so
    // the refusal can come from the version alone.
    ASSERT_TRUE(stream.writeU32(4));
    ASSERT_TRUE(stream.seek(0));
    EXPECT_EQ(codeOf([&] { wex::readTreeFile(stream, readPlace, readMeasurement); }), InterfaceError::BadVersion);
}
