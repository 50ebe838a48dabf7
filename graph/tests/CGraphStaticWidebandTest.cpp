/*
 * Checks the graph of a single overall value: its live text with ISO zone and status notices, and
 * its trend with statistics, time zoom and alarm limits. An unsaved result gives the live view and
 * a stored history the trend. Most checks read the graph's texts, while the alarm test compares
 * positions in the list of recorded drawing calls, where a later call paints over an earlier one.
 * Sound level reuses the fixture with another data type.
 */
#include <gtest/gtest.h>

#include <utility>

#include "core/buffer/DataBufferStatic.h"
#include "core/project/GraphViewSettings.h"
#include "core/result/ResultStatus.h"
#include "core/result/TrendBuffer.h"
#include "core/util/NoValue.h"
#include "graph/CGraphStaticWideband.h"
#include "graph/model/LimitBand.h"
#include "graph/tests/StaticGraphFixture.h"
#include "ui/resources/GuiResources.h"

using buffer_testing::stamp;

namespace {

struct CGraphStaticWidebandTest : StaticGraphFixture<k6200::DataBufferStatic> {
    // The type is a parameter so that a derived fixture can run the same helpers on another kind
    // of measurement.
    explicit CGraphStaticWidebandTest(k6200::DataType type = k6200::DataTypeWideband)
        : StaticGraphFixture(type)
    {
    }

    void store(int64_t seconds, double value, bool save, uint32_t status = 0, uint32_t zone = 0, float limit = 0.0f)
    {
        // The qualified name is needed: this method hides the base one of the same name. The
        // header fields are filled inside the callback, before the result is stored.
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
    // The stored limit equals the value, 4.5, and zone 3 is described as lying over that limit.
    EXPECT_EQ(graph.isoLine2().substr(0, 5), L"over ");
    EXPECT_EQ(graph.isoLine1().substr(0, 11), L"ISO 10816: ");
    EXPECT_FALSE(graph.canShowStatistics());
    EXPECT_FALSE(graph.canZoomX());
}

TEST_F(CGraphStaticWidebandTest, ZoneWithoutLimitLeavesTheIsoLinesEmpty)
{
    // The zone is the same as before, but a limit of zero counts as no limit, and then neither
    // line is shown.
    store(1, 4.5, false, 0, 3, 0.0f);
    RecordedWideband graph;
    show(graph);
    EXPECT_TRUE(graph.isoLine1().empty());
    EXPECT_TRUE(graph.isoLine2().empty());
}

TEST_F(CGraphStaticWidebandTest, OverloadAndSpeedNotices)
{
    // An overload replaces the value with a dash although 4.5 was stored. High speed, checked
    // next, adds a notice.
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
    // The values 1, 2 and 3 have a mean of 2, and (1 + 0 + 1) / 3 gives 0.667. Dividing by two
    // instead of by the number of results would give 1.
    EXPECT_EQ(graph.statisticsTable()[2][1], L"0.667");
    EXPECT_TRUE(endsWith(ops, "150%"));
    EXPECT_NE(graph.staticPlot(), nullptr);

    EXPECT_TRUE(graph.canZoomInX());
    EXPECT_FALSE(graph.canZoomOutX()) << "the window is the whole trend";
    EXPECT_TRUE(graph.zoomInXKey());
    // The whole trend runs from 10 to 30 s, so one step halves the window from 20 to 10 s. Time is
    // counted in file time ticks, hence the factor.
    EXPECT_EQ(graph.timeWindow().width(), 10 * kFileTimeTicksPerSecond);
    EXPECT_TRUE(graph.canZoomOutX());
    EXPECT_TRUE(graph.canShiftX());
}

TEST_F(CGraphStaticWidebandTest, TrendDrawsTheAlarmLimitsOfTheMeasurementOnlyWhenItHasThem)
{
    storeHistory();
    const ColourScheme& scheme = GuiResources::instance().scheme();
    const LimitColours colours = LimitColours::from(scheme);
    // Where the band, the curve, the limit lines and the name were drawn (-1: not drawn).
    struct Drawn {
        // Each position is an index into the recorded calls, so comparing two of them compares the
        // painting order.
        int band = -1;
        int curve = -1;
        int alertLines = 0;
        int name = -1;
        bool opaqueName = false;
    };
    // Builds a new graph for each set of limits, so nothing drawn for an earlier set can carry
    // over into the result.
    const auto draw = [&](uint8_t alarmsOn, const AlarmLimitValues& limits) {
        node.hasRelayAlarms = alarmsOn;
        node.relayAlarms.limits.limits = limits;
        RecordedWideband graph;
        show(graph);
        const std::vector<DrawCall> calls = graph.drawnCalls();
        Drawn d;
        for (int i = 0; i < static_cast<int>(calls.size()); ++i) {
            const DrawCall& c = calls[static_cast<size_t>(i)];
            // A later fill overwrites the index, so it ends as the last piece of the band. The
            // curve keeps its first call instead, and band before curve then means that the whole
            // band lies beneath it.
            if (c.op.starts_with("fill ") && c.op.ends_with(fmt::format(" {:06x}", colours.band)))
                d.band = i;
            // Text is left out because a label in the signal colour would otherwise pass for the
            // start of the curve.
            if (d.curve < 0 && c.pen.colour == scheme[ColourScheme::Signal1] && !c.op.starts_with("text"))
                d.curve = i;
            // A limit line begins with one move, so counting moves in the alert colour counts
            // lines.
            if (c.op.starts_with("move ") && c.pen.colour == colours.alert)
                ++d.alertLines;
            if (c.op.ends_with(" Alarm limits")) {
                d.name = i;
                d.opaqueName = c.opaque;
            }
        }
        return d;
    };
    const AlarmLimitValues set { 1.5, 2.5, kNoValue, kNoValue };
    const Drawn with = draw(1, set);
    ASSERT_GE(with.band, 0);
    // This also proves that the curve was drawn: with the curve still at -1, a band index of zero
    // or more could not be smaller.
    EXPECT_LT(with.band, with.curve) << "the band goes under the curve";
    EXPECT_EQ(with.alertLines, 2);
    EXPECT_GT(with.name, with.curve);
    EXPECT_TRUE(with.opaqueName);
    // Either condition alone must suppress the limits: alarms switched off with limits present,
    // and alarms switched on with no limit set.
    for (const auto& [alarmsOn, limits] : { std::pair<uint8_t, AlarmLimitValues> { 0, set },
             { 1, { kNoValue, kNoValue, kNoValue, kNoValue } } }) {
        const Drawn without = draw(alarmsOn, limits);
        EXPECT_EQ(without.band, -1) << int(alarmsOn);
        EXPECT_EQ(without.alertLines, 0) << int(alarmsOn);
        EXPECT_EQ(without.name, -1) << int(alarmsOn);
    }
}

TEST_F(CGraphStaticWidebandTest, TrendViewBetweenResultsHasNoExactValue)
{
    storeHistory();
    // The trend position and the buffer's selected result are separate states. Both are moved to
    // 24 s, between the results at 20 and 30 s, and the selection is made under the buffer's lock.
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
    // Sound pressure level refers to 20 micropascals, so 1 Pa is 20 log10(1 / 0.00002), about
    // 93.98 and rounded to 94 dB.
    EXPECT_NE(graph.valueText().find(L", 94 dB"), std::wstring::npos)
        << std::string(graph.valueText().begin(), graph.valueText().end());
    EXPECT_TRUE(graph.canShowProperties());
    EXPECT_FALSE(graph.canShowStatistics());
}
