/*
 * Sends key presses to a graph container in trend view and checks where the shared trend position
 * lands. Each test first calls open(), which creates a small project on disc, opens it through the
 * controller, stores one round of results per given second and then builds the trend over that
 * history. The tests read the outcome from the program-wide trend state and, in part, from the
 * status row, the soft keys and the data buffers. That state outlives a single test, so the
 * fixture resets it on destruction.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/project/ProjectAnalyser.h"
#include "core/project/tests/ProjectTrees.h"
#include "graph/CGraph.h"
#include "graph/CGraphWnd.h"
#include "graph/GraphFactory.h"
#include "graph/model/SignalWindowDynamic.h"
#include "module/analyser/model/AnalyzerController.h"
#include "module/analyser/model/tests/AnalyserFixture.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/resources/GuiResources.h"
#include "ui/model/VirtualKeys.h"
#include "ui/windows/CMyStatusBar.h"

using namespace k6200;
using namespace k6200::project_test;
using analyser_test::giveResult;
using analyser_test::measurementOf;

namespace {

// Base tick count for the stamps of the stored results; the tests speak only of seconds after it.
constexpr int64_t day = 133'000'000'000'000'000;

// A project whose place Bearing holds two spectra with results stored at the given seconds, and
// the graph container over the controller's sets on a page with a status bar, driven through the
// keys a page hands on.
struct TrendPage : ::testing::Test {
    // Members are destroyed from the bottom up: the window goes before the status bar and the
    // controller it holds plain pointers to, and the folder goes last.
    ModuleFolder folder;
    AnalyzerController controller;
    std::unique_ptr<CMyStatusBar> status;
    std::unique_ptr<CGraphWnd> wnd;

    // The trend state is the program's: the next test starts live.
    ~TrendPage() override { trendState() = TrendState(); }

    // Returns void because the ASSERT macros leave the function with a plain return. The steps
    // depend on each other: project on disc, controller, stored results, history, then the window.
    void open(const std::vector<int64_t>& seconds, DataType type = DataTypeSpec)
    {
        GuiResources::instance().createFonts();
        registerGraphKinds(GraphFactory::instance());
        {
            // The project object lives only in this block, so the controller below reads the
            // project from the folder and shares nothing with it.
            ProjectAnalyser project;
            project.nodes.push_back(makeNode(0, 0, NodeRoot, "Plant"));
            project.nodes.push_back(makeNode(1, 0, NodeMachine, "Fan"));
            project.nodes.push_back(makeNode(2, 1, NodeMeasPlace, "Bearing"));
            project.nodes.push_back(measurementOf(3, 2, "Measurement A", type));
            project.nodes.push_back(measurementOf(4, 2, "Measurement B", type));
            ASSERT_EQ(project.create(folder.root, L"Plant"), 0);
        }
        int32_t code = -1;
        std::vector<std::wstring> errors;
        ASSERT_TRUE(controller.openProject(folder.root.c_str(), L"Plant", code, errors));
        controller.enterChild(1);
        controller.enterChild(2);
        ASSERT_TRUE(controller.openSet(2));
        // Both buffers get the same time before the store, so every second becomes one result in
        // each measurement: { 0, 10, 20, 30 } leaves four in each.
        for (int64_t t : seconds) {
            for (const auto& buffer : controller.set()->buffers())
                giveResult(*buffer, t);
            ASSERT_TRUE(controller.storeSetResults());
        }
        // Comes after the last store, so that the history covers all the results just written.
        ASSERT_TRUE(controller.openSetHistory());

        const GuiResources& gui = GuiResources::instance();
        status = std::make_unique<CMyStatusBar>();
        status->create(nullptr, gui.font(GuiFont::SmallBold), gui.font(GuiFont::SmallDialog), 2, 0, 0, 600);
        wnd = std::make_unique<CGraphWnd>(nullptr, status.get(), &controller);
        // Qt lays the window out as if shown but puts nothing on the screen.
        wnd->setAttribute(Qt::WA_DontShowOnScreen);
        wnd->setClassHeights({ 60, 150, 200, 250, 300 });
        // The pixel distances asserted in the wideband test depend on this width.
        wnd->resize(600, 500);
        wnd->show();
        wnd->buildTrend(4, false);
    }

    // File times count 100 ns ticks, so at(10) is the base plus 100,000,000.
    static int64_t at(int64_t seconds) { return day + seconds * kFileTimeTicksPerSecond; }
    // Carries the "(position/count)" text, counted from 1 at the oldest result.
    const std::wstring& trendRow() const { return status->row(1).right; }
};

} // namespace

TEST_F(TrendPage, StepsThroughTheStoredResultsWithTheArrowKeys)
{
    open({ 0, 10, 20, 30 });
    // A reference to the shared state, so each check sees the effect of the key before it.
    const TrendState& trend = trendState();
    EXPECT_EQ(trend.mode, 1);
    EXPECT_EQ(trend.start, at(0));
    EXPECT_EQ(trend.end, at(30));
    EXPECT_EQ(trend.position, at(30)) << "the view opens at the latest result";
    ASSERT_EQ(wnd->pageGraphCount(), 2);
    EXPECT_EQ(wnd->selectedNodeId(), 4u);
    EXPECT_EQ(wnd->editState().mode, ModeTrend) << "the position can move, so the arrows step it";
    EXPECT_NE(trendRow().find(L"(4/4)"), std::wstring::npos) << trendRow();
    const SoftKeyBar& keys = SoftKeyBar::normal();
    // Up goes to earlier results and Down to later ones; a key that cannot move the position is
    // disabled.
    EXPECT_TRUE(keys.entry(softkeys::UpKey).enabled);
    EXPECT_FALSE(keys.entry(softkeys::DownKey).enabled) << "already at the last result";

    EXPECT_TRUE(wnd->onKey(vk::Up, 1));
    EXPECT_EQ(trend.position, at(20));
    EXPECT_NE(trendRow().find(L"(3/4)"), std::wstring::npos) << trendRow();
    EXPECT_TRUE(keys.entry(softkeys::DownKey).enabled);
    // Two more steps from 20 pass 10 and end on the first result.
    wnd->onKey(vk::Up, 1);
    wnd->onKey(vk::Up, 1);
    EXPECT_EQ(trend.position, at(0));
    EXPECT_FALSE(wnd->onKey(vk::Up, 1)) << "never before the first result";
    EXPECT_FALSE(keys.entry(softkeys::UpKey).enabled);
    wnd->onKey(vk::Down, 1);
    EXPECT_EQ(trend.position, at(10));
    {
        DataBuffer& shown = *wnd->selectedDataBuffer();
        // The buffer is itself the lock, held here while the flag and the header are read.
        std::lock_guard lock(shown);
        EXPECT_TRUE(shown.hasResult);
        EXPECT_EQ(fileTimeTicks(shown.currentHeader->timeStamp), at(10)) << "every graph shows the result at the position";
    }
}

TEST_F(TrendPage, AHeldKeyJumpsByAGrowingShareOfTheSpan)
{
    // 400 results 4 s apart, the last at 1596, so the span is 1596 s and not 1600.
    std::vector<int64_t> seconds;
    for (int64_t t = 0; t < 1600; t += 4)
        seconds.push_back(t);
    open(seconds);
    const TrendState& trend = trendState();
    wnd->onKey(vk::Up, 1);
    EXPECT_EQ(trend.position, at(1592)) << "a fresh press: the neighbouring result";
    // The second argument is the repeat count of the held key, so one call with 15 stands for the
    // 15th repeat without sending the others.
    wnd->onKey(vk::Up, 15);
    EXPECT_EQ(trend.position, at(1588)) << "still the neighbour up to the 15th repeat";
    // From the 16th repeat a 1/1600 jump of the span (about 1 s) lands on the result before it.
    wnd->onKey(vk::Up, 16);
    // 1596 / 1600 is 0.9975 s; 1588 less that is 1587.0025, and the nearest stored time not after
    // it is 1584.
    EXPECT_EQ(trend.position, at(1584));
    // From the 55th: 1/25 of the span (63.84 s) back to 1520.16 s, landing on 1520.
    wnd->onKey(vk::Up, 60);
    EXPECT_EQ(trend.position, at(1520));
}

TEST_F(TrendPage, OnATrendChartTheKeysStepByPixelsOfThePlot)
{
    const std::vector<int64_t> seconds { 0, 30000, 30001, 30002, 30150, 30400, 60000 };
    open(seconds, DataTypeWideband);
    const TrendState& trend = trendState();
    const SignalWindowDynamic* plot = wnd->selectedGraph()->staticPlot();
    ASSERT_NE(plot, nullptr) << "the selected wideband graph draws its trend over time";
    // The plot's X axis counts seconds from the first result: 30000..30002 share a pixel, 30150
    // lies one pixel right of them and 30400 three.
    const int cluster = plot->xPixel(30000);
    // These checks stop the test if the layout no longer puts the results on the expected pixels,
    // since the steps below would then mean nothing.
    ASSERT_EQ(plot->xPixel(30002), cluster);
    ASSERT_EQ(plot->xPixel(30150), cluster + 1);
    ASSERT_EQ(plot->xPixel(30400), cluster + 3);

    // One key press: repeats goes to onKey() as it is, lands is in seconds after the base, and why
    // is printed on a failure.
    struct Step {
        int key;
        int repeats;
        int64_t lands;
        const char* why;
    };
    // The rows form one walk and cannot be reordered: each starts where the one before landed, the
    // first at 60000.
    const Step steps[] = {
        { vk::Up, 1, 30400, "the neighbour, pixels away" },
        { vk::Up, 1, 30150, "one pixel is enough" },
        { vk::Up, 1, 30002, "one pixel left" },
        { vk::Up, 1, 0, "30001 and 30000 lie on the pixel of 30002" },
        { vk::Down, 1, 30000, "" },
        { vk::Down, 1, 30150, "30001 and 30002 lie on the pixel of 30000" },
        { vk::Up, 10, 0, "a held key needs two pixels: 30002 is one away" },
        { vk::Down, 1, 30000, "" },
        { vk::Down, 10, 30400, "a held key needs two pixels: 30150 is one away" },
        { vk::Down, 1, 60000, "" },
    };
    for (const Step& step : steps) {
        EXPECT_TRUE(wnd->onKey(step.key, step.repeats));
        EXPECT_EQ(trend.position, at(step.lands)) << step.why;
    }
    EXPECT_FALSE(wnd->onKey(vk::Down, 1)) << "already at the last result";
}

TEST_F(TrendPage, ClearingTheLastDataStepsBackAndShrinksTheRange)
{
    open({ 0, 10, 20 });
    wnd->clearLastResult();
    const TrendState& trend = trendState();
    EXPECT_EQ(trend.end, at(10));
    EXPECT_EQ(trend.axisEnd, at(10));
    EXPECT_EQ(trend.position, at(10));
    // Clearing must reach both measurements and not only the selected graph, so every buffer on
    // the page is counted.
    for (int i = 0; i < wnd->pageGraphCount(); ++i) {
        DataBuffer& buffer = *wnd->graphAt(i)->dataBuffer();
        std::lock_guard lock(buffer);
        EXPECT_EQ(buffer.getResultCount(), 2u);
    }
    EXPECT_NE(trendRow().find(L"(2/2)"), std::wstring::npos) << trendRow();
}
