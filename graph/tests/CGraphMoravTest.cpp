/*
 * Checks the Morav graph before and after a result arrives. On an empty buffer the drawing ends
 * with "No Data"; once a result is stored and the graph refreshed, it ends with "% Distribution".
 */
#include <gtest/gtest.h>

#include "core/buffer/DataBufferMorav.h"
#include "graph/CGraphMorav.h"
#include "graph/tests/StaticGraphFixture.h"

namespace {

struct CGraphMoravTest : StaticGraphFixture<k6200::DataBufferMorav> {
    CGraphMoravTest()
        : StaticGraphFixture(k6200::DataTypeMorav)
    {
    }
};

} // namespace

TEST_F(CGraphMoravTest, NoPropertiesAndNoDataUntilAResult)
{
    Recorded<CGraphMorav> graph;
    show(graph);
    EXPECT_FALSE(graph.canShowProperties());
    EXPECT_EQ(graph.heightClass(), 4);
    EXPECT_TRUE(endsWith(graph.drawn(), "No Data"));
    // The lambda writes nothing: storing a result is enough, whatever its contents.
    store(
        1, [](k6200::DataBufferMorav&, ResultHeader&) {}, false);
    graph.refresh();
    EXPECT_TRUE(endsWith(graph.drawn(), "% Distribution"));
    // The legend squares sit beside the corner displays, left ones left of the right ones.
    EXPECT_LT(graph.legends()[0].right(), graph.legends()[3].left());
    EXPECT_LT(graph.legends()[0].bottom(), graph.legends()[1].top());
}
