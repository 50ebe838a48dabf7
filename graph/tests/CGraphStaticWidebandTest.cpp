#include <gtest/gtest.h>

#include "core/buffer/DataBufferStatic.h"
#include "core/project/GraphViewSettings.h"
#include "core/result/ResultStatus.h"
#include "core/result/TrendBuffer.h"
#include "graph/CGraphStaticWideband.h"
#include "graph/tests/StaticGraphFixture.h"

using buffer_testing::stamp;

namespace {

struct CGraphStaticWidebandTest : StaticGraphFixture<k6200::DataBufferStatic> {
    explicit CGraphStaticWidebandTest(k6200::DataType type = k6200::DataTypeWideband)
        : StaticGraphFixture(type)
    {
    }

    void store(int64_t seconds, double value, bool save, uint32_t status = 0, uint32_t zone = 0, float limit = 0.0f)
    {
        StaticGraphFixture::store(
            seconds,
            [&](k6200::DataBufferStatic& b, ResultHeader& header) {
                header.status = status;
                header.isoZone = zone;
                header.isoZoneLimit = limit;
                b.value = value;
            },
            save);
    }

    // Three stored results 1, 2 and 3 at 10, 20 and 30 s, shown in the trend view at 20 s.
    void storeHistory()
    {
        StaticGraphFixture::storeHistory(
            { 10, 20, 30 }, [](k6200::DataBufferStatic& b, ResultHeader&, int i) { b.value = 1.0 + i; }, 20);
    }
};

struct SoundLevelTest : CGraphStaticWidebandTest {
    SoundLevelTest()
        : CGraphStaticWidebandTest(k6200::DataTypeSoundLevel)
    {
    }
};

using RecordedWideband = Recorded<CGraphStaticWideband>;

} // namespace

TEST_F(CGraphStaticWidebandTest, LiveViewShowsTheValueWithItsZone)
{
    store(1, 4.5, false, 0, 3, 4.5f);
    RecordedWideband graph;
    show(graph);
    EXPECT_EQ(graph.heightClass(), 0);
    EXPECT_FALSE(graph.trendShown());
    const std::vector<std::string> ops = graph.drawn();
    EXPECT_NE(graph.valueText().find(L"4.5"), std::wstring::npos);
    EXPECT_EQ(graph.isoLine2().substr(0, 5), L"over ");
    EXPECT_EQ(graph.isoLine1().substr(0, 11), L"ISO 10816: ");
    EXPECT_FALSE(graph.canShowStatistics());
    EXPECT_FALSE(graph.canZoomX());
}

TEST_F(CGraphStaticWidebandTest, ZoneWithoutLimitLeavesTheIsoLinesEmpty)
{
    store(1, 4.5, false, 0, 3, 0.0f);
    RecordedWideband graph;
    show(graph);
    EXPECT_TRUE(graph.isoLine1().empty());
    EXPECT_TRUE(graph.isoLine2().empty());
}

TEST_F(CGraphStaticWidebandTest, OverloadAndSpeedNotices)
{
    store(1, 4.5, false, ResultStatus::Overload1);
    RecordedWideband graph;
    show(graph);
    EXPECT_EQ(graph.valueText().substr(0, 2), L"- ");
    store(2, 4.5, false, ResultStatus::HighSpeed);
    graph.refresh();
    EXPECT_TRUE(endsWith(graph.drawn(), "High speed"));
}

TEST_F(CGraphStaticWidebandTest, TrendViewDrawsTheStoredResultsWithStatistics)
{
    storeHistory();
    node.content.measurement()->view.statisticsTable = 1;
    RecordedWideband graph;
    show(graph);
    EXPECT_TRUE(graph.historyMode());
    EXPECT_EQ(graph.heightClass(), 1);
    const std::vector<std::string> ops = graph.drawn();
    EXPECT_TRUE(graph.canShowStatistics());
    EXPECT_EQ(graph.readout(), L"Y=2.00");
    ASSERT_EQ(graph.statisticsTable().size(), 6u);
    EXPECT_EQ(graph.statisticsTable()[2][1], L"0.667");
    EXPECT_TRUE(endsWith(ops, "150%"));
    EXPECT_NE(graph.staticPlot(), nullptr);

    EXPECT_TRUE(graph.canZoomInX());
    EXPECT_FALSE(graph.canZoomOutX()) << "the window is the whole trend";
    EXPECT_TRUE(graph.zoomInXKey());
    EXPECT_EQ(graph.timeWindow().width(), 10 * kFileTimeTicksPerSecond);
    EXPECT_TRUE(graph.canZoomOutX());
    EXPECT_TRUE(graph.canShiftX());
}

TEST_F(CGraphStaticWidebandTest, TrendViewBetweenResultsHasNoExactValue)
{
    storeHistory();
    trendState().position = fileTimeTicks(stamp(24));
    {
        std::lock_guard lock(buffer);
        buffer.selectResultAtTime(stamp(24));
    }
    RecordedWideband graph;
    show(graph);
    graph.drawn();
    EXPECT_EQ(graph.readout(), L"Y=-");
}

TEST_F(SoundLevelTest, PascalValueAddsItsLevel)
{
    k6200::Unit pascal(k6200::UnitPascal);
    node.content.measurement()->params.setUnit(&pascal);
    buffer.bind(&node);
    store(1, 1.0, false);
    RecordedWideband graph;
    show(graph);
    EXPECT_NE(graph.valueText().find(L", 94 dB"), std::wstring::npos)
        << std::string(graph.valueText().begin(), graph.valueText().end());
    EXPECT_TRUE(graph.canShowProperties());
    EXPECT_FALSE(graph.canShowStatistics());
}
