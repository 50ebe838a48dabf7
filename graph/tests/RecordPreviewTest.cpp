/*
 * Replays a small generated record as the signal source and drives two preview strips over it with
 * keys: the one inside a graph container and the one showing every channel. The base fixture
 * writes the record, opens it as the unit and builds the window; the derived fixture adds its own
 * strip on the same player. The record is read in the background, so the tests wait until the
 * player's streams are idle before they look at what was loaded. InstrumentState and the soft key
 * bar are shared by the process, so the fixture switches back to the hardware units at the end.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/buffer/DataBufferSpec.h"
#include "core/buffer/tests/BufferFixture.h"
#include "core/instrument/InstrumentState.h"
#include "core/records/RecordPlayer.h"
#include "core/records/tests/RecordFixture.h"
#include "graph/CGraphWnd.h"
#include "graph/GraphFactory.h"
#include "graph/LayerWndRecPreviewAll.h"
#include "graph/tests/GraphTestApplication.h"
#include "testing/WaitUntil.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/model/VirtualKeys.h"

using namespace testing_support;

namespace {

// A record of 200 blocks on two AC channels replayed as the signal source, and a container of one
// spectrum graph above which the preview strip stands.
struct RecordPreviewTest : ::testing::Test {
    TempDir dir;
    // The node stands before the buffer that is bound to its address, so it is destroyed after it.
    k6200::TreeNode node;
    k6200::DataBufferSpec buffer;
    std::unique_ptr<CGraphWnd> wnd;

    RecordPreviewTest()
    {
        graphTestApplication();
        registerGraphKinds(GraphFactory::instance());
        const k6200::RecorderHeader header = smallRecordHeader({ 1, 0, 1, 0 });
        const StoredLayout layout = layoutOf(header);
        std::vector<uint8_t> data;
        for (int b = 0; b < 200; ++b) {
            // The values rise with the block and start again every 20 blocks: block 21, channel 1,
            // sample 5 gives 1 * 100 * 2 + 5 = 205.
            const auto block = storedBlock(layout, static_cast<uint8_t>(b),
                [b](int channel, int sample) { return (b % 20) * 100 * (channel + 1) + sample; });
            data.insert(data.end(), block.begin(), block.end());
        }
        writeRecord(dir.path(), L"run1", header, data);
        k6200::InstrumentState::instance().createUnits(1, 1);
        // The record must be on disk and the units created before this call. The check is a
        // non-fatal one because ASSERT macros cannot be used in a constructor.
        EXPECT_TRUE(k6200::InstrumentState::instance().openRecordUnit(dir.path().wstring(), L"run1", true));

        buffer_testing::makeMeasurementNode(node, k6200::DataTypeSpec, 70);
        buffer.bind(&node);
        wnd = std::make_unique<CGraphWnd>(nullptr);
        wnd->setAttribute(Qt::WA_DontShowOnScreen);
        wnd->resize(600, 400);
        wnd->show();
        wnd->addBufferGraph(&buffer);
        // Reloading makes sense only once the streams have finished, or the graphs would be filled
        // from a partly read record.
        waitUntil([&] { return !k6200::InstrumentState::instance().recordPlayer()->streams().isBusy(); });
        wnd->reloadAll();
    }
    ~RecordPreviewTest() override
    {
        // The window goes first, while the record's player is still the current source.
        wnd.reset();
        k6200::InstrumentState::instance().useHardwareUnits();
    }
};

} // namespace

TEST_F(RecordPreviewTest, TheStripTakesTheArrowsInTheRecordMode)
{
    LayerWndRecPreview* layer = wnd->previewLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_GT(layer->height(), 0);
    EXPECT_EQ(wnd->graphAt(0)->geometry().top(), layer->height()) << "the graph stands below the strip";
    EXPECT_NE(layer->title().find(L"run1 - "), std::wstring::npos);

    // Tab steps through the container's modes; the assertion ends the test if a press is not
    // taken, so the loop cannot spin on a refused key.
    while (wnd->editState().mode != ModeRecordPreview)
        ASSERT_TRUE(wnd->onKey(vk::Tab, 1));
    EXPECT_EQ(wnd->pageStatus(), L"Record");
    EXPECT_TRUE(layer->isActive());
    EXPECT_FALSE(wnd->graphAt(0)->isFocused()) << "the strip carries the focus";
    // A reference to the shared bar, so the later checks see its new state without fetching it
    // again.
    const SoftKeyBar& bar = SoftKeyBar::normal();
    EXPECT_FALSE(bar.entry(softkeys::F2Key).enabled);
    EXPECT_FALSE(bar.entry(softkeys::F3Key).enabled);
    EXPECT_FALSE(bar.entry(softkeys::LeftKey).enabled) << "at the start of the record";
    EXPECT_TRUE(bar.entry(softkeys::RightKey).enabled);

    k6200::RecordPlayer& player = *k6200::InstrumentState::instance().recordPlayer();
    const std::wstring before = layer->info();
    EXPECT_TRUE(wnd->onKey(vk::Right, 1));
    // Left was disabled at the start of the record, so the position after one press is also the
    // length of a single step.
    const int64_t oneStep = player.getPosition();
    EXPECT_GT(oneStep, 0);
    EXPECT_TRUE(bar.entry(softkeys::LeftKey).enabled);
    wnd->onKey(vk::Right, 30);
    EXPECT_GT(player.getPosition() - oneStep, oneStep) << "a held key moves further";
    // The key is refused once the position can go no further, and that refusal ends the loop.
    while (wnd->onKey(vk::Right, 40)) {
    }
    EXPECT_EQ(player.getPosition(), player.getLastBlock());
    EXPECT_NE(layer->info(), before) << "the position's time follows";

    const int32_t channel = player.getChannel();
    EXPECT_TRUE(wnd->onKey(vk::Down, 1));
    EXPECT_EQ(player.getChannel(), channel + 1);
    EXPECT_TRUE(wnd->onKey(vk::Up, 1));
    EXPECT_EQ(player.getChannel(), channel);

    ASSERT_TRUE(wnd->onKey(vk::Tab, 1));
    EXPECT_NE(wnd->editState().mode, ModeRecordPreview);
    EXPECT_FALSE(layer->isActive());
    EXPECT_TRUE(wnd->graphAt(0)->isFocused());
}

namespace {

// The same record on the recorder page's strip of every channel.
struct RecordAllChannelsTest : RecordPreviewTest {
    std::unique_ptr<LayerWndRecPreviewAll> all;

    // The base constructor has already opened the record, so the player passed to the strip
    // exists. The strip starts reading for itself, hence a second wait before the refresh.
    RecordAllChannelsTest()
    {
        all = std::make_unique<LayerWndRecPreviewAll>();
        all->setAttribute(Qt::WA_DontShowOnScreen);
        all->create(k6200::InstrumentState::instance().recordPlayer(), nullptr, QRect(0, 0, 700, 300));
        waitUntil([&] { return !k6200::InstrumentState::instance().recordPlayer()->streams().isBusy(); });
        all->refresh();
    }
    // Runs before the base destructor, so the strip is gone before the units are switched.
    ~RecordAllChannelsTest() override { all.reset(); }
    // Called after each zoom key, because a new zoom window can set the reader to work again.
    void waitForTheReader()
    {
        waitUntil([&] { return !k6200::InstrumentState::instance().recordPlayer()->streams().isBusy(); });
    }
};

} // namespace

TEST_F(RecordAllChannelsTest, TheSelectionStartsInTheMiddleAndShrinksAtTheRightEdge)
{
    // 200 blocks of 32 frames: frames 0..6399; one second is 256 frames.
    EXPECT_EQ(all->selectionStart(), 1599);
    EXPECT_EQ(all->selectionEnd(), 4798);
    EXPECT_EQ(all->minimumLength(), 256);
    EXPECT_EQ(all->titles().size(), 2u);
    int64_t first = 0;
    int64_t last = 0;
    ASSERT_TRUE(all->selectionBlocks(first, last));
    // Frames become blocks by whole division by 32: 1599 / 32 = 49 and 4798 / 32 = 149.
    EXPECT_EQ(first, 49);
    EXPECT_EQ(last, 149);

    // Far more steps than the way to the edge needs. The end stops at 6399 while the start goes on
    // until 256 frames are left, at 6143.
    for (int i = 0; i < 400; ++i)
        all->onRight(30);
    EXPECT_EQ(all->selectionEnd(), 6399);
    EXPECT_EQ(all->selectionEnd() - all->selectionStart(), all->minimumLength()) << "shrunk to the least length";
    all->updateSoftKeys();
    EXPECT_FALSE(SoftKeyBar::normal().entry(softkeys::RightKey).enabled);
    EXPECT_TRUE(SoftKeyBar::normal().entry(softkeys::LeftKey).enabled);
}

TEST_F(RecordAllChannelsTest, ZoomingOutRestoresTheFirstWidthThenTheWholeRecord)
{
    all->nextArrowMode();
    ASSERT_EQ(all->arrowMode(), LayerWndRecPreviewAll::ModeZoom);
    // In the zoom mode Left zooms into the selection, so the window takes over its bounds, 1599
    // and 4798.
    all->onLeft(1);
    waitForTheReader();
    EXPECT_EQ(all->zoomStart(), 1599);
    EXPECT_EQ(all->zoomEnd(), 4798);
    const int64_t firstWidth = all->zoomEnd() - all->zoomStart();
    // A narrower selection to zoom into the second time.
    while (all->arrowMode() != LayerWndRecPreviewAll::ModeMarkers)
        all->nextArrowMode();
    all->onUp(40);
    while (all->arrowMode() != LayerWndRecPreviewAll::ModeZoom)
        all->nextArrowMode();
    all->onLeft(1);
    waitForTheReader();
    ASSERT_EQ(all->zoomHistory(), 2u);
    // Zooming out keeps the centre of the window shown at that moment, so it is noted before the
    // key.
    const int64_t centre = all->zoomStart() + (all->zoomEnd() - all->zoomStart()) / 2;
    all->onRight(1);
    waitForTheReader();
    EXPECT_EQ(all->zoomEnd() - all->zoomStart(), firstWidth) << "the first zoom window's width";
    // One frame of difference is allowed because both halves are rounded down, for instance 3199 /
    // 2 = 1599.
    EXPECT_LE(std::llabs(all->zoomStart() + firstWidth / 2 - centre), 1) << "around the centre shown";
    all->onRight(1);
    waitForTheReader();
    EXPECT_EQ(all->zoomStart(), 0);
    EXPECT_EQ(all->zoomEnd(), 6399);
}

TEST_F(RecordAllChannelsTest, FramesUnderThePointerSpanTheZoomWindow)
{
    int left = 0;
    // frameAt answers a negative number outside the strips, so the scan stops at the first pixel
    // that belongs to a frame.
    while (left < all->width() && all->frameAt(left, 150) < 0)
        ++left;
    EXPECT_EQ(all->frameAt(left, 150), 0);
    EXPECT_EQ(all->frameAt(2, 2), -1) << "outside the strips";
    int right = all->width() - 1;
    while (right > 0 && all->frameAt(right, 150) < 0)
        --right;
    // With 6400 frames on at most 700 pixels, one pixel stands for nine frames or more, so the
    // last pixel need not hit 6399 exactly.
    EXPECT_GT(all->frameAt(right, 150), 6380);
    EXPECT_LE(all->frameAt(right, 150), 6399);
}
