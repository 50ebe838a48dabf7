/*
 * Checks the graph of two gap channels and the shaft position derived from them, first as a text
 * of values and then as trends over stored results. An unsaved result leads to the text, a stored
 * history to the trend, and the orbit view setting chooses which pair the trend shows. The trend
 * tests make a new graph for each view, so that it is set up with the setting under test.
 */
#include <gtest/gtest.h>

#include "core/buffer/DataBufferGaps.h"
#include "core/project/GraphViewSettings.h"
#include "core/result/ResultStatus.h"
#include "core/util/NoValue.h"
#include "core/util/ProbePair.h"
#include "graph/CGraphStaticGaps.h"
#include "graph/tests/StaticGraphFixture.h"
#include "text/format/DateText.h"
#include "text/format/NumberText.h"

namespace {

struct CGraphStaticGapsTest : StaticGraphFixture<k6200::DataBufferGaps> {
    CGraphStaticGapsTest()
        : StaticGraphFixture(k6200::DataTypeCenterLine)
    {
    }
    static void set(k6200::DataBufferGaps& g, int i)
    {
        // The values identify both the quantity and the result: at 20 s the index i is 1, so A is
        // 101 and B is 201.
        g.a = 100.0 + i;
        g.b = 200.0 + i;
        g.x = 1.0 + i;
        g.y = 2.0 + i;
    }
};

} // namespace

TEST_F(CGraphStaticGapsTest, OverloadOfOneChannelDashesItAndThePosition)
{
    store(
        1,
        [](k6200::DataBufferGaps& g, ResultHeader& h) {
            set(g, 0);
            // Overload of the first channel spoils A, and with it X and Y, as the position needs
            // both channels. B keeps its value of 200.
            h.status = ResultStatus::Overload1;
        },
        false);
    Recorded<CGraphStaticGaps> graph;
    show(graph);
    EXPECT_FALSE(graph.trendShown());
    EXPECT_FALSE(graph.canShowProperties());
    EXPECT_EQ(graph.heightClass(), 0);
    const std::wstring text = graph.valueText();
    EXPECT_EQ(text.substr(0, 4), L"A: -");
    EXPECT_NE(text.find(L"B: 200"), std::wstring::npos) << std::string(text.begin(), text.end());
    EXPECT_NE(text.find(L"X: -"), std::wstring::npos);
    EXPECT_NE(text.find(L"Y: -"), std::wstring::npos);
}

TEST_F(CGraphStaticGapsTest, TrendViewsShowTheirPair)
{
    storeHistory(
        { 10, 20, 30 }, [](k6200::DataBufferGaps& g, ResultHeader&, int i) { set(g, i); }, 20);
    // X and Y come from A and B through the probe angles.
    double x = 0.0;
    double y = 0.0;
    ProbePair probes;
    probes.setAngles(0.0f, 0.0f);
    // Uses A and B of the result at 20 s. The x and y stored with that result are 2 and 3, but
    // they are not what the expected text is made from.
    probes.toXY(101.0, 201.0, x, y);
    const std::wstring position = L"X=" + statusValueText(x) + L";Y=" + statusValueText(y);
    struct Case {
        uint32_t view;
        std::wstring readout;
    };
    // View 1 shows the gaps, while 2 and 0 both show the position; they differ in the time range
    // beneath the plot, which the next test checks.
    const Case cases[] = { { 1, L"A=101;B=201" }, { 2, position }, { 0, position } };
    for (const Case& c : cases) {
        node.content.measurement()->view.orbitView = c.view;
        Recorded<CGraphStaticGaps> graph;
        show(graph);
        EXPECT_EQ(graph.heightClass(), 2);
        graph.drawn();
        EXPECT_EQ(graph.readout(), c.readout)
            << c.view << " " << std::string(graph.readout().begin(), graph.readout().end());
        EXPECT_TRUE(graph.canZoomY()) << c.view;
    }
}

TEST_F(CGraphStaticGapsTest, TheTrendPairsShowTheirTimeRangeUnderThem)
{
    storeHistory(
        { 10, 20, 30 }, [](k6200::DataBufferGaps& g, ResultHeader&, int i) { set(g, i); }, 20);
    // The expected texts are the times of the first and last stored results, not of the selected
    // one at 20 s. Both go through the same formatter as the stamps, so the test does not depend
    // on the date format.
    const std::string from = QString::fromStdWString(fileTimeText(buffer_testing::stamp(10))).toStdString();
    const std::string to = QString::fromStdWString(fileTimeText(buffer_testing::stamp(30))).toStdString();
    for (const uint32_t view : { 0u, 1u, 2u }) {
        node.content.measurement()->view.orbitView = view;
        Recorded<CGraphStaticGaps> graph;
        show(graph);
        const std::vector<std::string> ops = graph.drawn();
        // The leading space separates the text from the part of the recorded operation before it,
        // so the whole text has to match and not just its tail.
        EXPECT_EQ(endsWith(ops, " " + from), view != 0) << view;
        EXPECT_EQ(endsWith(ops, " " + to), view != 0) << view;
    }
}

TEST_F(CGraphStaticGapsTest, TheGapTrendsCarryTheAlarmLimitsAndThePositionDoesNot)
{
    storeHistory(
        { 10, 20, 30 }, [](k6200::DataBufferGaps& g, ResultHeader&, int i) { set(g, i); }, 20);
    node.hasRelayAlarms = 1;
    // The first limit lies within A's values of 100 to 102 and the second within B's 200 to 202;
    // the other two slots are marked as having no limit.
    node.relayAlarms.limits.limits = { 100.5, 201.5, kNoValue, kNoValue };
    for (const uint32_t view : { 0u, 1u, 2u }) {
        node.content.measurement()->view.orbitView = view;
        Recorded<CGraphStaticGaps> graph;
        show(graph);
        const std::vector<std::string> ops = graph.drawn();
        // Counts the names of the limits: view 1 carries two, while the position views carry none
        // although the node still has its limits.
        EXPECT_EQ(std::count_if(ops.begin(), ops.end(), [](const std::string& op) { return op.ends_with(" Alarm limits"); }),
            view == 1 ? 2 : 0)
            << view;
    }
}
