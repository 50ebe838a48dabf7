/*
 * Checks the readout text and cursor limits of the cepstrum and ZELT graphs on made-up results. A
 * fixture fills its buffer through store(), whose lambda sizes the arrays, writes the curves and
 * ends with updateDerived(). The tests store a result, set the cursor type in the view settings of
 * the measurement node, show a recorded graph and call drawn() before they read the text. The
 * graph and the test share that node and buffer, so a cursor position written to the buffer's view
 * state moves the graph's cursor.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/buffer/DataBufferCeps.h"
#include "core/buffer/DataBufferZelt.h"
#include "core/project/GraphViewSettings.h"
#include "graph/CGraphCepstrum.h"
#include "graph/CGraphZELT.h"
#include "graph/tests/StaticGraphFixture.h"

namespace {

struct CepstrumGraphTest : StaticGraphFixture<k6200::DataBufferCeps> {
    CepstrumGraphTest()
        : StaticGraphFixture(k6200::DataTypeCepstrum)
    {
    }
    void storeCepstrum()
    {
        store(
            1,
            [](k6200::DataBufferCeps& c, ResultHeader& h) {
                c.resize(h.dataLength);
                // Indices 0, 40, 80 and so on get 1.0 and the others 0.1, which gives evenly
                // spaced peaks.
                for (uint32_t i = 0; i < h.dataLength; ++i)
                    c.values[i] = i % 40 == 0 ? 1.0 : 0.1;
                c.updateDerived();
            },
            false);
    }
    void setCursorType(uint32_t type) { node.content.measurement()->view.cursorType = type; }
};

struct ZeltGraphTest : StaticGraphFixture<k6200::DataBufferZelt> {
    ZeltGraphTest()
        : StaticGraphFixture(k6200::DataTypeZelt)
    {
    }
    void storeZelt()
    {
        store(
            1,
            [](k6200::DataBufferZelt& z, ResultHeader& h) {
                z.resize(h.dataLength);
                for (uint32_t i = 0; i < h.dataLength; ++i) {
                    // The two curves mirror each other about 0: the minimum stays within -2 to 0
                    // and the maximum within 0 to 2, so they never cross.
                    z.minimumCurve[i] = -1.0 - std::sin(i * 0.01);
                    z.maximumCurve[i] = 1.0 + std::sin(i * 0.01);
                    z.flags[i] = i % 100 == 0;
                }
                z.updateDerived();
            },
            false);
    }
};

} // namespace

TEST_F(CepstrumGraphTest, ReadoutsByCursorType)
{
    storeCepstrum();
    struct Case {
        uint32_t type;
        const wchar_t* second; // what follows "q=...;"
    };
    const Case cases[] = { { 0, L"A=" }, { 1, L"d=" }, { 2, L"A=" } };
    for (const Case& c : cases) {
        setCursorType(c.type);
        Recorded<CGraphCepstrum> graph;
        show(graph);
        graph.drawn();
        const std::wstring& text = graph.readout();
        ASSERT_EQ(text.substr(0, 2), L"q=") << c.type;
        // Without a semicolon, npos + 1 wraps to 0 and the comparison below sees "q=", so the case
        // fails instead of throwing.
        const size_t semicolon = text.find(L';');
        EXPECT_EQ(text.substr(semicolon + 1, 2), c.second) << c.type;
        EXPECT_EQ(text.find(L";f=") != std::wstring::npos, c.type != 0) << c.type;
    }
}

TEST_F(CepstrumGraphTest, MainCursorReachesTheLastIndexWithADeltaCursor)
{
    storeCepstrum();
    setCursorType(2);
    Recorded<CGraphCepstrum> graph;
    show(graph);
    graph.drawn();
    const int last = static_cast<int>(buffer.header.dataLength) - 1;
    // One step before the end, so a single key press has to land exactly on the last index.
    buffer.viewState.word4 = last - 1;
    EXPECT_TRUE(graph.cursorRightKey(1));
    EXPECT_EQ(buffer.viewState.word4, last);
    // The second cursor must still be movable although the main cursor already stands on the last
    // index.
    EXPECT_TRUE(graph.canMoveSecondCursorRight());
    EXPECT_TRUE(graph.zoomInYKey());
}

TEST_F(ZeltGraphTest, DeltaCursorDrawsThePeriodicReadout)
{
    storeZelt();
    node.content.measurement()->view.cursorType = 2;
    Recorded<CGraphZELT> graph;
    show(graph);
    graph.drawn();
    EXPECT_EQ(graph.readout().substr(0, 2), L"t=");
    EXPECT_NE(graph.readout().find(L";Y=("), std::wstring::npos);
    EXPECT_NE(graph.readout().find(L";d="), std::wstring::npos);
    EXPECT_EQ(graph.heightClass(), 1);
}
