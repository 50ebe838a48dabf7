/*
 * Paints one fixed sheet of sample drawings with the colours, brushes and fonts that GuiResources
 * holds at that moment. The constructor only sets the size; paintEvent builds each drawing object
 * afresh, so nothing is carried from one paint to the next. Positions are written in unscaled page
 * units and pass through the layout's scale.
 */
#include "tools/screens/DrawingSheet.h"

#include <QPainter>

#include <cmath>
#include <vector>

#include "ui/drawing/Arrows.h"
#include "ui/drawing/StatusIcons.h"
#include "ui/drawing/TextTable.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"

DrawingSheet::DrawingSheet()
{
    resize(toQRect(GuiResources::instance().layout().pageArea).size());
}

void DrawingSheet::paintEvent(QPaintEvent*)
{
    const GuiResources& resources = GuiResources::instance();
    // Laid out for the handheld's page and grown with the window, as the fonts are.
    const double scale = resources.layout().scale;
    // Rounds to the nearest pixel, halves away from zero: at a scale of 1.5, 280 becomes 420 and
    // 345 becomes 518.
    const auto scaled = [scale](int length) { return static_cast<int>(std::lround(length * scale)); };
    const auto box = [&scaled](int x, int y, int width, int height) {
        return QRect(scaled(x), scaled(y), scaled(width), scaled(height));
    };
    QPainter painter(this);
    painter.fillRect(rect(), resources.brush(GraphBrush::Background).color());
    painter.setFont(resources.font(GuiFont::Graph));
    painter.setPen(toQColor(resources.scheme()[ColourScheme::TextSelected]));

    DisplayIconBars level;
    level.layoutWithText(box(10, 10, 280, 120), true);
    level.draw(painter, L"Bearing condition 62%", 12);
    DisplayIconBars selected;
    selected.setSelected(true);
    selected.layoutWithText(box(320, 10, 280, 120), true);
    selected.draw(painter, L"Lubrication 35%", 7);

    const wchar_t* zoneTexts[] = { L"no zone", L"1.1 mm/s", L"2.8 mm/s", L"5.6 mm/s", L"11.2 mm/s" };
    for (int zone = 0; zone <= 4; ++zone) {
        DisplayIconIso iso;
        // Two columns 300 apart and rows 60 apart: zone 3 lands at (310, 200), and zone 4 starts a
        // third row at (10, 260).
        iso.layout(box(10 + (zone % 2) * 300, 140 + (zone / 2) * 60, 290, 56));
        iso.draw(painter, zoneTexts[zone], L"class II", zone);
    }

    PieChart pie;
    pie.setRect(box(430, 330, 170, 170));
    std::vector<const QBrush*> brushes;
    std::vector<QBrush> channelBrushes;
    for (int channel = 0; channel < 4; ++channel) {
        channelBrushes.emplace_back(toQColor(resources.channelSet(channel).colour));
    }
    // Addresses are taken only once channelBrushes is full, since emplace_back may move its
    // elements. The vector must also outlive pie.draw, as the pie is given pointers.
    for (const QBrush& brush : channelBrushes) {
        brushes.push_back(&brush);
    }
    pie.setBrushes(brushes);
    pie.setValues({ 45, 25, 20, 10 });
    pie.draw(painter);

    TextTable table;
    table.init(3, 3, resources.font(GuiFont::Graph));
    const wchar_t* cells[3][3] = { { L"", L"Speed", L"DC" }, { L"A", L"1480 rpm", L"4.2 mA" }, { L"B", L"2960 rpm", L"11.8 mA" } };
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            table.setCell(cells[row][column], row, column, true);
        }
    }
    // Room beside the widest texts, so that the frame keeps clear of them.
    for (int column = 0; column < 3; ++column) {
        // Follows the filling of all cells, because the width read here has to be that of the
        // column's widest text.
        table.setColumnWidth(column, table.columnWidth(column) + scaled(6));
    }
    table.draw(painter, box(10, 330, 300, 80));

    painter.setBrush(resources.brush(GraphBrush::OrbitArrow));
    drawArcArrow(painter, scaled(360), scaled(440), scaled(40), scaled(400), scaled(440), scaled(360), scaled(400),
        scaled(345), scaled(400));
}

