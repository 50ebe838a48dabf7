/*
 * Checks the drawing helpers and small display widgets by painting into an image in memory and
 * reading pixels back, or by comparing the rectangles, angles and texts they compute. The tests
 * follow one path: lay the object out, draw it through a painter on the shared image, then sample
 * points chosen to lie inside or just outside the expected shape. Expected colours come from the
 * shared GUI resources or are written out as numbers. The last tests paint nothing themselves and
 * check texts and geometry only.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>

#include <numbers>

#include "testing/GuiTestSupport.h"
#include "ui/drawing/Arrows.h"
#include "ui/drawing/StatusIcons.h"
#include "ui/drawing/TextTable.h"
#include "ui/pictures/BitmapImage.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"
#include "ui/windows/Display3.h"
#include "ui/windows/InfoWnd.h"

using namespace guitest;

namespace {

class DrawingTest : public ::testing::Test {
protected:
    // RGB32 carries no alpha, so a pixel read back is opaque and compares equal to a plain QColor.
    DrawingTest()
        : image(200, 120, QImage::Format_RGB32)
    {
        // A new QImage holds undefined pixels; without this fill the checks for untouched white
        // ground would depend on chance.
        image.fill(Qt::white);
    }
    QColor at(int x, int y) const { return image.pixelColor(x, y); }

    // Members are built in declaration order, so the main window stands before the image is made
    // and outlives it.
    MainWindowFixture fixture;
    QImage image;
};

} // namespace

TEST_F(DrawingTest, LevelBarsShareTheWidthAndLightFromTheLeft)
{
    LevelBars bars;
    bars.setRect(QRect(0, 0, 99, 100));
    // 99 / 20 - 1 = 3 pixels, and the 19 remainder pixels to the first 19 bars.
    EXPECT_EQ(bars.bar(0).width(), 4);
    EXPECT_EQ(bars.bar(18).width(), 4);
    EXPECT_EQ(bars.bar(19).width(), 3);
    // The last bar has the full height and the first a twentieth of it, 100 / 20 = 5, so the bars
    // climb to the right.
    EXPECT_EQ(bars.bar(19).height(), 100);
    EXPECT_EQ(bars.bar(0).height(), 5);

    // Moved down by 20, the rectangle ends at y = 20 + 100 - 1 = 119, the last row of the image.
    // Every bar reaches that row, even the first with its 5 pixels, so one y serves for sampling
    // them.
    bars.setRect(QRect(0, 20, 100, 100));
    QPainter painter(&image);
    bars.draw(painter, 3);
    painter.end();
    const QColor off = GuiResources::instance().brush(GraphBrush::Off).color();
    EXPECT_EQ(at(bars.bar(0).center().x(), 119), toQColor(GuiResources::instance().levelColour(0)));
    EXPECT_EQ(at(bars.bar(2).center().x(), 119), QColor(64, 255, 0));
    // Level 3 lights bars 0 to 2; index 3 is the first one left dark.
    EXPECT_EQ(at(bars.bar(3).center().x(), 119), off);
    // Only a tall bar reaches up to y = 25, so this also shows that the last bar is painted near
    // its top.
    EXPECT_EQ(at(bars.bar(19).center().x(), 25), off);
}

// The picture of a tile stands beside its meter and its text, in tiles low and wide alike.
TEST_F(DrawingTest, ATilesPictureLeavesItsLevelBarsFree)
{
    // The icons below get the address of this picture, so it is declared outside the loop and
    // outlives each of them.
    BitmapImage picture;
    ASSERT_TRUE(picture.create(64, 64));
    // The third tile does not start at the origin, so a layout that forgets the tile's offset
    // fails the containment checks.
    for (const QRect& tile : { QRect(0, 0, 150, 40), QRect(0, 0, 300, 60), QRect(10, 10, 90, 90) }) {
        DisplayIconBars icon;
        icon.setPicture(&picture);
        icon.layoutWithText(tile, true);
        ASSERT_FALSE(icon.pictureRect().isEmpty());
        EXPECT_TRUE(tile.contains(icon.pictureRect())) << tile.width() << " x " << tile.height();
        for (int i = 0; i < 20; ++i) {
            EXPECT_FALSE(icon.bars().bar(i).intersects(icon.pictureRect()))
                << "bar " << i << " of a tile " << tile.width() << " x " << tile.height();
        }
        // Bar 19 is the rightmost and highest, the one that would leave the tile first.
        EXPECT_TRUE(tile.contains(icon.bars().bar(19))) << tile.width() << " x " << tile.height();
    }
}

TEST_F(DrawingTest, ZoneDiscsAreLetteredByZone)
{
    DisplayIconIso iso;
    iso.layout(QRect(0, 0, 200, 60));
    QPainter painter(&image);
    iso.draw(painter, L"4.5 mm/s", L"class II", 0);
    // The sample lies on the disc's centre column, 3 pixels below its top edge. White is also the
    // ground of the image, so zone 0 leaves this pixel looking as it was.
    EXPECT_EQ(at(iso.disc().center().x(), iso.disc().top() + 3), QColor(Qt::white));
    // Drawn over the first picture with the same layout, so the zone alone accounts for the
    // changed colour.
    iso.draw(painter, L"4.5 mm/s", L"class II", 3);
    painter.end();
    EXPECT_EQ(at(iso.disc().center().x(), iso.disc().top() + 3), QColor(255, 250, 10));
}

TEST_F(DrawingTest, PieSlicesFollowTheirShares)
{
    PieChart pie;
    pie.setRect(QRect(0, 0, 200, 120));
    pie.setValues({ 1, 0, 1 });
    // A share of zero keeps its place in the list, so the angles still match the values and
    // brushes by index.
    ASSERT_EQ(pie.angles().size(), 3u);
    // The angles are parts of the full circle in radians: 1 of a total of 2 gives 2 pi / 2 = pi.
    EXPECT_DOUBLE_EQ(pie.angles()[0], std::numbers::pi);
    EXPECT_DOUBLE_EQ(pie.angles()[1], 0.0);
    const QBrush red(Qt::red);
    const QBrush green(Qt::green);
    const QBrush blue(Qt::blue);
    // The brushes are passed as pointers and must live until draw has run.
    pie.setBrushes({ &red, &green, &blue });
    QPainter painter(&image);
    pie.draw(painter);
    painter.end();
    // The first share fills the left half, the third (the middle one is skipped) the right.
    EXPECT_EQ(at(60, 60), QColor(Qt::red));
    // Blue, the third brush, shows that skipping the empty share does not shift the brushes of
    // those after it.
    EXPECT_EQ(at(140, 60), QColor(Qt::blue));

    // With a total of zero there is nothing to divide by, and the list of angles ends up empty.
    pie.setValues({ 0, 0 });
    EXPECT_TRUE(pie.angles().empty());
}

TEST_F(DrawingTest, TablesOfOneRowDrawNothing)
{
    TextTable table;
    table.init(3, 2, GuiResources::instance().font(GuiFont::Graph));
    table.setCell(L"Speed", 0, 0, true);
    // The lower bound leaves room for the differing text widths of the fonts on different
    // machines.
    EXPECT_GE(table.columnWidth(0), 40);
    QPainter painter(&image);
    const int rowHeight = QFontMetrics(GuiResources::instance().font(GuiFont::Graph)).height();
    // One text line plus a pixel is too low for the table, and draw reports 0 rows instead of
    // painting part of it.
    EXPECT_EQ(table.draw(painter, QRect(0, 0, 200, rowHeight + 1)), 0);
    EXPECT_EQ(table.draw(painter, QRect(0, 0, 200, 120)), 3);
    // QRect::right() is left + width - 1, so 199 means the table fills the 200 pixels.
    EXPECT_EQ(table.lastRect().right(), 199);
    painter.end();
}

TEST_F(DrawingTest, ArrowHeadsStandAcrossTheirBase)
{
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    drawArrowHead(painter, 50, 50, 50, 90); // pointing down: base corners at (70, 50) and (30, 50)
    EXPECT_TRUE(drawArcArrow(painter, 150, 60, 30, 180, 60, 150, 30, 140, 30));
    // Only the third number differs from the call above, 0 instead of 30, and that alone turns the
    // result to false.
    EXPECT_FALSE(drawArcArrow(painter, 150, 60, 0, 180, 60, 150, 30, 140, 30));
    painter.end();
    EXPECT_EQ(at(50, 60), QColor(Qt::black));
    // Five pixels left of the base corner at x = 30, so the head is no wider than its base.
    EXPECT_EQ(at(25, 51), QColor(Qt::white));
}

TEST_F(DrawingTest, InfoPanelsJoinTitleAndStatus)
{
    InfoWnd panel;
    // No title is set yet, so the status stands alone, without the ": " separator.
    panel.setStatusText(L"Measuring");
    EXPECT_EQ(panel.mainText(), L"Measuring");
    panel.setTitle(L"Orv_1");
    panel.setStatusText(L"Measuring");
    EXPECT_EQ(panel.mainText(), L"Orv_1: Measuring");
    panel.create(QRect(500, 400, 150, 50));
    // The point is the edge just past the panel: 700 - 150 = 550 and 530 - 50 = 480.
    // QRect::bottomRight() would give one pixel less each way.
    panel.moveBottomRightTo(700, 530);
    EXPECT_EQ(panel.geometry(), QRect(550, 480, 150, 50));
}

TEST_F(DrawingTest, ValueRowsShrinkTheirTexts)
{
    const GuiResources& r = GuiResources::instance();
    Display3 row;
    row.create(100, 80, 30, &fixture.window(), r.font(GuiFont::LargeDisplayBold), r.font(GuiFont::LargeDisplay), 0,
        0xFFFFFF, 0xFFFFFF, L"Mass", false);
    row.moveTo(100, 400, 100);
    row.setUnit(L"g");
    EXPECT_EQ(row.unit().text(), L"[g]");
    row.setUnit(L"grams per revolution of the rotor");
    // A unit too long for its field is cut down to its first word, and the brackets stay closed
    // around it.
    EXPECT_EQ(row.unit().text(), L"[grams]");
    row.setValueText(L"12.5");
    EXPECT_EQ(row.value().displayText(), L"12.5");
    row.setValueText(std::wstring(40, L'8'));
    // A number that does not fit becomes a question mark, since one with digits cut off would read
    // as another value.
    EXPECT_EQ(row.value().displayText(), L"?");
}
