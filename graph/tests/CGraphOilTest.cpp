#include <gtest/gtest.h>

#include <QPainter>

#include "graph/CGraphOil.h"
#include "graph/tests/GraphTestApplication.h"
#include "ui/resources/QtDrawing.h"

namespace {

class CGraphOilTest : public ::testing::Test {
protected:
    CGraphOilTest()
    {
        oil.setAttribute(Qt::WA_DontShowOnScreen);
        oil.resize(400, 120);
        oil.show();
    }

    QColor at(int x, int y) { return oil.buffer().pixelColor(x, y); }
    static QColor background() { return toQColor(GuiResources::instance().scheme()[ColourScheme::Background]); }
    static QColor level(int i) { return toQColor(GuiResources::instance().levelColour(i)); }
    static QColor off() { return GuiResources::instance().brush(GraphBrush::Off).color(); }

    QApplication& application = graphTestApplication();
    CGraphOil oil;
};

} // namespace

// At 400 x 120 the meter spans x 158..396 and y 3..116: bars of 11 pixels plus one for the first
// 19, each 5 pixels higher than the one before, a two-pixel gap to the next and one above the
// frame below.
TEST_F(CGraphOilTest, TheMeterLightsTheBarsOfTheValueFromTheLeft)
{
    EXPECT_EQ(oil.pictureRect(), QRect(QPoint(3, 3), QPoint(154, 116)));
    EXPECT_EQ(oil.meterRect(), QRect(QPoint(158, 3), QPoint(396, 116)));

    oil.setValue(50.0); // ten bars
    oil.drawMeter();
    EXPECT_EQ(at(158, 112), level(0)) << "first bar, top left";
    EXPECT_EQ(at(168, 116), level(0)) << "first bar, bottom right";
    EXPECT_EQ(at(158, 111), background()) << "above the first bar";
    EXPECT_EQ(at(169, 116), background()) << "gap after the first bar";
    EXPECT_EQ(at(266, 67), level(9)) << "tenth bar, top left";
    EXPECT_EQ(at(276, 116), level(9)) << "tenth bar, bottom right";
    EXPECT_EQ(at(266, 66), background()) << "above the tenth bar";
    EXPECT_EQ(at(278, 62), off()) << "eleventh bar, unlit";
    EXPECT_EQ(at(278, 61), background()) << "above the eleventh bar";
    EXPECT_EQ(at(386, 17), off()) << "last bar, top left";
    EXPECT_EQ(at(395, 116), off()) << "last bar, bottom right";
    EXPECT_EQ(at(396, 116), background()) << "right of the last bar";

    // A low value lights its bars in the first colour; none above 0 lights none.
    oil.setLow(true);
    oil.drawMeter();
    EXPECT_EQ(at(266, 67), level(0));
    EXPECT_EQ(at(278, 62), off());
    oil.setValue(0.0);
    oil.drawMeter();
    EXPECT_EQ(at(158, 112), off());
}

TEST_F(CGraphOilTest, APictureFrameWithoutItsDrawingsClearsThePictureToTheBackground)
{
    {
        QPainter painter(&oil.buffer());
        painter.fillRect(oil.pictureRect(), Qt::magenta);
    }
    oil.choosePictures(OilPictureSet::Red);
    oil.drawPicture(3);
    EXPECT_EQ(at(3, 3), background());
    EXPECT_EQ(at(154, 116), background());
}
