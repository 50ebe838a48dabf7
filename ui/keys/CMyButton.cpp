#include "ui/keys/CMyButton.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "core/settings/GlobalSettings.h"
#include "ui/keys/KeyPictures.h"
#include "ui/keys/KeyRouting.h"
#include "ui/model/ScreenLayout.h"
#include "ui/model/VirtualKeys.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"

using softkeys::Column;

namespace {

constexpr int holdMs = 500;
constexpr int repeatMs = 10;

const QFont& keyFont(KeyFontId id)
{
    return GuiResources::instance().font(id == KeyFontId::Digit ? GuiFont::Digit : GuiFont::Key);
}

QFont withPixelSize(QFont font, int pixels)
{
    font.setPixelSize(pixels);
    return font;
}

} // namespace

CMyButton::CMyButton(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CMyButton::create(QWidget* parent, Column column, const QRect& rect, uint32_t virtualKey)
{
    column_ = column;
    virtualKey_ = virtualKey;
    entry_ = SoftKeyEntry {};
    entry_.enabled = true;
    setParent(parent);
    setGeometry(rect);
    textRect_ = QRect(QPoint(0, 0), rect.size());
    show();
}

void CMyButton::setEntry(const SoftKeyEntry& entry)
{
    if (entry.enabled != entry_.enabled) {
        setEnabled(entry.enabled);
    }
    const bool relayout = entry.labelText() != entry_.labelText() || entry.font != entry_.font;
    entry_ = entry;
    if (relayout) {
        layoutText();
    }
    update();
}

QRect CMyButton::textBand() const
{
    // Clear of the key's rounded border on every side: a bottom-row label at the screen's lower
    // edge would sit on the border.
    return column_ == Column::Bottom ? rect().adjusted(6, 6, -6, -6) : rect().adjusted(4, 6, -4, -6);
}

QFont CMyButton::labelFont() const
{
    const QFont& font = keyFont(entry_.font);
    return labelPixelSizeLimit_ > 0 && font.pixelSize() > labelPixelSizeLimit_ ? withPixelSize(font, labelPixelSizeLimit_)
                                                                               : font;
}

int CMyButton::fittingPixelSize(int largest, int smallest) const
{
    const std::wstring& label = entry_.labelText();
    if (label.empty() || !entry_.enabled) {
        return largest;
    }
    const QFont& font = keyFont(entry_.font);
    // A side key's label is moved off the middle, away from the key's picture, by the text offset.
    const int inset = column_ == Column::Bottom ? 0 : 2 * GuiResources::instance().layout().keyTextOffset;
    const QSize band = textBand().size() - QSize(inset, 0);
    for (int pixels = std::min(largest, font.pixelSize()); pixels > smallest; --pixels) {
        const QSize size = textExtent(withPixelSize(font, pixels), label);
        if (size.width() <= band.width() && size.height() <= band.height()) {
            return pixels;
        }
    }
    return smallest;
}

void CMyButton::setLabelPixelSizeLimit(int pixels)
{
    if (pixels != labelPixelSizeLimit_) {
        labelPixelSizeLimit_ = pixels;
        layoutText();
        update();
    }
}

void CMyButton::layoutText()
{
    const QSize size = textExtent(labelFont(), entry_.labelText());
    const QRect band = textBand();
    int x = 0;
    int y = 0;
    if (column_ == Column::Bottom) {
        x = band.left() + (band.width() - size.width()) / 2;
        y = band.bottom() + 1 - size.height();
    } else {
        const int offset = column_ == Column::Left ? -GuiResources::instance().layout().keyTextOffset : GuiResources::instance().layout().keyTextOffset;
        x = band.left() + (band.width() - size.width()) / 2 + offset;
        y = band.top() + (band.height() - size.height()) / 2;
    }
    textRect_ = QRect(x, y, size.width(), size.height()).intersected(band);
}

void CMyButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QImage& picture = keypictures::picture(entry_.picture);
    const QImage& shown = isEnabled() && !picture.isNull() ? picture : keypictures::background(column_);
    if (shown.isNull()) {
        painter.fillRect(rect(), toQColor(GuiResources::instance().colour(FixedColour::MainScreen)));
    } else {
        painter.drawImage(QRect(QPoint(0, 0), size()), shown);
    }
    const std::wstring& label = entry_.labelText();
    if (!isEnabled() || label.empty()) {
        return;
    }
    painter.setPen(toQColor(GlobalSettings::live().buttonTextColor));
    painter.setFont(labelFont());
    painter.setClipRect(textBand());
    painter.drawText(textRect_, Qt::AlignCenter, qText(label));
    if (!entry_.secondText.empty()) {
        if (entry_.secondFont != KeyFontId::None) {
            painter.setFont(keyFont(entry_.secondFont));
        }
        const int baseline = (textRect_.bottom() + 1 + height()) / 2;
        const QString second = qText(entry_.secondText);
        const int w = painter.fontMetrics().horizontalAdvance(second);
        painter.drawText(textRect_.center().x() - w / 2, baseline, second);
    }
}

void CMyButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        press();
    }
}

void CMyButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    mousePressEvent(event);
}

void CMyButton::press()
{
    captured_ = true;
    stopTimers();
    holdTimer_ = startTimer(holdMs);
    keyrouting::postKey(virtualKey_, true, 0);
}

void CMyButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        keyrouting::postKey(virtualKey_, false, 0);
        releaseCapture();
    }
}

void CMyButton::releaseCapture()
{
    captured_ = false;
    stopTimers();
}

void CMyButton::stopTimers()
{
    for (int* id : { &holdTimer_, &repeatTimer_ }) {
        if (*id != 0) {
            killTimer(*id);
            *id = 0;
        }
    }
}

void CMyButton::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == holdTimer_) {
        killTimer(holdTimer_);
        holdTimer_ = 0;
        if (entry_.repeat && captured_) {
            repeatTimer_ = startTimer(repeatMs);
        } else {
            keyrouting::postKey(virtualKey_, false, 0);
            releaseCapture();
        }
    } else if (event->timerId() == repeatTimer_) {
        if (captured_) {
            keyrouting::postKey(virtualKey_, true, vk::repeatFlag);
        } else {
            keyrouting::postKey(virtualKey_, false, 0);
            releaseCapture();
        }
    }
}
