/*
 * Checks a window that keeps its drawing in stacked images, where beginning an upper layer copies
 * the lower one first. A small subclass paints a red square on layer 0 at each resize and draws
 * marks on layer 1 on request. The tests then compare single pixels or whole layers, which shows
 * that old marks vanish without being erased.
 */
#include <gtest/gtest.h>

#include <QResizeEvent>

#include "graph/LayerWnd.h"
#include "graph/model/SignalWindow3D.h"
#include "graph/tests/GraphTestApplication.h"

namespace {

// The blue byte is the highest and the red byte the lowest: 0x0000ff reads back as QColor(255, 0,
// 0).
constexpr uint32_t red = 0x0000ff;
constexpr uint32_t blue = 0xff0000;

class TwoLayers : public LayerWnd {
public:
    int resizes = 0;
    TwoLayers()
    {
        // The layers must exist before show(), which brings the first resize and with it drawing
        // on layer 0.
        setLayerCount(2);
        setAttribute(Qt::WA_DontShowOnScreen);
        show();
    }
    void resizeTo(int w, int h)
    {
        // sendEvent delivers at once, so onResize has run on return. The widget's own size() does
        // not change.
        QResizeEvent event(QSize(w, h), size());
        QApplication::sendEvent(this, &event);
    }
    void drawMark(int x)
    {
        Canvas& c = beginLayer(1);
        c.fillRect({ x, 0, x + 2, 2 }, blue);
        endLayer();
    }

protected:
    void onResize() override
    {
        ++resizes;
        Canvas& c = beginLayer(0);
        c.fillRect({ 0, 0, 10, 10 }, red);
        endLayer();
    }
};

} // namespace

TEST(LayerWndTest, UpperLayerIsDrawnOverACopyOfTheLowerOne)
{
    graphTestApplication();
    TwoLayers window;
    const int shown = window.resizes; // showing gives the window its first size
    // An empty size must not reach onResize, as there is nothing to draw on.
    window.resizeTo(0, 0);
    EXPECT_EQ(window.resizes, shown);
    window.resizeTo(20, 10);
    EXPECT_EQ(window.resizes, shown + 1);
    window.drawMark(4);
    window.drawMark(12); // the mark at 4 is gone: the layer began again from layer 0
    const QImage& top = window.layer(1);
    EXPECT_EQ(top.pixelColor(1, 1), QColor(255, 0, 0));
    // Red again from the 10 by 10 square below, while x = 12 lies outside it and shows the new
    // mark.
    EXPECT_EQ(top.pixelColor(4, 1), QColor(255, 0, 0));
    EXPECT_EQ(top.pixelColor(12, 1), QColor(0, 0, 255));
    EXPECT_EQ(window.layer(0).pixelColor(12, 1), QColor(0, 0, 0));
    EXPECT_EQ(window.grab().toImage().pixelColor(12, 1).name().toStdString(), "#0000ff");
}

// Where XOR is not used, the moving slice of a cascade lives on the layer above: drawing it at a
// new index leaves no trace of the old one.
TEST(LayerWndTest, CascadeSliceMovesWithoutExclusiveOr)
{
    graphTestApplication();
    class Cascade : public TwoLayers {
    public:
        SignalWindow3D area;
        void slice(double index)
        {
            Canvas& c = beginLayer(1);
            EXPECT_FALSE(c.canXor());
            const double values[] = { 5, 6 };
            const double z[] = { 10, 90 };
            area.drawSliceAlongZ(c, index, values, z, 2);
            endLayer();
        }
    } window;
    window.resizeTo(400, 200);
    window.area.layout(window.measure(), { 0, 0, 400, 200 }, 0, true);
    window.area.xAxis.setUserRange(0, 100);
    window.area.yAxis.setRangeMode(AxisRangeMode::User);
    window.area.yAxis.setUserRange(0, 10);
    window.area.zAxis.setUserRange(0, 100);
    window.slice(20);
    const QImage first = window.layer(1).copy();
    window.slice(80);
    // Going 20, 80, 20 has to give the first image again; any trace of the slice at 80 would
    // differ.
    window.slice(20);
    EXPECT_EQ(window.layer(1), first);
    // Guards against passing with slices that drew nothing.
    EXPECT_NE(window.layer(1), window.layer(0));
}
