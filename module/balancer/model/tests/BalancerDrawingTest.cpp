/*
 * Checks the balancer's drawings without a screen. RecordingCanvas keeps each call as text with
 * its pen and brush, and FixedTextMeasure gives text sizes that do not depend on installed fonts.
 * The tests pick calls by name and colour and compare their number, order or coordinates. They
 * cover the rotor pictogram, the polar diagram of the runs and the result page that combines texts
 * with a picture.
 */
#include <gtest/gtest.h>

#include <complex>
#include <cstdio>
#include <sstream>

#include "core/balancer/PlaneRunVectors.h"
#include "core/balancer/ProjectBalancer.h"
#include "core/skin/Colour.h"
#include "core/util/FileTime.h"
#include "core/util/NoValue.h"
#include "graph/model/testing/FixedTextMeasure.h"
#include "graph/model/testing/RecordingCanvas.h"
#include "module/balancer/model/BalanceResultPainter.h"
#include "module/balancer/model/PolarRunDiagram.h"
#include "module/balancer/model/RotorPictogram.h"
#include "testing/TempDir.h"

using namespace k6200;

namespace {

// Finds the solid polygons of one colour, which for the pictogram are sectors or blades. The
// pointers lead into canvas.calls, so the canvas must outlive them and record nothing more while
// they are in use.
std::vector<const DrawCall*> filled(const RecordingCanvas& canvas, uint32_t colour)
{
    std::vector<const DrawCall*> out;
    for (const DrawCall& call : canvas.calls) {
        if (call.op.starts_with("polygon") && !call.brush.hollow && call.brush.colour == colour) {
            out.push_back(&call);
        }
    }
    return out;
}

// Reads the points from a recorded call, a name followed by "x,y" pairs. The text needs a space
// after the name, as substr() throws without one. Reading ends at the first pair that is not
// complete.
std::vector<GraphPoint> pointsOf(const std::string& op)
{
    std::vector<GraphPoint> points;
    std::istringstream in(op.substr(op.find(' ')));
    int x = 0;
    int y = 0;
    char comma = 0;
    while (in >> x >> comma >> y) {
        points.push_back({ x, y });
    }
    return points;
}

} // namespace

TEST(RotorPictogram, PointsOnTheCircleCountFromTwelveOClock)
{
    const GraphPoint c { 100, 100 };
    EXPECT_EQ(pointOnCircle(c, 0, 50, true), (GraphPoint { 100, 50 }));
    EXPECT_EQ(pointOnCircle(c, 90, 50, true), (GraphPoint { 150, 100 }));
    EXPECT_EQ(pointOnCircle(c, 90, 50, false), (GraphPoint { 50, 100 }));
    EXPECT_EQ(pointOnCircle(c, 180, 50, true), (GraphPoint { 100, 150 }));
    // The offset 7.07 is cut to 7 before it is applied. Cutting the finished coordinate 92.93
    // instead would give 92.
    EXPECT_EQ(pointOnCircle(c, 45, 10, true), (GraphPoint { 107, 93 })) << "truncated toward zero";
}

TEST(RotorPictogram, TheSectorRunsFromZeroToTheMassInTheDrawingDirection)
{
    FixedTextMeasure measure;
    const PixelRect rect { 0, 0, 200, 260 };
    {
        RecordingCanvas canvas(measure);
        // The trial mass and the mass fall on the same point here, yet both icons are drawn.
        RotorPictogram(canvas).drawMass(rect, 0.0, true, true);
        EXPECT_TRUE(filled(canvas, blue).empty()) << "at 0 degrees a line, no sector";
        EXPECT_EQ(canvas.ops("ellipse").size(), 3u) << "the disc, the trial mass and the mass";
    }
    {
        RecordingCanvas canvas(measure);
        RotorPictogram(canvas).drawMass(rect, -90.0, true, false);
        const auto sectors = filled(canvas, blue);
        ASSERT_EQ(sectors.size(), 1u);
        const std::vector<GraphPoint> points = pointsOf(sectors[0]->op);
        // A sector's polygon starts at the disc's centre, and the arc follows. All its points must
        // lie in the upper left quarter, which also rules out the larger sector on the other side.
        const GraphPoint centre = points.front();
        for (const GraphPoint& p : points) {
            EXPECT_LE(p.x, centre.x) << "clockwise, -90 degrees lies on the left";
            EXPECT_LE(p.y, centre.y);
        }
    }
    {
        RecordingCanvas canvas(measure);
        // 360 degrees ends on the same pixel as 0 but must not turn into the line drawn for 0.
        RotorPictogram(canvas).drawMass(rect, 360.0, false, false);
        const auto sectors = filled(canvas, blue);
        ASSERT_EQ(sectors.size(), 1u);
        const std::vector<GraphPoint> points = pointsOf(sectors[0]->op);
        // Point 0 is the centre, so point 1 is the start of the arc.
        EXPECT_EQ(points[1], points.back()) << "the radials coincide: the whole disc";
    }
    {
        RecordingCanvas canvas(measure);
        RotorPictogram(canvas).drawMass(rect, kNoValue, true, true);
        EXPECT_TRUE(filled(canvas, blue).empty());
        EXPECT_EQ(canvas.ops("ellipse").size(), 1u) << "no value: the disc and the arrow only";
    }
}

TEST(RotorPictogram, BladesUpToEightyAreDrawnOneByOne)
{
    FixedTextMeasure measure;
    const PixelRect rect { 0, 0, 300, 360 };
    RecordingCanvas eighty(measure);
    RotorPictogram(eighty).drawBlades(rect, 80, 3, 4, true, false);
    EXPECT_EQ(filled(eighty, blue).size(), 2u);
    // The other 78 blades. The background is a filled rectangle, and the pointer and arrowhead are
    // black, so none of them is counted.
    EXPECT_EQ(filled(eighty, 0xFFFFFF).size(), 78u);

    RecordingCanvas more(measure);
    RotorPictogram(more).drawBlades(rect, 81, 3, 4, true, false);
    // Blade 3 of 81 stands at 2 x 360 / 81, about 8.9 degrees, and gives one sector from 0. The
    // disc is an ellipse there, so no white polygon remains.
    EXPECT_EQ(filled(more, blue).size(), 1u) << "the mass picture at blade A";
    EXPECT_TRUE(filled(more, 0xFFFFFF).empty());
}

TEST(PolarRunDiagram, RunsAreLabelledAndAllZeroVectorsDrawAtScaleOne)
{
    FixedTextMeasure measure;
    PlaneRunVectors data;
    data.setup(1, Unit(UnitMetrePerSecond, PrefixMilli), 0);
    for (int i = 0; i < 4; ++i) {
        data.addPoint(0, { 0.0, 0.0 });
    }
    RecordingCanvas canvas(measure);
    PolarRunDiagram diagram(canvas, data);
    // With only zero vectors there is no length to scale by, and the diagram falls back to 1.
    EXPECT_EQ(diagram.scaleMaximum(), 1.0);
    diagram.drawAllPlanes({ 0, 0, 300, 300 });
    const std::vector<std::string> texts = canvas.ops("text ");
    // Stops the test here if texts are missing, since the lines below index up to 5.
    ASSERT_GE(texts.size(), 6u);
    EXPECT_NE(texts[1].find(" 1.00mm/s RMS; 90"), std::string::npos) << texts[1];
    EXPECT_NE(texts[2].find("R1"), std::string::npos);
    EXPECT_NE(texts[3].find("R3"), std::string::npos);
    EXPECT_NE(texts[4].find("T1"), std::string::npos);
    EXPECT_NE(texts[5].find("T2"), std::string::npos);
    for (const DrawCall& call : canvas.calls) {
        if (call.pen.colour == red && call.op.starts_with("ellipse")) {
            // The centre of the 300 by 300 square is (150, 150), and a dot reaches 4 pixels to
            // each side.
            EXPECT_EQ(call.op, "ellipse 146,146,154,154") << "every dot at the centre";
        }
    }

    PlaneRunVectors scaled;
    scaled.setup(2, Unit(UnitMetrePerSecond, PrefixMilli), 0);
    scaled.addPoint(0, { 4.0, 0.0 });
    scaled.addPoint(1, std::polar(2.0, 1.0));
    // The longest vector of both planes decides: 1.1 x 4 is 4.4, and the scale goes up to 5. The
    // 2.0 of the other plane has no effect.
    EXPECT_EQ(PolarRunDiagram(canvas, scaled).scaleMaximum(), 5.0) << "a scale step above 1.1 x 4";
}

TEST(BalanceResultPainter, PictureAtMostTwoHundredAndBladeRowsFromTheTop)
{
    testing_support::TempDir dir;
    BalancerSettings settings;
    settings.rotorArrangement = InsideRotorOnePlane;
    settings.bladeCount = 6;
    // The project is created on disk and then opened, so the painter works with settings that have
    // been through the file.
    ASSERT_EQ(createBalancerProject(dir.path().wstring(), L"job", settings), 0);
    ProjectBalancer project;
    ASSERT_EQ(project.open(dir.path().wstring(), L"job"), 0);

    FixedTextMeasure measure;
    RecordingCanvas canvas(measure);
    BalanceResultPainter(canvas, project).draw({ 0, 0, 600, 600 });
    std::vector<std::string> labels;
    for (const std::string& op : canvas.ops("textin")) {
        // Only the two labels are collected, in drawing order, so other texts on the page do not
        // disturb the comparison.
        for (const char* label : { "Blade:", "Weight:" }) {
            if (op.ends_with(label)) {
                labels.push_back(label);
            }
        }
    }
    EXPECT_EQ(labels, (std::vector<std::string> { "Weight:", "Blade:", "Weight:", "Blade:" }))
        << "drawn from the bottom up: blade A, its weight, blade B, its weight from the top";
    const std::vector<std::string> fills = canvas.ops("fill");
    ASSERT_EQ(fills.size(), 2u);
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    // The second fill is the pictogram's background, so its corners give the picture's size. The
    // page is 600 pixels wide and high, yet the picture stays at 200.
    ASSERT_EQ(std::sscanf(fills[1].c_str(), "fill %d,%d,%d,%d", &left, &top, &right, &bottom), 4);
    EXPECT_EQ(right - left, 200);
    EXPECT_EQ(bottom - top, 200);
    EXPECT_TRUE(correctionArcClockwise(settings, 0));
    EXPECT_FALSE(correctionArcClockwise(settings, 1));
}
