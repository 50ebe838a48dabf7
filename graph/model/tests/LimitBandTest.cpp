/*
 * Checks how alarm limits are drawn into a plot, first the filled zone between them and then their
 * lines and name, by comparing recorded canvas calls as text. The fixture maps 0 to 100 onto 100
 * pixels with y growing downwards, so a value v lies at y = 100 - v. Limits come as an array of
 * four, with kNoValue for one that is not set.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/util/NoValue.h"
#include "graph/model/LimitBand.h"
#include "graph/model/tests/PlotFixture.h"

using Ops = std::vector<std::string>;

namespace {

struct LimitBandFixture : ::testing::Test {
    FixedTextMeasure measure;
    RecordingCanvas canvas { measure };
    SignalWindowDynamic area;
    void SetUp() override { placePlot(area, { 0, 0, 100, 100 }, 0, 100, 0, 100); }
};

} // namespace

TEST_F(LimitBandFixture, BandIsTheNormalZoneBetweenTheNearerLimits)
{
    const double none = kNoValue;
    LimitColours colours;
    colours.band = 0x123456;
    struct Case {
        std::array<double, 4> limits;
        const char* band; // empty: no band
    };
    // The fill's right and bottom are one past the last pixel: limits 20 and 70 lie at y 80 and
    // 30, which gives 30 to 81. Entries one and three are lower limits, two and four upper ones.
    const Case cases[] = {
        { { 20, 70, 10, 90 }, "fill 0,30,101,81 123456" }, // 1 and 2 bound it, not 3 and 4
        { { none, none, 10, 90 }, "fill 0,10,101,91 123456" },
        { { none, 70, none, none }, "fill 0,30,101,101 123456" }, // down to the bottom
        { { 20, none, none, none }, "fill 0,0,101,81 123456" }, // up to the top
        { { -50, 500, none, none }, "fill 0,0,101,101 123456" }, // kept inside the plot
        { { 70, 20, none, none }, "" }, // no normal zone
        { { none, none, none, none }, "" },
    };
    for (const Case& c : cases) {
        // The canvas keeps adding to its record, so each case starts from an empty one.
        canvas.calls.clear();
        drawLimitBand(canvas, area, c.limits, colours);
        EXPECT_EQ(canvas.ops(), c.band[0] ? Ops { c.band } : Ops {}) << c.limits[0] << " " << c.limits[1];
    }
}

TEST_F(LimitBandFixture, LinesInTheirZoneColoursAndTheNameOnAnOpaqueLine)
{
    LimitColours colours;
    colours.alert = 0x2;
    colours.danger = 0x3;
    colours.background = 0x44;
    colours.text = 0x55;
    // Limit 2 is unset and draws nothing, so calls 0, 2 and 4 are the moves of limits 1, 3 and 4.
    drawLimitLines(canvas, area, { 20, kNoValue, 10, 90 }, L"Alarm limits", colours);
    EXPECT_EQ(canvas.ops(),
        (Ops { "move 0,80", "line 100,80", "move 0,90", "line 100,90", "move 0,10", "line 100,10",
            "text 2,100 8 Alarm limits" }));
    EXPECT_EQ(canvas.calls[0].pen.colour, 0x2u) << "limit 1 warns";
    EXPECT_EQ(canvas.calls[2].pen.colour, 0x3u) << "limit 3 is the danger";
    EXPECT_EQ(canvas.calls[4].pen.colour, 0x3u);
    const DrawCall& name = canvas.calls.back();
    EXPECT_TRUE(name.opaque);
    EXPECT_EQ(name.textColour, 0x55u);
    EXPECT_EQ(canvas.backgroundColour(), 0u) << "the canvas is put back";
    EXPECT_FALSE(canvas.opaqueText());
}
