/*
 * Checks the graph that gathers several stored spectra into one picture with a third axis. The
 * fixture binds a spectrum buffer to a measurement node and fills its history; a test then picks a
 * view and a limit on the number of spectra, shows a recorded graph and reads its state after a
 * draw. The limit lives in the global settings, so the fixture puts it back afterwards.
 */
#include <gtest/gtest.h>

#include "core/buffer/DataBufferSpec.h"
#include "core/project/GraphViewSettings.h"
#include "core/settings/GlobalSettings.h"
#include "graph/CGraphSpectrumViews.h"
#include "graph/tests/StaticGraphFixture.h"

namespace {

struct CGraphSpectrumViewsTest : StaticGraphFixture<k6200::DataBufferSpec> {
    // Read before a test body changes the setting and written back by the destructor; the settings
    // object outlives the fixture, so later tests in the same run would otherwise inherit the
    // changed value.
    int32_t keptSpectra = GlobalSettings::live().cascadeSpectra;

    CGraphSpectrumViewsTest()
        : StaticGraphFixture(k6200::DataTypeSpec)
    {
        uint32_t lines = 399;
        node.content.measurement()->params.setLineCount(&lines);
        buffer.bind(&node);
    }
    ~CGraphSpectrumViewsTest() override { GlobalSettings::live().cascadeSpectra = keptSpectra; }

    void storeSpectra(int count)
    {
        std::vector<int64_t> seconds;
        for (int i = 0; i < count; ++i)
            seconds.push_back(10 + 10 * i);
        storeHistory(
            seconds,
            [](k6200::DataBufferSpec& s, ResultHeader& h, int i) {
                s.resize(h.dataLength);
                for (uint32_t k = 0; k < h.dataLength; ++k)
                    s.amplitude[k] = k == static_cast<uint32_t>(20 + i) ? 2.0 : 0.01;
                h.speed = 10.0 + i;
            },
            seconds.back());
    }

    void setView(uint32_t view) { node.content.measurement()->view.spectrumView = view; }
};

} // namespace

TEST_F(CGraphSpectrumViewsTest, CascadeTakesAboutTheSetNumberOfSpectra)
{
    GlobalSettings::live().cascadeSpectra = 8;
    storeSpectra(40);
    setView(1);
    Recorded<CGraphSpectrumViews> graph;
    show(graph);
    EXPECT_EQ(graph.heightClass(), 2);
    graph.drawn();
    // Seven entries come from steps of five (0 to 30) and result 39 is the eighth. Going on to 35
    // would also give eight, but without the newest result.
    EXPECT_EQ(graph.entryCount(), 8u) << "0, 5, ... 30 and the last";
    EXPECT_TRUE(graph.canChangeViewRange());
    EXPECT_TRUE(graph.canZoomInViewRange());
    EXPECT_FALSE(graph.canZoomOutViewRange());
    node.content.measurement()->view.axisZ = 2;
    graph.drawn();
    // The axis choice changes on a graph that is already shown, so the next draw has to pick up
    // the new range. It ends at 39, the index of the last of 40 results.
    EXPECT_EQ(graph.thirdAxisView(), (ValueRange { 0.0, 39.0 })) << "re-ranged by result number";
    EXPECT_TRUE(graph.zoomInViewRangeKey());
    EXPECT_LT(graph.thirdAxisView().width(), 39.0);
}

TEST_F(CGraphSpectrumViewsTest, OneCollectedSpectrumCannotNarrowTheThirdAxis)
{
    GlobalSettings::live().cascadeSpectra = 0; // counts as 1: the last result only
    storeSpectra(2);
    setView(2);
    Recorded<CGraphSpectrumViews> graph;
    show(graph);
    graph.drawn();
    EXPECT_EQ(graph.entryCount(), 1u);
    EXPECT_FALSE(graph.canZoomInY()) << "the spectrograph zooms its third axis";
}

TEST_F(CGraphSpectrumViewsTest, WithoutStoredResultsTheAmplitudeView)
{
    // The final false leaves the result unsaved: there is a current spectrum to show, but no
    // history to collect entries from.
    store(
        1,
        [](k6200::DataBufferSpec& s, ResultHeader& h) {
            s.resize(h.dataLength);
            for (uint32_t k = 0; k < h.dataLength; ++k)
                s.amplitude[k] = 0.5;
        },
        false);
    setView(1);
    Recorded<CGraphSpectrumViews> graph;
    show(graph);
    graph.drawn();
    EXPECT_EQ(graph.entryCount(), 0u);
    EXPECT_FALSE(graph.canChangeViewRange());
    EXPECT_EQ(graph.readout().substr(0, 2), L"f=");
}
