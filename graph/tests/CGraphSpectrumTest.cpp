#include <gtest/gtest.h>

#include <mutex>

#include "core/buffer/DataBufferSpec.h"
#include "core/buffer/tests/BufferFixture.h"
#include "core/result/ResultStatus.h"
#include "graph/CGraphSpectrum.h"
#include "graph/tests/GraphTestApplication.h"

using namespace buffer_testing;

namespace {

struct CGraphSpectrumTest : ::testing::Test {
    QWidget* page;
    k6200::TreeNode node;
    k6200::DataBufferSpec buffer;

    CGraphSpectrumTest()
    {
        graphTestApplication();
        page = new QWidget;
        page->setAttribute(Qt::WA_DontShowOnScreen);
        page->resize(600, 300);
        page->show();
        makeMeasurementNode(node, k6200::DataTypeSpec, 40);
        uint32_t lines = 399;
        node.content.measurement()->params.setLineCount(&lines);
        buffer.bind(&node);
    }
    ~CGraphSpectrumTest() override { delete page; }

    void store(uint32_t status)
    {
        std::lock_guard lock(buffer);
        const ResultHeader header = processorHeader(buffer, 1, status);
        buffer.resize(header.dataLength);
        for (uint32_t i = 0; i < header.dataLength; ++i)
            buffer.amplitude[i] = i == 50 ? 2.0 : 0.01;
        buffer.storeResult(header, false);
    }
};

} // namespace

TEST_F(CGraphSpectrumTest, CursorReadoutAndFaultLine)
{
    store(ResultStatus::Overload1);
    CGraphSpectrum graph;
    graph.Attach(page, &buffer);
    graph.showAt(QRect(0, 0, 600, 300), 0);
    graph.refresh();
    EXPECT_EQ(graph.statusText(), L"overload 1");

    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(graph.cursorRightKey(1));
    const double resolution = buffer.currentParams->getResolution();
    EXPECT_EQ(graph.readout().substr(0, 2), L"f=");
    EXPECT_NE(graph.readout().find(L";RMS=2"), std::wstring::npos) << graph.readout();
    EXPECT_GT(resolution, 0.0);

    EXPECT_TRUE(graph.canZoomInY());
    EXPECT_FALSE(graph.canShiftUp());
    EXPECT_TRUE(graph.zoomInYKey());
    EXPECT_TRUE(graph.canShiftUp());
}

TEST_F(CGraphSpectrumTest, WithoutAResultNothingMoves)
{
    CGraphSpectrum graph;
    graph.Attach(page, &buffer);
    graph.showAt(QRect(0, 0, 600, 300), 0);
    EXPECT_FALSE(graph.canMoveCursorRight());
    EXPECT_FALSE(graph.canZoomInX());
    EXPECT_FALSE(graph.canZoomInY());
    EXPECT_TRUE(graph.statusText().empty());
}
