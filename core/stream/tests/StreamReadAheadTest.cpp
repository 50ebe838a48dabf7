/*
 * Checks that reading through StreamReadAhead gives the same results as reading the file directly,
 * with fewer reads of it. The fixture opens one 1000-byte file twice: the counting stream feeds
 * the scan, and the plain one serves as the reference. The tests cover mixed reads and skips, the
 * number of file reads, refused calls and a source that fails.
 */
#include "core/stream/StreamReadAhead.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/stream/StreamFile.h"
#include "testing/TempDir.h"

using namespace k6200;
using testing_support::TempDir;

namespace {

// Counts the reads that reach the file.
class CountingStream : public StreamFile {
public:
    bool read(void* data, uint32_t count) override
    {
        // Counted before the call, so failed reads count too.
        ++reads;
        return StreamFile::read(data, count);
    }
    int reads = 0;
};

class StreamReadAheadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<unsigned char> bytes(1000);
        for (size_t i = 0; i < bytes.size(); ++i) {
            // As 7 is odd, the values repeat only after 256 bytes, and data from a slightly wrong
            // position shows.
            bytes[i] = static_cast<unsigned char>(i * 7);
        }
        testing_support::writeBytes(path, bytes);
        ASSERT_TRUE(file.openRead(path));
        ASSERT_TRUE(direct.openRead(path));
    }

    TempDir dir;
    std::filesystem::path path = dir / "scan.bin";
    CountingStream file;
    StreamFile direct;
};

} // namespace

// Any mix of reads and skips gives what reading the file directly gives, up to and past its end.
TEST_F(StreamReadAheadTest, ReadsAndSkipsAsTheFileItself)
{
    StreamReadAhead scan(file, 64);
    // The fixed seed repeats the same steps in each run.
    std::mt19937 random(3);
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        if (random() % 4 == 0) {
            // From -100 to 199, so some skips fall before the start and both streams must refuse
            // them.
            const int64_t offset = static_cast<int64_t>(random() % 300) - 100;
            ASSERT_EQ(scan.seekRelative(offset), direct.seekRelative(offset));
        }
        const uint32_t count = 1 + random() % 150; // within and beyond the window
        std::vector<uint8_t> viaScan(count, 0xAA);
        std::vector<uint8_t> viaFile(count, 0xAA);
        const bool read = direct.read(viaFile.data(), count);
        ASSERT_EQ(scan.read(viaScan.data(), count), read);
        if (read) {
            ASSERT_EQ(viaScan, viaFile);
        }
        ASSERT_EQ(scan.tell(), direct.tell());
        if (!read || direct.tell() > 900) {
            // Back into the first half after a failure or near the end, so later steps have data
            // again.
            ASSERT_TRUE(scan.seek(random() % 500));
            ASSERT_TRUE(direct.seek(scan.tell()));
        }
    }
}

TEST_F(StreamReadAheadTest, SmallReadsCostOneFileReadPerWindow)
{
    ASSERT_TRUE(file.seek(100));
    StreamReadAhead scan(file, 256);
    EXPECT_EQ(scan.tell(), 100);
    EXPECT_EQ(scan.length(), 1000);
    uint8_t record[8];
    int records = 0;
    while (scan.read(record, 5) && scan.seekRelative(3)) {
        ++records;
    }
    // Each full window holds 256 / 8 = 32 records, three of them 96, and the last 132 bytes give
    // 16 more: 112. At 996 only 4 bytes are left for a read of 5.
    EXPECT_EQ(records, 900 / 8);
    // Four windows over the 896 bytes of whole records, then the one that finds the end.
    EXPECT_EQ(file.reads, 5);
    EXPECT_EQ(scan.error(), InterfaceError::Eof);
}

TEST_F(StreamReadAheadTest, ReadOnlyAndRefusesPositionsBeforeTheStart)
{
    StreamReadAhead scan(file, 64);
    uint8_t byte = 1;
    EXPECT_FALSE(scan.write(&byte, 1));
    EXPECT_EQ(scan.error(), InterfaceError::Write);
    EXPECT_FALSE(scan.setLength(10));

    StreamReadAhead other(file, 64);
    // 1000 - 1001 is -1, one before the start.
    EXPECT_FALSE(other.seekFromEnd(-1001));
    EXPECT_EQ(other.error(), InterfaceError::Read);
    ASSERT_TRUE(other.seekFromEnd(-1));
    ASSERT_TRUE(other.read(&byte, 1));
    EXPECT_EQ(byte, static_cast<uint8_t>(999 * 7));
}

// A failing file read carries the file's own code.
TEST_F(StreamReadAheadTest, FileFailureCarriesItsCode)
{
    StreamReadAhead scan(file, 64);
    // The scan keeps the length taken at construction, so its read gets as far as the source,
    // whose seek fails on the closed file.
    file.close();
    uint8_t bytes[4];
    EXPECT_FALSE(scan.read(bytes, 4));
    EXPECT_EQ(scan.error(), InterfaceError::Read);
}
