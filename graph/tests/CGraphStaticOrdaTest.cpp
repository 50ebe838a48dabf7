/*
 * Checks one graph class with two kinds of data: amplitudes and phases for a series of orders, and
 * a single amplitude with phase. For orders the current instrument module matters as much as the
 * view setting, since it decides between bars over the orders and a run-up trend of one order. The
 * cursor word in the buffer's view state selects that order, so the tests write it before drawing
 * and read it after key moves.
 */
#include <gtest/gtest.h>

#include "core/buffer/DataBufferAps.h"
#include "core/buffer/DataBufferOrders.h"
#include "core/instrument/InstrumentState.h"
#include "core/project/GraphViewSettings.h"
#include "graph/CGraphStaticOrda.h"
#include "ui/model/ModuleTable.h"
#include "graph/tests/StaticGraphFixture.h"

namespace {

struct OrdersGraphTest : StaticGraphFixture<k6200::DataBufferOrda> {
    OrdersGraphTest()
        : StaticGraphFixture(k6200::DataTypeOrda)
    {
        // The half order and orders up to 4 give five entries, at indices 0 to 4. The buffer is
        // bound again once they are set.
        OrdersParam orders { 1, 4 };
        node.content.measurement()->params.setOrders(&orders);
        buffer.bind(&node);
    }
    // The instrument state is shared by the whole process; without the reset, a later test would
    // still run in the run-up module.
    ~OrdersGraphTest() override { k6200::InstrumentState::instance().currentModule = 0; }

    void storeOrders()
    {
        store(
            1,
            [](k6200::DataBufferOrda& b, ResultHeader&) {
                for (size_t i = 0; i < k6200::DataBufferOrders::orderCount; ++i) {
                    // Index and amplitude differ by one, so the half order at index 0 reads 1.00
                    // and order 4 at index 4 reads 5.00.
                    b.amplitudes[0][i] = 1.0 + i;
                    b.phases[0][i] = 10.0 * i;
                }
                b.updateDerived();
            },
            false);
    }
};

struct ApsGraphTest : StaticGraphFixture<k6200::DataBufferAps> {
    ApsGraphTest()
        : StaticGraphFixture(k6200::DataTypeAps)
    {
    }
};

} // namespace

TEST_F(OrdersGraphTest, BarsOutsideRunUpWhateverTheView)
{
    // A view other than bars is asked for on purpose; outside the run-up module it must make no
    // difference.
    node.content.measurement()->view.apsView = 2;
    node.content.measurement()->view.ordersTable = 1;
    storeOrders();
    Recorded<CGraphStaticOrda> graph;
    show(graph);
    EXPECT_EQ(graph.heightClass(), 2);
    buffer.viewState.word4 = 0;
    const std::vector<std::string> ops = graph.drawn();
    EXPECT_EQ(graph.readout(), L"ord=1/2;A=1.00;ord=1/2;P=+0.0")
        << std::string(graph.readout().begin(), graph.readout().end());
    // Stops the test before row 1 is indexed below if the table has no more than its header.
    ASSERT_GE(graph.ordersTable().size(), 2u);
    EXPECT_EQ(graph.ordersTable().size(), 6u) << "a header and the orders 1/2 to 4";
    EXPECT_EQ(graph.ordersTable()[1][0], L"1/2");
    // Ten moves are more than the four that are possible, so the cursor must stop at index 4 and
    // not wrap round or leave the table.
    for (int i = 0; i < 10; ++i)
        graph.cursorRightKey(1);
    EXPECT_EQ(buffer.viewState.word4, 4);
    EXPECT_TRUE(graph.cursorLeftKey(1));
    EXPECT_EQ(buffer.viewState.word4, 3);
}

TEST_F(OrdersGraphTest, RunUpTrendOfTheSelectedOrder)
{
    // Set before the graph is shown, as the module decides which picture it is set up with.
    k6200::InstrumentState::instance().currentModule = ModuleRunup;
    node.content.measurement()->view.apsView = 1;
    storeHistory(
        { 10, 20, 30 },
        [](k6200::DataBufferOrda& b, ResultHeader&, int i) {
            for (size_t k = 0; k < k6200::DataBufferOrders::orderCount; ++k) {
                b.amplitudes[0][k] = 1.0 + i + k;
                b.phases[0][k] = 5.0 * i;
            }
            b.updateDerived();
        },
        20);
    Recorded<CGraphStaticOrda> graph;
    show(graph);
    EXPECT_TRUE(graph.trendShown());
    EXPECT_EQ(graph.heightClass(), 3);
    buffer.viewState.word4 = 2;
    graph.drawn();
    // Index 2 is order 2, because the half order takes index 0. At 20 s the result index is 1, so
    // the amplitude is 1 + 1 + 2 = 4.
    EXPECT_EQ(graph.readout().substr(0, 14), L"ord=2;A=4.00;o")
        << std::string(graph.readout().begin(), graph.readout().end());
    EXPECT_NE(graph.staticPlot(), nullptr);
}

TEST_F(ApsGraphTest, SingleViewBecomesTheTimeTrendAndTheValueIsText)
{
    node.content.measurement()->view.apsView = 0;
    store(
        1,
        [](k6200::DataBufferAps& b, ResultHeader&) {
            b.amplitude = 2.5;
            b.phase = 45.0;
        },
        false);
    Recorded<CGraphStaticOrda> graph;
    show(graph);
    // Showing the graph writes to the node itself: view 0 is replaced by 1 in the measurement's
    // settings, not just treated as 1 while drawing.
    EXPECT_EQ(node.content.measurement()->view.apsView, 1u);
    EXPECT_EQ(graph.heightClass(), 0);
    EXPECT_NE(graph.amplitudePhaseText().find(L"2.5"), std::wstring::npos);
    EXPECT_NE(graph.amplitudePhaseText().find(L"45.0\u00b0"), std::wstring::npos);
    EXPECT_FALSE(graph.canMoveCursor());
}
