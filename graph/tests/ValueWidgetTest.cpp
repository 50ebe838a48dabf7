#include <gtest/gtest.h>

#include "graph/CGraphUltrasound.h"
#include "graph/CGraphValues.h"
#include "graph/tests/GraphTestApplication.h"

TEST(CGraphUltrasoundTest, ReadoutTextsAndFaultNotices)
{
    graphTestApplication();
    CGraphUltrasound widget;
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.resize(600, widget.preferredHeight());
    widget.show();
    widget.setLevelScale(40.0, 40.0); // an empty range must not divide by zero
    UltrasoundReadout readout;
    readout.level = 0.001;
    readout.crestFactor = 0.5;
    widget.setReadout(readout);
    widget.redraw();
    EXPECT_EQ(widget.levelText(), L"0");
    EXPECT_EQ(widget.shockText(), L"1.0");
    widget.clearReadout();
    widget.redraw();
    EXPECT_EQ(widget.levelText(), L"-");
    EXPECT_EQ(widget.shockText(), L"-");
}

TEST(CGraphValuesTest, DialsAreLabelledByChannelAndFollowTheirValues)
{
    graphTestApplication();
    CGraphValues widget;
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.setCount(4);
    widget.setItemChannel(3, 6);
    widget.setItemChannel(9, 1);
    widget.resize(600, 400);
    widget.show();
    ASSERT_EQ(widget.dials().size(), 4u);
    EXPECT_EQ(widget.dials()[0].label, L"AC 1");
    EXPECT_EQ(widget.dials()[3].label, L"AC 7");
    CGraphValues::Value values[2];
    values[0].value = 1000.0;
    values[1].value = -1.0;
    widget.setValues(values, 2);
    widget.redraw();
    EXPECT_EQ(widget.dials()[0].level.displayed, -42.0) << "one step of 8 dB up";
    EXPECT_EQ(widget.dials()[1].level.displayed, -50.0);
    widget.resetValues();
    EXPECT_EQ(widget.dials()[0].level.displayed, -50.0);
    widget.setCount(0);
    widget.resize(500, 300); // no items, no division by the rows
    EXPECT_TRUE(widget.dials().empty());
}
