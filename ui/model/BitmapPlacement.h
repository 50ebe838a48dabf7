#pragma once

// The arithmetic of the bitmap player, the small window that plays a sequence of images (the
// balancer's measuring pages, settings dialogs): where its window goes, and the greyed image it
// shows while disabled. All images of one player have the size of the first.

#include <cstdint>

struct ImageSize {
    int width = 0;
    int height = 0;

    bool operator==(const ImageSize&) const = default;
};

// A window's place and size in its parent's pixels.
struct WindowPlacement {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const WindowPlacement&) const = default;
};

// Centred on (x, y), halves rounded toward zero.
WindowPlacement placeCentredAt(ImageSize size, int x, int y);
// With its lower right corner at (x, y).
WindowPlacement placeEndingAt(ImageSize size, int x, int y);

// The colour (0x00BBGGRR) of pixel (x, y) of the disabled image, made from the first image's
// colour planes (a byte per pixel, rows of width bytes, height rows): the mean of the pixel's
// 5 x 5 neighbourhood inside the image, with near-white turned light grey so the picture recedes.
uint32_t blurredPixel(
    int x, int y, const uint8_t* red, const uint8_t* green, const uint8_t* blue, int width, int height);
