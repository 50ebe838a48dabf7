#pragma once

// When a raw signal record starts and how long it lasts.

#include <cstdint>

namespace k6200 {

class Stream;

enum RecordTriggerMode : uint32_t {
    TriggerFreeRun = 0, // start at once
    TriggerExternal = 1, // a channel flag of the measuring unit
    TriggerAmplitude = 2, // level crossing on the trigger channel
};

struct RecordTrigger {
    static constexpr uint32_t blockBytes = 29;

    float lengthLimit = 0.0f; // minutes; 0 or less: no limit
    uint32_t mode = TriggerFreeRun;
    float level = 1.0f;
    uint8_t channel = 0; // 0..3
    float preTrigger = 0.0f; // minutes
    uint32_t words[2] = { 0, 0 }; // carried along

    static const RecordTrigger& defaultRecord();

    uint32_t blockSize() const { return blockBytes; }
    bool write(Stream& stream) const;
    bool read(Stream& stream);

    bool equals(const RecordTrigger& other) const;
    // The length limit in 100-ns units.
    int64_t getLengthTicks() const;
};

} // namespace k6200
