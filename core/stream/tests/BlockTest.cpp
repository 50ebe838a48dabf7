/*
 * Pins down the block format by comparing BlockWriter and BlockReader with bytes built by hand. A
 * block opens with a 32-bit size that counts itself, followed by its fields in a fixed order.
 * SampleRecord runs one field of each kind through both classes, and Buffer puts a stream over
 * prepared bytes. The tests cover exact layout, blocks shorter or longer than the reader expects,
 * and damaged sizes, checking the error code and often the stream position and the untouched
 * fields as well.
 */
#include "core/stream/Block.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <vector>

using namespace k6200;

namespace {

// A record of the shapes real records use: a number, a double, a wide text of capacity 8,
// a narrow text of capacity 4 and a wide string.
struct SampleRecord {
    // The defaults are not zero, so a test can tell a field that was left alone from one that was
    // cleared.
    uint32_t count = 7;
    double level = 1.5;
    // One element more than the capacity of 8, for the terminator; code has the same spare
    // element.
    wchar_t name[9] = L"def";
    char code[5] = "ab";
    std::wstring note = L"kept";

    uint32_t blockSize() const
    {
        // The first 4 is the size field itself, and the narrow text adds a 4-byte length. The
        // defaults give 4 + 4 + 8 + 10 + 6 + 12 = 44, wide characters taking two bytes each.
        return 4 + 4 + 8 + wideTextBlockSize(name, 8) + 4 + static_cast<uint32_t>(std::strlen(code)) +
               wideStringBlockSize(note);
    }

    bool write(Stream& s) const
    {
        BlockWriter w;
        // The order is the format and must match read; the chain stops at the first failure.
        return w.begin(s, blockSize()) && s.writeU32(count) && s.writeDouble(level) &&
               BlockWriter::writeWideText(s, name, 8) && BlockWriter::writeText(s, code, 4) &&
               BlockWriter::writeWideString(s, note) && w.end();
    }

    bool read(Stream& s)
    {
        BlockReader r;
        // A field beyond the block's end still returns true, so a short block runs through the
        // chain to end.
        return r.begin(s) && r.readU32(count) && r.readDouble(level) && r.readWideText(name, 8) &&
               r.readText(code, 4) && r.readWideString(note) && r.end();
    }
};

struct Buffer {
    std::vector<uint8_t> bytes;
    StreamMem stream;

    explicit Buffer(std::vector<uint8_t> content)
        : bytes(std::move(content))
    {
        // The stream works directly on the vector's storage, so bytes must not be resized
        // afterwards.
        stream.attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
};

// Lowest byte first: 0x01020304 becomes 4, 3, 2, 1.
std::vector<uint8_t> u32(uint32_t v)
{
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

std::vector<uint8_t> concat(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> all;
    for (const auto& p : parts) {
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}

} // namespace

TEST(Block, WritesTheLayoutByteForByte)
{
    SampleRecord record;
    record.count = 0x01020304;
    record.level = 2.0;
    std::wcscpy(record.name, L"Ab\u00e9");
    record.note = L"x";
    std::vector<uint8_t> expected = concat({
        u32(4 + 4 + 8 + 10 + 6 + 6),
        {4, 3, 2, 1},
        {0, 0, 0, 0, 0, 0, 0, 0x40},
        u32(6), {'A', 0, 'b', 0, 0xE9, 0},
        u32(2), {'a', 'b'},
        u32(2), {'x', 0},
    });
    // The filler 0xEE occurs nowhere in the expected bytes, so a byte the writer leaves out shows
    // as a difference.
    std::vector<uint8_t> out(expected.size() + 4, 0xEE);
    StreamMem s;
    ASSERT_TRUE(s.attach(out.data(), static_cast<uint32_t>(out.size())));
    ASSERT_TRUE(record.write(s));
    out.resize(expected.size());
    EXPECT_EQ(out, expected);
}

TEST(Block, EmptyBlockKeepsDefaultsButEmptiesFixedTexts)
{
    // A size of 4 covers only the size field, so no field is present.
    Buffer b(u32(4));
    SampleRecord record;
    ASSERT_TRUE(record.read(b.stream));
    EXPECT_EQ(record.count, 7u);
    EXPECT_EQ(record.level, 1.5);
    EXPECT_STREQ(record.name, L"");
    EXPECT_STREQ(record.code, "");
    EXPECT_EQ(record.note, L"kept");
    EXPECT_EQ(b.stream.tell(), 4);
}

TEST(Block, LongerBlockIsSkippedToItsEnd)
{
    SampleRecord written;
    written.count = 99;
    // Room for 8 unknown bytes and the number after the block: 44 + 8 + 4 = 56.
    std::vector<uint8_t> bytes(written.blockSize() + 8 + 4, 0);
    StreamMem w;
    w.attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ASSERT_TRUE(written.write(w));
    // A newer writer added 8 bytes of fields this reader does not know; a u32 follows the block.
    auto grown = u32(written.blockSize() + 8);
    std::copy(grown.begin(), grown.end(), bytes.begin());
    auto next = u32(0xCAFE);
    std::copy(next.begin(), next.end(), bytes.end() - 4);

    Buffer b(bytes);
    SampleRecord record;
    ASSERT_TRUE(record.read(b.stream));
    EXPECT_EQ(record.count, 99u);
    // The known fields stop at 44; end must move on to 52, or the next read would start inside the
    // unknown bytes.
    EXPECT_EQ(b.stream.tell(), written.blockSize() + 8);
    uint32_t after = 0;
    ASSERT_TRUE(b.stream.readU32(after));
    EXPECT_EQ(after, 0xCAFEu);
}

TEST(Block, SizeTwoFailsWith20AfterSeekingBack)
{
    // Size 2 puts the block's end at 2, behind the 4 bytes already read, so the failure comes
    // before count is touched.
    Buffer b(concat({u32(2), u32(5)}));
    SampleRecord record;
    EXPECT_FALSE(record.read(b.stream));
    EXPECT_EQ(b.stream.error(), InterfaceError::StructSizeError);
    EXPECT_EQ(b.stream.tell(), 2);
    EXPECT_EQ(record.count, 7u);
}

TEST(Block, SizeBeyondTheFileFailsWith20AtTheFirstCrossingField)
{
    // Size claims 100 bytes, the count is there, the double is cut after 3 bytes.
    Buffer b(concat({u32(100), u32(42), {1, 2, 3}}));
    SampleRecord record;
    EXPECT_FALSE(record.read(b.stream));
    // Once the size is read, running out of file is a size error, not the Eof that begin passes
    // on.
    EXPECT_EQ(b.stream.error(), InterfaceError::StructSizeError);
    EXPECT_EQ(record.count, 42u);
    EXPECT_EQ(record.level, 1.5);
}

TEST(Block, WriterWithWrongSizeFailsWith20)
{
    std::vector<uint8_t> out(64);
    StreamMem s;
    s.attach(out.data(), 64);
    BlockWriter w;
    // 9 bytes are announced, but the size and one number make only 8.
    ASSERT_TRUE(w.begin(s, 9));
    ASSERT_TRUE(s.writeU32(1));
    EXPECT_FALSE(w.end());
    EXPECT_EQ(s.error(), InterfaceError::StructSizeError);
}

TEST(Block, SkipBlockAndAbsentFields)
{
    // Outer block of 8 bytes holding one empty nested block.
    Buffer b(concat({u32(8), u32(4)}));
    BlockReader r;
    ASSERT_TRUE(r.begin(b.stream));
    ASSERT_TRUE(r.skipBlock());
    EXPECT_EQ(b.stream.tell(), 8);
    EXPECT_TRUE(r.skipBlock()); // absent: reads nothing
    uint32_t kept = 5;
    EXPECT_TRUE(r.readU32(kept));
    EXPECT_EQ(kept, 5u);
    EXPECT_TRUE(r.end());

    // The nested size is smaller than its own 4-byte field; skipBlock reports this as Read, unlike
    // the StructSizeError of begin and end.
    Buffer bad(concat({u32(8), u32(2)}));
    BlockReader r2;
    ASSERT_TRUE(r2.begin(bad.stream));
    EXPECT_FALSE(r2.skipBlock());
    EXPECT_EQ(bad.stream.error(), InterfaceError::Read);
}

TEST(Block, WideStringOfZeroBytesKeepsTheDestination)
{
    // A length of zero counts as nothing stored, so it does not clear the string.
    Buffer b(concat({u32(8), u32(0)}));
    BlockReader r;
    std::wstring text = L"before";
    ASSERT_TRUE(r.begin(b.stream));
    ASSERT_TRUE(r.readWideString(text));
    EXPECT_EQ(text, L"before");
    EXPECT_TRUE(r.end());
}

// In the second case a block of 10 leaves 10 - 8 = 2 bytes for a text claiming 4, though the file
// holds all 4. In the third the 3 bytes fit but are no whole number of two-byte characters.
TEST(Block, CorruptWideStringLengthFailsWithoutAllocating)
{
    // Beyond the file, beyond the block though inside the file, and an odd byte count.
    const std::vector<uint8_t> cases[] = {
        concat({u32(12), u32(0xFFFFFFF0), {'a', 0}}),
        concat({u32(10), u32(4), {'a', 0, 'b', 0}}),
        concat({u32(11), u32(3), {'a', 0, 'b'}}),
    };
    for (const auto& bytes : cases) {
        Buffer b(bytes);
        BlockReader r;
        std::wstring text = L"kept";
        ASSERT_TRUE(r.begin(b.stream));
        EXPECT_FALSE(r.readWideString(text));
        EXPECT_EQ(b.stream.error(), InterfaceError::StructSizeError);
        EXPECT_EQ(text, L"kept");
    }
}

TEST(Block, BeginAtEndOfFileKeepsTheStreamsCode)
{
    // Two bytes cannot hold the size, so there is no block yet to blame and Eof stays.
    Buffer b({1, 2});
    BlockReader r;
    EXPECT_FALSE(r.begin(b.stream));
    EXPECT_EQ(b.stream.error(), InterfaceError::Eof);
}
