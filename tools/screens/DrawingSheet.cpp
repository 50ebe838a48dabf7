#include "tools/screens/DrawingSheet.h"

#include <QPainter>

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
    QPainter painter(this);
    painter.fillRect(rect(), resources.brush(GraphBrush::Background).color());
    painter.setFont(resources.font(GuiFont::Graph));
    painter.setPen(toQColor(resources.scheme()[ColourScheme::TextSelected]));

    DisplayIconBars level;
    level.layoutWithText(QRect(10, 10, 280, 120), true);
    level.draw(painter, L"Bearing condition 62%", 12);
    DisplayIconBars selected;
    selected.setSelected(true);
    selected.layoutWithText(QRect(320, 10, 280, 120), true);
    selected.draw(painter, L"Lubrication 35%", 7);

    const wchar_t* zoneTexts[] = { L"no zone", L"1.1 mm/s", L"2.8 mm/s", L"5.6 mm/s", L"11.2 mm/s" };
    for (int zone = 0; zone <= 4; ++zone) {
        DisplayIconIso iso;
        iso.layout(QRect(10 + (zone % 2) * 300, 140 + (zone / 2) * 60, 290, 56));
        iso.draw(painter, zoneTexts[zone], L"class II", zone);
    }

    PieChart pie;
    pie.setRect(QRect(430, 330, 170, 170));
    std::vector<const QBrush*> brushes;
    std::vector<QBrush> channelBrushes;
    for (int channel = 0; channel < 4; ++channel) {
        channelBrushes.emplace_back(toQColor(resources.channelSet(channel).colour));
    }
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
    table.draw(painter, QRect(10, 330, 300, 80));

    painter.setBrush(resources.brush(GraphBrush::OrbitArrow));
    drawArcArrow(painter, 360, 440, 40, 400, 440, 360, 400, 345, 400);
}

