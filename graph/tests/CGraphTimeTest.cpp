/*
 * Checks the graph of a time signal by drawing it into a recording canvas and searching the
 * recorded calls. The stored signal is a sine with tacho flags, and its status and speed decide
 * whether a curve, a notice or period marks appear. Drawing also has an effect on the shared view
 * state, as it sets the default distance of the second cursor, so some tests draw before they use
 * the keys. Pixel checks count y downwards, so a smaller y is higher.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "core/buffer/DataBufferTime.h"
#include "core/buffer/tests/BufferFixture.h"
#include "core/project/GraphViewSettings.h"
#include "core/result/ResultStatus.h"
#include "graph/CGraphTime.h"
#include "graph/model/testing/RecordingCanvas.h"
#include "graph/tests/GraphTestApplication.h"
#include "ui/resources/GuiResources.h"

using namespace buffer_testing;

namespace {

// The drawing of the graph, recorded.
class RecordedTime : public CGraphTime {
public:
    using CGraph::textMeasure;
    int plotTop() const { return linePlot.plotRect.top; }
    // The highest pixel the curve reaches.
    int curveTop()
    {
        RecordingCanvas canvas(textMeasure());
        // The drawing reads the buffer, so its lock is held for as long as the draw takes; the
        // other recording methods do the same.
        std::lock_guard lock(*dataBuffer());
        draw(canvas);
        const uint32_t colour = GuiResources::instance().scheme()[ColourScheme::Signal1];
        // Start value for the minimum below, and the result when no curve line is drawn.
        int top = INT_MAX;
        for (const DrawCall& call : canvas.calls) {
            int x = 0;
            int y = 0;
            // The colour tells the curve from other lines, and both coordinates must be read
            // before y counts.
            if (call.pen.colour == colour && std::sscanf(call.op.c_str(), "line %d,%d", &x, &y) == 2)
                top = std::min(top, y);
        }
        return top;
    }
    std::vector<std::string> drawn()
    {
        RecordingCanvas canvas(textMeasure());
        std::lock_guard lock(*dataBuffer());
        draw(canvas);
        return canvas.ops();
    }
    // The vertical lines drawn in the period-marker pen: their x pixels.
    std::vector<int> periodMarks()
    {
        RecordingCanvas canvas(textMeasure());
        std::lock_guard lock(*dataBuffer());
        draw(canvas);
        const uint32_t colour = GuiResources::instance().scheme()[ColourScheme::FaultFreqs];
        std::vector<int> xs;
        for (const DrawCall& call : canvas.calls) {
            // Colour and dotted style together pick out the period marks, and the move that begins
            // a line stands for the whole mark.
            if (call.op.starts_with("move ") && call.pen.colour == colour && call.pen.style == PenStyle::Dotted)
                xs.push_back(std::stoi(call.op.substr(5)));
        }
        return xs;
    }
};

struct CGraphTimeTest : ::testing::Test {
    // A pointer, because the widget may only be made after the application object exists, and
    // members are built before the constructor body runs.
    QWidget* page;
    k6200::TreeNode node;
    k6200::DataBufferTime buffer;

    CGraphTimeTest()
    {
        graphTestApplication();
        page = new QWidget;
        page->setAttribute(Qt::WA_DontShowOnScreen);
        page->resize(600, 300);
        page->show();
        makeMeasurementNode(node, k6200::DataTypeTime, 41);
        buffer.bind(&node);
    }
    // Runs before the members are destroyed, so the page goes while the buffer and node still
    // exist.
    ~CGraphTimeTest() override { delete page; }

    void store(uint32_t status, double speed)
    {
        std::lock_guard lock(buffer);
        ResultHeader header = processorHeader(buffer, 1, status);
        header.speed = speed;
        buffer.resize(header.dataLength);
        for (uint32_t i = 0; i < header.dataLength; ++i) {
            // Amplitude 1 and about 63 samples to a period, so the expected peak is 1 and the RMS
            // about 0.707.
            buffer.samples[i] = std::sin(i * 0.1);
            // Sets a tacho flag at samples 10, 110, 210 and so on.
            buffer.flags[i] = i % 100 == 10;
        }
        // Comes after the samples and flags are filled and before the result is stored, so derived
        // data matches what is stored.
        buffer.updateDerived();
        buffer.storeResult(header, false);
    }

    void show(RecordedTime& graph)
    {
        graph.Attach(page, &buffer);
        graph.showAt(QRect(0, 0, 600, 300), 0);
        graph.refresh();
    }

    static bool has(const std::vector<std::string>& ops, std::string_view prefix)
    {
        return std::any_of(ops.begin(), ops.end(), [&](const std::string& op) { return op.starts_with(prefix); });
    }
};

} // namespace

TEST_F(CGraphTimeTest, LineViewDrawsTheCurveTachoMarksAndTotals)
{
    store(0, 0.0);
    RecordedTime graph;
    show(graph);
    const std::vector<std::string> ops = graph.drawn();
    EXPECT_GT(std::count_if(ops.begin(), ops.end(), [](const std::string& op) { return op.starts_with("line"); }), 100);
    // The bounds are loose because the record need not hold a whole number of periods, which moves
    // the RMS slightly away from 0.707.
    EXPECT_GT(graph.totalRms(), 0.6);
    EXPECT_LT(graph.totalRms(), 0.8);
    EXPECT_NEAR(graph.totalPeak(), 1.0, 1e-3);
    EXPECT_EQ(graph.readout().substr(0, 2), L"t=");
    EXPECT_NE(graph.readout().find(L";Y="), std::wstring::npos);
    EXPECT_NE(graph.readout().find(L";totRMS=0.7"), std::wstring::npos)
        << std::string(graph.readout().begin(), graph.readout().end());
    EXPECT_TRUE(graph.canZoomInY());
    EXPECT_TRUE(graph.zoomInYKey());
    EXPECT_TRUE(graph.canShiftY());
}

// A curve that fills its value range stays below the read-out, which has a line of its own.
TEST_F(CGraphTimeTest, TheReadoutLineLiesAboveTheCurve)
{
    store(0, 0.0);
    RecordedTime graph;
    show(graph);
    const std::vector<std::string> ops = graph.drawn();
    // The read-out is recognised by its text, as its position is what the test has to find out.
    const auto readout = std::find_if(ops.begin(), ops.end(), [](const std::string& op) { return op.find(" t=") != std::string::npos; });
    ASSERT_NE(readout, ops.end());
    int left = 0;
    int top = 0;
    ASSERT_EQ(std::sscanf(readout->c_str(), "textin %d,%d", &left, &top), 2);
    // The recorded y is the top of the text, so the font height is added to get the line below
    // which plot and curve must stay.
    const int readoutBottom = top + graph.textMeasure().height(GraphFont::Readout);
    EXPECT_GE(graph.plotTop(), readoutBottom);
    EXPECT_GE(graph.curveTop(), readoutBottom);
}

TEST_F(CGraphTimeTest, RevolutionViewRefusesYKeys)
{
    store(0, 0.0);
    node.content.measurement()->view.timeView = 1;
    RecordedTime graph;
    show(graph);
    const std::vector<std::string> ops = graph.drawn();
    EXPECT_TRUE(has(ops, "ellipse")) << "the rings";
    EXPECT_FALSE(graph.canZoomY());
    EXPECT_FALSE(graph.canShiftY());
    // The key itself must refuse as well, not just the query that tells whether zooming is
    // possible.
    EXPECT_FALSE(graph.zoomInYKey());
    EXPECT_NE(graph.readout().find(L";totRMS="), std::wstring::npos);
}

TEST_F(CGraphTimeTest, LowSpeedWithoutSpeedShowsNoCurve)
{
    // Samples are stored as usual; the low speed status together with a speed of zero is what
    // replaces the curve with a notice.
    store(ResultStatus::LowSpeed, 0.0);
    RecordedTime graph;
    show(graph);
    const std::vector<std::string> ops = graph.drawn();
    EXPECT_FALSE(has(ops, "line"));
    EXPECT_TRUE(has(ops, "textin")
        && std::any_of(ops.begin(), ops.end(), [](const std::string& op) { return op.ends_with("No speed"); }));
}

TEST_F(CGraphTimeTest, DeltaCursorsStopAtTheLastIndex)
{
    store(0, 0.0);
    node.content.measurement()->view.cursorType = 2;
    RecordedTime graph;
    show(graph);
    graph.drawn(); // sets the default offset
    // One word holds the first cursor and the other the distance to the second, so the second
    // stands at their sum.
    const int offset = buffer.viewState.word5;
    ASSERT_GT(offset, 1);
    const int last = static_cast<int>(buffer.header.dataLength) - 1;
    // Puts the second cursor three points before the last index. The first has plenty of room
    // left, so whatever stops it after three moves is the second one.
    buffer.viewState.word4 = last - offset - 3;
    int moves = 0;
    // The limit of 100 ends the loop if the key never refuses, and the count then fails the check
    // below.
    while (graph.cursorRightKey(1) && moves < 100)
        ++moves;
    EXPECT_EQ(moves, 3);
    EXPECT_EQ(buffer.viewState.word4, last - offset);
    EXPECT_FALSE(graph.canMoveSecondCursorRight());
    while (graph.secondCursorLeftKey(500))
        ;
    // The distance shrinks to 1 and not to 0, so the two cursors never fall on the same point.
    EXPECT_EQ(buffer.viewState.word5, 1);
}

TEST_F(CGraphTimeTest, WithoutAResultOnlyNoData)
{
    RecordedTime graph;
    show(graph);
    const std::vector<std::string> ops = graph.drawn();
    EXPECT_FALSE(has(ops, "polyline"));
    EXPECT_FALSE(graph.canMoveCursor());
    EXPECT_FALSE(graph.canMoveSecondCursor());
    EXPECT_TRUE(graph.readout().empty());
}

TEST_F(CGraphTimeTest, ThePeriodMarksFollowTheCursorEveryRevolution)
{
    struct Case {
        const char* name;
        bool speedPeriod;
        double speed;
        bool marked;
    };
    // Marks need both the setting and a speed; the last two cases take away one of them each.
    const Case cases[] = {
        { "speed period on", true, 400.0, true },
        { "speed period off", false, 400.0, false },
        { "no speed", true, 0.0, false },
    };
    for (const Case& c : cases) {
        node.content.measurement()->view.periodBase[k6200::GraphViewSettings::PeriodSpeed] = c.speedPeriod;
        store(0, c.speed);
        RecordedTime graph;
        show(graph);
        const std::vector<int> marks = graph.periodMarks();
        if (!c.marked) {
            EXPECT_TRUE(marks.empty()) << c.name;
            // Leaves before the period is worked out, which would be infinite at a speed of zero.
            continue;
        }
        // Speed times resolution is the part of a revolution per sample, so its inverse is the
        // number of samples in one revolution.
        const double period = 1.0 / (c.speed * buffer.currentParams->getResolution());
        // Whole revolutions between the cursor and the end of the view, at most five. With 1000
        // samples left, a period of 300 gives three marks and a period of 100 gives five, not ten.
        const int fit = std::min(5, static_cast<int>((graph.view().end() - graph.view().cursor()) / period));
        // Two marks are the least from which a spacing can be measured.
        ASSERT_GE(fit, 2) << c.name;
        ASSERT_EQ(static_cast<int>(marks.size()), fit) << c.name;
        const int step = marks[1] - marks[0];
        EXPECT_GT(step, 0) << c.name;
        // The spacing may differ by one pixel, because each position is rounded to a whole pixel.
        for (size_t i = 2; i < marks.size(); ++i)
            EXPECT_NEAR(marks[i] - marks[i - 1], step, 1) << c.name;
    }
}
