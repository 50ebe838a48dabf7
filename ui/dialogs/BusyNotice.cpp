/*
 * Keeps the user informed and locked out while work blocks the user-interface thread. BusyNotice
 * disables the main window, remembers its state and focus, and puts up a CNotifyWnd, which may
 * hold a ProgresBar. step counts units of work and passes whole percents down to the bar, where
 * each change is drawn at once. Destruction removes the notice, lets queued events run against the
 * still disabled window, and only then gives the window back.
 */
#include "ui/dialogs/BusyNotice.h"

#include <QApplication>
#include <QPainter>
#include <QThread>

#include "core/util/Printf.h"
#include "text/sections/DeviceMsgTexts.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"
#include "ui/windows/MainWindow.h"

namespace {

std::wstring percentText(int percent)
{
    return printfText(std::wstring_view(L"%d%%"), percent);
}

} // namespace

void ProgresBar::create(QWidget* parent, const QRect& rect, uint32_t fillColour)
{
    fill_ = fillColour;
    setAttribute(Qt::WA_TransparentForMouseEvents);
    createChildWindow(this, parent, rect);
    raise();
}

void ProgresBar::setFraction(int part, int whole, std::wstring_view text)
{
    // Multiplies before dividing, so integer division loses less than a pixel: 30 of 100 on a 200
    // pixel bar fills 60. A whole below 1 gives an empty bar and avoids a division by zero.
    filled_ = whole > 0 ? std::clamp(part, 0, whole) * width() / whole : 0;
    text_ = text;
    redraw();
    // Put on the screen directly, since the busy thread may not return to the event loop for a
    // while.
    blit();
}

void ProgresBar::onResize(int, int)
{
    redraw();
}

void ProgresBar::drawBuffer(QPainter& painter)
{
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // Starts inside the frame, hence one pixel less: a filled width of 60 covers columns 1 to 59.
    // The max keeps an empty bar from getting a negative width.
    painter.fillRect(QRect(1, 1, std::max(0, filled_ - 1), height() - 2), toQColor(fill_));
    QFont font(QStringLiteral("Arial"));
    // Three quarters of the bar: the figures keep clear of its frame.
    font.setPixelSize(std::max(1, height() * 3 / 4));
    painter.setFont(font);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, qText(text_));
}

CNotifyWnd::CNotifyWnd(std::wstring_view text, bool inCorner, bool withProgress)
    : text_(text)
{
    const GuiResources& resources = GuiResources::instance();
    QWidget* parent = mainWindow();
    const int fontHeight = resources.fontHeight(GuiFont::Dialog);
    const int height = (withProgress ? 4 : 3) * fontHeight;
    // An empty text is measured as the Init text, so the box keeps a usable width for a later
    // detail line.
    const std::wstring_view measured = text.empty() ? std::wstring_view(DeviceMsgTexts.Init) : text;
    const int clientWidth = parent != nullptr ? parent->width() : resources.layout().clientWidth;
    // A quarter wider than the text, but no wider than the main window: a text of 400 pixels gives
    // 500.
    const int width = std::min(textExtent(resources.font(GuiFont::Dialog), measured).width() * 5 / 4, clientWidth);
    QRect rect;
    if (inCorner) {
        const PixelRect& area = resources.layout().pageArea;
        rect = QRect(area.right - width, area.bottom - height, width, height);
    } else {
        const int centreX = parent != nullptr ? parent->width() / 2 : resources.layout().clientWidth / 2;
        const int centreY = parent != nullptr ? parent->height() / 2 : resources.layout().clientHeight / 2;
        rect = QRect(centreX - width / 2, centreY - height / 2, width, height);
    }
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    createChildWindow(this, parent, rect);
    raise();
    if (withProgress) {
        bar_ = new ProgresBar();
        // The text takes the second line of the box and the bar begins 5 pixels below it. With a
        // font height of 20 the box is 80 high and the bar runs from 45 to 60.
        bar_->create(this, QRect(10, 2 * fontHeight + 5, width - 20, fontHeight * 3 / 4), resources.colour(FixedColour::Cyan));
    }
    redraw();
    blit();
}

void CNotifyWnd::setPercent(int percent)
{
    if (bar_ != nullptr) {
        bar_->setPosition(percent, percentText(percent));
    }
}

void CNotifyWnd::setDetail(std::wstring_view text)
{
    if (text != detail_) {
        detail_ = text;
        redraw();
        blit();
    }
}

void CNotifyWnd::onResize(int, int)
{
    redraw();
}

void CNotifyWnd::drawBuffer(QPainter& painter)
{
    const GuiResources& resources = GuiResources::instance();
    painter.fillRect(rect(), toQColor(resources.colour(FixedColour::DialogBackground)));
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const int fontHeight = resources.fontHeight(GuiFont::Dialog);
    painter.setFont(resources.font(GuiFont::Dialog));
    painter.drawText(QRect(0, fontHeight, width(), fontHeight),
        Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, qText(text_));
    if (!detail_.empty()) {
        painter.setFont(resources.font(GuiFont::SmallDialog));
        painter.drawText(QRect(0, 0, width(), height() - 5), Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine,
            qText(detail_));
    }
}

BusyNotice::BusyNotice(std::wstring_view text, bool inCorner, bool withProgress, int first, int last)
{
    show(text, inCorner, withProgress, first, last);
    if (QWidget* main = mainWindow()) {
        main->repaint();
    }
}

BusyNotice::~BusyNotice()
{
    // The order matters: were the main window enabled before the events are processed, the queued
    // keys and clicks would reach it.
    delete window_.data();
    // The keys and clicks that came while the work ran reach a disabled window and are dropped;
    // everything else that queued up is handled.
    QCoreApplication::processEvents();
    close();
}

void BusyNotice::show(std::wstring_view text, bool inCorner, bool withProgress, int first, int last)
{
    // The QPointer becomes null when its window is deleted, so a repeated delete in show, close or
    // the destructor does nothing.
    delete window_.data();
    QWidget* main = mainWindow();
    // A second show during the same job first restores the window. Otherwise mainWasEnabled_ would
    // record the notice's own lock, and close would leave the window disabled.
    if (active_ && main != nullptr) {
        main->setEnabled(mainWasEnabled_);
    }
    mainWasEnabled_ = main == nullptr || main->isEnabled();
    // Read only on the first show and before disabling, which takes the focus away.
    if (!active_) {
        focusBefore_ = QApplication::focusWidget();
    }
    if (main != nullptr) {
        main->setEnabled(false);
    }
    if (!text.empty()) {
        window_ = new CNotifyWnd(text, inCorner, withProgress);
    }
    active_ = true;
    percent_ = 0;
    // Integer division: 250 steps give 2 per percent, so the bar is full after 200 steps; 50 steps
    // give 0, and each step moves it.
    stepsPerPercent_ = (last - first) / 100;
    stepCounter_ = 0;
}

void BusyNotice::setPercent(int percent)
{
    if (window_) {
        window_->setPercent(percent);
    }
}

void BusyNotice::step()
{
    if (!window_) {
        return;
    }
    // A range below 100 steps moves the bar by a percent each step, up to 100.
    if (++stepCounter_ >= stepsPerPercent_ && percent_ < 100) {
        ++percent_;
        stepCounter_ = 0;
        window_->setPercent(percent_);
    }
}

void BusyNotice::close()
{
    delete window_.data();
    if (active_) {
        if (QWidget* main = mainWindow()) {
            main->setEnabled(mainWasEnabled_);
        }
        // The focus goes back only if no other widget has taken it meanwhile and the old one still
        // exists, visible and enabled.
        if (focusBefore_ && QApplication::focusWidget() == nullptr && focusBefore_->isVisible()
            && focusBefore_->isEnabled()) {
            focusBefore_->setFocus();
        }
    }
    active_ = false;
}

void showBusyPause(std::wstring_view text)
{
    // The notice lives until the function returns, so its destructor runs after the half second.
    const BusyNotice busy(text);
    QThread::msleep(500);
}
