/*
 * Checks what graphs have in common, through a minimal graph that sums the values of a spectrum
 * and counts its draws. The view state lives in the buffer, so a graph can be destroyed and made
 * again without losing its window and cursor. Linked graphs copy that state to each other while
 * the global alignment setting is on. The last test does so from two threads while a third one
 * stores results, which needs the locks of both buffers.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "core/buffer/DataBufferSpec.h"
#include "core/buffer/tests/BufferFixture.h"
#include "core/settings/GlobalSettings.h"
#include "graph/CGraph.h"
#include "graph/tests/GraphTestApplication.h"

using namespace buffer_testing;

namespace {

// A graph kind over the lines of a spectrum that only moves its cursor and X window.
class LineGraph : public CGraph {
public:
    int draws = 0;
    double sum = 0.0;

    bool canMoveCursorLeft() const override { return hasData() && firstUsableIndex() < view().cursor(); }
    bool canMoveCursorRight() const override { return hasData() && view().cursor() < lastUsableIndex(); }
    bool canZoomInX() const override { return hasData() && view().width() > leastWidth_; }
    bool canZoomOutX() const override { return hasData() && (view().start() > first_ || view().end() < last_); }

protected:
    void setup() override
    {
        CGraph::setup();
        // The index range is taken from the current result, after the base class has done its own
        // setup.
        updateView(static_cast<int>(dataBuffer()->currentHeader->dataLength), 0.0);
    }
    void recompute() override
    {
        sum = 0.0;
        const double* values = dataBuffer()->getMainArray();
        // The null test is part of the loop condition, so a buffer without values leaves the sum
        // at zero.
        for (int i = 0; values && i < pointCount_; ++i)
            sum += values[i];
    }
    void layout(int, int, int, int, int) override { }
    void draw(Canvas&) override { ++draws; }
};

struct Spectrum {
    k6200::TreeNode node;
    k6200::DataBufferSpec buffer;

    // The node is declared before the buffer and so outlives it. The buffer is bound to the
    // address of this node, so a spectrum must stay where it was made.
    explicit Spectrum(uint32_t id, uint32_t lines = 399)
    {
        makeMeasurementNode(node, k6200::DataTypeSpec, id);
        node.content.measurement()->params.setLineCount(&lines);
        buffer.bind(&node);
    }

    void store(int64_t seconds, double level)
    {
        // One lock covers the resize, the filling and the storing, so a graph on another thread
        // that takes it cannot meet a half-written spectrum.
        std::lock_guard lock(buffer);
        const ResultHeader header = processorHeader(buffer, seconds);
        buffer.resize(header.dataLength);
        for (uint32_t i = 0; i < header.dataLength; ++i)
            buffer.amplitude[i] = level;
        buffer.storeResult(header, false);
    }
};

// A base class rather than a member: bases are built before members, and Qt needs its application
// object before the page widget can be made.
struct WithApplication {
    WithApplication() { graphTestApplication(); }
};

struct CGraphTest : ::testing::Test, WithApplication {
    QWidget page;
    Spectrum a { 21 };
    Spectrum b { 22 };

    CGraphTest()
    {
        page.setAttribute(Qt::WA_DontShowOnScreen);
        page.resize(400, 300);
        page.show();
        a.store(1, 1.0);
        b.store(1, 2.0);
    }
    // The setting is global and would otherwise keep graphs aligned in later tests.
    ~CGraphTest() override { GlobalSettings::live().alignGraphs = false; }

    std::unique_ptr<LineGraph> graph(Spectrum& s)
    {
        auto g = std::make_unique<LineGraph>();
        g->Attach(&page, &s.buffer);
        return g;
    }
};

} // namespace

TEST_F(CGraphTest, AGraphMadeAgainShowsTheSameWindowAndCursor)
{
    auto g = graph(a);
    const int last = g->view().fullEnd();
    ASSERT_GT(last, 100);
    g->showAt(QRect(0, 0, 400, 200), 0);
    EXPECT_TRUE(g->zoomInXKey());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(g->cursorRightKey(1));
    EXPECT_GT(g->draws, 0);
    // Taken while the first graph still exists, to compare with the state after a second graph has
    // attached to the same buffer.
    const k6200::ViewState shown = a.buffer.viewState;
    g.reset();

    auto again = graph(a);
    EXPECT_EQ(a.buffer.viewState, shown);
    EXPECT_EQ(again->view().cursor(), 3);
    EXPECT_LT(again->view().end(), last);
}

TEST_F(CGraphTest, KeysDoNothingWithoutData)
{
    Spectrum empty { 23 };
    auto g = graph(empty);
    EXPECT_FALSE(g->cursorRightKey(1));
    EXPECT_FALSE(g->zoomInXKey());
}

TEST_F(CGraphTest, LinkedGraphsFollowOnlyWithAlignGraphs)
{
    auto ga = graph(a);
    auto gb = graph(b);
    ga->linkGraph(gb.get());
    gb->linkGraph(ga.get());
    ASSERT_EQ(ga->linkedGraphs().size(), 1u);

    ga->cursorRightKey(1);
    // With alignment off, only the first graph moves, to index 1, although the two are linked.
    EXPECT_EQ(gb->view().cursor(), 0);

    GlobalSettings::live().alignGraphs = true;
    a.node.content.measurement()->view.cursorType = 2;
    ga->zoomInXKey();
    ga->cursorRightKey(1);
    // The follower takes over the position and not the step: it goes from 0 straight to 2, making
    // up for the move it did not follow.
    EXPECT_EQ(gb->view().cursor(), 2);
    EXPECT_EQ(gb->view().end(), ga->view().end());
    // The cursor type is carried over to the other measurement's settings too, not just to its
    // graph.
    EXPECT_EQ(b.node.content.measurement()->view.cursorType, 2u);

    // Another measurement type is never linked.
    k6200::TreeNode overallNode;
    makeMeasurementNode(overallNode, k6200::DataTypeWideband, 30);
    auto overall = CreateDataBuffer(&overallNode);
    LineGraph other;
    other.Attach(&page, overall.get());
    ga->linkGraph(&other);
    // The link is refused without an error, so the list still holds the one graph from before.
    EXPECT_EQ(ga->linkedGraphs().size(), 1u);
}

// Two graphs following each other from two threads, while a measuring thread fills both buffers
// and the graphs refresh: the two locks are always taken together, so nothing waits forever.
TEST_F(CGraphTest, GraphsFollowingEachOtherNeverDeadlock)
{
    GlobalSettings::live().alignGraphs = true;
    auto ga = graph(a);
    auto gb = graph(b);
    ga->linkGraph(gb.get());
    gb->linkGraph(ga.get());

    std::atomic<bool> stop = false;
    std::thread measuring([&] {
        // Runs until told to stop, so that storing competes with both following loops for as long
        // as they last.
        for (int64_t s = 2; !stop; ++s) {
            a.store(s, 1.0);
            b.store(s, 2.0);
        }
    });
    std::thread other([&] {
        for (int i = 0; i < 2000; ++i)
            gb->syncLinked();
    });
    for (int i = 0; i < 2000; ++i) {
        ga->syncLinked();
        ga->refresh();
    }
    other.join();
    // Set after the other thread has been joined; stopping earlier would let part of its loop run
    // without the storing. A deadlock would show up as a test that never ends.
    stop = true;
    measuring.join();
    ga->refresh();
    // The other threads have finished, so this refresh reads a settled buffer: 399 lines give 400
    // points of 1.0 each.
    EXPECT_DOUBLE_EQ(ga->sum, 400.0);
}
