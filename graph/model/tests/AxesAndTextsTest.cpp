#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "graph/model/AngleLabel.h"
#include "graph/model/tests/PlotFixture.h"

using Ops = std::vector<std::string>;

namespace {

struct AxesFixture : ::testing::Test {
    FixedTextMeasure measure;
    RecordingCanvas canvas { measure };
    SignalWindowDynamic area;
};

// Counts the measurements, to show what is measured again.
struct CountingMeasure : FixedTextMeasure {
    using FixedTextMeasure::FixedTextMeasure;
    mutable int count = 0;
    TextSize extent(GraphFont font, std::wstring_view text) const override
    {
        ++count;
        return FixedTextMeasure::extent(font, text);
    }
};

} // namespace

TEST_F(AxesFixture, XAxisLineMarksAndLabels)
{
    placePlot(area, { 100, 0, 300, 100 }, 0, 2, 0, 1);
    area.drawXAxis(canvas, area.plotRect);
    const Ops ops = canvas.ops();
    ASSERT_GE(ops.size(), 5u);
    EXPECT_EQ(ops[0], "move 100,101");
    EXPECT_EQ(ops[1], "line 300,101");
    EXPECT_EQ(canvas.calls[0].pen, area.style.axis);
    for (const TickLabel& tick : area.xAxis.ticks().labels()) {
        const std::string label = "text " + std::to_string(tick.labelPosition) + ",106 0 ";
        EXPECT_NE(std::find_if(ops.begin(), ops.end(), [&](const std::string& op) { return op.starts_with(label); }), ops.end());
    }
    EXPECT_EQ(canvas.pen(), DrawPen {}); // put back
}

// A read-out drawn in a font taller than the axis labels keeps the line below it clear.
TEST_F(AxesFixture, TextLinesStepByTheirFont)
{
    measure.setHeight(GraphFont::Axis, 15);
    measure.setHeight(GraphFont::Readout, 20);
    area.setRect(measure, { 0, 10, 200, 110 }, 1, true);
    canvas.setFont(GraphFont::Readout);
    area.drawTextLineRight(canvas, L"t=1", 0);
    area.drawTextLineRight(canvas, L"overload 1", 1);
    canvas.setFont(GraphFont::Axis);
    area.drawTextLine(canvas, L"U:mm/s", 2);
    EXPECT_EQ(canvas.ops(),
        (Ops { "textin 0,10,200,110 2 t=1", "textin 0,30,200,110 2 overload 1", "textin 0,40,200,110 0 U:mm/s" }));
    EXPECT_EQ(area.textLinesBottom(measure, GraphFont::Readout, 2), 50);
}

TEST_F(AxesFixture, GridLinesSkipTheEdgeAndDotOnlyWhenAsked)
{
    placePlot(area, { 0, 0, 100, 100 }, -1, 1, 0, 1);
    area.xAxis.ticks().layoutLinear(measure, 0, 100, -1, 1, StepRule::Plain);
    area.drawXGrid(canvas, area.plotRect, false);
    EXPECT_EQ(canvas.ops(), (Ops { "move 50,100", "line 50,0" })); // 0 only, solid
    EXPECT_EQ(canvas.calls[0].pen, area.style.solidGrid);
    canvas.calls.clear();
    area.drawXGrid(canvas, area.plotRect, true);
    EXPECT_EQ(canvas.ops("move"), (Ops { "move 50,100", "move 100,100" })); // none at the left edge
    EXPECT_EQ(canvas.calls[2].pen, area.style.grid);
}

// 20 bands over 300 pixels with "888" 21 wide: 14 slots, a stride of 2 in mode 1 and 3 otherwise,
// aligned on the band nearest 1000.
TEST_F(AxesFixture, IndexTicks)
{
    FixedTextMeasure wide(7);
    placePlot(area, { 0, 0, 300, 100 }, 0, 20, 0, 1);
    area.textRect = { -100, 0, 400, 100 };
    std::vector<double> centres(20);
    for (int i = 0; i < 20; ++i) {
        centres[static_cast<size_t>(i)] = 100.0 * (i + 1);
    }
    std::vector<TickLabel> ticks;
    area.makeIndexTicks(ticks, wide, centres.data(), 20, 0, 19, 1);
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(ticks[0].text, L"200"); // index 9 (1000) less four strides of 2
    EXPECT_EQ(ticks[1].text, L"400");
    area.makeIndexTicks(ticks, wide, centres.data(), 20, 0, 19, 2);
    ASSERT_GE(ticks.size(), 2u);
    EXPECT_EQ(ticks[0].text, L"100"); // index 9 less three strides of 3
    EXPECT_EQ(ticks[1].text, L"400");
    EXPECT_EQ(ticks[0].tickPixel, 7); // the middle of the band

    FixedTextMeasure huge(200);
    area.makeIndexTicks(ticks, huge, centres.data(), 20, 0, 19, 2);
    EXPECT_TRUE(ticks.empty());
}

TEST_F(AxesFixture, ValueFontFitting)
{
    FixedTextMeasure sized;
    for (int i = 0; i < 8; ++i) {
        sized.setHeight(valueFont(i), 10 + 5 * i);
    }
    RecordingCanvas c(sized);
    TextSize size;
    EXPECT_EQ(fitValueFont(c, 9, L"12", 100, 60, 0, 0, size), 7); // 45 pixels high fits
    EXPECT_EQ(fitValueFont(c, 9, L"12", 100, 30, 0, 0, size), 4);
    EXPECT_EQ(fitValueFont(c, 9, L"far too wide a text", 100, 60, 0, 0, size), -1);
    EXPECT_EQ(c.font(), valueFont(0));
    EXPECT_EQ(valueFontFor(sized, L"far too wide a text", 100, 60, 7), -1);
    EXPECT_EQ(valueFontFor(sized, L"12", 100, 40, 7), 6);

    SignalWindowStatic box;
    box.textRect = { 0, 0, 200, 60 };
    box.drawValueDisplay(c, L"12.5", L"", L"", L"", 0xffffff, 0);
    EXPECT_EQ(box.valueFontIndex, 7);
    EXPECT_TRUE(c.ops("ellipse").empty());
    box.textRect = { 0, 0, 200, 30 };
    box.drawValueDisplay(c, L"12.5", L"", L"", L"", 0xffffff, 0);
    EXPECT_EQ(box.valueFontIndex, 4);
    box.textRect = { 0, 0, 200, 60 };
    box.drawValueDisplay(c, L"12.5", L"", L"", L"", 0xffffff, 0);
    EXPECT_EQ(box.valueFontIndex, 4); // starts where the last draw ended
}

TEST_F(AxesFixture, ZoneBadges)
{
    SignalWindowStatic box;
    box.textRect = { 0, 0, 400, 100 };
    box.drawValueDisplay(canvas, L"4.2", L"", L"limit 7.1", L"alarm 11", 0x00ffff, 1);
    EXPECT_EQ(canvas.ops("text ").size(), 2u);
    const auto letter = canvas.ops("textin");
    ASSERT_EQ(letter.size(), 2u);
    EXPECT_TRUE(letter[1].ends_with(" A"));
    const auto& badge = *std::find_if(canvas.calls.begin(), canvas.calls.end(), [](const DrawCall& c) { return c.op.starts_with("ellipse"); });
    EXPECT_EQ(badge.brush.colour, box.style.zones[0]);
    canvas.calls.clear();
    box.drawValueDisplay(canvas, L"4.2", L"", L"", L"", 0x00ffff, 4);
    const auto& red = *std::find_if(canvas.calls.begin(), canvas.calls.end(), [](const DrawCall& c) { return c.op.starts_with("ellipse"); });
    EXPECT_EQ(red.brush.colour, box.style.zones[2]);
    EXPECT_TRUE(canvas.ops("textin").back().ends_with(" D"));
}

TEST(AngleLabelTest, PlacedOnTheRing)
{
    CountingMeasure measure(7, 19);
    AngleLabel label;
    label.set(measure, 0.0f, L"ab", 0xff, {});
    label.place(measure, 100, 200, 150);
    EXPECT_EQ(label.labelCentre(), (GraphPoint { 200, 61 }));
    EXPECT_EQ(label.box(), (PixelRect { 190, 51, 211, 72 }));
    label.setAngle(measure, 1.5707964f);
    EXPECT_EQ(label.labelCentre(), (GraphPoint { 289, 150 }));
    const int measured = measure.count;
    label.setAngle(measure, 1.5707964f);
    EXPECT_EQ(measure.count, measured);

    RecordingCanvas canvas(measure);
    label.draw(canvas);
    EXPECT_EQ(canvas.ops(), (Ops { "textin 279,140,300,161 5 ab", "ellipse 279,140,300,161" }));
    EXPECT_EQ(canvas.calls[0].textColour, 0xffu);
    EXPECT_EQ(canvas.textColour(), 0u);
}

// The X unit sits at the axis end; the Y unit at the plot's top left, but a line's height away
// from a Y label on its row, beside which "20" and "mm/s" would read as one label. Both keep two
// pixels inside the plot's frame.
TEST_F(AxesFixture, AxisUnitsAtTheAxisEndAndApartFromTheYLabels)
{
    for (const bool labelAtTop : { true, false }) {
        canvas.calls.clear();
        SignalWindowDynamic plot;
        placePlot(plot, { 100, 0, 300, 200 }, 0, 2, 0, 20);
        if (labelAtTop) {
            plot.drawYAxis(canvas, plot.plotRect);
        }
        const Ops labels = canvas.ops("text");
        canvas.calls.clear();
        canvas.setFont(GraphFont::Axis);
        plot.drawAxisUnits(canvas, L"Hz", L"mm/s RMS");
        const Ops texts = canvas.ops("text");
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0], "text 297,197 10 Hz") << "two pixels clear of the X axis line below the plot";
        int x = 0;
        int y = 0;
        ASSERT_EQ(std::sscanf(texts[1].c_str(), "text %d,%d 0 mm/s RMS", &x, &y), 2) << texts[1];
        EXPECT_EQ(y, 2);
        if (!labelAtTop) {
            EXPECT_EQ(x, 104) << "without a label beside it the unit keeps to the corner";
            continue;
        }
        // The top label is right-aligned at its anchor; the unit starts a line's height right of it.
        int labelRight = 0;
        int labelTop = -1;
        for (const std::string& label : labels) {
            int lx = 0;
            int ly = 0;
            if (std::sscanf(label.c_str(), "text %d,%d", &lx, &ly) == 2 && ly == 0) {
                labelRight = lx;
                labelTop = ly;
            }
        }
        ASSERT_EQ(labelTop, 0) << "the axis labels its top end";
        EXPECT_GE(x - labelRight, measure.height(GraphFont::Axis));
    }
}

// A read-out that would run into the Y unit at the plot's top left moves, with the status below
// it, under the unit; a short one stays on the top line.
TEST_F(AxesFixture, ALongReadoutGoesBelowTheYUnit)
{
    measure.setHeight(GraphFont::Readout, 12);
    placePlot(area, { 100, 0, 300, 200 }, 0, 2, 0, 20);
    const struct {
        const wchar_t* readout;
        Ops drawn;
    } cases[] = {
        { L"t=1 ms", { "textin 100,0,300,200 2 t=1 ms", "textin 100,12,300,200 2 overload 1" } },
        { L"t=12.5 ms;Y=21.4 mm/s", { "textin 100,24,300,200 2 t=12.5 ms;Y=21.4 mm/s", "textin 100,36,300,200 2 overload 1" } },
    };
    for (const auto& c : cases) {
        canvas.calls.clear();
        area.drawReadoutAndStatus(canvas, c.readout, L"overload 1", L"mm/s", 1, 2);
        EXPECT_EQ(canvas.ops(), c.drawn);
        EXPECT_EQ(area.readoutLine(measure, GraphFont::Readout, c.readout, {}), 0) << "without a Y unit";
    }
}

// A cursor starts two pixels below the Y unit's row, so it never runs into the unit at any X; a
// plot too low for its units spans its cursor over its whole height.
TEST_F(AxesFixture, CursorLinesStartBelowTheYUnit)
{
    for (const int height : { 40, 200 }) {
        canvas.calls.clear();
        placePlot(area, { 100, 0, 300, height }, 0, 200, 0, 20);
        area.drawAxisUnits(canvas, L"Hz", L"mm/s RMS");
        area.drawCursorLine(canvas, { 0xff, 1, PenStyle::Solid }, 2);
        const Ops lines = canvas.ops("line");
        ASSERT_EQ(lines.size(), 1u);
        int top = -1;
        ASSERT_EQ(std::sscanf(lines[0].c_str(), "line 102,%d", &top), 1) << lines[0];
        const Ops texts = canvas.ops("text");
        if (height < 6 * measure.height(GraphFont::Axis)) {
            EXPECT_EQ(top, 0) << "the units stand in the margin of a low plot";
            continue;
        }
        int unitTop = -1;
        ASSERT_EQ(std::sscanf(texts.back().c_str(), "text %*d,%d 0 mm/s RMS", &unitTop), 1) << texts.back();
        EXPECT_EQ(top, unitTop + measure.height(GraphFont::Axis) + 2) << height;
    }
}

// A plot a few lines low draws its units in its left margin, clear of its ticks and its curve: the
// Y unit level with the plot's top, the X unit on the row of the X labels. Units stand on the
// graph's background, which the grid and the marks pass beneath.
TEST_F(AxesFixture, APlotTooLowForItsUnitsShowsThemInItsLeftMargin)
{
    for (const int height : { 40, 120 }) {
        canvas.calls.clear();
        placePlot(area, { 100, 0, 300, height }, 0, 2, 0, 20);
        area.drawAxisUnits(canvas, L"ms", L"mV");
        const Ops texts = canvas.ops("text");
        ASSERT_EQ(texts.size(), 2u) << height;
        for (const DrawCall& call : canvas.calls) {
            EXPECT_TRUE(call.opaque) << call.op;
        }
        if (height >= 6 * measure.height(GraphFont::Axis)) {
            continue;
        }
        int xUnitLeft = -1;
        int xUnitTop = -1;
        int yUnitLeft = -1;
        int yUnitTop = -1;
        ASSERT_EQ(std::sscanf(texts[0].c_str(), "text %d,%d 0 mV", &yUnitLeft, &yUnitTop), 2) << texts[0];
        ASSERT_EQ(std::sscanf(texts[1].c_str(), "text %d,%d 0 ms", &xUnitLeft, &xUnitTop), 2) << texts[1];
        EXPECT_EQ(yUnitLeft, area.textRect.left + 2) << "at the margin's left, away from the Y labels at its right";
        EXPECT_EQ(xUnitLeft, area.textRect.left + 2);
        EXPECT_EQ(yUnitTop, area.plotRect.top);
        EXPECT_GT(xUnitTop, area.plotRect.bottom) << "on the X labels' row";
    }
}

// Read-outs and status lines stand on the graph's background, which the grid, the cursor and the
// harmonic marks pass beneath.
TEST_F(AxesFixture, ReadoutsStandOnTheGraphsBackground)
{
    placePlot(area, { 100, 0, 300, 200 }, 0, 2, 0, 20);
    area.drawReadoutAndStatus(canvas, L"f=20 Hz", L"overload 1", L"mm/s", 1, 2);
    ASSERT_EQ(canvas.calls.size(), 2u);
    for (const DrawCall& call : canvas.calls) {
        EXPECT_TRUE(call.opaque) << call.op;
    }
    EXPECT_FALSE(canvas.opaqueText()) << "put back";
}
