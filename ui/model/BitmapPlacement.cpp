/*
 * Computes window positions and single pixels for the bitmap player from plain numbers, without
 * touching a window or an image object. The functions share no state, and blurredPixel reads the
 * colour planes without changing them, so pixels can be computed in any order.
 */
#include "ui/model/BitmapPlacement.h"

#include <algorithm>

#include "core/skin/Colour.h"

namespace {

constexpr int neighbourhoodRadius = 2;
constexpr int nearWhite = 250;
constexpr uint32_t lightGrey = 0xE6E6E6;

} // namespace

WindowPlacement placeCentredAt(ImageSize size, int x, int y)
{
    // A width of 5 centred on x = 10 gives left = 10 - 2 = 8.
    return { x - size.width / 2, y - size.height / 2, size.width, size.height };
}

WindowPlacement placeEndingAt(ImageSize size, int x, int y)
{
    return { x - size.width, y - size.height, size.width, size.height };
}

uint32_t blurredPixel(
    int x, int y, const uint8_t* red, const uint8_t* green, const uint8_t* blue, int width, int height)
{
    // The square is cut at the image edges, so a corner pixel of a large image averages 9 pixels
    // instead of 25.
    const int left = std::max(x - neighbourhoodRadius, 0);
    const int right = std::min(x + neighbourhoodRadius, width - 1);
    const int top = std::max(y - neighbourhoodRadius, 0);
    const int bottom = std::min(y + neighbourhoodRadius, height - 1);
    uint32_t sums[3] = {};
    uint32_t count = 0;
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            const size_t i = static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column);
            sums[0] += red[i];
            sums[1] += green[i];
            sums[2] += blue[i];
            ++count;
        }
    }
    // An image without width or height leaves the loops empty; this avoids dividing by zero.
    if (count == 0) {
        return 0;
    }
    const auto r = static_cast<uint8_t>(sums[0] / count);
    const auto g = static_cast<uint8_t>(sums[1] / count);
    const auto b = static_cast<uint8_t>(sums[2] / count);
    if (r > nearWhite && g > nearWhite && b > nearWhite) {
        return lightGrey;
    }
    return k6200::rgbColour(r, g, b);
}
