/*
 * Checks the 24-bit BMP writer and reader on files in a temporary folder. The written bytes are
 * compared at fixed header offsets, and reading is checked by a round trip, by a copy rearranged
 * to top-down order and by damaged copies of one good file. gradient supplies pixels whose values
 * tell the rows apart, and put32 patches a header field in place.
 */
#include "ui/model/BmpFile.h"

#include <gtest/gtest.h>

#include "core/stream/LittleEndian.h"
#include "testing/TempDir.h"

using testing_support::readBytes;
using testing_support::writeBytes;

namespace {

// Rows lie top row first and without padding. Byte i holds i * 7 cut to 8 bits, so in a 3 x 2
// picture the second row starts at i = 9 with the value 63.
BmpPixels gradient(int width, int height)
{
    BmpPixels p;
    p.width = width;
    p.height = height;
    for (int i = 0; i < width * height * 3; ++i) {
        p.bgr.push_back(static_cast<uint8_t>(i * 7));
    }
    return p;
}

// Stores the lowest byte first and does not grow the vector, so at + 4 must not go beyond its
// size.
void put32(std::vector<unsigned char>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
    }
}

} // namespace

TEST(BmpFile, WritesTheHeaderAndPaddedRows)
{
    testing_support::TempDir dir;
    ASSERT_TRUE(writeBmp(dir / "a.bmp", gradient(3, 2)));
    const std::vector<unsigned char> bytes = readBytes(dir / "a.bmp");
    // Three pixels take 9 bytes and are padded to 12, the next multiple of four; two such rows
    // after 54 header bytes make 78.
    ASSERT_EQ(bytes.size(), 54u + 12 * 2);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(k6200::loadU32LE(bytes.data() + 2), 54u + 24);
    EXPECT_EQ(k6200::loadU32LE(bytes.data() + 10), 54u);
    EXPECT_EQ(k6200::loadU32LE(bytes.data() + 14), 40u);
    EXPECT_EQ(k6200::loadU32LE(bytes.data() + 22), 2u);
    EXPECT_EQ(bytes[28], 24);
    EXPECT_EQ(k6200::loadU32LE(bytes.data() + 34), 24u);
    // The bottom row comes first: the second row's first pixel.
    EXPECT_EQ(bytes[54], static_cast<unsigned char>(9 * 7));
    // The 9 pixel bytes of the first stored row end at 54 + 8, so this is its first padding byte.
    EXPECT_EQ(bytes[54 + 9], 0);
}

TEST(BmpFile, ReadsBottomUpAndTopDownFiles)
{
    testing_support::TempDir dir;
    const BmpPixels original = gradient(5, 3);
    ASSERT_TRUE(writeBmp(dir / "up.bmp", original));
    BmpPixels read;
    ASSERT_TRUE(readBmp(dir / "up.bmp", read));
    EXPECT_EQ(read.width, 5);
    EXPECT_EQ(read.height, 3);
    EXPECT_EQ(read.bgr, original.bgr);

    // The same rows stored top row first with a negative height.
    std::vector<unsigned char> bytes = readBytes(dir / "up.bmp");
    // Five pixels take 15 bytes, padded to 16.
    const size_t stride = 16;
    std::vector<unsigned char> flipped(bytes.begin(), bytes.begin() + 54);
    // Stored row 2 is the top of the picture, so copying from 2 down to 0 puts the top row first.
    for (int row = 2; row >= 0; --row) {
        flipped.insert(flipped.end(), bytes.begin() + 54 + static_cast<long>(stride) * row,
            bytes.begin() + 54 + static_cast<long>(stride) * (row + 1));
    }
    // As an unsigned number -3 is 0xFFFFFFFD; the reader has to take the field as signed and hand
    // back a height of 3.
    put32(flipped, 22, static_cast<uint32_t>(-3));
    writeBytes(dir / "down.bmp", flipped);
    ASSERT_TRUE(readBmp(dir / "down.bmp", read));
    EXPECT_EQ(read.height, 3);
    EXPECT_EQ(read.bgr, original.bgr);
}

TEST(BmpFile, RefusesOtherFormatsAndDamagedFiles)
{
    testing_support::TempDir dir;
    ASSERT_TRUE(writeBmp(dir / "good.bmp", gradient(4, 4)));
    const std::vector<unsigned char> good = readBytes(dir / "good.bmp");

    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        int bytes; // 2 or 4
    };
    const Case cases[] = {
        { "8 bits", 28, 8, 2 },
        { "32 bits", 28, 32, 2 },
        { "compressed", 30, 1, 4 },
        { "two planes", 26, 2, 2 },
        { "pixels beyond the end", 10, 200, 4 },
        { "offset inside the headers", 10, 20, 4 },
        { "file size larger than the file", 2, 5000, 4 },
        { "more rows than the file holds", 22, 100, 4 },
        { "huge width", 18, 0x7FFFFFFF, 4 },
        { "zero height", 22, 0, 4 },
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes = good;
        // A two-byte field gets just the low two bytes, so its neighbour stays intact: the bit
        // count at 28 ends where the compression field at 30 begins.
        for (int i = 0; i < c.bytes; ++i) {
            bytes[c.at + static_cast<size_t>(i)] = static_cast<unsigned char>(c.value >> (8 * i));
        }
        writeBytes(dir / "bad.bmp", bytes);
        BmpPixels read;
        EXPECT_FALSE(readBmp(dir / "bad.bmp", read)) << c.what;
        EXPECT_EQ(read.width, 0) << c.what;
    }

    // The header still promises 54 + 4 * 12 = 102 bytes, but 92 are left.
    std::vector<unsigned char> truncated(good.begin(), good.end() - 10);
    writeBytes(dir / "short.bmp", truncated);
    BmpPixels read;
    EXPECT_FALSE(readBmp(dir / "short.bmp", read));
    writeBytes(dir / "tiny.bmp", { 'B', 'M', 0 });
    EXPECT_FALSE(readBmp(dir / "tiny.bmp", read));
    EXPECT_FALSE(readBmp(dir / "missing.bmp", read));
}
