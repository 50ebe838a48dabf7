/*
 * Exercises three byte streams, an unbuffered file, a buffered file and a caller's block of
 * memory, through much the same open, read, write, seek and length calls. The file tests each work
 * in their own temporary folder, the memory tests on local buffers. A failing call has two visible
 * results, a false return and a code left in error(), and many cases check both. Where the bytes
 * on disc are compared, the stream is closed first.
 */
#include "core/stream/StreamFile.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

#include "testing/TempDir.h"

using namespace k6200;
using testing_support::TempDir;

namespace {

// Byte i holds the value i (wrapping after 255), so a byte read back tells which offset it came
// from.
std::vector<unsigned char> bytesOf(size_t n)
{
    std::vector<unsigned char> bytes(n);
    for (size_t i = 0; i < n; ++i) {
        bytes[i] = static_cast<unsigned char>(i);
    }
    return bytes;
}

} // namespace

TEST(StreamFile, OpenModes)
{
    TempDir dir;
    auto file = dir / "f.bin";
    testing_support::writeBytes(file, bytesOf(10));

    StreamFile s;
    ASSERT_TRUE(s.openReadWriteCreate(file));
    EXPECT_EQ(s.length(), 10);
    EXPECT_EQ(s.tell(), 0);
    // The opens follow one another on the same object without a close between them, so each has to
    // replace the file held before.
    ASSERT_TRUE(s.openAppend(file));
    EXPECT_EQ(s.tell(), s.length());
    ASSERT_TRUE(s.writeU32(0x04030201));
    // Ten bytes were there and the append adds four, hence 14; the create that follows empties the
    // same file.
    EXPECT_EQ(s.length(), 14);
    ASSERT_TRUE(s.openCreate(file));
    EXPECT_EQ(s.length(), 0);
    EXPECT_EQ(s.error(), 0);

    StreamFile missing;
    EXPECT_FALSE(missing.openReadWrite(dir / "none.bin"));
    // The folder itself is missing here, and opening for append does not make one.
    EXPECT_FALSE(missing.openAppend(dir / "no-folder" / "x.bin"));
    EXPECT_FALSE(missing.isOpen());
}

TEST(StreamFile, ErrorIsStickyAcrossOpens)
{
    TempDir dir;
    testing_support::writeBytes(dir / "a.bin", bytesOf(4));
    StreamFile s;
    EXPECT_FALSE(s.openRead(dir / "missing.bin"));
    EXPECT_EQ(s.error(), InterfaceError::FileDescriptor);
    EXPECT_TRUE(s.openRead(dir / "a.bin"));
    // A successful open leaves the earlier code in place, so error() tells that some call failed,
    // not that the last one did.
    EXPECT_EQ(s.error(), InterfaceError::FileDescriptor);
}

TEST(StreamFile, ShortReadAndNegativeSeek)
{
    TempDir dir;
    testing_support::writeBytes(dir / "a.bin", bytesOf(200));
    StreamFile s;
    ASSERT_TRUE(s.openRead(dir / "a.bin"));
    // Position 200 - 40 = 160 leaves 40 bytes, so the request for 100 runs into the end and counts
    // as a failure.
    ASSERT_TRUE(s.seekFromEnd(-40));
    std::array<unsigned char, 100> buffer {};
    EXPECT_FALSE(s.read(buffer.data(), 100));
    EXPECT_EQ(s.error(), InterfaceError::Eof);

    // A second stream is needed because the first keeps its Eof code, while this step expects
    // Read. The target is 10 - 11 = -1, before the start.
    StreamFile t;
    ASSERT_TRUE(t.openRead(dir / "a.bin"));
    ASSERT_TRUE(t.seek(10));
    EXPECT_FALSE(t.seekRelative(-11));
    EXPECT_EQ(t.error(), InterfaceError::Read);
}

// The file keeps its own position: past the end the file stays as it is until a write there fills
// the gap with zeros; a position before the start, or beyond what a position can hold, is refused
// and the position kept.
TEST(StreamFile, PositionsPastTheEndAndBeforeTheStart)
{
    TempDir dir;
    auto file = dir / "p.bin";
    testing_support::writeBytes(file, bytesOf(4));
    StreamFile s;
    ASSERT_TRUE(s.openReadWrite(file));
    ASSERT_TRUE(s.seek(8));
    EXPECT_EQ(s.length(), 4);
    // One byte written at offset 8 of a four-byte file makes it nine bytes long, with offsets 4 to
    // 7 as the gap.
    ASSERT_TRUE(s.writeU8(0xEE));
    EXPECT_EQ(s.tell(), 9);
    // From the end this is 9 - 10 = -1; the next seek would add the largest int64_t to 9, which
    // overflows. Both must leave the position at 9.
    EXPECT_FALSE(s.seekFromEnd(-10));
    EXPECT_FALSE(s.seekRelative(std::numeric_limits<int64_t>::max()));
    EXPECT_EQ(s.tell(), 9);
    EXPECT_EQ(s.error(), InterfaceError::Read);
    // 9 - 6 = 3, so the two bytes read are the last original one, value 3, and the first zero of
    // the gap.
    ASSERT_TRUE(s.seekRelative(-6));
    std::array<unsigned char, 2> two {};
    ASSERT_TRUE(s.read(two.data(), 2));
    EXPECT_EQ(two[0], 3);
    EXPECT_EQ(s.tell(), 5);

    s.close();
    EXPECT_EQ(testing_support::readBytes(file), (std::vector<unsigned char> { 0, 1, 2, 3, 0, 0, 0, 0, 0xEE }));
    // A closed stream has no position: tell() is negative and even a seek to 0 is refused.
    EXPECT_LT(s.tell(), 0);
    EXPECT_FALSE(s.seek(0));
}

TEST(StreamFile, LittleEndianFieldsAndSetLength)
{
    TempDir dir;
    StreamFile s;
    ASSERT_TRUE(s.openCreate(dir / "a.bin"));
    ASSERT_TRUE(s.writeU32(0x11223344));
    // As an IEEE double 1.0 is 0x3FF0000000000000, so in little-endian order six zero bytes come
    // first, then F0 3F.
    ASSERT_TRUE(s.writeDouble(1.0));
    ASSERT_TRUE(s.writeU16(0xABCD));
    // The fields take 4 + 8 + 2 = 14 bytes; growing the file to 20 adds six zeros.
    ASSERT_TRUE(s.setLength(20));
    s.close();
    std::vector<unsigned char> expected {0x44, 0x33, 0x22, 0x11, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0xCD, 0xAB, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(testing_support::readBytes(dir / "a.bin"), expected);
}

TEST(StreamFileBuffered, LengthIgnoresUnflushedBytesAndReadsBack)
{
    TempDir dir;
    StreamFileBuffered s;
    ASSERT_TRUE(s.openWrite(dir / "b.bin"));
    ASSERT_TRUE(s.writeU32(7));
    // length() sees only what has reached the file, whereas tell() already counts the four bytes
    // still in the buffer. Code that needs the true size has to flush first.
    EXPECT_EQ(s.length(), 0);
    EXPECT_EQ(s.tell(), 4);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(s.length(), 4);
    s.close();

    StreamFileBuffered r;
    ASSERT_TRUE(r.openRead(dir / "b.bin"));
    uint32_t value = 0;
    ASSERT_TRUE(r.readU32(value));
    EXPECT_EQ(value, 7u);
    // The file holds just the four bytes already read, so a second read finds none left.
    EXPECT_FALSE(r.readU32(value));
    EXPECT_EQ(r.error(), InterfaceError::Eof);

    StreamFileBuffered missing;
    EXPECT_FALSE(missing.openRead(dir / "none"));
    EXPECT_EQ(missing.error(), InterfaceError::FileDescriptor);
}

TEST(StreamFileBuffered, AppendGoesToTheEnd)
{
    TempDir dir;
    testing_support::writeBytes(dir / "c.bin", {1, 2});
    StreamFileBuffered s;
    ASSERT_TRUE(s.openAppend(dir / "c.bin"));
    ASSERT_TRUE(s.writeU8(3));
    s.close();
    EXPECT_EQ(testing_support::readBytes(dir / "c.bin"), (std::vector<unsigned char> {1, 2, 3}));
}

TEST(StreamMem, AttachAndBounds)
{
    // A stream with no memory attached refuses a write with the Write code; attaching a null
    // pointer or a size of 0 fails with FileDescriptor instead.
    StreamMem none;
    uint8_t byte = 0;
    EXPECT_FALSE(none.write(&byte, 1));
    EXPECT_EQ(none.error(), InterfaceError::Write);

    StreamMem nullAttach;
    EXPECT_FALSE(nullAttach.attach(nullptr, 10));
    EXPECT_EQ(nullAttach.error(), InterfaceError::FileDescriptor);
    std::array<uint8_t, 4> tiny {};
    StreamMem zeroAttach;
    EXPECT_FALSE(zeroAttach.attach(tiny.data(), 0));
    EXPECT_EQ(zeroAttach.error(), InterfaceError::FileDescriptor);

    std::vector<uint8_t> buffer(200, 0xAA);
    StreamMem s;
    ASSERT_TRUE(s.attach(buffer.data(), 200));
    ASSERT_TRUE(s.seekFromEnd(-40));
    std::vector<uint8_t> out(100, 0);
    // From 200 - 40 = 160 there are 40 bytes to copy. They land in out[0] to out[39] although the
    // read fails, the rest of out is untouched, and the position ends at 200.
    EXPECT_FALSE(s.read(out.data(), 100));
    EXPECT_EQ(s.tell(), 200);
    EXPECT_EQ(s.error(), InterfaceError::Eof);
    EXPECT_EQ(out[39], 0xAA);
    EXPECT_EQ(out[40], 0);
}

TEST(StreamMem, Seeks)
{
    std::vector<uint8_t> buffer(16);
    // A refused seek in memory does not keep the old position, as a file stream does, but ends at
    // the size. From 8, a relative -9 would give -1, so the position becomes 16.
    struct Case {
        const char* name;
        int kind; // 0 seek, 1 seekRelative from 8, 2 seekFromEnd
        int64_t argument;
        bool ok;
        int64_t position;
    };
    const Case cases[] = {
        {"seek to size", 0, 16, true, 16},
        {"seek past size", 0, 17, false, 16},
        {"seek negative", 0, -1, false, 16},
        {"relative back to 0", 1, -8, true, 0},
        {"relative below 0", 1, -9, false, 16},
        {"from end by -size", 2, -16, true, 0},
        {"from end by +1", 2, 1, false, 16},
    };
    for (const Case& c : cases) {
        // A new stream for each case, so that error() can only come from the seek under test.
        StreamMem s;
        ASSERT_TRUE(s.attach(buffer.data(), 16));
        ASSERT_TRUE(s.seek(8));
        bool ok = c.kind == 0 ? s.seek(c.argument) : c.kind == 1 ? s.seekRelative(c.argument) : s.seekFromEnd(c.argument);
        EXPECT_EQ(ok, c.ok) << c.name;
        EXPECT_EQ(s.tell(), c.position) << c.name;
        EXPECT_EQ(s.error(), c.ok ? 0 : InterfaceError::Eof) << c.name;
    }
}

TEST(StreamMem, WriteAtEndFailsAndPartialWriteFills)
{
    std::vector<uint8_t> buffer(6, 0);
    StreamMem s;
    ASSERT_TRUE(s.attach(buffer.data(), 6));
    ASSERT_TRUE(s.writeU32(0x01020304));
    // Four of the six bytes are used, so only the two low bytes, 08 and 07, fit; they are stored
    // and the call still returns false.
    EXPECT_FALSE(s.writeU32(0x05060708));
    EXPECT_EQ(s.tell(), 6);
    EXPECT_EQ(buffer, (std::vector<uint8_t> {4, 3, 2, 1, 8, 7}));
    // The memory block cannot grow: setLength reports success, yet the length stays 6.
    EXPECT_TRUE(s.setLength(100));
    EXPECT_EQ(s.length(), 6);
}
