#pragma once

// The content of a record's "header": its own settings, the stored block format with the
// sensors, and the trigger settings current and at the start of the recording.

#include <cstdint>

#include "core/measure/RecordSettings.h"
#include "core/measure/RecordTrigger.h"
#include "core/records/RecordFormat.h"

namespace k6200 {

class Stream;

struct RecorderHeader {
    // The version word in front of the header block.
    static constexpr uint32_t fileVersion = 5;
    // Bytes of the block besides the format: size, settings and the two triggers.
    static constexpr uint32_t fixedBytes = 96;

    RecordSettings settings;
    RecordFormat format;
    RecordTrigger trigger;
    RecordTrigger startTrigger;

    RecorderHeader();
    static const RecorderHeader& defaultRecord();

    uint32_t blockSize() const { return format.blockSize() + fixedBytes; }
    bool write(Stream& stream) const;
    bool read(Stream& stream);
};

} // namespace k6200
