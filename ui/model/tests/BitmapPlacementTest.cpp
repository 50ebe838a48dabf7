#include "ui/model/BitmapPlacement.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Three colour planes of one image, every pixel the given colour.
struct Planes {
    int width;
    int height;
    std::vector<uint8_t> red;
    std::vector<uint8_t> green;
    std::vector<uint8_t> blue;

    Planes(int w, int h, uint8_t r, uint8_t g, uint8_t b)
        : width(w)
        , height(h)
        , red(static_cast<size_t>(w * h), r)
        , green(static_cast<size_t>(w * h), g)
        , blue(static_cast<size_t>(w * h), b)
    {
    }
    uint32_t blurred(int x, int y) const
    {
        return blurredPixel(x, y, red.data(), green.data(), blue.data(), width, height);
    }
};

} // namespace

TEST(BitmapPlacement, WindowPlaces)
{
    const ImageSize size { 31, 21 };
    EXPECT_EQ(placeCentredAt(size, 100, 100), (WindowPlacement { 85, 90, 31, 21 }));
    EXPECT_EQ(placeCentredAt(size, -3, 0), (WindowPlacement { -18, -10, 31, 21 }));
    EXPECT_EQ(placeEndingAt(size, 100, 100), (WindowPlacement { 69, 79, 31, 21 }));
    EXPECT_EQ(placeCentredAt(ImageSize {}, 10, 20), (WindowPlacement { 10, 20, 0, 0 }));
}

TEST(BitmapPlacement, DisabledImageColours)
{
    EXPECT_EQ(Planes(8, 8, 255, 255, 255).blurred(4, 4), 0xE6E6E6u);
    EXPECT_EQ(Planes(8, 8, 251, 251, 251).blurred(0, 0), 0xE6E6E6u);
    EXPECT_EQ(Planes(8, 8, 250, 255, 255).blurred(0, 0), 0xFFFFFAu); // not all above 250
    EXPECT_EQ(Planes(8, 8, 255, 0, 0).blurred(3, 3), 0x0000FFu);
    EXPECT_EQ(Planes(1, 1, 10, 20, 30).blurred(0, 0), 0x1E140Au);
    // A pixel whose neighbourhood lies wholly outside the image.
    EXPECT_EQ(Planes(4, 4, 255, 0, 0).blurred(10, 10), 0u);
}

TEST(BitmapPlacement, NeighbourhoodInsideTheImage)
{
    // The red plane counts the pixels: 90 on the corner's 3 x 3 neighbourhood, 0 elsewhere,
    // so the corner's mean is 90 exactly when just those nine are taken.
    Planes planes(6, 6, 0, 0, 0);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            planes.red[static_cast<size_t>(y * 6 + x)] = 90;
        }
    }
    EXPECT_EQ(planes.blurred(0, 0), 90u);
    // An inner pixel takes 25, nine of them 90: 810 / 25 = 32 in whole numbers.
    EXPECT_EQ(planes.blurred(2, 2), 32u);
    // At the far corner nothing of the red block is near.
    EXPECT_EQ(planes.blurred(5, 5), 0u);
}
