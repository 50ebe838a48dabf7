/*
 * Checks that a text box shrinks its font until the text fits or else shows a dash, and that a
 * drawing surface leaves its frame out of the inner rectangle. The widgets are shown with
 * WA_DontShowOnScreen, so they get laid out without a window appearing.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>

#include "graph/CGraphDisplay.h"
#include "graph/CGraphPlain.h"
#include "graph/tests/GraphTestApplication.h"

TEST(CGraphDisplayTest, ShrinksUntilTheTextFitsOrShowsADash)
{
    graphTestApplication();
    CGraphDisplay box;
    box.setAttribute(Qt::WA_DontShowOnScreen);
    box.shrinkToFit = true;
    box.resize(120, 40);
    box.show();
    box.setText(L"12.5");
    EXPECT_EQ(box.shownText(), L"12.5");
    box.resize(20, 20);
    box.setText(L"123456789.123");
    EXPECT_EQ(box.shownText(), L"-") << "too small even in the smallest font";
    const int redraws = box.redrawCount();
    box.setTextIfChanged(L"123456789.123");
    // The box shows "-", yet setting the same long text must not redraw: the comparison is with
    // the text that was set, not with what is shown.
    EXPECT_EQ(box.redrawCount(), redraws);
    box.setTextIfChanged(L"1");
    EXPECT_EQ(box.redrawCount(), redraws + 1);
    box.hidden = true;
    box.setText(L"9");
    EXPECT_TRUE(box.shownText().empty()) << "hidden: background and frame only";
    EXPECT_EQ(box.heightForLines(2), 2 * QFontMetrics(box.font).height() + 12);
}

TEST(CGraphPlainTest, InnerRectangleLeavesTheFrame)
{
    graphTestApplication();
    CGraphPlain surface;
    surface.setAttribute(Qt::WA_DontShowOnScreen);
    surface.resize(100, 50);
    surface.show();
    // The frame takes 3 pixels on each side: 100 - 2 * 3 = 94 and 50 - 2 * 3 = 44.
    EXPECT_EQ(surface.innerRect(), QRect(3, 3, 94, 44));
    surface.framed = false;
    EXPECT_EQ(surface.innerRect(), QRect(0, 0, 100, 50));
    QPainter& painter = surface.beginDraw();
    painter.fillRect(surface.innerRect(), Qt::green);
    surface.endDraw();
    EXPECT_EQ(surface.buffer().pixelColor(50, 25), QColor(Qt::green));
}
