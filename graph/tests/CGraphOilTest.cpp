#include <gtest/gtest.h>

#include "graph/CGraphOil.h"
#include "graph/tests/GraphTestApplication.h"

TEST(CGraphOilTest, PictureIsFourThirdsOfTheHeightAndTheMeterTheRest)
{
    graphTestApplication();
    CGraphOil oil;
    oil.setAttribute(Qt::WA_DontShowOnScreen);
    oil.resize(400, 120);
    oil.show();
    EXPECT_EQ(oil.pictureRect(), QRect(QPoint(3, 3), QPoint(3 + (4 * 120 - 24) / 3 - 1, 116)));
    EXPECT_EQ(oil.meterRect().left(), oil.pictureRect().right() + 4);
    EXPECT_EQ(oil.meterRect().right(), 396);
    oil.choosePictures(OilPictureSet::Red);
    oil.setValue(97.5);
    oil.drawMeter();
    oil.drawPicture(3); // without loaded pictures the rectangle stays background
    const QColor background = oil.buffer().pixelColor(oil.pictureRect().center());
    EXPECT_EQ(background, oil.buffer().pixelColor(5, 5));
}
