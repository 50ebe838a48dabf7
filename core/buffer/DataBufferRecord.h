#pragma once

// Raw signal records (DataType 25): the record processor reports how much it recorded; results
// carry no data section.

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
    }
    uint32_t writeData(Stream&) override { return 0; }
    bool readStoredData(uint32_t) override { return true; }

    uint64_t recordedAmount = 0;
    uint8_t state = 0;
};

} // namespace k6200
