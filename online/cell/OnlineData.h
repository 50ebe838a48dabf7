#pragma once

// An online cell's copy of its result buffer's latest result: the header as the cell publishes it,
// the result in the old data-file layout of its type, and the measurement's definition as bytes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/measure/MeasParams.h"
#include "core/result/ResultHeader.h"

namespace k6200 {

class DataBuffer;
class DataBufferOld;

class OnlineData {
public:
    // The longest description name a cell carries.
    static constexpr size_t nameCapacity = 127;

    // Throws std::runtime_error when the buffer is missing or its type has no old layout.
    OnlineData(DataBuffer* buffer, std::string name);
    ~OnlineData();
    OnlineData(const OnlineData&) = delete;
    OnlineData& operator=(const OnlineData&) = delete;

    // Takes the buffer's current result, under the buffer's lock. A result with a measurement
    // fault is withheld (value count and data length 0) unless it is a single value or a binary
    // input.
    void refresh();

    DataBuffer* buffer() const { return buffer_; }
    const std::string& name() const { return name_; }
    const ResultHeader& header() const { return header_; }
    const MeasParams& params() const { return params_; }
    const std::vector<uint8_t>& paramBytes() const { return paramBytes_; }
    const DataBufferOld& oldLayout() const { return *old_; }
    // The byte size of the old layout for the definition's data length: the DATA block's capacity.
    uint32_t dataCapacity() const { return dataCapacity_; }

private:
    DataBuffer* buffer_;
    std::string name_;
    std::unique_ptr<DataBufferOld> old_;
    ResultHeader header_;
    MeasParams params_;
    std::vector<uint8_t> paramBytes_;
    uint32_t dataCapacity_ = 0;
};

// The measurement's description name as its cell is named: at most nameCapacity characters.
std::string describeForCell(const DataBuffer& buffer);

} // namespace k6200
