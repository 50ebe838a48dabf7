/*
 * Shows four group headings, each with its description below, as a framed white panel in a corner
 * of the page area. create() first wraps and measures all the texts, because the panel's size and
 * place both depend on them, and only then creates the fields in the same order. paintEvent()
 * supplies the frame and the ground behind them.
 */
#include "ui/windows/HelperWindow.h"

#include <QPainter>

#include <algorithm>
#include <string>

#include "text/format/FixedNumberText.h"
#include "text/sections/IsoSettingsDlgTexts.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"
#include "ui/windows/MainWindow.h"

void HelperWindow::create()
{
    const GuiResources& resources = GuiResources::instance();
    const PixelRect& area = resources.layout().pageArea;
    const int wrapWidth = area.width() * 3 / 4;
    const QFont& bold = resources.font(GuiFont::SmallBold);
    const QFont& plain = resources.font(GuiFont::SmallDialog);
    std::array<std::wstring, 4> labels;
    std::array<std::wstring, 4> descriptions;
    std::array<QSize, 8> sizes;
    int textWidth = 0;
    int height = 0;
    for (size_t g = 0; g < 4; ++g) {
        labels[g] = IsoSettingsDlgTexts.Group.str() + L" " + intText(static_cast<int32_t>(g + 1));
        descriptions[g] = IsoSettingsDlgTexts.machineGroups[g].str();
        // Heading and description of group g take the slots 2g and 2g + 1, so g = 1 has 2 and 3;
        // the second loop reads them back the same way.
        sizes[2 * g] = wrapText(bold, labels[g], wrapWidth);
        sizes[2 * g + 1] = wrapText(plain, descriptions[g], wrapWidth);
        for (const QSize& size : { sizes[2 * g], sizes[2 * g + 1] }) {
            textWidth = std::max(textWidth, size.width());
            height += size.height() + 1;
        }
    }
    setParent(mainWindow());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // The extra 10 are the 5 pixels kept free on both sides of the texts: with texts 300 wide the
    // panel starts 310 before area.right.
    setGeometry(area.right - (textWidth + 10), area.bottom - height, textWidth + 10, height);
    const uint32_t black = resources.colour(FixedColour::Black);
    const uint32_t white = resources.colour(FixedColour::White);
    int y = 1;
    for (size_t g = 0; g < 4; ++g) {
        labels_[g].create(labels[g], this, bold, black, white, QRect(5, y, textWidth, sizes[2 * g].height()),
            MyStaticDisplay::leftNoWrap);
        y += sizes[2 * g].height() + 1;
        descriptions_[g].create(descriptions[g], this, plain, black, white,
            QRect(5, y, textWidth, sizes[2 * g + 1].height()), MyStaticDisplay::leftNoWrap);
        y += sizes[2 * g + 1].height() + 1;
    }
    raise();
    // setParent() leaves a widget hidden, so the panel is shown here, once its fields are in it.
    show();
}

void HelperWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const GuiResources& resources = GuiResources::instance();
    painter.setPen(QPen(toQColor(resources.colour(FixedColour::Black)), 1));
    painter.setBrush(toQColor(resources.colour(FixedColour::White)));
    // A one-pixel pen draws the right and bottom lines just outside the rectangle's size, hence
    // the one pixel less.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
