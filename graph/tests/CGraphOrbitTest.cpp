/*
 * Checks the orbit graph in its orbit view and in its two signal views. The fixture stores two
 * made-up signals with gap voltages in the header and probe angles of 45 and -45 degrees, and a
 * small subclass exposes the plots so that the tests can read axis ranges and offsets. The view
 * number is set before the graph is shown, or is followed by Reload() when it changes afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/buffer/DataBufferOrbit.h"
#include "core/project/GraphViewSettings.h"
#include "graph/CGraphOrbit.h"
#include "graph/tests/StaticGraphFixture.h"

namespace {

// Gives the plots to the test.
class OrbitProbe : public Recorded<CGraphOrbit> {
public:
    using CGraphOrbit::orbitPlot;
    using CGraphOrbit::signalTop;
};

struct CGraphOrbitTest : StaticGraphFixture<k6200::DataBufferOrbit> {
    CGraphOrbitTest()
        : StaticGraphFixture(k6200::DataTypeOrbit)
    {
    }

    void storeOrbit(double amplitude, float gapA, float gapB)
    {
        store(
            1,
            [&](k6200::DataBufferOrbit& o, ResultHeader& h) {
                o.resize(h.dataLength);
                for (uint32_t i = 0; i < h.dataLength; ++i) {
                    // Sine and cosine of equal amplitude trace a circle. An amplitude of 0 gives
                    // two flat signals.
                    o.a[i] = amplitude * std::sin(i * 0.05);
                    o.b[i] = amplitude * std::cos(i * 0.05);
                    // One turn takes 2 * pi / 0.05, about 125.7 samples, so a flag every 126
                    // samples marks roughly one per turn.
                    o.flags[i] = i % 126 == 0;
                }
                h.dc1 = gapA;
                h.dc2 = gapB;
                o.sensors.ac[0].angle = 45.0f;
                o.sensors.ac[1].angle = -45.0f;
                o.updateDerived();
            },
            false);
    }

    void setView(uint32_t view) { node.content.measurement()->view.orbitView = view; }
};

} // namespace

TEST_F(CGraphOrbitTest, OrbitViewHasNoSecondCursorAndZoomsItsAxes)
{
    setView(0);
    // This cursor type is set on purpose: the orbit view must report no second cursor in spite of
    // it.
    node.content.measurement()->view.cursorType = 2;
    storeOrbit(20.0, 0.0f, 0.0f);
    OrbitProbe graph;
    show(graph);
    EXPECT_EQ(graph.heightClass(), 2);
    EXPECT_FALSE(graph.hasSecondCursor());
    EXPECT_FALSE(graph.canMoveSecondCursor());
    graph.drawn();
    EXPECT_EQ(graph.readout().substr(0, 2), L"t=");
    EXPECT_NE(graph.readout().find(L"ms;X="), std::wstring::npos);
    EXPECT_NE(graph.readout().find(L";Y="), std::wstring::npos);
    // A copy, taken before the zoom, to compare the narrower range with.
    const ValueRange before = graph.orbitPlot.xAxis.shownRange();
    ASSERT_TRUE(graph.zoomInXKey());
    EXPECT_LT(graph.orbitPlot.xAxis.shownRange().width(), before.width());
    EXPECT_TRUE(graph.canShiftX());
}

TEST_F(CGraphOrbitTest, SignalViewsOffsetTheAxesByTheGaps)
{
    setView(1);
    storeOrbit(20.0, 100.0f, -50.0f);
    OrbitProbe graph;
    show(graph);
    EXPECT_TRUE(graph.hasSecondCursor());
    // View 1 shifts the upper axis by the first channel's own gap, 100.
    EXPECT_DOUBLE_EQ(graph.signalTop.yAxis.unitOffset(), 100.0);
    graph.drawn();
    EXPECT_NE(graph.readout().find(L";A="), std::wstring::npos);
    EXPECT_NE(graph.bottomReadout().find(L";B="), std::wstring::npos);

    setView(2);
    graph.Reload();
    double x = 0.0;
    double y = 0.0;
    ProbePair probes;
    probes.setAngles(45.0f, -45.0f);
    // View 2 shows turned coordinates, so the expected offset is the X part of both gaps (100,
    // -50) converted with the same probe angles, not the plain gap.
    probes.toXY(100.0, -50.0, x, y);
    EXPECT_NEAR(graph.signalTop.yAxis.unitOffset(), x, 1e-9);
}

TEST_F(CGraphOrbitTest, FlatSignalsGetTheRangeZeroToOne)
{
    setView(1);
    node.content.measurement()->view.scaleMode = 1;
    storeOrbit(0.0, 0.0f, 0.0f);
    OrbitProbe graph;
    show(graph);
    // Both signals are 0 throughout, so their minimum and maximum coincide; the axis still needs a
    // range with a width.
    EXPECT_EQ(graph.signalTop.yAxis.dataRange(), (ValueRange { 0.0, 1.0 }));
}
