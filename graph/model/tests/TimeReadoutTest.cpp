/*
 * Checks the cursor readout of a time signal and the notices shown when a graph has no proper
 * data. The readout tests share a fixture with a small plot, a view and a canvas that records its
 * draw calls, so both the returned text and the drawing can be examined. The cursor type in the
 * input selects single (0), periodic (1) or delta (2).
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/result/ResultStatus.h"
#include "graph/model/GraphNotice.h"
#include "graph/model/TimeReadout.h"
#include "graph/model/tests/PlotFixture.h"

namespace {

// The canvas is constructed from measure and the view from state, so those two have to be declared
// before their users. The alternating signal of 1 and -1 makes any RMS and peak exactly 1.00, and
// the even cursor index 10 reads -1.00.
struct TimeReadoutTest : ::testing::Test {
    FixedTextMeasure measure;
    RecordingCanvas canvas { measure };
    SignalWindowDynamic plot;
    k6200::ViewState state;
    ViewWindow view { state };
    std::vector<double> values = std::vector<double>(101, 0.0);

    TimeReadoutTest()
    {
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = i % 2 ? 1.0 : -1.0;
        placePlot(plot, { 0, 0, 500, 200 }, 0, 100, -2, 2);
        // The reset comes before the cursor is placed, because a reset may move the cursor to keep
        // its value.
        view.reset(101, 0.001, 0.0);
        view.cursor() = 10;
    }

    // Returns a complete valid input that a test can then alter in one field. It points into the
    // fixture's values, which must outlive it.
    TimeCursorInput input(int type)
    {
        TimeCursorInput in;
        in.values = values.data();
        in.count = 101;
        in.first = 0;
        in.last = 100;
        in.resolution = 0.001;
        in.type = type;
        in.totalRms = 1.0;
        in.totalPeak = 1.0;
        in.name = L"Y";
        in.xUnit = L"ms";
        in.yUnit = L"mm/s";
        return in;
    }
};

} // namespace

TEST(TimeAxisUnitTest, MillisecondsUpToFiveSeconds)
{
    // The limit of 5 seconds itself still belongs to milliseconds. The factor goes with the unit:
    // at 1 ms per sample an index counts as 1.0 ms or 0.001 s.
    EXPECT_STREQ(timeAxisUnit(5.0, 0.001).text, L"ms");
    EXPECT_DOUBLE_EQ(timeAxisUnit(5.0, 0.001).factor, 1.0);
    EXPECT_STREQ(timeAxisUnit(5.001, 0.001).text, L"s");
    EXPECT_DOUBLE_EQ(timeAxisUnit(5.001, 0.001).factor, 0.001);
}

TEST_F(TimeReadoutTest, SingleCursorShowsTheTotals)
{
    const std::wstring text = writeTimeReadout(canvas, plot, view, input(0));
    EXPECT_EQ(text, L"t=10.0 ms;Y=-1.00 mm/s;totRMS=1.00 mm/s;tot0P=1.00 mm/s");
    EXPECT_EQ(view.secondOffset(), 0) << "a single cursor leaves the second offset alone";
}

TEST_F(TimeReadoutTest, PeriodicCursorDrawsAtMostFiveLinesEachSideInsideThePlot)
{
    view.secondOffset() = 20;
    const std::wstring text = writeTimeReadout(canvas, plot, view, input(1));
    // The offset of 20 samples at 1 ms is 20 ms, and its reciprocal is the 50 Hz shown.
    EXPECT_EQ(text, L"t=10.0 ms;d=20.0 ms;f=50Hz;Y=-1.00 mm/s;totRMS=1.00 mm/s;tot0P=1.00 mm/s");
    // Lines at 30, 50, 70, 90 to the right; the left ones and 110 lie outside 0..100.
    size_t dotted = 0;
    // Only dotted lines count, so other lines on the canvas do not disturb the number.
    for (const DrawCall& c : canvas.calls)
        dotted += c.op.starts_with("line") && c.pen.style == PenStyle::Dotted;
    EXPECT_EQ(dotted, 4u);
}

TEST_F(TimeReadoutTest, DeltaCursorGivesTheRangeValuesAndTakesTheDefaultOffset)
{
    const std::wstring text = writeTimeReadout(canvas, plot, view, input(2));
    // The offset was never set, so the delta cursor fills it in: 100 / 20 = 5 samples, which is 5
    // ms or 200 Hz. RMS and 0P then replace the totals in the text.
    EXPECT_EQ(view.secondOffset(), 5) << "a twentieth of the full range";
    EXPECT_EQ(text, L"t=10.0 ms;d=5.00 ms;f=200Hz;Y=-1.00 mm/s;RMS=1.00 mm/s;0P=1.00 mm/s");
}

TEST_F(TimeReadoutTest, CursorOutsideTheUsableRangeDrawsNothing)
{
    TimeCursorInput in = input(0);
    // The cursor stands at 10, beyond the last usable index of 5.
    in.last = 5;
    EXPECT_TRUE(writeTimeReadout(canvas, plot, view, in).empty());
    EXPECT_TRUE(canvas.calls.empty());
}

TEST(GraphNoticeTest, SpeedNotices)
{
    struct Case {
        uint32_t status;
        bool trigger;
        double speed;
        const wchar_t* text;
    };
    // For a low speed the trigger flag is looked at first, so a speed of 10 still gives "No
    // trigger". Without the flag, a speed of 0 separates "No speed" from "Low speed". A status
    // unrelated to speed gives an empty text.
    const Case cases[] = {
        { ResultStatus::LowSpeed, true, 10.0, L"No trigger" },
        { ResultStatus::LowSpeed, false, 10.0, L"Low speed" },
        { ResultStatus::LowSpeed, false, 0.0, L"No speed" },
        { ResultStatus::HighSpeed, false, 0.0, L"High speed" },
        { ResultStatus::Overload1, false, 0.0, L"" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(speedNoticeText(c.status, c.trigger, c.speed), c.text);
    EXPECT_EQ(noDataText(L""), L"No Data");
    EXPECT_EQ(noDataText(L"A"), L"No Data - A");
}

TEST(GraphNoticeTest, UnitLineOnlyWithAUnit)
{
    FixedTextMeasure measure;
    RecordingCanvas canvas(measure);
    SignalWindowDynamic plot;
    placePlot(plot, { 0, 0, 100, 100 }, 0, 1, 0, 1);
    drawNotice(canvas, plot, L"No speed", L"", 0x0000ff);
    ASSERT_EQ(canvas.calls.size(), 1u);
    EXPECT_EQ(canvas.calls[0].textColour, 0x0000ffu);
    drawNotice(canvas, plot, L"No speed", L"mm/s", 0x0000ff);
    // The canvas keeps the calls of both notices, so the last text belongs to the second one. Its
    // final six characters are compared, as the unit line is written last.
    EXPECT_EQ(canvas.ops("textin").back().substr(canvas.ops("textin").back().size() - 6), "U:mm/s");
}
