/*
 * Measures the contrast of two colours from their relative luminance and darkens a colour until it
 * meets the limit for ordinary text.
 */
#include "ui/model/ColourContrast.h"

#include <algorithm>
#include <cmath>

#include "core/skin/Colour.h"

namespace {

double luminance(uint32_t colour)
{
    const auto channel = [](uint8_t c) {
        const double v = c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(k6200::redOf(colour)) + 0.7152 * channel(k6200::greenOf(colour))
        + 0.0722 * channel(k6200::blueOf(colour));
}

} // namespace

double contrastRatio(uint32_t colourA, uint32_t colourB)
{
    const double a = luminance(colourA);
    const double b = luminance(colourB);
    // The larger luminance goes on top, so the order of the arguments does not matter.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

uint32_t darkenedUntilLegible(uint32_t colour, uint32_t against)
{
    // Each nonzero part shrinks at every step because the division truncates (255 to 229, 1 to 0),
    // so the loop ends at black at the latest, whatever the ratio is then.
    while (contrastRatio(colour, against) < legibleContrast && colour != 0) {
        const auto darker = [](uint8_t c) { return static_cast<uint8_t>(c * 9 / 10); };
        colour = k6200::rgbColour(darker(k6200::redOf(colour)), darker(k6200::greenOf(colour)), darker(k6200::blueOf(colour)));
    }
    return colour;
}
