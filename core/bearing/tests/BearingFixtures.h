#pragma once

// Catalogue files spelled out from their layout, and text tables, for the bearing catalogue tests.

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/FsPath.h"
#include "testing/GoldenBytes.h"

namespace bearing_fixtures {

using testing_support::GoldenBytes;

// "BEAR", the version and the count block.
inline GoldenBytes catalogueHead(uint32_t version, uint32_t count)
{
    return GoldenBytes().chars("BEAR").u32(version).u32(8).u32(count);
}

// One record block: size 80 + 2L, number, name byte count 2L, the name in UTF-16LE, the eight
// doubles in their order, the flags.
inline GoldenBytes& appendBearing(GoldenBytes& bytes, uint32_t number, std::string_view name,
    const std::array<double, 8>& values, uint32_t flags = 0)
{
    const auto nameBytes = static_cast<uint32_t>(2 * name.size());
    bytes.u32(80 + nameBytes).u32(number).u32(nameBytes).utf16(name);
    for (double value : values) {
        bytes.f64(value);
    }
    return bytes.u32(flags);
}

inline void writeText(const std::filesystem::path& file, std::string_view text)
{
    std::ofstream(file, std::ios::binary) << text;
}

inline std::wstring wide(const std::filesystem::path& path) { return platform::widePath(path); }

} // namespace bearing_fixtures
