/*
 * Converts between bitmap files and the unpadded, top-down pixels of BmpPixels. Reading loads the
 * whole file, checks its headers in stages and copies the rows last, so the copy relies on the
 * checks before it. Writing checks the pixel buffer, encodes the file in memory and hands the
 * finished bytes to replaceFile. Header numbers are put together byte by byte and do not depend on
 * the machine's byte order.
 */
#include "ui/model/BmpFile.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "core/stream/LittleEndian.h"
#include "platform/FileReplace.h"
#include "platform/RegularFile.h"

namespace {

constexpr size_t fileHeaderSize = 14;
constexpr size_t infoHeaderSize = 40;
constexpr size_t headersSize = fileHeaderSize + infoHeaderSize;
// Larger files are no pictures of this program; refusing them bounds what a damaged header can ask for.
constexpr size_t largestFile = 256u << 20;

uint16_t loadU16LE(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

void putU16(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    out[at] = static_cast<uint8_t>(value);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}

void putU32(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    putU16(out, at, value & 0xFFFF);
    putU16(out, at + 2, value >> 16);
}

size_t rowStride(int width)
{
    // Rounds the row up to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16.
    return (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
}

} // namespace

bool readBmp(const std::filesystem::path& path, BmpPixels& pixels, std::string* why)
{
    // Cleared first, so a refused file leaves an empty picture and not the caller's earlier one.
    pixels = {};
    const auto refuse = [why](std::string reason) {
        if (why != nullptr) {
            *why = std::move(reason);
        }
        return false;
    };
    std::string file;
    if (const int error = platform::readRegularFile(path, largestFile, file); error != 0) {
        return refuse(platform::readFailureText(error, largestFile));
    }
    const std::string notSuchBitmap = "not an uncompressed bitmap of 24 bits";
    // The header reads below use fixed offsets up to byte 53, so this length test must come before
    // them.
    if (file.size() < headersSize) {
        return refuse(notSuchBitmap);
    }
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(file.data());
    const size_t actualSize = file.size();
    const uint8_t* header = bytes;
    const uint8_t* info = header + fileHeaderSize;
    if (header[0] != 'B' || header[1] != 'M' || loadU16LE(info + 14) != 24 || k6200::loadU32LE(info + 16) != 0
        || loadU16LE(info + 12) != 1) {
        return refuse(notSuchBitmap);
    }
    const uint32_t declaredSize = k6200::loadU32LE(header + 2);
    const uint32_t offset = k6200::loadU32LE(header + 10);
    const int32_t storedWidth = static_cast<int32_t>(k6200::loadU32LE(info + 4));
    const int32_t storedHeight = static_cast<int32_t>(k6200::loadU32LE(info + 8));
    const std::string damaged = "damaged: its sizes do not fit the file";
    // INT32_MIN has no positive counterpart, so std::abs could not turn it into a size. A declared
    // size below the real one is accepted, and the bytes after it are ignored.
    if (offset < headersSize || declaredSize > actualSize || offset > declaredSize || storedWidth == 0
        || storedHeight == 0 || storedWidth == INT32_MIN || storedHeight == INT32_MIN) {
        return refuse(damaged);
    }
    const int width = std::abs(storedWidth);
    const int height = std::abs(storedHeight);
    const size_t stride = rowStride(width);
    const uint64_t needed = static_cast<uint64_t>(stride) * static_cast<uint64_t>(height);
    // offset is known not to exceed declaredSize, so the subtraction cannot wrap. The product is
    // formed in 64 bits, and passing this test also bounds the allocation below by the file's
    // size.
    if (needed > declaredSize - offset) {
        return refuse(damaged);
    }
    pixels.width = width;
    pixels.height = height;
    pixels.bgr.resize(static_cast<size_t>(width) * 3 * static_cast<size_t>(height));
    const bool bottomUp = storedHeight > 0;
    for (int row = 0; row < height; ++row) {
        // A positive stored height means the last row comes first in the file: with 3 rows, row 0
        // is read from position 2. Stepping by stride skips the padding, which is not copied.
        const uint8_t* source = bytes + offset + stride * static_cast<size_t>(bottomUp ? height - 1 - row : row);
        std::copy_n(source, static_cast<size_t>(width) * 3, pixels.bgr.begin() + static_cast<ptrdiff_t>(row) * width * 3);
    }
    return true;
}

std::vector<uint8_t> encodeBmp(const BmpPixels& pixels)
{
    const size_t stride = rowStride(pixels.width);
    const size_t imageSize = stride * static_cast<size_t>(pixels.height);
    // The zero fill supplies the padding bytes and the header fields not set below, among them the
    // compression field, where 0 means uncompressed.
    std::vector<uint8_t> out(headersSize + imageSize, 0);
    out[0] = 'B';
    out[1] = 'M';
    putU32(out, 2, static_cast<uint32_t>(headersSize + imageSize));
    putU32(out, 10, headersSize);
    putU32(out, 14, infoHeaderSize);
    putU32(out, 18, static_cast<uint32_t>(pixels.width));
    // The positive height marks the file as bottom-up, which the row order in the loop below has
    // to match.
    putU32(out, 22, static_cast<uint32_t>(pixels.height));
    putU16(out, 26, 1);
    putU16(out, 28, 24);
    putU32(out, 34, static_cast<uint32_t>(imageSize));
    for (int row = 0; row < pixels.height; ++row) {
        const auto source = pixels.bgr.begin() + static_cast<ptrdiff_t>(row) * pixels.width * 3;
        std::copy_n(source, static_cast<size_t>(pixels.width) * 3,
            out.begin() + static_cast<ptrdiff_t>(headersSize + stride * static_cast<size_t>(pixels.height - 1 - row)));
    }
    return out;
}

bool writeBmp(const std::filesystem::path& path, const BmpPixels& pixels)
{
    // encodeBmp copies rows without checking the buffer, so its size must fit width and height
    // exactly before the call.
    if (pixels.width <= 0 || pixels.height <= 0
        || pixels.bgr.size() != static_cast<size_t>(pixels.width) * 3 * static_cast<size_t>(pixels.height)) {
        return false;
    }
    const std::vector<uint8_t> bytes = encodeBmp(pixels);
    return platform::replaceFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
