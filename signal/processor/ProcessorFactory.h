#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "signal/processor/DataProcessor.h"

namespace k6200 {
class DataBuffer;
class MeasParams;
} // namespace k6200

// The processor kind of a measurement type; null for a type that has no kind.
std::unique_ptr<DataProcessor> makeProcessorKind(const k6200::MeasParams& definition);

// The processor of a result buffer, initialised for it with the run's inputs; null when the buffer is refused. status
// stays 10 for a type without a kind (no text), becomes 1 with "unknown data type" when the kind
// cannot be made, else it is what DataProcessor::Init decided; the texts go to errors and
// warnings.
std::unique_ptr<DataProcessor> CreateDataProcessor(k6200::DataBuffer* buffer, const RunInputs& inputs,
    int32_t& status, std::vector<std::wstring>& errors, std::vector<std::wstring>& warnings);
