#pragma once

// What the validation of measurement definitions reports, and what its callers pass in.

#include <cstdint>
#include <vector>

namespace k6200 {

struct Unit;

struct MeasError {
    int32_t kind = 0; // which rule was violated
    int32_t row = 0; // the settings row of the parameter concerned
    int32_t row2 = 0; // the second row of the rules that relate two rows; 0 otherwise

    bool operator==(const MeasError&) const = default;
};

struct MeasCheckContext {
    std::vector<MeasError>* errors = nullptr; // null: errors are dropped
    // 1: a violating field is replaced by its correction value and the check passes.
    uint8_t autoCorrect = 0;
    int32_t system = 0; // 1 imperial, otherwise metric
    const Unit* sensorUnit1 = nullptr;
    const Unit* sensorUnit2 = nullptr;
    uint8_t dcCurrent = 0; // 1: a DC input in mA may feed the DC measurement types

    void addError(int32_t kind, int32_t row, int32_t row2 = 0) const
    {
        if (errors) {
            errors->push_back({ kind, row, row2 });
        }
    }
};

} // namespace k6200
