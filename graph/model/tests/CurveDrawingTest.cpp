/*
 * Draws curves, envelopes, bars and traces into a canvas that records the calls, then compares
 * them with strokes worked out by hand. Each plot is given a pixel rectangle and axis ranges that
 * make the pixels easy to derive, with y counted downwards, so 5 on a 0 to 100 axis of 100 pixels
 * lies at 95. DBL_MAX stands for an invalid sample that interrupts a line. The canvas keeps
 * collecting until its calls are cleared, so a test that draws twice clears them in between. For a
 * million random samples the expected strokes come from a slow reference routine instead.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <random>
#include <string>
#include <vector>

#include "graph/model/SignalWindowCircular.h"
#include "graph/model/tests/PlotFixture.h"
#include "testing/AllocationCounter.h"

using Ops = std::vector<std::string>;

namespace {

struct CurveFixture : ::testing::Test {
    FixedTextMeasure measure;
    RecordingCanvas canvas { measure };
    SignalWindowDynamic area;
};

// The per-sample rule of the decimated line, written plainly: the fast column scan must give the
// same strokes.
Ops referenceDecimatedCurve(const SignalWindowDynamic& area, const std::vector<double>& v, int start, int end)
{
    FixedTextMeasure measure;
    RecordingCanvas out(measure);
    bool inRun = false;
    int column = 0;
    double first = 0, lo = 0, hi = 0, last = 0;
    // Finishes a column from the point where the line entered it. A target equal to the value the
    // pen already stands on is left out, so a column of equal samples adds no stroke beyond its
    // entry.
    auto close = [&](bool withLast) {
        if (lo != first) {
            out.lineTo(column, area.yPixel(lo));
        }
        if (hi != lo) {
            out.lineTo(column, area.yPixel(hi));
        }
        if (withLast && last != hi) {
            out.lineTo(column, area.yPixel(last));
        }
    };
    for (int i = start; i <= end; ++i) {
        if (area.yAxis.pixels().isInvalidValue(v[i])) {
            if (inRun) {
                // No column follows directly here, so the stroke to the last sample, which would
                // only lead over to the next column, is omitted.
                close(false);
            }
            inRun = false;
            continue;
        }
        const int x = area.xPixel(i);
        // Samples of one column only update the extremes and the last value; strokes are emitted
        // when the column is left, at a gap or at the end.
        if (inRun && x == column) {
            last = v[i];
            lo = std::min(lo, v[i]);
            hi = std::max(hi, v[i]);
            continue;
        }
        if (inRun) {
            close(true);
            out.lineTo(x, area.yPixel(v[i]));
        } else {
            out.moveTo(x, area.yPixel(v[i]));
        }
        inRun = true;
        column = x;
        first = lo = hi = last = v[i];
    }
    if (inRun) {
        close(false);
    }
    return out.ops();
}

} // namespace

TEST_F(CurveFixture, CurveIsDecimatedAboveFourSamplesAPixel)
{
    // The number of samples drawn is weighed against the 100 pixels of the plot, not their
    // density: indices 0 to 400 lie ten to a pixel, yet all 401 get a call. One sample more
    // switches to the decimated line.
    placePlot(area, { 0, 0, 100, 100 }, 0, 1000, 0, 10);
    std::vector<double> values(1001, 5.0);
    for (size_t i = 0; i < values.size(); i += 2) {
        values[i] = 6.0;
    }
    area.drawCurve(canvas, { 0xff, 1, PenStyle::Solid }, values.data(), 0, 400);
    EXPECT_EQ(canvas.calls.size(), 401u);
    EXPECT_EQ(canvas.calls.front().pen.colour, 0xffu);
    canvas.calls.clear();
    area.drawCurve(canvas, {}, values.data(), 0, 401);
    EXPECT_LT(canvas.calls.size(), 401u);
}

// Four samples a column (pixels 1, 2, ...): the line enters at 5, strokes to the minimum, the
// maximum and, as the next column follows, the last sample; a run ending at an invalid sample
// strokes only to the extremes, and the next sample starts over with a move.
TEST_F(CurveFixture, DecimatedColumnStrokes)
{
    placePlot(area, { 0, 0, 1, 100 }, 0, 4, 0, 100);
    area.xAxis.setPixelSpan(0, 1);
    // Index i now maps to (i + 2) / 4, rounded: 0 to 3 give 0.5 to 1.25 and land on pixel 1, 4 to
    // 7 give 1.5 to 2.25 and land on pixel 2.
    area.xAxis.setUserRange(-2, 2);
    const double joined[] = { 5, 1, 9, 3, 4, 4, 4, 4 };
    area.drawCurve(canvas, {}, joined, 0, 7);
    // The values 5, 1, 9 and 3 become 95, 99, 91 and 97. The second column holds only fours, so
    // its entry at 96 is its single stroke.
    EXPECT_EQ(canvas.ops(), (Ops { "move 1,95", "line 1,99", "line 1,91", "line 1,97", "line 2,96" }));
    canvas.calls.clear();
    const double broken[] = { 5, 1, 9, 3, DBL_MAX, 6, 6, 6 };
    area.drawCurve(canvas, {}, broken, 0, 7);
    EXPECT_EQ(canvas.ops(), (Ops { "move 1,95", "line 1,99", "line 1,91", "move 2,94" }));
}

TEST_F(CurveFixture, UndecimatedGapsAndDecibelAxes)
{
    placePlot(area, { 0, 0, 100, 100 }, 0, 10, 0, 10);
    const double values[] = { 1, 2, DBL_MAX, 3, 4 };
    area.drawCurve(canvas, {}, values, 0, 4);
    EXPECT_EQ(canvas.ops(), (Ops { "move 0,90", "line 10,80", "move 30,70", "line 40,60" }));

    canvas.calls.clear();
    // Neither axis can show zero or less on this scale. That leaves index 1 alone and indices 4
    // and 5 joined, hence two moves and one line.
    area.yAxis.setScale(AxisScale::Decibel);
    area.yAxis.setUserRange(0.1, 10);
    area.xAxis.setScale(AxisScale::Decibel);
    area.xAxis.setUserRange(1, 10);
    const double levels[] = { 1, 1, 0, -1, 1, 1 };
    area.drawCurve(canvas, {}, levels, 0, 5);
    EXPECT_EQ(canvas.ops("move").size(), 2u); // index 0 skipped; 0 and -1 break the line
    EXPECT_EQ(canvas.ops("line").size(), 1u);
}

TEST_F(CurveFixture, ColumnScanMatchesThePerSampleRule)
{
    // 700 pixels give 701 columns of about 1430 samples each, far above the limit for decimation.
    placePlot(area, { 30, 0, 730, 400 }, 0, 999999, -2, 2);
    // The fixed seed gives the same noise in each run, so a mismatch can be reproduced.
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, 0.5);
    std::vector<double> values(1000000);
    for (double& v : values) {
        v = noise(random);
    }
    // Puts four gaps into the data, at 123457, 373470, 623483 and 873496; the bound on the number
    // of strokes below counts on these four.
    for (size_t i = 123457; i < values.size(); i += 250013) {
        values[i] = DBL_MAX;
    }
    // The second range starts and ends inside a column, so partly filled columns at both ends are
    // compared as well.
    for (auto [start, end] : { std::pair { 0, 999999 }, std::pair { 17, 765431 } }) {
        canvas.calls.clear();
        area.drawCurve(canvas, {}, values.data(), start, end);
        EXPECT_EQ(canvas.ops(), referenceDecimatedCurve(area, values, start, end)) << start;
        EXPECT_LE(canvas.calls.size(), 4u * 701 + 4u * 4); // four strokes a column, a few more at each gap
    }
}

TEST_F(CurveFixture, DrawingACurveAllocatesNothing)
{
    placePlot(area, { 0, 0, 700, 400 }, 0, 99999, -1, 1);
    std::vector<double> values(100000);
    for (size_t i = 0; i < values.size(); ++i) {
        values[i] = (i % 37) / 37.0;
    }
    CountingCanvas counting(measure);
    // Counting starts only after the samples and the canvas exist, so that their own set-up is not
    // included.
    testing_support::AllocationCounter allocations;
    area.drawCurve(counting, {}, values.data(), 0, 99999);
    EXPECT_EQ(allocations.count(), 0);
    // Makes sure that the curve was really drawn; a call that returned early would allocate
    // nothing either.
    EXPECT_GT(counting.calls, 700);
}

TEST_F(CurveFixture, EnvelopesAndStems)
{
    // Index i falls on pixel i / 4, rounded, so the three columns hold samples 0-1, 2-5 and 6-8.
    placePlot(area, { 0, 0, 2, 100 }, 0, 8, 0, 100);
    const double lower[] = { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    const double upper[] = { 11, 12, 13, 14, 15, 16, 17, 18, 19 };
    // Without one of the two bounds nothing is drawn.
    area.drawMinMaxEnvelope(canvas, {}, lower, nullptr, 0, 8);
    EXPECT_TRUE(canvas.calls.empty());
    area.drawMinMaxEnvelope(canvas, {}, lower, upper, 0, 8);
    EXPECT_EQ(canvas.ops(), (Ops { "move 0,99", "line 0,89", "line 0,99", "line 0,88", "line 1,97", "line 1,84",
                                "line 2,93", "line 2,81" }));

    canvas.calls.clear();
    area.drawPeakEnvelope(canvas, {}, upper, 4, 4);
    EXPECT_EQ(canvas.ops(), (Ops { "move 1,85" }));
    canvas.calls.clear();
    area.drawPeakEnvelope(canvas, {}, upper, 0, 8);
    // The column maxima 12, 16 and 19 form a staircase: level across to the next column, then up
    // to its maximum.
    EXPECT_EQ(canvas.ops(), (Ops { "move 0,88", "line 1,88", "line 1,84", "line 2,84", "line 2,81" }));

    canvas.calls.clear();
    area.drawStems(canvas, {}, upper, 0, 8);
    // Each column gets one separate stem from the zero line at 100 up to its largest value.
    EXPECT_EQ(canvas.ops(), (Ops { "move 0,100", "line 0,88", "move 1,100", "line 1,84", "move 2,100", "line 2,81" }));
}

TEST_F(CurveFixture, BarsAndCrosses)
{
    placePlot(area, { 0, 0, 400, 100 }, 0, 10, -100, 100);
    const double values[] = { 50, DBL_MAX };
    area.drawValueBars(canvas, {}, DrawBrush { 0x00ff00, false }, values, 0, 1);
    // The value 50 spans from pixel 25 to the zero line at 50, with the bottom edge one further.
    // The invalid sample becomes two strokes crossing on the zero line, in the style's own pen.
    EXPECT_EQ(canvas.ops(), (Ops { "rect 15,25,25,51", "move 38,48", "line 42,52", "move 38,52", "line 42,48" }));
    EXPECT_EQ(canvas.calls[1].pen, area.style.undefinedValue);

    canvas.calls.clear();
    area.yAxis.setUserRange(0, 100);
    area.drawValueBars(canvas, {}, {}, values, 1, 1);
    // Zero now lies at pixel 100, where a cross would reach down to 102; its centre goes to 95
    // instead.
    EXPECT_EQ(canvas.ops().front(), "move 38,93"); // the cross moved up into the plot

    canvas.calls.clear();
    placePlot(area, { 0, 0, 100, 100 }, 0, 10, 0, 100);
    const double bands[] = { 20, 30 };
    area.drawBandBars(canvas, bands, 0, 1);
    area.drawLevelSteps(canvas, bands, 0, 1);
    // Each band is 10 pixels wide and its bar ends one pixel early. The level steps start with a
    // move at each band, so no vertical line joins 80 and 70.
    EXPECT_EQ(canvas.ops(), (Ops { "rect 0,80,9,101", "rect 10,70,19,101", "move 0,80", "line 10,80", "move 10,70", "line 20,70" }));
}

TEST_F(CurveFixture, TracesDotsAndFlags)
{
    placePlot(area, { 0, 0, 300, 300 }, 0, 300, 0, 300);
    std::vector<double> x(160);
    std::vector<double> y(160, 10.0);
    for (size_t i = 0; i < x.size(); ++i) {
        x[i] = static_cast<double>(i);
    }
    area.drawXYTrace(canvas, {}, {}, x.data(), y.data(), 0, 149, true);
    // With 150 samples each one gets a dot; the 151st leaves just one ellipse for the whole trace.
    EXPECT_EQ(canvas.ops("ellipse").size(), 150u);
    canvas.calls.clear();
    area.drawXYTrace(canvas, {}, {}, x.data(), y.data(), 0, 150, true);
    EXPECT_EQ(canvas.ops("ellipse").size(), 1u);

    canvas.calls.clear();
    y[3] = DBL_MAX;
    area.drawXYCurve(canvas, {}, {}, x.data(), y.data(), 0, 5, false);
    // An ellipse reaching 3 pixels to each side marks the start of each run, so the gap at index 3
    // brings a second one at index 4.
    EXPECT_EQ(canvas.ops(), (Ops { "move 0,290", "ellipse -3,287,3,293", "line 1,290", "line 2,290", "move 4,290",
                                "ellipse 1,287,7,293", "line 5,290" }));

    canvas.calls.clear();
    const uint8_t none[6] = {};
    area.drawFlaggedXYCurve(canvas, {}, {}, x.data(), y.data(), none, 0, 5);
    EXPECT_TRUE(canvas.calls.empty());
    const uint8_t some[6] = { 0, 1, 0, 0, 1, 0 };
    y[2] = 50;
    area.drawFlaggedXYCurve(canvas, {}, {}, x.data(), y.data(), some, 0, 5);
    // Only the flagged samples 1 and 4 are joined. The unflagged 50 at index 2 adds no point, and
    // the invalid value at index 3 does not break the line.
    EXPECT_EQ(canvas.ops("line"), (Ops { "line 4,290" }));
}

TEST_F(CurveFixture, PolarCurveAndOrbitPolylineSkipRepeatedPoints)
{
    SignalWindowCircular circular;
    circular.centreX = 100;
    circular.centreY = 100;
    circular.yAxis.setPixelSpan(10, 30);
    circular.yAxis.setRangeMode(AxisRangeMode::User);
    circular.yAxis.setUserRange(0, 1);
    const double radius[] = { 1, 1, 1, 0 };
    const double angle[] = { 0, 0, 1.5707963267948966, 0 };
    circular.drawPolarCurve(canvas, {}, radius, angle, 0, 3);
    // Radius 0 to 1 maps to 10 to 30 pixels from the centre, and a quarter turn points up. The
    // second sample repeats the first point and is dropped.
    EXPECT_EQ(canvas.ops(), (Ops { "move 130,100", "line 100,70", "line 110,100" }));
    EXPECT_EQ(circular.polarToPixel(2.5, 0), (GraphPoint { 103, 100 }));
    // Halves are rounded away from the centre on both sides; rounding the sum 97.5 would give 98
    // and make the figure lopsided.
    EXPECT_EQ(circular.polarToPixel(-2.5, 0), (GraphPoint { 97, 100 }));

    canvas.calls.clear();
    placePlot(area, { 0, 0, 100, 100 }, 0, 100, 0, 100);
    const double x[] = { 1, 1, 2 };
    const double y[] = { 1, 1, 2 };
    area.drawXYPolyline(canvas, {}, x, y, 0, 2);
    EXPECT_EQ(canvas.ops(), (Ops { "move 1,99", "line 2,98" }));
}
