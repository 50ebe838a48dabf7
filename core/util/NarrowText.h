#pragma once

#include <cstdint>
#include <string>

// An 8-bit text together with the code page it is written in, as tree-node names and user units
// store it.
struct NarrowText {
    std::string text;
    uint32_t codePage = 0;
};
