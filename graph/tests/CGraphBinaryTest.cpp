/*
 * Checks the graph of a binary input, which shows a stored state as 0 or 1 and offers no
 * properties, cursor movement or zoom. The fixture stores results that the graph picks up on a
 * refresh.
 */
#include <gtest/gtest.h>

#include "core/buffer/DataBufferBinary.h"
#include "graph/CGraphBinary.h"
#include "graph/tests/StaticGraphFixture.h"

namespace {

struct CGraphBinaryTest : StaticGraphFixture<k6200::DataBufferBinary> {
    CGraphBinaryTest()
        : StaticGraphFixture(k6200::DataTypeBinaryInput)
    {
    }
    void storeState(uint8_t on)
    {
        store(
            1, [on](k6200::DataBufferBinary& b, ResultHeader&) { b.value = on; }, false);
    }
};

} // namespace

TEST_F(CGraphBinaryTest, StateFollowsTheResultAndNoPropertiesAreOffered)
{
    Recorded<CGraphBinary> graph;
    show(graph);
    EXPECT_FALSE(graph.canShowProperties());
    // Nothing has been stored yet, so the drawing ends in the notice.
    EXPECT_TRUE(endsWith(graph.drawn(), "No Data"));
    storeState(1);
    graph.refresh();
    EXPECT_TRUE(endsWith(graph.drawn(), " 1"));
    EXPECT_EQ(graph.stateText(), L"1");
    // Going back to 0 shows that a stored 0 is a state of its own and not taken for missing data.
    storeState(0);
    graph.refresh();
    graph.drawn();
    EXPECT_EQ(graph.stateText(), L"0");
    EXPECT_FALSE(graph.canMoveCursor());
    EXPECT_FALSE(graph.canZoom());
}
