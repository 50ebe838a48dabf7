/*
 * Checks the contrast ratio of two colours and the darkening that brings a colour up to
 * legibleContrast on a given background.
 */
#include <gtest/gtest.h>

#include "core/skin/Colour.h"
#include "ui/model/ColourContrast.h"

using k6200::rgbColour;

TEST(ColourContrast, RatiosAsTheGuidelinesGiveThem)
{
    // Black on white gives (1 + 0.05) / (0 + 0.05) = 21, and swapping the two must not change it.
    EXPECT_NEAR(contrastRatio(rgbColour(0, 0, 0), rgbColour(255, 255, 255)), 21.0, 0.01);
    EXPECT_NEAR(contrastRatio(rgbColour(255, 255, 255), rgbColour(0, 0, 0)), 21.0, 0.01);
    EXPECT_NEAR(contrastRatio(rgbColour(119, 119, 119), rgbColour(255, 255, 255)), 4.48, 0.01);
    // Red and blue weigh differently: the byte order matters.
    EXPECT_NEAR(contrastRatio(rgbColour(255, 0, 0), rgbColour(255, 255, 255)), 4.0, 0.01);
    EXPECT_NEAR(contrastRatio(rgbColour(0, 0, 255), rgbColour(255, 255, 255)), 8.59, 0.01);
}

TEST(ColourContrast, AColourIsDarkenedOnlyAsFarAsLegibilityNeeds)
{
    const uint32_t yellow = rgbColour(255, 255, 0);
    const uint32_t lightBlue = rgbColour(48, 140, 198);
    const uint32_t darkened = darkenedUntilLegible(lightBlue, yellow);
    EXPECT_GE(contrastRatio(darkened, yellow), legibleContrast);
    // The upper bound catches a darkening that goes too far: plain black on this yellow would
    // reach about 19.6.
    EXPECT_LT(contrastRatio(darkened, yellow), 6.0);
    const uint32_t darkBlue = rgbColour(0, 50, 120);
    // A colour that is legible already comes back unchanged.
    EXPECT_EQ(darkenedUntilLegible(darkBlue, yellow), darkBlue);
    // Red text on the beige of the dialogs.
    const uint32_t beige = rgbColour(236, 233, 216);
    EXPECT_GE(contrastRatio(darkenedUntilLegible(rgbColour(255, 0, 0), beige), beige), legibleContrast);
}
