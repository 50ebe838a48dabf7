/*
 * Checks the graph of filtered orbits, both as an orbit built from order amplitudes and phases and
 * as a view over the orders themselves. A test first chooses the orders, which rebinds the buffer,
 * then stores one unsaved result and shows the graph. The result's speed decides whether there is
 * an orbit at all, and the view setting decides which of the two pictures the cursor keys act on.
 */
#include <gtest/gtest.h>

#include "core/buffer/DataBufferOrders.h"
#include "core/project/GraphViewSettings.h"
#include "graph/CGraphStaticFOrbit.h"
#include "graph/tests/StaticGraphFixture.h"

namespace {

struct CGraphStaticFOrbitTest : StaticGraphFixture<k6200::DataBufferFOrbit> {
    CGraphStaticFOrbitTest()
        : StaticGraphFixture(k6200::DataTypeFilteredOrbit)
    {
    }

    void setOrders(bool half, uint8_t highest)
    {
        OrdersParam orders;
        orders.halfOrder = half ? 1 : 0;
        orders.orderCount = highest;
        node.content.measurement()->params.setOrders(&orders);
        // Binds again because the order parameters of the node have just changed; the tests call
        // this before they store a result.
        buffer.bind(&node);
    }

    void storeOrders(double speed)
    {
        store(
            1,
            [&](k6200::DataBufferFOrbit& b, ResultHeader& h) {
                h.speed = speed;
                for (size_t p = 0; p < 2; ++p) {
                    b.amplitudes[p].fill(0.0);
                    b.phases[p].fill(0.0);
                    // Index 0 is the half order and index 1 is order 1, which is how the orders
                    // view reads them back: 1/2 with 0.50, then 1 with 2.00.
                    b.amplitudes[p][0] = 0.5;
                    b.amplitudes[p][1] = 2.0;
                    // Equal amplitudes with a quarter turn between the two channels make order 1 a
                    // circle.
                    b.phases[p][1] = p == 0 ? 0.0 : -90.0;
                }
                b.updateDerived();
            },
            false);
    }
};

} // namespace

TEST_F(CGraphStaticFOrbitTest, OrbitOfTwoTurnsWithAcceleratedCursor)
{
    setOrders(false, 4);
    storeOrders(25.0);
    Recorded<CGraphStaticFOrbit> graph;
    show(graph);
    EXPECT_EQ(graph.heightClass(), 2);
    EXPECT_EQ(graph.orbitPointCount(), 1025);
    graph.drawn();
    EXPECT_EQ(graph.readout().substr(0, 2), L"X=");
    ASSERT_TRUE(graph.cursorRightKey(1));
    EXPECT_EQ(graph.orbitCursor(), 1);
    // The argument speeds the cursor up: with 1 it moved a single point, with 12 it moves three,
    // from 1 to 4.
    ASSERT_TRUE(graph.cursorRightKey(12));
    EXPECT_EQ(graph.orbitCursor(), 4);
    ASSERT_TRUE(graph.cursorLeftKey(1));
    EXPECT_EQ(graph.orbitCursor(), 3);
    EXPECT_EQ(graph.staticPlot(), nullptr);
}

TEST_F(CGraphStaticFOrbitTest, ResultSpeedZeroDrawsAnEmptyOrbit)
{
    setOrders(false, 4);
    storeOrders(0.0);
    Recorded<CGraphStaticFOrbit> graph;
    show(graph);
    // Without a speed no orbit points are made, so the cursor has nowhere to go and the readout
    // falls back to zeros instead of dashes or an empty text.
    EXPECT_EQ(graph.orbitPointCount(), 0);
    graph.drawn();
    EXPECT_FALSE(graph.canMoveCursorRight());
    EXPECT_EQ(graph.readout(), L"X=0.000;Y=0.000");
}

TEST_F(CGraphStaticFOrbitTest, OrdersViewStartsAtTheHalfOrder)
{
    setOrders(true, 3);
    node.content.measurement()->view.filteredOrbitView = 1;
    storeOrders(25.0);
    Recorded<CGraphStaticFOrbit> graph;
    show(graph);
    // Set after the graph is shown, so the readout below does not depend on the cursor position
    // chosen while showing it.
    buffer.viewState.word4 = 0;
    graph.drawn();
    EXPECT_EQ(graph.readout().substr(0, 14), L"ord=1/2;A=0.50")
        << std::string(graph.readout().begin(), graph.readout().end());
    ASSERT_TRUE(graph.cursorRightKey(1));
    graph.drawn();
    EXPECT_EQ(graph.readout().substr(0, 12), L"ord=1;A=2.00");
    EXPECT_FALSE(graph.canZoomX());
    // The half order and orders 1 to 3 take the indices 0 to 3. The cursor stands at 1, so two of
    // these five moves succeed and the others must leave it at 3.
    for (int i = 0; i < 5; ++i)
        graph.cursorRightKey(1);
    EXPECT_EQ(buffer.viewState.word4, 3);
}
