#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/buffer/PrivateMeasurements.h"
#include "device/calibration/CalibProcedureConfig.h"
#include "device/calibration/KpResult.h"

// What the calibration station's display shows of a result, apart from drawing it: eight value
// boxes (count, distortion, the frequency and the level with their deviations), a line with the
// latest values of the main quantity, and three temporary measurements for its graphs.
namespace kpDisplay {

inline constexpr int boxCount = 8;
struct Box {
    std::wstring_view label;
    std::wstring unit; // the output unit for the level boxes
};
std::array<Box, boxCount> boxes(const CalibProcedureConfig& config);
// The main group (boxes 2 to 4 for the frequency view, else 5 to 7) comes first.
bool frequencyIsMain(const CalibProcedureConfig& config);

struct Summary {
    std::array<std::wstring, boxCount> values;
    std::wstring valuesLine;
};
// All value texts empty while the result holds no values.
Summary summarize(const KpResult& result, const CalibProcedureConfig& config);

} // namespace kpDisplay

// The display's three measurements (time signal, spectrum, order analysis) on the measured
// channel, filled from each result.
class KpMeasurements {
public:
    explicit KpMeasurements(const CalibProcedureConfig& config);

    // The samples become the time signal's result; the engine's empty fourth and fifth series
    // leave the spectrum and the orders without one.
    void show(const KpResult& result);

    k6200::DataBuffer& time() { return measurements_.buffer(0); }
    k6200::DataBuffer& spectrum() { return measurements_.buffer(1); }
    k6200::DataBuffer& orders() { return measurements_.buffer(2); }

private:
    k6200::PrivateMeasurements measurements_;
};
