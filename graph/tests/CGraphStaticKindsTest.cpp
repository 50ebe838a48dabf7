/*
 * Checks two graphs that share the same pattern: the ultrasound level with its shock factor, and
 * the phase shift between two channels. With an unsaved result they give one line of text; with a
 * stored history they switch to taller trend plots whose readout belongs to the selected time. The
 * helpers differ in just this, as one stores a current result and the other three results and a
 * selected time.
 */
#include <gtest/gtest.h>

#include "core/buffer/DataBufferPhaseShift.h"
#include "core/buffer/DataBufferUltrasound.h"
#include "core/project/GraphViewSettings.h"
#include "core/result/TrendBuffer.h"
#include "graph/CGraphStaticPhaseShift.h"
#include "graph/CGraphStaticUltrasound.h"
#include "graph/tests/StaticGraphFixture.h"

namespace {

struct UltrasoundGraphTest : StaticGraphFixture<k6200::DataBufferUltrasound> {
    UltrasoundGraphTest()
        : StaticGraphFixture(k6200::DataTypeUltrasound)
    {
    }
    void storeLevels(double level, double crest)
    {
        store(
            1,
            [&](k6200::DataBufferUltrasound& b, ResultHeader&) {
                b.level = level;
                b.crest = crest;
            },
            false);
    }
};

struct PhaseShiftGraphTest : StaticGraphFixture<k6200::DataBufferPhaseShift> {
    PhaseShiftGraphTest()
        : StaticGraphFixture(k6200::DataTypePhaseShift)
    {
    }
    // The results have ratios 0.5, 1.5 and 2.5 and phases 0, 30 and 60 degrees. The selected time
    // may fall between two of them, which is how the case without a value is made.
    void storeThree(int64_t at)
    {
        storeHistory(
            { 10, 20, 30 },
            [](k6200::DataBufferPhaseShift& b, ResultHeader&, int i) {
                b.ratio = 0.5 + i;
                b.phase = 30.0 * i;
                b.coherence = 0.9;
            },
            at);
    }
};

} // namespace

TEST_F(UltrasoundGraphTest, ShockFactorDecimalsAndHeightClass)
{
    storeLevels(42.4, 9.94);
    Recorded<CGraphStaticUltrasound> graph;
    show(graph);
    EXPECT_EQ(graph.heightClass(), 0);
    EXPECT_EQ(graph.valueText(), L"Level: 42 dB, Shock Factor: 9.9");
    // Both numbers sit just across a rounding edge: 42.4 gives 42 but 42.6 gives 43, and a shock
    // factor of 9.94 keeps its decimal while 9.95 is shown as 10 without one.
    storeLevels(42.6, 9.95);
    // The graph is already shown, so it needs a refresh to take over the newly stored result.
    graph.refresh();
    EXPECT_EQ(graph.valueText(), L"Level: 43 dB, Shock Factor: 10");
    EXPECT_TRUE(endsWith(graph.drawn(), "Shock Factor: 10"));
}

TEST_F(UltrasoundGraphTest, TrendViewShowsBothSeries)
{
    storeHistory(
        { 10, 20, 30 },
        [](k6200::DataBufferUltrasound& b, ResultHeader&, int i) {
            b.level = 40.0 + i;
            b.crest = 3.0 + i;
        },
        20);
    Recorded<CGraphStaticUltrasound> graph;
    show(graph);
    EXPECT_EQ(graph.heightClass(), 2);
    graph.drawn();
    // The selected time of 20 s belongs to index 1, hence 40 + 1 and 3 + 1.
    EXPECT_EQ(graph.readout(), L"A=41.0;B=4.00");
    EXPECT_TRUE(graph.canZoomInY());
    // One zoom step narrows the value range, which leaves room to shift it.
    EXPECT_TRUE(graph.zoomInYKey());
    EXPECT_TRUE(graph.canShiftY());
}

TEST_F(PhaseShiftGraphTest, ValueDisplayText)
{
    store(
        1,
        [](k6200::DataBufferPhaseShift& b, ResultHeader&) {
            b.ratio = 0.5;
            b.phase = -45.0;
            b.coherence = 0.987;
        },
        false);
    Recorded<CGraphStaticPhaseShift> graph;
    show(graph);
    EXPECT_EQ(graph.heightClass(), 0);
    EXPECT_EQ(graph.valueText(), L"\u03a6B-\u03a6A: -45.0\u00b0; B/A: 0.500; coh: 0.987");
}

TEST_F(PhaseShiftGraphTest, HeightClassByView)
{
    storeThree(20);
    Recorded<CGraphStaticPhaseShift> graph;
    show(graph);
    EXPECT_EQ(graph.heightClass(), 3);
    node.content.measurement()->view.phaseShiftView = 1;
    // The view setting was changed behind the graph's back; reloading makes it set itself up again
    // and take the lower height class.
    graph.Reload();
    EXPECT_EQ(graph.heightClass(), 2);
    const std::vector<std::string> ops = graph.drawn();
    EXPECT_EQ(graph.readout().substr(0, 3), L"Re=");
    EXPECT_NE(graph.readout().find(L";Coh=0.900"), std::wstring::npos);
}

TEST_F(PhaseShiftGraphTest, BetweenStoredResultsTheReadoutsHaveNoValue)
{
    // 24 s lies between the results at 20 and 30 s. The graph neither interpolates nor takes the
    // nearest one, so the three values become dashes.
    storeThree(24);
    Recorded<CGraphStaticPhaseShift> graph;
    show(graph);
    graph.drawn();
    EXPECT_EQ(graph.readout(), L"B/A=-;\u03a6B-\u03a6A=-;Coh=-");
}
