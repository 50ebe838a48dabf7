/*
 * Draws lines and a filled rectangle through QtGraphCanvas into a small in-memory image and reads
 * single pixels back, then checks how text measures react when the window size changes. The scale
 * comes from the shared GuiResources instance, so the second test lays out the screen itself
 * before it measures anything.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "graph/QtGraphCanvas.h"
#include "graph/tests/GraphTestApplication.h"
#include "ui/resources/GuiResources.h"

TEST(QtGraphCanvasTest, LinesKeepThePenTheyWereDrawnWith)
{
    graphTestApplication();
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::black);
    QtTextMeasure measure;
    {
        QPainter painter(&image);
        QtGraphCanvas canvas(painter, measure);
        EXPECT_TRUE(canvas.canXor());
        CanvasStateGuard keep(canvas);
        // Colours carry red in the low byte: 0x0000ff reads back below as QColor(255, 0, 0).
        canvas.setPen({ 0x0000ff, 1, PenStyle::Solid });
        canvas.moveTo(0, 5);
        canvas.lineTo(10, 5);
        canvas.setPen({ 0x00ff00, 1, PenStyle::Solid });
        // Starts at (10, 5), where the line before ended, so the pixel at (10, 12) shows the
        // second pen.
        canvas.lineTo(10, 15);
        canvas.fillRect({ 15, 15, 18, 18 }, 0xff0000);
    }
    EXPECT_EQ(image.pixelColor(5, 5), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(10, 12), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(16, 16), QColor(0, 0, 255));
    EXPECT_GT(measure.width(GraphFont::Axis, L"88888"), measure.width(GraphFont::Axis, L"8"));
}

// The graph fonts grow with the window as the shell's do; a measure made before a resize follows it,
// and one made at a scale of its own keeps it.
TEST(QtGraphCanvasTest, FontsFollowTheWindowsScale)
{
    graphTestApplication();
    GuiResources& gui = GuiResources::instance();
    gui.layoutScreen(800, 600);
    QtTextMeasure measure;
    const QtTextMeasure handheld(1.0);
    EXPECT_EQ(measure.font(GraphFont::Axis).pixelSize(), GuiResources::pointsToPixels(10));
    gui.layoutScreen(1600, 1200);
    measure.followScale();
    EXPECT_EQ(measure.font(GraphFont::Axis).pixelSize(), gui.font(GuiFont::Graph).pixelSize());
    EXPECT_EQ(measure.font(GraphFont::Readout).pixelSize(), GuiResources::pointsToPixels(28));
    // A fresh measure at scale 1.0 taken under the large layout must equal the one made under the
    // small layout.
    EXPECT_EQ(QtTextMeasure(1.0).height(GraphFont::Readout), handheld.height(GraphFont::Readout));
    gui.layoutScreen(800, 600);
    measure.followScale();
    EXPECT_EQ(measure.height(GraphFont::Readout), handheld.height(GraphFont::Readout));
}
