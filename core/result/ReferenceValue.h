#pragma once

#include "core/result/Reference.h"

namespace k6200 {

// The reference of a single-value measurement.
class ReferenceValue : public Reference {
public:
    double value = 0.0;

    // Keeps everything: a value reference has nothing to free.
    void clear() override { }

private:
    bool readData(Stream& stream) override;
};

} // namespace k6200
