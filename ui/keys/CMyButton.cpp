/*
 * Draws one soft key and turns left-button presses on it into posted key messages. setEntry()
 * stores what to show; layoutText() measures it and leaves the font size and text rectangle that
 * paintEvent() uses. On the input side press() posts a key-down and starts the hold timer,
 * timerEvent() either repeats the key or ends it, and mouseReleaseEvent() posts the key-up and
 * stops the timers.
 */
#include "ui/keys/CMyButton.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "core/settings/GlobalSettings.h"
#include "ui/keys/KeyPictures.h"
#include "ui/keys/KeyRouting.h"
#include "ui/model/VirtualKeys.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"

using softkeys::Column;

namespace {

constexpr int holdMs = 500;
constexpr int repeatMs = 10;

QFont withPixelSize(QFont font, int pixels)
{
    font.setPixelSize(pixels);
    return font;
}

bool showsSymbol(KeyPictureId picture)
{
    return picture == KeyPictureId::Start || picture == KeyPictureId::Stop || picture == KeyPictureId::MirroredStop;
}

} // namespace

CMyButton::CMyButton(QWidget* parent)
    : QWidget(parent)
{
    // keyrouting::postKey() prefers the focus widget as its target, so a touched key must not take
    // the focus from it.
    setFocusPolicy(Qt::NoFocus);
    // Qt then skips erasing the background, so paintEvent() has to cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CMyButton::create(QWidget* parent, Column column, const QRect& rect, uint32_t virtualKey)
{
    column_ = column;
    virtualKey_ = virtualKey;
    entry_ = SoftKeyEntry {};
    // A new widget is enabled, and the entry has to agree, since setEntry() calls setEnabled()
    // only when the flag differs from the stored one.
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

// The margins are a tenth of each side. A key of 100 by 60 gives x 10 and y 6, so the band runs
// from (10, 6) to (89, 53), both inclusive, and is 80 by 48; below a symbol it starts at y 20 and
// is 34 high.
QRect CMyButton::captionBand(QSize key, bool belowSymbol)
{
    // The key pictures draw their frame within the outer twentieth of the key; the start and stop
    // symbols take the top third inside it.
    const int x = key.width() / 10;
    const int y = key.height() / 10;
    const int top = belowSymbol ? key.height() / 3 : y;
    return QRect(QPoint(x, top), QPoint(key.width() - 1 - x, key.height() - 1 - y));
}

QRect CMyButton::textBand() const
{
    return captionBand(size(), showsSymbol(entry_.picture));
}

std::wstring CMyButton::shownLines() const
{
    const std::wstring& label = entry_.labelText();
    return entry_.secondText.empty() ? label : label + L'\n' + entry_.secondText;
}

QFont CMyButton::labelFont() const
{
    return withPixelSize(GuiResources::instance().font(GuiFont::Key), labelPixels_);
}

void CMyButton::setCaptionPixelSize(int pixels)
{
    if (pixels != captionPixels_) {
        captionPixels_ = pixels;
        layoutText();
        update();
    }
}

void CMyButton::layoutText()
{
    const GuiResources& resources = GuiResources::instance();
    const QFont& font = resources.font(GuiFont::Key);
    const int smallest = resources.font(GuiFont::Clock).pixelSize();
    const std::wstring lines = shownLines();
    const QRect band = textBand();
    labelPixels_ = captionPixels_ > 0 ? captionPixels_ : font.pixelSize();
    QSize size = textExtent(withPixelSize(font, labelPixels_), lines);
    // A caption the keys' size was not fitted for shrinks alone rather than run off its key.
    while (labelPixels_ > smallest && (size.width() > band.width() || size.height() > band.height())) {
        --labelPixels_;
        size = textExtent(withPixelSize(font, labelPixels_), lines);
    }
    // Centres the text in the band: 50 by 20 in an 80 by 48 band at (10, 6) lands at (25, 20).
    // Text still too large at the smallest size can get a corner outside the band, and the
    // intersection cuts it back.
    const QPoint corner(band.left() + (band.width() - size.width()) / 2, band.top() + (band.height() - size.height()) / 2);
    textRect_ = QRect(corner, size).intersected(band);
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
    // With two labels the rectangle was measured for both lines together, so top and bottom
    // alignment put each on its own line.
    if (entry_.secondText.empty()) {
        painter.drawText(textRect_, Qt::AlignCenter, qText(label));
    } else {
        painter.drawText(textRect_, Qt::AlignHCenter | Qt::AlignTop, qText(label));
        painter.drawText(textRect_, Qt::AlignHCenter | Qt::AlignBottom, qText(entry_.secondText));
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
    // Overwriting the id of a running timer would leave it firing, so old timers end before a new
    // one starts.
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

// Qt timers keep firing, so the hold timer is killed at its first event. A repeating key pressed
// at 0 ms sends flagged key-downs from about 510 ms on, roughly one every 10 ms, until the
// release; another key gets its key-up at about 500 ms.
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
