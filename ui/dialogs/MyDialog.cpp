/*
 * Runs a widget as a modal dialog inside the main window, using a nested event loop instead of a
 * separate top-level window. runModal() attaches the dialog to its parent, lets onInitDialog() set
 * it up, dims and disables what lies behind, and undoes this after the loop. endModalLoop()
 * supplies the result: 1 for Enter and 2 for Esc in the default key handling, 2 also when the
 * dialog cannot run. The list of running dialogs lets the end of the program close them all.
 */
#include "ui/dialogs/MyDialog.h"

#include <QEventLoop>
#include <QPalette>
#include <QPainter>

#include "ui/keys/BtnWindows.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/model/VirtualKeys.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"
#include "ui/windows/MainWindow.h"

MyDialog::MyDialog()
    : backgroundColour_(GuiResources::instance().colour(FixedColour::DialogBackground))
    , frameColour_(GuiResources::instance().colour(FixedColour::DialogFrame))
{
    setFocusPolicy(Qt::StrongFocus);
    hide();
}

MyDialog::~MyDialog()
{
    endIfRunning(2);
}

bool MyDialog::onInitDialog()
{
    return true;
}

int MyDialog::runModal()
{
    if (programEnding()) {
        return 2;
    }
    BtnWindows::instance().setKeyCaptionsVisible(false);
    BtnKeyboardSwitcher switcher;
    switcher.activate();
    QWidget* parent = BtnWindows::instance().parent();
    if (parent == nullptr) {
        parent = mainWindow();
    }
    int code = 2;
    if (parent != nullptr) {
        setParent(parent);
        // A provisional place; onInitDialog() of the derived class sets the real one.
        setGeometry(20, 20, 80, 80);
        running_ = true;
        runningDialogs_.push_back(this);
        // Clears the end code of an earlier run, which would otherwise end this one at once.
        earlyEnd_.reset();
        // The page's selection comes back with the focus when the dialog ends.
        const QPointer<QWidget> previousFocus = parent->window()->focusWidget();
        const bool parentWasDisabled = !parent->isEnabled();
        // In Qt the children of a disabled widget are disabled too, so the dialog could take no
        // input.
        if (parentWasDisabled) {
            parent->setEnabled(true);
        }
        // False means that the derived class has already placed the focus itself.
        if (onInitDialog()) {
            setFocus();
        }
        // The page behind is dimmed: it waits for the dialog.
        QWidget shade(parent);
        shade.setFocusPolicy(Qt::NoFocus);
        shade.setAutoFillBackground(true);
        QPalette dimmed;
        dimmed.setColor(QPalette::Window, QColor(0, 0, 0, 90));
        shade.setPalette(dimmed);
        shade.setGeometry(toQRect(GuiResources::instance().layout().pageArea));
        shade.show();
        // The shade was created later and would lie on top, so the dialog is raised above it.
        raise();
        show();
        std::vector<QPointer<QWidget>> disabled;
        for (QWidget* sibling : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            // Only direct children that accept Tab focus are disabled, so Tab cannot lead out of
            // the dialog to them. QPointer becomes null if one is deleted during the run.
            if (sibling != this && (sibling->focusPolicy() & Qt::TabFocus) != 0) {
                sibling->setEnabled(false);
                disabled.emplace_back(sibling);
            }
        }
        if (!hasFocus() && focusWidget() == nullptr) {
            setFocus();
        }
        keyrouting::pushModal(this);
        // Calling exit() before exec() has no effect, so an end requested during the set-up is
        // taken from earlyEnd_ and the loop is never entered.
        if (earlyEnd_) {
            code = *earlyEnd_; // ended while it was being set up
        } else {
            QEventLoop loop;
            loop_ = &loop;
            code = loop.exec();
            loop_ = nullptr;
        }
        keyrouting::popModal(this);
        running_ = false;
        std::erase(runningDialogs_, this);
        for (const QPointer<QWidget>& w : disabled) {
            if (w) {
                w->setEnabled(true);
            }
        }
        if (parentWasDisabled) {
            parent->setEnabled(false);
        }
        hide();
        // Detached, so that the parent does not own or delete a dialog that belongs to its caller.
        setParent(nullptr);
        if (previousFocus && previousFocus->isEnabled() && previousFocus->isVisible()) {
            previousFocus->setFocus();
        } else {
            parent->setFocus();
        }
    }
    switcher.restore();
    if (parent != nullptr) {
        // Comes after the block above, where the shade is destroyed, so the page is repainted
        // without it.
        parent->repaint();
    }
    return code;
}

void MyDialog::endModalLoop(int code)
{
    // The first end of a run holds: a key or message handled before the loop returns changes nothing.
    if (!running_ || earlyEnd_) {
        return;
    }
    earlyEnd_ = code;
    if (loop_ != nullptr) {
        loop_->exit(code);
    }
}

void MyDialog::endIfRunning(int code)
{
    if (running_) {
        endModalLoop(code);
    }
}

void MyDialog::endAllForProgramEnd()
{
    // Set first, so that a runModal() called from now on returns 2 at once. Ending a dialog only
    // requests its loop's exit; runModal() removes it from the list later, so the iteration stays
    // valid.
    beginProgramEnd();
    for (MyDialog* dialog : runningDialogs_) {
        dialog->endIfRunning(2);
    }
}

void MyDialog::setFramePen(uint32_t colour, int width)
{
    frameColour_ = colour;
    frameWidth_ = width;
}

// True means that the key is used up. Keys meant for an edit control are let through, unless they
// are switched off in the soft key bar or handled below.
bool MyDialog::preTranslateKey(KeyMessage& key)
{
    if (isEnding()) {
        return true;
    }
    const bool edit = keyrouting::isEditControl(key.target);
    if (!key.down) {
        return !edit;
    }
    if (!SoftKeyBar::IsKeyEnabled(SoftKeyBar::keyboard(), key.virtualKey)) {
        return true;
    }
    switch (key.virtualKey) {
    case vk::Return:
        // Runs before the end, so that a derived class can store its result first, as
        // DlgSelectValue does with the selected row.
        onOk();
        endModalLoop(1);
        return true;
    case vk::Escape:
        onCancel();
        endModalLoop(2);
        return true;
    case vk::F10:
        SoftKeyBar::nextActivePage();
        return true;
    default:
        return !edit;
    }
}

void MyDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(backgroundColour_));
    QPen pen(toQColor(frameColour_), frameWidth_);
    // Keeps the corners of a wide frame square; Qt's default join cuts them off.
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on the line, so the rectangle moves inwards to keep the frame inside the
    // widget. At width 3 the inset is 1 and the left line covers pixels 0 to 2; the further - 1 is
    // needed because drawRect() draws one pixel beyond the rectangle's width and height.
    const int inset = frameWidth_ / 2;
    painter.drawRect(rect().adjusted(inset, inset, -inset - 1, -inset - 1));
}

void MyDialog::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // Lets a derived class pass the focus on to one of its controls.
    setInitialFocus();
}
