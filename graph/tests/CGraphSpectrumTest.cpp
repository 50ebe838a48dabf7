#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <mutex>

#include "core/buffer/DataBufferSpec.h"
#include "core/buffer/tests/BufferFixture.h"
#include "core/measure/WindowParam.h"
#include "core/result/ResultStatus.h"
#include "graph/CGraphSpectrum.h"
#include "graph/GraphFactory.h"
#include "ui/dialogs/DlgSelectSpeed.h"
#include "ui/windows/MainWindow.h"
#include <QTimer>
#include "text/format/NumberText.h"
#include "core/units/DisplayUnits.h"
#include "core/project/GraphViewSettings.h"
#include "graph/model/testing/RecordingCanvas.h"
#include "graph/tests/GraphTestApplication.h"
#include "ui/resources/GuiResources.h"

using namespace buffer_testing;

namespace {

struct CGraphSpectrumTest : ::testing::Test {
    QWidget* page;
    k6200::TreeNode node;
    // Declared after the node it is bound to, so it is destroyed first.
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
    // This body runs before the members are destroyed, so the page goes while the buffer and node
    // still exist.
    ~CGraphSpectrumTest() override { delete page; }

    void store(uint32_t status, double speed = -1.0)
    {
        std::lock_guard lock(buffer);
        ResultHeader header = processorHeader(buffer, 1, status);
        if (speed >= 0.0)
            header.speed = speed;
        buffer.resize(header.dataLength);
        for (uint32_t i = 0; i < header.dataLength; ++i)
            buffer.amplitude[i] = i == 50 ? 2.0 : 0.01;
        for (uint32_t i = 0; i < buffer.workLength; ++i)
            buffer.work[i] = std::sin(i * 0.05);
        buffer.scale = 1.0;
        buffer.storeResult(header, false);
    }

    k6200::GraphViewSettings& settings() { return buffer.nodeRecord().view; }

    // A graph on the buffer, shown and with the cursor moved to line 50.
    std::unique_ptr<CGraphSpectrum> shownGraph()
    {
        auto graph = std::make_unique<CGraphSpectrum>();
        graph->Attach(page, &buffer);
        graph->showAt(QRect(0, 0, 600, 300), 0);
        graph->Reload();
        while (graph->view().cursor() < 50)
            graph->cursorRightKey(1);
        // Rendering into a pixmap makes the widget paint at once, without waiting for the event
        // loop.
        graph->grab();
        return graph;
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
    EXPECT_NE(graph.readout().find(L";Y=2.00"), std::wstring::npos);
    EXPECT_NE(graph.readout().find(L";tot="), std::wstring::npos);
    EXPECT_GT(resolution, 0.0);

    EXPECT_TRUE(graph.canZoomInY());
    // At the full range there is nothing to shift to; after one zoom step there is.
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

TEST_F(CGraphSpectrumTest, ReadoutByCursorType)
{
    struct Case {
        uint32_t cursor;
        double speed;
        const wchar_t* begins;
        const wchar_t* holds;
    };
    // With a speed, an order must appear for each of the four cursor types; the last case repeats
    // type 0 with speed 0, where it must be missing.
    const Case cases[] = {
        { 0, 10.0, L"f=", L";ord=" },
        { 1, 10.0, L"f=", L";Y=2.00" },
        { 2, 10.0, L"f=", L";d=" },
        { 3, 10.0, L"f=", L";b=" },
        { 0, 0.0, L"f=", L";Y=2.00" },
    };
    for (const Case& c : cases) {
        store(0, c.speed);
        settings().spectrumCursor = c.cursor;
        const auto graph = shownGraph();
        const std::wstring& r = graph->readout();
        EXPECT_EQ(r.rfind(c.begins, 0), 0u) << std::string(r.begin(), r.end());
        EXPECT_NE(r.find(c.holds), std::wstring::npos) << std::string(r.begin(), r.end());
        EXPECT_EQ(r.find(L"ord=") != std::wstring::npos, c.speed != 0.0) << "no order without a speed";
    }
}

TEST_F(CGraphSpectrumTest, DeltaCursorKeepsItsBandInsideTheLines)
{
    store(0);
    settings().spectrumCursor = 3;
    const auto graph = shownGraph();
    const int last = static_cast<int>(buffer.currentHeader->dataLength) - 1;
    // Integer division: a last index of 399 gives an offset of 19.
    EXPECT_EQ(graph->view().secondOffset(), last / 20) << "an unset offset becomes a twentieth of the lines";
    while (graph->cursorRightKey(1)) {
    }
    // The main cursor stops early enough for the whole band to fit: with a last index of 399 and
    // an offset of 19 it stops at 380.
    EXPECT_EQ(graph->view().cursor() + graph->view().secondOffset(), last);
    while (graph->secondCursorRightKey(1)) {
    }
    EXPECT_EQ(graph->view().cursor() + graph->view().secondOffset(), last);
    while (graph->secondCursorLeftKey(1)) {
    }
    // The second cursor may come as close as one line but not onto the main cursor.
    EXPECT_EQ(graph->view().secondOffset(), 1);
}

TEST_F(CGraphSpectrumTest, TheTimeViewMovesItsOwnWindowAndBothSurviveANewGraph)
{
    store(0);
    auto graph = shownGraph();
    ASSERT_TRUE(graph->zoomInXKey());
    const int spectrumStart = graph->view().start();
    const int spectrumEnd = graph->view().end();

    settings().trendSpectrumView = 1;
    graph->Reload();
    ASSERT_TRUE(graph->isTimeView());
    EXPECT_EQ(graph->timeView().start(), 0);
    EXPECT_EQ(graph->timeView().end(), static_cast<int>(buffer.workLength) - 1);
    ASSERT_TRUE(graph->zoomInXKey());
    ASSERT_TRUE(graph->cursorRightKey(1));
    EXPECT_LT(graph->timeView().width(), static_cast<int>(buffer.workLength) - 1);
    EXPECT_EQ(graph->view().start(), spectrumStart) << "the spectrum's window stays";
    EXPECT_EQ(graph->view().end(), spectrumEnd);
    const int timeStart = graph->timeView().start();
    const int timeCursor = graph->timeView().cursor();
    EXPECT_EQ(graph->readout().rfind(L"t=", 0), 0u);
    EXPECT_NE(graph->readout().find(L";totRMS="), std::wstring::npos);

    graph = shownGraph();
    EXPECT_EQ(graph->timeView().start(), timeStart);
    EXPECT_EQ(graph->timeView().cursor(), timeCursor);
    settings().trendSpectrumView = 0;
    graph->Reload();
    EXPECT_EQ(graph->view().start(), spectrumStart);
    EXPECT_EQ(graph->view().end(), spectrumEnd);
}

TEST_F(CGraphSpectrumTest, PeakTableListsTheHighestLinesFirst)
{
    store(0);
    settings().peaksList = 1;
    const auto graph = shownGraph();
    const PlotTable& table = graph->peakTable();
    ASSERT_EQ(table.rowCount(), 6);
    // Row 0 holds the units, so the highest peak comes in row 1.
    EXPECT_EQ(table.cell(0, 0), L"Hz");
    const double f50 = 50 * buffer.currentParams->getResolution();
    EXPECT_EQ(table.cell(1, 0), statusValueText(f50));
    EXPECT_EQ(table.cell(1, 1), statusValueText(2.0));
    EXPECT_GT(table.lastRect().width(), 0) << "drawn on the plot";
}

TEST_F(CGraphSpectrumTest, TheSpeedSelectionShowsTheSpectrumBesideItsList)
{
    store(0);
    registerGraphKinds(GraphFactory::instance());
    setMainWindow(page, nullptr);
    const std::vector<double> speeds { 25.0, 50.0 };
    DlgSelectSpeed dialog(speeds.begin(), speeds.end(), SpeedToStr {}, L"Speed", &buffer);
    bool ran = false;
    // runModal() blocks, so the checks are queued first and run inside the dialog's own event
    // loop, where they also end it.
    QTimer::singleShot(0, [&] {
        ran = true;
        auto* graph = dynamic_cast<CGraphSpectrum*>(dialog.spectrumView());
        ASSERT_NE(graph, nullptr);
        EXPECT_TRUE(graph->isShown());
        EXPECT_GT(graph->geometry().left(), dialog.list().geometry().right());
        EXPECT_TRUE(graph->headerText().find(L"T:") == std::wstring::npos) << "a bare spectrum";
        dialog.endIfRunning(2);
    });
    dialog.runModal();
    // The page is deleted with the fixture, so it must not stay registered as the main window.
    setMainWindow(nullptr, nullptr);
    // Without this the test would pass even if the queued checks had not run.
    EXPECT_TRUE(ran);
}

TEST_F(CGraphSpectrumTest, TheAnalysisWindowIsEditedInTheTimeViewOnly)
{
    // Points into the node's parameters, so the effect of each key can be read from it directly.
    k6200::WindowParam* window = node.content.measurement()->params.getWindow();
    ASSERT_NE(window, nullptr);
    window->type = k6200::WindowTransient;
    window->shift = 0.0f;
    store(0);
    auto graph = shownGraph();
    EXPECT_FALSE(graph->canMoveWindowShiftDown(0)) << "the amplitude view shows no window";

    settings().trendSpectrumView = 1;
    graph->Reload();
    const double period = buffer.currentParams->getSamplePeriodMs();
    ASSERT_TRUE(graph->canMoveWindowShiftDown(0));
    EXPECT_FALSE(graph->canMoveWindowShiftDown(1)) << "a spectrum of one channel has no output window";
    EXPECT_FALSE(graph->canMoveWindowShiftDown(2));
    ASSERT_TRUE(graph->windowShiftDownKey(1, 0));
    EXPECT_LT(window->shift, 0.0f);
    // The shift is negative by now; with its sign turned, the remainder after whole sample periods
    // must be about 0.
    EXPECT_NEAR(std::fmod(-window->shift, period), 0.0, 1e-3) << "whole samples";
    ASSERT_TRUE(graph->windowShiftUpKey(1, 0));
    EXPECT_NEAR(window->shift, 0.0f, 1e-3);

    // Steps of 20 until the key is refused. The length must then be one sample period, not zero or
    // less.
    while (graph->windowShortenKey(20, 0)) {
    }
    EXPECT_NEAR(window->length, period, 1e-3) << "one sample at least";
    EXPECT_TRUE(graph->windowLengthenKey(1, 0));
    EXPECT_GT(window->length, period);
}

TEST_F(CGraphSpectrumTest, TheHeaderShowsTheAveragesAndTheSpeed)
{
    const uint8_t averages = 8;
    node.content.measurement()->params.setAverageCount(&averages);
    store(0, 0.0);
    {
        std::lock_guard lock(buffer);
        // Set after the store, so the header shows 3 of 8 averages. The next store replaces the
        // header and the count reads 1 again.
        buffer.header.averages = 3;
    }
    auto graph = shownGraph();
    graph->Reload();
    EXPECT_EQ(graph->headerRightText(), L"3/8;-" + k6200::speedUnitName()) << "no speed: a dash and the unit";
    store(0, 25.0);
    graph->Reload();
    EXPECT_EQ(graph->headerRightText().rfind(L"1/8;", 0), 0u);
    EXPECT_NE(graph->headerRightText().find(k6200::speedUnitName()), std::wstring::npos);
}

namespace {

struct DrawnSpectrum : CGraphSpectrum {
    std::vector<DrawCall> drawn()
    {
        // Records the drawing calls instead of painting them, with the graph's own text measure
        // and under the buffer's lock. The calls are returned as a copy, as the canvas ends with
        // this method.
        RecordingCanvas canvas(textMeasure());
        std::lock_guard lock(*dataBuffer());
        draw(canvas);
        return canvas.calls;
    }
    // Gives the time the axis assigns to a sample index, which the test expects to be 0 at the
    // trigger. Despite the name of the mapping call, it is not used as a screen position.
    double timeOfIndex(int index) const { return timePlot.xAxis.scaleMapping().toPixelF(index); }
    const TextMeasure& measureForTest() const { return textMeasure(); }
    void drawForTest(Canvas& canvas) { draw(canvas); }
};

} // namespace

TEST_F(CGraphSpectrumTest, TheTimeViewCountsTimeFromTheTriggerAndMarksIt)
{
    settings().trendSpectrumView = 1;
    struct Case {
        const char* name;
        uint32_t triggerState;
        int32_t triggerPosition;
        int cursor;
        bool marked;
    };
    // With position 100 the trigger is sample 100, where the cursor starts and the mark is drawn.
    // With -100 it lies 100 samples before the block, so there is no mark and the cursor starts at
    // 0. Without a trigger the position is ignored and time counts from sample 0.
    const Case cases[] = {
        { "pre-trigger", 1, 100, 100, true },
        { "post-trigger: the block starts after the trigger", 1, -100, 0, false },
        { "no trigger", 0, 100, 0, false },
    };
    for (const Case& c : cases) {
        // Clears the time view's stored position, so that the cursor of the previous case does not
        // carry over.
        buffer.secondViewState = {};
        {
            // store() takes the same lock again, so it must be one that a thread can take twice.
            // Holding it here keeps the result and its trigger fields together.
            std::lock_guard lock(buffer);
            store(0);
            buffer.header.triggerState = c.triggerState;
            buffer.header.triggerPosition = c.triggerPosition;
        }
        DrawnSpectrum graph;
        graph.Attach(page, &buffer);
        graph.showAt(QRect(0, 0, 600, 300), 0);
        graph.Reload();
        const int trigger = c.triggerState != 0 ? c.triggerPosition : 0;
        EXPECT_EQ(graph.timeView().cursor(), c.cursor) << c.name;
        EXPECT_NEAR(graph.timeOfIndex(trigger), 0.0, 1e-9) << c.name;
        EXPECT_GT(graph.timeOfIndex(trigger + 10), 0.0) << c.name;
        const uint32_t triggerColour = GuiResources::instance().scheme()[ColourScheme::Trigger];
        int marks = 0;
        for (const DrawCall& call : graph.drawn())
            marks += call.op.starts_with("line") && call.pen.colour == triggerColour && call.pen.width == 3;
        EXPECT_EQ(marks, c.marked ? 1 : 0) << c.name;
    }
}

#include "testing/AllocationCounter.h"

TEST_F(CGraphSpectrumTest, ARepaintOfTheSameResultAllocatesNothingOfItsOwn)
{
    store(0);
    DrawnSpectrum graph;
    graph.Attach(page, &buffer);
    graph.showAt(QRect(0, 0, 600, 150), 0);
    graph.Reload();
    // Qt's text drawing allocates on its own; the counting canvas leaves only the graph's drawing.
    CountingCanvas canvas(graph.measureForTest());
    const auto draw = [&] {
        std::lock_guard lock(buffer);
        graph.drawForTest(canvas);
    };
    // The first drawing may allocate; the counter is created after it and so sees just the
    // repaint.
    draw();
    testing_support::AllocationCounter counter;
    draw();
    EXPECT_EQ(counter.count(), 0);
    // Shows that the drawing did produce a readout, so a count of 0 does not come from drawing
    // nothing.
    EXPECT_FALSE(graph.readout().empty());
}
