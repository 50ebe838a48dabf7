/*
 * Moves arrays of doubles and bytes between memory and a stream, with each double stored as eight
 * bytes, lowest byte first. On a little-endian machine doubles are written straight from the
 * array; on others they pass through a stack buffer, as doubles do on reading everywhere. An empty
 * array succeeds without touching the stream.
 */
#include "core/buffer/ArrayIo.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>

#include "core/stream/Stream.h"

namespace k6200 {

namespace {

// Gives an 8,192-byte stack buffer; 2,500 values pass through it as chunks of 1,024, 1,024 and
// 452.
constexpr uint32_t chunkValues = 1024;

} // namespace

bool writeDoubleArray(Stream& stream, const double* values, uint32_t count)
{
    // A count above 536,870,911 would make 8 * count wrap in 32 bits, so the direct write refuses
    // it before anything reaches the stream.
    if constexpr (std::endian::native == std::endian::little) {
        // In memory the values already have the stored layout: one write straight from the array.
        return count == 0 || (count <= std::numeric_limits<uint32_t>::max() / 8 && stream.write(values, 8 * count));
    } else {
        std::array<uint8_t, chunkValues * 8> bytes;
        for (uint32_t done = 0; done < count;) {
            const uint32_t chunk = std::min(chunkValues, count - done);
            for (uint32_t i = 0; i < chunk; ++i) {
                const auto bits = std::bit_cast<uint64_t>(values[done + i]);
                for (uint32_t b = 0; b < 8; ++b) {
                    bytes[8 * i + b] = static_cast<uint8_t>(bits >> (8 * b));
                }
            }
            if (!stream.write(bytes.data(), chunk * 8)) {
                return false;
            }
            done += chunk;
        }
        return true;
    }
}

bool readDoubleArray(Stream& stream, double* values, uint32_t count)
{
    std::array<uint8_t, chunkValues * 8> bytes;
    for (uint32_t done = 0; done < count;) {
        const uint32_t chunk = std::min(chunkValues, count - done);
        if (!stream.read(bytes.data(), chunk * 8)) {
            return false;
        }
        for (uint32_t i = 0; i < chunk; ++i) {
            uint64_t bits = 0;
            for (uint32_t b = 0; b < 8; ++b) {
                // The cast comes before the shift: a byte promoted to int could not be shifted by
                // 32 or more.
                bits |= static_cast<uint64_t>(bytes[8 * i + b]) << (8 * b);
            }
            values[done + i] = std::bit_cast<double>(bits);
        }
        done += chunk;
    }
    return true;
}

bool writeByteArray(Stream& stream, const uint8_t* bytes, uint32_t count)
{
    return count == 0 || stream.write(bytes, count);
}

bool readByteArray(Stream& stream, uint8_t* bytes, uint32_t count)
{
    return count == 0 || stream.read(bytes, count);
}

} // namespace k6200
