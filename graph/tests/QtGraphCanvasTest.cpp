#include <gtest/gtest.h>

#include <QImage>

#include "graph/QtGraphCanvas.h"
#include "graph/tests/GraphTestApplication.h"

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
        canvas.setPen({ 0x0000ff, 1, PenStyle::Solid });
        canvas.moveTo(0, 5);
        canvas.lineTo(10, 5);
        canvas.setPen({ 0x00ff00, 1, PenStyle::Solid });
        canvas.lineTo(10, 15);
        canvas.fillRect({ 15, 15, 18, 18 }, 0xff0000);
    }
    EXPECT_EQ(image.pixelColor(5, 5), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(10, 12), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(16, 16), QColor(0, 0, 255));
    EXPECT_GT(measure.width(GraphFont::Axis, L"88888"), measure.width(GraphFont::Axis, L"8"));
}
