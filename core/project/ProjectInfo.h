#pragma once

// The block of a project's "info" file: what a project listing shows without reading the tree.

#include <cstdint>

#include "core/util/FileTime.h"

namespace k6200 {

class Stream;

struct ProjectInfo {
    static constexpr uint32_t blockBytes = 17;

    // 0 when any measurement has no stored result, else the OR of the measurement nodes' states.
    uint8_t measuredState = 0;
    uint32_t firstNodeKind = 0;
    FILETIME savedTime {};

    uint32_t blockSize() const { return blockBytes; }
    // Stamps savedTime with the current local time first.
    bool write(Stream& stream);
    bool read(Stream& stream);
};

} // namespace k6200
