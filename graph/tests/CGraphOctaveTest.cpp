/*
 * Checks the cursor, the readouts and the fall timer of the octave graph. The cursor index runs
 * over the bands and then on into the totals, so its limit depends on whether a weighted total
 * exists. The fixture sets the weighting, stores rising bands with fixed totals, and the tests
 * move the cursor by key or through the buffer's view state and draw before they read the text.
 */
#include <gtest/gtest.h>

#include "core/buffer/DataBufferOctave.h"
#include "graph/CGraphOctave.h"
#include "graph/tests/StaticGraphFixture.h"

namespace {

struct CGraphOctaveTest : StaticGraphFixture<k6200::DataBufferOctave> {
    CGraphOctaveTest()
        : StaticGraphFixture(k6200::DataTypeOctaveSpectrum)
    {
    }

    // Call this before storeBands(): the weighting goes into the measurement's parameters and the
    // buffer is bound to the node again before a result is stored.
    void setWeighting(uint32_t weighting)
    {
        node.content.measurement()->params.setFrequencyWeighting(&weighting);
        buffer.bind(&node);
    }

    void storeBands()
    {
        store(
            1,
            [](k6200::DataBufferOctave& b, ResultHeader& h) {
                b.resize(h.dataLength);
                for (uint32_t i = 0; i < h.dataLength; ++i)
                    b.bands[i] = 0.1 * (i + 1);
                b.overall[0] = 5.0;
                b.overall[1] = 4.0;
                b.overall[2] = 5.0;
            },
            false);
    }
};

} // namespace

TEST_F(CGraphOctaveTest, CursorRunsOverTheBandsIntoTheTotals)
{
    setWeighting(1);
    storeBands();
    Recorded<CGraphOctave> graph;
    show(graph);
    const int n = static_cast<int>(buffer.header.dataLength);
    ASSERT_GT(n, 3);
    ASSERT_TRUE(graph.hasWeighted());
    // Indices 0 to n - 1 are bands, n is the linear total and n + 1 the weighted one. With 30
    // bands the cursor would end at 31.
    EXPECT_EQ(graph.lastCursorIndex(), n + 1);
    EXPECT_EQ(graph.heightClass(), 1);
    EXPECT_FALSE(graph.canZoomX());
    EXPECT_FALSE(graph.canShiftX());

    buffer.viewState.word4 = n - 1;
    graph.drawn();
    EXPECT_EQ(graph.readout().substr(0, 2), L"f=");
    EXPECT_NE(graph.readout().find(L";Ymax="), std::wstring::npos);
    ASSERT_TRUE(graph.cursorRightKey(1));
    graph.drawn();
    // One step past the last band the readout changes from a frequency to the linear total. Here
    // rfind from position 0 tests for a prefix.
    EXPECT_EQ(graph.readout().rfind(L"L=5.00", 0), 0u);
    EXPECT_NE(graph.readout().find(L";Lmax=5.00"), std::wstring::npos);
    EXPECT_EQ(buffer.graphWord, 1u);
    ASSERT_TRUE(graph.cursorRightKey(1));
    graph.drawn();
    EXPECT_EQ(graph.readout().substr(0, 2), L"A=") << std::string(graph.readout().begin(), graph.readout().end());
    EXPECT_FALSE(graph.cursorRightKey(1));
    EXPECT_EQ(buffer.viewState.word4, n + 1);
}

TEST_F(CGraphOctaveTest, WithoutWeightingOnlyTheLinearTotal)
{
    setWeighting(0);
    storeBands();
    Recorded<CGraphOctave> graph;
    show(graph);
    EXPECT_FALSE(graph.hasWeighted());
    EXPECT_EQ(graph.lastCursorIndex(), static_cast<int>(buffer.header.dataLength));
}

TEST_F(CGraphOctaveTest, BrowsingStoredResultsShowsNoHolds)
{
    storeBands();
    trendState().mode = 1;
    Recorded<CGraphOctave> graph;
    show(graph);
    buffer.viewState.word4 = 2;
    const std::vector<std::string> ops = graph.drawn();
    EXPECT_EQ(graph.readout().find(L"max"), std::wstring::npos);
    EXPECT_FALSE(graph.timerRunning());
}

TEST_F(CGraphOctaveTest, TimerStopsWithoutAResult)
{
    storeBands();
    Recorded<CGraphOctave> graph;
    show(graph);
    graph.drawn();
    EXPECT_TRUE(graph.timerRunning());
    {
        // The lock covers just the reset and is released before the tick below.
        std::lock_guard lock(buffer);
        buffer.reset();
    }
    // The tick is called by hand, so the test need not wait for the timer.
    graph.fallTick();
    EXPECT_FALSE(graph.timerRunning());
}
