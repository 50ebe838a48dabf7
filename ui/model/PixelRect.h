#pragma once

// A rectangle in window pixels with exclusive right and bottom edges, as the screen layouts
// compute them; the drawing code turns it into the toolkit's rectangle.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const PixelRect&) const = default;
};

#include <span>

// `count` columns of equal width between left and right with the given gaps; the remainder
// pixels go one each to the first columns. Nothing is written for a count below 1.
void divideIntoColumns(std::span<PixelRect> rects, int count, int top, int bottom, int left, int right, int gap);
// A rectangle of the size centred in the outer one.
PixelRect centredRect(const PixelRect& outer, int width, int height);
