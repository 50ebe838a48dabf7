/*
 * Checks how the frequency response graph changes with the selected view: its height class, the Y
 * keys, the magnitude unit, the readout and the separate cursor of the time view. The fixture
 * stores one made-up response and setView() writes the view number into the measurement's
 * settings. The tests do both before they create the graph, then draw it and read its text.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/buffer/DataBufferFresp.h"
#include "core/project/GraphViewSettings.h"
#include "graph/CGraphFresp.h"
#include "graph/tests/StaticGraphFixture.h"

namespace {

struct CGraphFrespTest : StaticGraphFixture<k6200::DataBufferFresp> {
    CGraphFrespTest()
        : StaticGraphFixture(k6200::DataTypeFresp)
    {
    }

    void storeResponse()
    {
        store(
            1,
            [](k6200::DataBufferFresp& f, ResultHeader& h) {
                f.resize(h.dataLength);
                for (uint32_t i = 0; i < h.dataLength; ++i) {
                    f.real[i] = 1.0 / (1.0 + i * 0.01);
                    f.imaginary[i] = -0.5 / (1.0 + i * 0.01);
                    f.coherence[i] = 0.95;
                    f.processorLines[0][i] = 0.1;
                    f.processorLines[1][i] = 0.2;
                }
                f.updateDerived();
                // The time samples run over bandRate entries, not over dataLength as the lines
                // above. The second channel has half the amplitude and leads by 0.3 radians.
                for (uint32_t i = 0; i < f.bandRate; ++i) {
                    f.processorSamples[0][i] = std::sin(i * 0.1);
                    f.processorSamples[1][i] = 0.5 * std::sin(i * 0.1 + 0.3);
                }
                f.scales = { 1.0, 0.5, 0.1, 0.2 };
                // Two different units, so that the unit of the ratio has to be written with a "/".
                f.sensors.ac[0].unit = k6200::Unit(k6200::UnitNewton);
                f.sensors.ac[1].unit = k6200::Unit(k6200::UnitG);
            },
            false);
    }

    void setView(uint32_t view) { node.content.measurement()->view.frespView = view; }
};

} // namespace

TEST_F(CGraphFrespTest, HeightClassAndYKeysByView)
{
    storeResponse();
    struct Case {
        uint32_t view;
        int heightClass;
        bool yKeys;
    };
    const Case cases[] = { { 0, 2, true }, { 1, 2, true }, { 2, 2, true }, { 3, 1, true }, { 4, 1, false },
        { 5, 1, false }, { 6, 2, true }, { 7, 2, true }, { 9, 3, false } };
    for (const Case& c : cases) {
        setView(c.view);
        Recorded<CGraphFresp> graph;
        show(graph);
        graph.drawn();
        EXPECT_EQ(graph.heightClass(), c.heightClass) << "view " << c.view;
        // For a view without Y keys both zoom and shift must be refused; for the others one of the
        // two is enough.
        EXPECT_EQ(graph.canZoomY() || graph.canShiftY(), c.yKeys) << "view " << c.view;
    }
}

TEST_F(CGraphFrespTest, MagnitudeUnitAndReadout)
{
    storeResponse();
    setView(3);
    Recorded<CGraphFresp> graph;
    show(graph);
    graph.drawn();
    EXPECT_NE(graph.magnitudeUnit().find(L"/"), std::wstring::npos);
    EXPECT_EQ(graph.readout().substr(0, 2), L"f=");
    EXPECT_NE(graph.readout().find(L";A="), std::wstring::npos);
    EXPECT_NE(graph.readout().find(L";Coh=0.950"), std::wstring::npos);
    // The graph is already shown, so the changed axis setting is followed by refresh() and
    // Reload() before the unit is read again.
    node.content.measurement()->view.axisY = 2;
    graph.refresh();
    graph.Reload();
    EXPECT_EQ(graph.magnitudeUnit(), L"dB");
}

TEST_F(CGraphFrespTest, TimeViewKeepsItsOwnCursor)
{
    storeResponse();
    setView(6);
    Recorded<CGraphFresp> graph;
    show(graph);
    // The cursor is set directly on the edge of the full range, where a move to the left must be
    // refused.
    graph.timeWindow().cursor() = graph.timeWindow().fullStart();
    EXPECT_FALSE(graph.canMoveCursorLeft());
    EXPECT_TRUE(graph.cursorRightKey(1));
    EXPECT_GT(graph.timeWindow().cursor(), graph.timeWindow().fullStart());
    graph.drawn();
    EXPECT_EQ(graph.readout().substr(0, 2), L"t=");
    graph.timeWindow().cursor() = graph.timeWindow().fullEnd();
    EXPECT_FALSE(graph.canMoveCursorRight());
    EXPECT_TRUE(graph.zoomInXKey());
    EXPECT_LT(graph.timeWindow().width(), graph.timeWindow().fullEnd() - graph.timeWindow().fullStart());
}
