/*
 * Holds the texts and fonts of a panel and paints them into its buffer when draw() is called; the
 * setters and a resize paint nothing themselves.
 */
#include "ui/windows/InfoWnd.h"

#include <QPainter>

#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"
#include "ui/windows/MainWindow.h"

void InfoWnd::create(const QRect& rect)
{
    setParent(mainWindow());
    setGeometry(rect);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    raise();
}

void InfoWnd::close()
{
    hide();
    // Without a parent the panel is no longer deleted along with the main window's children.
    setParent(nullptr);
}

void InfoWnd::setStatusText(std::wstring_view text)
{
    // The title is joined in here, so a new title shows only after the next status text.
    main_ = title_.empty() ? std::wstring(text) : title_ + L": " + std::wstring(text);
}

void InfoWnd::moveBottomRightTo(int x, int y)
{
    const QRect g = geometry();
    // QRect::right() is the last pixel inside: a panel at 100 and 50 wide has 149, while its edge
    // is 150.
    if (g.right() + 1 != x || g.bottom() + 1 != y) {
        move(x - g.width(), y - g.height());
    }
}

void InfoWnd::onResize(int, int)
{
}

void InfoWnd::draw()
{
    if (buffer().isNull()) {
        return;
    }
    QPainter painter(&buffer());
    painter.fillRect(rect(), toQColor(GuiResources::instance().colour(FixedColour::LightGrey)));
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    QRect area = rect().adjusted(0, topMargin_, 0, 0);
    QFont font = mainFont_;
    const QSize size = textExtent(font, main_);
    if (size.width() > area.width() || size.height() > area.height()) {
        // The substitute font serves this drawing only; mainFont_ stays for the next text that
        // fits.
        font = largestFittingFont(FontSetKind::Arial, area.width(), area.height(), main_, nullptr);
    }
    painter.setFont(font);
    painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, qText(main_));
    if (!detail_.empty()) {
        area.adjust(0, 0, 0, -2);
        painter.setFont(detailFont_);
        painter.drawText(area, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine, qText(detail_));
    }
    painter.end();
    blit();
}
