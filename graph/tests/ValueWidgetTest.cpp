/*
 * Checks the ultrasound readout and the stethoscope-like dials by setting values on hidden
 * widgets, redrawing them and reading back the texts, levels and, in one case, a pixel. A dial's
 * needle does not jump to its value but moves by a step at each showing, so the expected levels
 * depend on how often the widget was drawn or fed.
 */
#include <gtest/gtest.h>

#include "graph/CGraphUltrasound.h"
#include "graph/CGraphValues.h"
#include "graph/tests/GraphTestApplication.h"
#include "core/paths/PathTable.h"
#include "platform/FsPath.h"
#include "testing/SourceDir.h"
#include "testing/TempDir.h"

#include <filesystem>

TEST(CGraphUltrasoundTest, ReadoutTextsAndFaultNotices)
{
    graphTestApplication();
    CGraphUltrasound widget;
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.resize(600, widget.preferredHeight());
    widget.show();
    widget.setLevelScale(40.0, 40.0); // an empty range must not divide by zero
    UltrasoundReadout readout;
    // Both values lie below what the texts can show: the level rounds to 0 and a crest factor
    // under 1 appears as 1.0.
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
    // Channels count from 0 and labels from 1, so channel 6 reads "AC 7".
    widget.setItemChannel(3, 6);
    // There is no item 9 among four, so this call must change nothing.
    widget.setItemChannel(9, 1);
    widget.resize(600, 400);
    widget.show();
    ASSERT_EQ(widget.dials().size(), 4u);
    EXPECT_EQ(widget.dials()[0].label, L"AC 1");
    EXPECT_EQ(widget.dials()[3].label, L"AC 7");
    CGraphValues::Value values[2];
    values[0].value = 1000.0;
    // The factor turns the value into volts, 1000 * 0.1 = 100, and the text gives both figures.
    values[0].factor = 0.1;
    values[0].unit = L"g";
    values[1].value = -1.0;
    widget.setValues(values, 2);
    widget.redraw();
    // The needle rests at -50 and rises by 8, giving -42; the dial without a unit stays at rest.
    EXPECT_EQ(widget.dials()[0].level.displayed, -42.0) << "one step of 8 dB up";
    EXPECT_EQ(widget.dials()[1].level.displayed, -50.0);
    EXPECT_EQ(widget.valueText(0), L"100 V; 1000 g");
    EXPECT_EQ(widget.valueText(1), L"") << "a value without a unit is no value";
    widget.resetValues();
    EXPECT_EQ(widget.dials()[0].level.displayed, -50.0);
    EXPECT_EQ(widget.valueText(0), L"");
    widget.setCount(0);
    widget.resize(500, 300); // no items, no division by the rows
    EXPECT_TRUE(widget.dials().empty());
}

// As the pages set them up: a dial per input channel, fed with what the engines measured, the
// sensor's error showing as the dial's ICP error; each showing moves the needle a step.
TEST(CGraphValuesTest, DialsOfTheGivenChannelsShowMeasuredValues)
{
    graphTestApplication();
    CGraphValues widget;
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.setChannels({ 2, 0 });
    widget.resize(600, 400);
    widget.show();
    ASSERT_EQ(widget.dials().size(), 2u);
    EXPECT_EQ(widget.dials()[0].channel, 2);
    EXPECT_EQ(widget.dials()[0].label, L"AC 3");
    EXPECT_EQ(widget.dials()[1].label, L"AC 1");
    // The entries follow the order of the dials, not the channel numbers: the first belongs to
    // channel 2. Its fourth field is the sensor error, the fifth the overload.
    const DisplayValue measured[] = { { 1000.0, 0.1, L"g", true, false }, { 2.0, 1.0, L"V", false, true } };
    widget.showValues(measured);
    const CGraphValues::Value& first = widget.dials()[0].value;
    EXPECT_TRUE(first.icpError);
    EXPECT_FALSE(first.overload);
    EXPECT_TRUE(widget.dials()[1].value.overload);
    EXPECT_EQ(widget.valueText(0), L"100 V; 1000 g");
    EXPECT_EQ(widget.dials()[0].level.displayed, -42.0) << "one step of 8 dB up";
    // The same values again move the needle one more step, from -42 to -34.
    widget.showValues(measured);
    EXPECT_EQ(widget.dials()[0].level.displayed, -34.0);
}

TEST(CGraphValuesTest, WithoutASkinBitmapTheDialsTakeTheShippedDrawing)
{
    graphTestApplication();
    testing_support::TempDir program;
    std::filesystem::create_directories(program.path() / "Bmp/stethoscope");
    std::filesystem::copy_file(testing_support::sourceDir() / "resources/pictures/stethoscope/stethoscope.svg",
        program.path() / "Bmp/stethoscope/stethoscope.svg");
    // The path table is shared, so it is pointed at the temporary folder before the widget is made
    // and built anew at the end of the test.
    k6200::PathTable::build(L"", platform::widePath(program.path() / "Orv"));
    CGraphValues widget;
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.setCount(1);
    widget.resize(400, 300);
    widget.show();
    ASSERT_EQ(widget.dials().size(), 1u);
    // The 0 dB tick at the top of the scale, in the accent colour.
    const GraphPoint corner = widget.dials()[0].position;
    const QColor tick = widget.grab().toImage().pixelColor(corner.x + 80, corner.y + 28);
    // Each part may differ by 40, so a blended pixel still passes: red from 3 to 83, green from
    // 139 to 219, blue from 152 to 232.
    EXPECT_NEAR(tick.red(), 0x2B, 40);
    EXPECT_NEAR(tick.green(), 0xB3, 40);
    EXPECT_NEAR(tick.blue(), 0xC0, 40);
    k6200::PathTable::build(L"");
}
