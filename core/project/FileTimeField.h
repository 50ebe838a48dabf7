#pragma once

// A file time inside a block: its two 32-bit halves, low first.

#include "core/util/FileTime.h"

namespace k6200 {

class BlockReader;
class Stream;

bool writeFileTime(Stream& stream, const FILETIME& time);
bool readFileTime(BlockReader& reader, FILETIME& time);

} // namespace k6200
