/*
 * Pins the short status texts of a graph page as exact wide strings: the page counter, the trend
 * position, the resolution label and the fault line of a result. Free functions build the first,
 * second and last from their arguments alone. The label is an object, so its text depends on the
 * calls made before.
 */
#include <gtest/gtest.h>

#include "core/result/ResultStatus.h"
#include "graph/model/GraphPageStatus.h"
#include "graph/model/ResolutionLabel.h"
#include "graph/model/ResultStatusText.h"

// The graph index counts from 0 and is shown one higher, so index 1 of 5 reads 2 / 5. The first
// flag replaces the whole text, even with graphs present.
TEST(GraphPageStatusTest, PageCounter)
{
    EXPECT_EQ(pageStatusText(false, 5, 1, false), L"Graph 2 / 5");
    EXPECT_EQ(pageStatusText(false, 5, 1, true), L"Graph 2 / 5 maximalized");
    EXPECT_EQ(pageStatusText(false, 1, 0, true), L"Graph 1 / 1 maximalized");
    EXPECT_EQ(pageStatusText(false, 0, -1, false), L"No Measurements");
    EXPECT_EQ(pageStatusText(true, 5, 1, false), L"Record");
}

TEST(GraphPageStatusTest, TrendPosition)
{
    TrendState s;
    EXPECT_EQ(trendStatusText(s, 0, 3), L"");

    // Times count 10,000,000 to the second: 3661 s after the start is 1 h 1 min 1 s. An index of
    // -1 drops the counter.
    s.start = 10 * 10000000LL;
    s.end = 20000 * 10000000LL;
    s.position = s.start + 3661 * 10000000LL;
    s.relativeTime = true;
    EXPECT_EQ(trendStatusText(s, 1, 3), L"01:01:01 (2/3)");
    EXPECT_EQ(trendStatusText(s, -1, 3), L"01:01:01");
}

TEST(GraphPageStatusTest, ResolutionLabelCountsAgainstTheSpan)
{
    ResolutionLabel label;
    EXPECT_EQ(label.text(), L"");
    label.setResolution(12.8);
    EXPECT_EQ(label.text(), L" T:12.8s");
    // The result tells whether the count changed, so a repeated 5 gives false. The count is padded
    // to the digits before the span's decimal point.
    EXPECT_TRUE(label.setCount(5));
    EXPECT_EQ(label.text(), L" T: 5s/12.8s");
    EXPECT_FALSE(label.setCount(5));
    EXPECT_TRUE(label.setCount(11));
    EXPECT_EQ(label.text(), L" T:11s/12.8s");
    label.reset();
    EXPECT_EQ(label.text(), L" T:12.8s");

    label.setResolution(0.5);
    label.setCount(0);
    EXPECT_EQ(label.text(), L" T:0s/0.5s");
    label.setResolution(0.0);
    EXPECT_EQ(label.text(), L"");
}

TEST(GraphPageStatusTest, FaultLineOfAResult)
{
    using namespace ResultStatus;
    struct Case {
        uint32_t status;
        bool triggered;
        double speed;
        std::wstring text;
    };
    // Only one fault is named, in this ranking: ICP error, overload, the speed faults, unstable
    // phase, unstable speed.
    const Case cases[] = {
        { 0, false, 0.0, L"" },
        { Overload1 | Overload2, false, 0.0, L"overload 1,2" },
        { Overload2 | LowSpeed, false, 0.0, L"overload 2" },
        { IcpError2 | Overload1, false, 0.0, L"ICP error 2" },
        { IcpError1 | IcpError2, false, 0.0, L"ICP error 1,2" },
        { LowSpeed, true, 10.0, L"No trigger" },
        { LowSpeed, false, 10.0, L"Low speed" },
        { LowSpeed | HighSpeed, false, 0.0, L"No speed" },
        { HighSpeed | UnstablePhase, false, 0.0, L"High speed" },
        { UnstablePhase | UnstableSpeed, false, 0.0, L"Unstable phase" },
        { UnstableSpeed, false, 0.0, L"Unstable speed" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(resultStatusText(c.status, 0, 1, c.triggered, c.speed), c.text) << c.status;
}
