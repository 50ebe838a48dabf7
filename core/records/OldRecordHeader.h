#pragma once

// Headers of the older single-file records (layout versions 2, 3 and 4), turned into the current
// record header. The old header begins with its u32 version; all numbers are little-endian.

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/records/RecorderHeader.h"

namespace k6200 {

// Bytes of the old header of a layout version; 0 for a version that is not converted.
size_t oldRecordHeaderBytes(uint32_t version);
// Where the stored blocks of an old file begin their search; 0 for a version that is not converted.
int64_t oldRecordDataOffset(uint32_t version);

// False, with the header left alone, when fewer bytes than the version's header are given.
// Version 2 stores no start time; its header keeps the default one.
bool convertRecordHeaderV2(std::span<const uint8_t> old, RecorderHeader& header);
bool convertRecordHeaderV3(std::span<const uint8_t> old, RecorderHeader& header);
bool convertRecordHeaderV4(std::span<const uint8_t> old, RecorderHeader& header);

} // namespace k6200
