#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/buffer/PrivateMeasurements.h"
#include "device/calibration/CalibProcedureConfig.h"
#include "device/calibration/KpResult.h"
#include "ui/model/PixelRect.h"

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

// The size of a text in a font of the font set (index 0 smallest).
struct TextSize {
    int width = 0;
    int height = 0;
};
using MeasureText = std::function<TextSize(int font, std::wstring_view text)>;
inline constexpr int smallFonts = 5;
inline constexpr int largeFonts = 30;
// The font of the values line, two lines high.
inline constexpr int valuesLineFont = 2;

// A value box: label, value and unit side by side in one row.
struct BoxPlace {
    int font = 0;
    PixelRect rect;
    int labelWidth = 0;
    int valueWidth = 0; // the unit takes the rest of the row
};
struct Layout {
    std::array<BoxPlace, boxCount> boxes;
    PixelRect valuesLine;
    std::array<PixelRect, 3> graphs; // time signal, spectrum, orders
};
// Rows of three centred columns in the largest small font that fits: the count and distortion,
// the second group, the main quantity alone in the largest font that fits, its two deviations;
// then the values line and three equal bands for the graphs. Nothing for an empty window.
std::optional<Layout> layout(int width, int height, const CalibProcedureConfig& config, const MeasureText& measure);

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
