/*
 * Draws one line twice on a recording canvas and compares each text with its position and
 * alignment: the label from the left edge, the value right-aligned in its column, and the unit
 * from where that column ends.
 */
#include <gtest/gtest.h>

#include "graph/model/LabelValueLine.h"
#include "graph/model/testing/FixedTextMeasure.h"
#include "graph/model/testing/RecordingCanvas.h"

TEST(LabelValueLineTest, ValueColumnIsAtLeastTheSampleWide)
{
    FixedTextMeasure measure; // 8 pixels a character
    RecordingCanvas canvas(measure);
    LabelValueLine line;
    line.setLabel(measure, L"Level:");
    line.setValueSample(measure, L"000.0");
    line.setUnit(L"dB");
    // The column ends at 10 + 48 + 40 = 98 for the short value and at 10 + 48 + 56 = 114 for the
    // long one, and the unit moves with it.
    line.draw(canvas, 10, 100, L"42");
    line.draw(canvas, 10, 100, L"1234567");
    const int bottomLeft = static_cast<int>(TextAlign::Left | TextAlign::Bottom);
    const int bottomRight = static_cast<int>(TextAlign::Right | TextAlign::Bottom);
    // label 48 wide; the sample 40 wide holds "42", the long value widens the column to 56.
    EXPECT_EQ(canvas.ops(),
        (std::vector<std::string> {
            fmt::format("text 10,100 {} Level:", bottomLeft),
            fmt::format("text 98,100 {} 42", bottomRight),
            fmt::format("text 98,100 {} dB", bottomLeft),
            fmt::format("text 10,100 {} Level:", bottomLeft),
            fmt::format("text 114,100 {} 1234567", bottomRight),
            fmt::format("text 114,100 {} dB", bottomLeft),
        }));
    EXPECT_EQ(canvas.font(), GraphFont::Axis) << "the canvas is left as it was";
}
