#pragma once

#include <cstddef>
#include <cstdint>

// The check byte of the measuring unit's block heads, command packets and configuration block:
// the XOR of the first count bytes (0 for no buffer or a count of 0).
uint8_t xorChecksum(const uint8_t* bytes, size_t count);
