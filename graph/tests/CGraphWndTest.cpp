/*
 * Drives a container of four spectrum graphs through its keys and calls, and checks what the user
 * would then see. Input goes either straight to the mode and arrow handlers or through onKey as a
 * real key press. The outcome is read back from the edit state, the soft keys, the graphs' views
 * and the node records behind the buffers. View settings live in the node record, so they can
 * outlast the graph that shows them. The global settings and the main window pointer are shared by
 * the whole process, so the fixture puts them back after each test.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "core/buffer/DataBufferSpec.h"
#include "core/buffer/tests/BufferFixture.h"
#include "core/settings/GlobalSettings.h"
#include "core/settings/ModuleSettings.h"
#include "graph/CGraphSpectrum.h"
#include "graph/CGraphWnd.h"
#include "graph/GraphFactory.h"
#include "graph/GraphPropertiesDlg.h"
#include "ui/keys/KeyRouting.h"
#include "ui/windows/MainWindow.h"
#include "core/project/GraphViewSettings.h"
#include <QTimer>
#include "graph/tests/GraphTestApplication.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/model/VirtualKeys.h"

using namespace buffer_testing;

namespace {

// The buffer is bound to the address of the node beside it, so the pair has to stay where it was
// built; the fixture therefore holds each one by unique_ptr. The node is declared first, which
// makes it outlive the buffer on destruction.
struct SpectrumNode {
    k6200::TreeNode node;
    k6200::DataBufferSpec buffer;

    explicit SpectrumNode(uint32_t id)
    {
        makeMeasurementNode(node, k6200::DataTypeSpec, id);
        // Set before the bind, so the buffer meets parameters that already hold the 399 lines.
        uint32_t lines = 399;
        node.content.measurement()->params.setLineCount(&lines);
        buffer.bind(&node);
        // The buffer itself is the lock. Sizing, filling and storing happen under one hold, so a
        // reader that takes the lock sees no half-filled result.
        std::lock_guard lock(buffer);
        const ResultHeader header = processorHeader(buffer, 1);
        // The storage gets its size from the same dataLength that bounds the loop, so the resize
        // must come first.
        buffer.resize(header.dataLength);
        // A floor of 0.01 with a peak on every 50th line: i = 50 gives 0.01 + 1.0 = 1.01, i = 51
        // gives 0.01. The peaks stand clear for the peak list.
        for (uint32_t i = 0; i < header.dataLength; ++i)
            buffer.amplitude[i] = 0.01 + (i % 50 == 0 ? 1.0 : 0.0);
        buffer.storeResult(header, false);
    }
};

struct CGraphWndTest : ::testing::Test {
    // Declared before the container, so destroyed after it: the graphs are gone before the buffers
    // they show.
    std::vector<std::unique_ptr<SpectrumNode>> nodes;
    std::unique_ptr<CGraphWnd> wnd;

    // TEST_F builds the fixture without arguments, so the tests get four graphs, with node ids 50
    // to 53.
    explicit CGraphWndTest(int count = 4)
    {
        // Qt allows no widget without an application object, so this comes ahead of the container.
        graphTestApplication();
        // The factory instance is shared and this runs for every test, so registering the kinds
        // again has to leave them usable.
        registerGraphKinds(GraphFactory::instance());
        wnd = std::make_unique<CGraphWnd>(nullptr);
        // Must precede show(): the window is then laid out and counts as visible without appearing
        // on a display.
        wnd->setAttribute(Qt::WA_DontShowOnScreen);
        wnd->setClassHeights({ 60, 150, 200, 250, 300 });
        // High enough for all four graphs to fit on one page; the tests of firstShown and
        // lastShown depend on it.
        wnd->resize(600, 620);
        wnd->show();
        for (int i = 0; i < count; ++i) {
            nodes.push_back(std::make_unique<SpectrumNode>(50 + i));
            wnd->addBufferGraph(&nodes.back()->buffer);
        }
        wnd->select(0);
        // The first graph alone offered no selection mode; the user steps back to it.
        while (wnd->editState().mode != ModeSelect)
            wnd->onModeKey();
    }
    // Runs before the members are destroyed, so the main window pointer is cleared while the
    // container still exists. It also runs after a failed ASSERT, so linked graphs do not leak
    // into the next test.
    ~CGraphWndTest() override
    {
        GlobalSettings::live().alignGraphs = false;
        setMainWindow(nullptr, nullptr);
    }
    // Dialogs run over the container as they would over the main window.
    void dialogsOverTheContainer() { setMainWindow(wnd.get(), nullptr); }
};

} // namespace

// The parameters are replaced under a buffer that stays a spectrum buffer, so the kind has to come
// from the measurement type and not from the buffer's class. For 0 and 29 a null graph meets the
// expectation as well, since dynamic_cast of null gives null. A class derived from the spectrum
// graph would pass too.
TEST_F(CGraphWndTest, GraphKindsByMeasurementType)
{
    struct Case {
        k6200::DataType type;
        bool views;
        bool spectrum;
    };
    const Case cases[] = {
        { k6200::DataTypeSpec, false, true },
        { k6200::DataTypeCrossSpec, true, true },
        { k6200::DataTypeDemodSpec, false, true },
        { static_cast<k6200::DataType>(0), false, false },
        { static_cast<k6200::DataType>(29), false, false },
    };
    for (const Case& c : cases) {
        SpectrumNode& n = *nodes[0];
        n.node.content.measurement()->params = k6200::MeasParams(c.type);
        const std::unique_ptr<CGraph> g = CGraphWnd::CreateGraph(&n.buffer, c.views);
        EXPECT_EQ(dynamic_cast<CGraphSpectrum*>(g.get()) != nullptr, c.spectrum) << c.type;
    }
}

// The move mode is offered only once something is zoomed. Without a zoom the steps go select,
// zoom, select; after one step of X zoom the next mode key leads from zoom to move.
TEST_F(CGraphWndTest, TabCyclesTheModesAndTheSoftKeysFollow)
{
    EXPECT_EQ(wnd->firstShown(), 0);
    EXPECT_EQ(wnd->lastShown(), 3);
    EXPECT_EQ(wnd->editState().mode, ModeSelect);
    EditKeys keys = wnd->softKeys();
    EXPECT_EQ(keys.modeCaption, L"Select/\nPosition");
    // The first of four graphs is selected, so there is one below it and none above.
    EXPECT_FALSE(keys.up);
    EXPECT_TRUE(keys.down);
    EXPECT_EQ(wnd->pageStatus(), L"Graph 1 / 4");

    wnd->onModeKey();
    EXPECT_EQ(wnd->editState().mode, ModeZoom);
    keys = wnd->softKeys();
    EXPECT_EQ(keys.arrowCaption, L"Zoom X");
    // In zoom mode up narrows the range and down widens it; the full range is shown, so only up is
    // possible.
    EXPECT_TRUE(keys.up);
    EXPECT_FALSE(keys.down);
    wnd->onSubModeKey();
    EXPECT_EQ(wnd->softKeys().arrowCaption, L"Zoom Y");

    // Nothing is zoomed, so there is nothing to move.
    wnd->onModeKey();
    EXPECT_EQ(wnd->editState().mode, ModeSelect);
    wnd->onModeKey();
    // The axis chosen earlier, Y, was kept while the selection mode was on, so one more press
    // turns back to X.
    wnd->onSubModeKey();
    EXPECT_EQ(wnd->softKeys().arrowCaption, L"Zoom X");
    // One step of zoom gives the down key something to undo and brings the move mode into the
    // cycle.
    EXPECT_TRUE(wnd->onArrowKey(vk::Up, 1));
    EXPECT_TRUE(wnd->softKeys().down);
    wnd->onModeKey();
    EXPECT_EQ(wnd->editState().mode, ModeMove);
    EXPECT_EQ(wnd->softKeys().modeCaption, L"Move X/\nMove Y");
}

TEST_F(CGraphWndTest, SelectAndMoveAGraph)
{
    CGraph* first = wnd->graphAt(0);
    EXPECT_TRUE(wnd->onArrowKey(vk::Down, 1));
    EXPECT_EQ(wnd->selectedIndex(), 1);
    EXPECT_TRUE(wnd->graphAt(1)->isActive());
    EXPECT_FALSE(first->isActive());

    // Switches the arrows from choosing a graph to moving the chosen one.
    wnd->onSubModeKey();
    EXPECT_EQ(wnd->softKeys().arrowCaption, L"Position");
    // Graph 1 changes places with graph 0 and stays selected, so the selection reads 0 and the
    // former first graph is found at 1.
    EXPECT_TRUE(wnd->onArrowKey(vk::Up, 1));
    EXPECT_EQ(wnd->selectedIndex(), 0);
    EXPECT_EQ(wnd->graphAt(1), first);
    EXPECT_EQ(wnd->pageStatus(), L"Graph 1 / 4");
}

// The second argument of onArrowKey is the repeat count of a held key. A first press shifts the
// view by some distance s, the 20th repeat by 5s. The zoom comes first because a full view has
// nothing to move, and it must leave room for 6s in all, or the second shift would be cut short.
TEST_F(CGraphWndTest, HoldingAnArrowShiftsFaster)
{
    wnd->onModeKey();
    ASSERT_TRUE(wnd->onArrowKey(vk::Up, 1)); // zoom in X
    wnd->onModeKey();
    ASSERT_EQ(wnd->editState().mode, ModeMove);
    CGraph* g = wnd->selectedGraph();
    int before = g->view().start();
    ASSERT_TRUE(wnd->onArrowKey(vk::Down, 1));
    const int slow = g->view().start() - before;
    before = g->view().start();
    ASSERT_TRUE(wnd->onArrowKey(vk::Down, 20));
    const int fast = g->view().start() - before;
    EXPECT_GT(slow, 0);
    EXPECT_EQ(fast, 5 * slow);
}

TEST_F(CGraphWndTest, LinkedGraphsFollowTheSelectedOne)
{
    GlobalSettings::live().alignGraphs = true;
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(wnd->onArrowKey(vk::Right, 1));
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(wnd->graphAt(i)->view().cursor(), 5);
}

// Maximising leaves the selection mode for zoom. The status counts from one, so index 2 reads as
// graph 3.
TEST_F(CGraphWndTest, MaximisedShowsTheSelectedGraphAlone)
{
    wnd->select(2);
    wnd->toggleMaximised();
    EXPECT_TRUE(wnd->isMaximised());
    EXPECT_EQ(wnd->editState().mode, ModeZoom);
    EXPECT_TRUE(wnd->graphAt(2)->isShown());
    EXPECT_FALSE(wnd->graphAt(0)->isShown());
    EXPECT_EQ(wnd->pageStatus(), L"Graph 3 / 4 maximalized");
}

TEST_F(CGraphWndTest, TheKeysOfAPageDriveTheModesAndTheSoftKeys)
{
    using namespace softkeys;
    const SoftKeyBar& bar = SoftKeyBar::normal();
    // The bar is shared between tests and may hold older entries, so it is filled once by hand;
    // after that each onKey has to refresh it by itself.
    wnd->updateSoftKeys();
    EXPECT_EQ(bar.entry(F10Key).text, L"Select/\nPosition");
    EXPECT_TRUE(bar.entry(TabKey).enabled);
    EXPECT_TRUE(bar.entry(F2Key).enabled);
    EXPECT_TRUE(bar.entry(F3Key).enabled);
    EXPECT_EQ(bar.entry(UpKey).picture, KeyPictureId::Up);
    EXPECT_FALSE(bar.entry(UpKey).enabled) << "the first graph is selected";
    EXPECT_TRUE(bar.entry(DownKey).enabled);

    EXPECT_TRUE(wnd->onKey(vk::Down, 1));
    EXPECT_EQ(wnd->selectedIndex(), 1);
    EXPECT_TRUE(bar.entry(UpKey).enabled);

    EXPECT_TRUE(wnd->onKey(vk::Tab, 1));
    EXPECT_EQ(bar.entry(F10Key).text, L"Zoom X/\nZoom Y");
    EXPECT_EQ(bar.entry(UpKey).picture, KeyPictureId::Left) << "X zoom: the left arrow narrows";
    EXPECT_EQ(bar.entry(DownKey).picture, KeyPictureId::Right);
    EXPECT_TRUE(bar.entry(UpKey).enabled);
    EXPECT_FALSE(bar.entry(DownKey).enabled) << "nothing to zoom out of";
    // F10 switches the axis within the zoom mode: sub-mode 1 is Y, so the picture turns from left
    // to up.
    EXPECT_TRUE(wnd->onKey(vk::F10, 1));
    EXPECT_EQ(wnd->editState().axisSubMode, 1);
    EXPECT_EQ(bar.entry(UpKey).picture, KeyPictureId::Up);

    EXPECT_TRUE(wnd->onKey(vk::F2, 1));
    EXPECT_TRUE(wnd->isMaximised());
    EXPECT_TRUE(wnd->graphAt(1)->isShown());
    EXPECT_FALSE(wnd->graphAt(0)->isShown());
    EXPECT_FALSE(wnd->onKey(vk::F5, 1)) << "not a key of the graphs";
}

// F3 opens a modal dialog and onKey returns only when it closes, so the key presses are queued on
// a zero timer first and fire inside the dialog's own event loop. An ASSERT in the lambda leaves
// just the lambda, so the flag ran tells the test whether the dialog was found.
TEST_F(CGraphWndTest, PropertiesSetWithTheKeysSurviveANewGraph)
{
    dialogsOverTheContainer();
    wnd->select(1);
    k6200::DataBuffer* buffer = wnd->selectedDataBuffer();
    bool ran = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<GraphPropertiesDlg*>(keyrouting::modalDialog());
        ASSERT_NE(dialog, nullptr);
        ran = true;
        const auto press = [dialog](uint32_t key) {
            KeyMessage message { key, 0, true, dialog };
            dialog->preTranslateKey(message);
        };
        // Bounded at 20 presses, so a row that is missing ends in a failed expectation and not in
        // an endless loop.
        const auto goTo = [&](int32_t id) {
            for (int i = 0; i < 20 && dialog->cycle().selectedRowId() != id; ++i)
                press(vk::Down);
        };
        goTo(GraphProperties::RowSpectrumCursor);
        press(vk::Right);
        // Two steps down the list of choices give the value 2 that is expected in the node record
        // below.
        press(vk::Down);
        press(vk::Down);
        press(vk::Return); // sideband
        goTo(GraphProperties::RowPeaksList);
        press(vk::Right);
        press(vk::Up);
        press(vk::Return); // on
        press(vk::Left); // saves
    });
    EXPECT_TRUE(wnd->onKey(vk::F3, 1));
    ASSERT_TRUE(ran);
    EXPECT_EQ(buffer->nodeRecord().view.spectrumCursor, 2u);
    EXPECT_EQ(buffer->nodeRecord().view.peaksList, 1);

    // The old graph is dropped and a new one is made over the same buffer, so the settings can
    // come back only from what was saved with the node.
    wnd->clear();
    ASSERT_TRUE(wnd->addBufferGraph(buffer));
    auto* graph = dynamic_cast<CGraphSpectrum*>(wnd->selectedGraph());
    ASSERT_NE(graph, nullptr);
    // Renders the graph at once, without waiting for the event loop.
    graph->grab();
    EXPECT_NE(graph->readout().find(L";d="), std::wstring::npos) << "the sideband cursor is back";
    EXPECT_EQ(graph->peakTable().rowCount(), 6);
}

TEST_F(CGraphWndTest, CancelledPropertiesChangeNothing)
{
    dialogsOverTheContainer();
    k6200::DataBuffer* buffer = wnd->selectedDataBuffer();
    // A copy, not a reference, which would follow the very changes the test looks for.
    const k6200::GraphViewSettings before = buffer->nodeRecord().view;
    const int cursor = wnd->selectedGraph()->view().cursor();
    bool ran = false;
    QTimer::singleShot(0, [&ran] {
        auto* dialog = dynamic_cast<GraphPropertiesDlg*>(keyrouting::modalDialog());
        ASSERT_NE(dialog, nullptr);
        ran = true;
        // Return has already taken a new value when Escape arrives, so cancelling has to undo a
        // made choice as well as close the dialog.
        for (uint32_t key : { vk::Down, vk::Down, vk::Right, vk::Down, vk::Return, vk::Escape }) {
            KeyMessage message { key, 0, true, dialog };
            dialog->preTranslateKey(message);
        }
    });
    wnd->onKey(vk::F3, 1);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(buffer->nodeRecord().view.equals(before));
    EXPECT_EQ(wnd->selectedGraph()->view().cursor(), cursor);
}

TEST_F(CGraphWndTest, GlobalSpectrumSettingsReachEveryGraph)
{
    SpecSettings& spec = ModuleSettings::live().spec;
    // The live settings are changed through a reference, so a copy is kept and put back right
    // after they are applied. A failed expectation then cannot pass the changes on to other tests,
    // and the graphs must hold values of their own by that point.
    const SpecSettings before = spec;
    spec.usePeakList = true;
    spec.graphLines = 1;
    wnd->applySpecSettings();
    spec = before;
    for (int i = 0; i < wnd->pageGraphCount(); ++i) {
        const k6200::GraphViewSettings& view = wnd->graphAt(i)->dataBuffer()->nodeRecord().view;
        EXPECT_EQ(view.peaksList, 1);
        EXPECT_EQ(view.graphLines, 1u);
    }
    EXPECT_TRUE(wnd->graphHasFocus());
    EXPECT_EQ(wnd->selectedNode(), &nodes[0]->node);
}

TEST_F(CGraphWndTest, TheMarkedGraphsAreThoseOfMeasurementsInTheRoute)
{
    nodes[1]->node.content.measurement()->inRoute = 0;
    nodes[3]->node.content.measurement()->inRoute = 0;
    // Starts with one null entry to show that the call appends: 1 held plus graphs 0 and 2 makes
    // 3, in page order.
    std::vector<CGraph*> marked { nullptr };
    wnd->collectMarkedGraphs(marked);
    ASSERT_EQ(marked.size(), 3u) << "appended to what the list held";
    EXPECT_EQ(marked[1]->dataBuffer(), &nodes[0]->buffer);
    EXPECT_EQ(marked[2]->dataBuffer(), &nodes[2]->buffer);
}
