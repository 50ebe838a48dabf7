#pragma once

// Raw signal records (DataType 25): the record processor reports how much it recorded; results
// carry no data section.

#include <array>
#include <cstdint>

#include "core/buffer/DataBuffer.h"

namespace k6200 {

class DataBufferRecord : public DataBuffer {
public:
    void resize(uint32_t) override { }
    uint32_t getDataSize(uint32_t) const override { return 0; }
    // Records have no old layout.
    bool exportToOld(DataBufferOld&) override { return true; }
    bool importFromOld(const DataBufferOld&) override { return true; }
    void init() override
    {
        recordedAmount = 0;
        state = 0;
        newData = {};
    }
    uint32_t writeData(Stream&) override { return 0; }
    bool readStoredData(uint32_t) override { return true; }

    uint64_t recordedAmount = 0;
    uint8_t state = 0; // 1 while the recording waits for its trigger
    // Set with every block the record processor reports; each of the two readers clears its own.
    std::array<uint8_t, 2> newData {};
    // The node's records folder exists, so recordings may be there.
    uint8_t hasRecordings = 0;
};

} // namespace k6200
