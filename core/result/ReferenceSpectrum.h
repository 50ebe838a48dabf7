#pragma once

#include <limits>
#include <vector>

#include "core/result/Reference.h"

namespace k6200 {

// The reference spectrum of a spectrum measurement, with its extremes for display scaling.
class ReferenceSpectrum : public Reference {
public:
    static constexpr double clearedMinimum = std::numeric_limits<double>::max();
    static constexpr double clearedMaximum = -std::numeric_limits<double>::min();

    std::vector<double> data; // one value per line, header.dataLength of them
    double minimum = clearedMinimum;
    double maximum = clearedMaximum;

    void clear() override;

private:
    bool readData(Stream& stream) override;
};

} // namespace k6200
