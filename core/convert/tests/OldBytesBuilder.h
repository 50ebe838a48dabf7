#pragma once

// Hand-made records of older project files, filled field by field at their offsets.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace convert_testing {

template <size_t N> struct OldBytes {
    std::array<uint8_t, N> bytes {};

    OldBytes& u8(uint32_t offset, uint8_t value)
    {
        bytes.at(offset) = value;
        return *this;
    }
    OldBytes& u32(uint32_t offset, uint32_t value)
    {
        for (int i = 0; i < 4; ++i) {
            bytes.at(offset + i) = static_cast<uint8_t>(value >> (8 * i));
        }
        return *this;
    }
    OldBytes& f32(uint32_t offset, float value) { return u32(offset, std::bit_cast<uint32_t>(value)); }
    OldBytes& f64(uint32_t offset, double value)
    {
        const auto bits = std::bit_cast<uint64_t>(value);
        return u32(offset, static_cast<uint32_t>(bits)).u32(offset + 4, static_cast<uint32_t>(bits >> 32));
    }
    OldBytes& text(uint32_t offset, std::string_view value)
    {
        std::memcpy(bytes.data() + offset, value.data(), value.size());
        return *this;
    }
    void appendTo(std::vector<uint8_t>& file) const { file.insert(file.end(), bytes.begin(), bytes.end()); }
};

using OldNode = OldBytes<1024>;
// Where a node's kind record starts.
inline constexpr uint32_t kindRecord = 74;

inline OldNode oldNode(uint32_t id, std::string_view name, uint32_t parent, uint32_t kind)
{
    OldNode node;
    node.u32(0, id).text(4, name).u32(54, parent).u32(58, kind);
    return node;
}

// An old measurement of the type in mm/s with its mode word; the type's fields are the caller's.
inline OldNode oldMeasurement(uint32_t id, uint32_t parent, uint32_t type, uint32_t mode = 0)
{
    OldNode node = oldNode(id, "meas", parent, 3);
    node.u8(kindRecord + 0, 1).u8(kindRecord + 1, 1).u32(kindRecord + 2, type).u8(kindRecord + 6, 1);
    node.u32(kindRecord + 7, 5).u32(kindRecord + 11, 5).u32(kindRecord + 155, mode);
    return node;
}

// The header of an old result record.
inline OldBytes<131> oldResultHeader(uint32_t nodeId, uint32_t second)
{
    OldBytes<131> header;
    const uint64_t ticks = 130'000'000'000'000'000ull + second * 10'000'000ull;
    header.u32(0, nodeId).u32(4, static_cast<uint32_t>(ticks)).u32(8, static_cast<uint32_t>(ticks >> 32));
    header.u32(12, static_cast<uint32_t>(ticks)).u32(16, static_cast<uint32_t>(ticks >> 32)).u8(24, 2);
    return header;
}

} // namespace convert_testing
