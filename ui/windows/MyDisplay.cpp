/*
 * Edits a text from the keypad, with three kinds of state on top of QLineEdit: a pending multi-tap
 * letter, the marker and the focus colours. preTranslateKey filters the keys; it either uses a key
 * up, for letters through multiTapStep, or lets it go on, perhaps rewritten. A pending letter is
 * kept as a one-character selection, so the next press of the same key replaces it and
 * commitPending merely moves the caret past it. The delays run through timers_ and end in
 * timerEvent. While the marker shows, the entry itself lives in hiddenText_.
 */
#include "ui/windows/MyDisplay.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTextLayout>
#include <QTimerEvent>

#include <algorithm>
#include <cfloat>
#include <charconv>

#include "text/sections/CommonTexts.h"
#include "ui/model/ShellMessages.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/model/VirtualKeys.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"
#include "ui/windows/PostedMessage.h"

namespace {

// A held key moves to its next letter after 2 s and then every 0.5 s; once released, it has 1 s
// for another press before its letter is final.
constexpr int commitMs = 1000;
constexpr int firstLongPressMs = 2000;
constexpr int nextLongPressMs = 500;
constexpr int markerMs = 3000;
constexpr int blinkMs = 500;

// Exactly one number read from the start of the text, as the C library's scanf reads it.
bool parseNumber(const QString& text, double& value)
{
    const std::string narrow = text.trimmed().toStdString();
    const char* begin = narrow.c_str();
    const char* end = begin + narrow.size();
    // std::from_chars accepts no leading plus, so it is skipped by hand; the check after it keeps
    // "+-5" from being read as -5.
    if (begin != end && *begin == '+') {
        ++begin;
        if (begin != end && *begin == '-') {
            return false;
        }
    }
    const auto [stop, error] = std::from_chars(begin, end, value);
    return error == std::errc() && stop != begin;
}

} // namespace

MyDisplay::MyDisplay(QWidget* parent)
    : QLineEdit(parent)
{
    setFrame(false);
    setFocusPolicy(Qt::StrongFocus);
}

void MyDisplay::create(QWidget* parent, const QFont& font, uint32_t textColour, uint32_t focusBackground,
    uint32_t background, int maxLength, const QRect& rect, bool selectAllOnFocus, Qt::Alignment alignment)
{
    pendingKey_ = -1;
    keyHeld_ = false;
    modified_ = false;
    textColour_ = textColour;
    focusBackground_ = focusBackground;
    background_ = background;
    selectAllOnFocus_ = selectAllOnFocus;
    normalFont_ = font;
    setParent(parent);
    setGeometry(rect);
    setMaxLength(maxLength > 0 ? maxLength : 32767);
    setFont(font);
    if (alignment) {
        setAlignment(alignment);
    }
    updateColours();
    show();
}

double MyDisplay::value()
{
    if (invalidShown_) {
        return DBL_MAX;
    }
    // Reading the entry clears the flag even when the text is no number, but not while the marker
    // shows.
    modified_ = false;
    double v = 0.0;
    return parseNumber(text(), v) ? v : DBL_MAX;
}

double MyDisplay::valueInRange(double min, double max)
{
    const double v = value();
    // Tested before the range, so text that is no number gets no marker, while 12 in a range of 1
    // to 10 does.
    if (v == DBL_MAX) {
        return v;
    }
    if (v < min || v > max) {
        showInvalid();
        return DBL_MAX;
    }
    return v;
}

void MyDisplay::setDisplayText(std::wstring_view text)
{
    if (invalidShown_) {
        hiddenText_ = qText(text);
    } else {
        setText(qText(text));
    }
}

std::wstring MyDisplay::displayText() const
{
    return wideText(invalidShown_ ? hiddenText_ : text());
}

void MyDisplay::showInvalid()
{
    // A second call must not go on, or the marker's word would be saved as the hidden text.
    if (invalidShown_) {
        return;
    }
    setFont(GuiResources::instance().font(GuiFont::Graph));
    hiddenText_ = text();
    setText(qText(CommonTexts.Invalid));
    end(false);
    startTimer(MarkerEnd, markerMs);
    startTimer(BlinkOff, blinkMs);
    invalidShown_ = true;
    updateColours();
}

void MyDisplay::hideInvalid()
{
    if (!invalidShown_) {
        return;
    }
    setFont(normalFont_);
    invalidShown_ = false;
    stopTimer(BlinkOff);
    // Either blink timer may be running; one left over would later write the marker over the
    // entry.
    stopTimer(BlinkOn);
    stopTimer(MarkerEnd);
    setText(hiddenText_);
    // Selected so that the next character typed replaces the rejected entry.
    selectAll();
    updateColours();
}

void MyDisplay::selectAllText()
{
    selectAll();
}

void MyDisplay::commitPending()
{
    // Read before deselect, which drops the selection: with the B of "AB" selected this is 2, so
    // the next letter goes behind B instead of replacing it. Callers clear pendingKey_ themselves.
    const int position = hasSelectedText() ? selectionEnd() : cursorPosition();
    deselect();
    setCursorPosition(position);
}

bool MyDisplay::preTranslateKey(KeyMessage& key)
{
    if (key.down) {
        // Repeated key-downs of a held letter key are swallowed; the LongPress timer alone paces
        // the letters.
        if (keyHeld_) {
            return true;
        }
        if (!SoftKeyBar::IsKeyEnabled(SoftKeyBar::active(), key.virtualKey)) {
            return true;
        }
        if (key.virtualKey == vk::F10) {
            SoftKeyBar::nextActivePage();
            return true;
        }
        if (key.virtualKey == vk::Up) {
            key.virtualKey = vk::Back;
        }
        const SoftKeyBar& set = SoftKeyBar::active();
        const int digit = softkeys::digitOfVirtualKey(key.virtualKey);
        // Page 0 types from the upper table. Page 1 types from the lower one only in a set of
        // three pages; in a set of two its digits go on as ordinary keys.
        if (digit >= 0 && (set.currentPage() == 0 || (set.currentPage() == 1 && set.pageCount() == 3))) {
            multiTapStep(digit, set.currentPage() == 1);
            return true;
        }
        // The pending letter stays selected here, so a following Back or Delete removes just that
        // letter.
        givePendingUp();
        switch (key.virtualKey) {
        case vk::Down:
            key.virtualKey = vk::Delete;
            break;
        case vk::F2:
            // Done after the Up-to-Back step above, so F2 goes on as a real Up and does not erase.
            key.virtualKey = vk::Up;
            break;
        case vk::F3:
            key.virtualKey = vk::Down;
            break;
        default:
            break;
        }
        return false;
    }
    if (pendingKey_ >= 0 && softkeys::digitOfVirtualKey(key.virtualKey) == pendingKey_) {
        stopTimer(LongPress);
        keyHeld_ = false;
        startTimer(Commit, commitMs);
        return true;
    }
    return false;
}

// Each call is one press. For a key with the letters ABC, the first press inserts A, the second
// replaces it with B, the third with C, and the fourth wraps through (2 + 1) % 3 = 0 back to A. A
// key with a single character has nothing to cycle, so it is inserted at once and left unselected.
void MyDisplay::multiTapStep(int digit, bool lowerTable)
{
    if (digit < 0 || digit > 9) {
        digit = 0;
    }
    const SoftKeyBar& set = SoftKeyBar::active();
    const KeyLetters& letters = (lowerTable ? set.lowerLetters() : set.upperLetters())[static_cast<size_t>(digit)];
    if (invalidShown_) {
        hideInvalid();
    }
    if (letters.count() == 1) {
        if (pendingKey_ >= 0) {
            commitPending();
        }
        insertAtCaret(qText(letters.cycle));
        pendingKey_ = -1;
        return;
    }
    stopTimer(Commit);
    if (digit == pendingKey_) {
        cyclePosition_ = letters.count() > 0 ? (cyclePosition_ + 1) % letters.count() : 0;
    } else {
        if (pendingKey_ >= 0) {
            commitPending();
        }
        pendingKey_ = digit;
        cyclePosition_ = 0;
    }
    pendingLowerTable_ = lowerTable;
    if (letters.count() > 0) {
        const int start = hasSelectedText() ? selectionStart() : cursorPosition();
        insertAtCaret(QString(QChar(static_cast<char16_t>(letters.cycle[static_cast<size_t>(cyclePosition_)]))));
        setSelection(start, 1);
    }
    keyHeld_ = true;
    startTimer(LongPress, firstLongPressMs);
}

void MyDisplay::insertAtCaret(const QString& text)
{
    modified_ = true;
    insert(text);
}

void MyDisplay::givePendingUp()
{
    stopTimer(Commit);
    stopTimer(LongPress);
    pendingKey_ = -1;
    keyHeld_ = false;
}

void MyDisplay::startTimer(Timer timer, int ms)
{
    // Without this an earlier timer would keep running after its id is overwritten.
    stopTimer(timer);
    timers_[timer] = QObject::startTimer(ms);
}

void MyDisplay::stopTimer(Timer timer)
{
    if (timers_[timer] != 0) {
        killTimer(timers_[timer]);
        timers_[timer] = 0;
    }
}

void MyDisplay::timerEvent(QTimerEvent* event)
{
    const int id = event->timerId();
    if (id == timers_[Commit]) {
        stopTimer(Commit);
        // With no key pending, the next press of the same key starts a new letter instead of
        // cycling.
        pendingKey_ = -1;
        commitPending();
    } else if (id == timers_[LongPress]) {
        stopTimer(LongPress);
        if (pendingKey_ >= 0) {
            keyHeld_ = false;
            multiTapStep(pendingKey_, pendingLowerTable_);
            stopTimer(LongPress);
            // multiTapStep has just armed the 2 s delay; the shorter one replaces it, so a held
            // ABC key shows A at 0, B at 2, C at 2.5 and A again at 3 seconds.
            startTimer(LongPress, nextLongPressMs);
        }
    } else if (id == timers_[MarkerEnd]) {
        hideInvalid();
    } else if (id == timers_[BlinkOff]) {
        stopTimer(BlinkOff);
        setText(QString());
        startTimer(BlinkOn, blinkMs);
    } else if (id == timers_[BlinkOn]) {
        stopTimer(BlinkOn);
        setText(qText(CommonTexts.Invalid));
        end(false);
        startTimer(BlinkOff, blinkMs);
    }
}

void MyDisplay::keyPressEvent(QKeyEvent* event)
{
    if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
        hideInvalid();
        modified_ = true;
    }
    QLineEdit::keyPressEvent(event);
}

void MyDisplay::mousePressEvent(QMouseEvent* event)
{
    if (hasFocus() || mouseFocusAllowed_) {
        QLineEdit::mousePressEvent(event);
    }
}

void MyDisplay::paintEvent(QPaintEvent* event)
{
    if (!multiLine_) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    QString text = QLineEdit::text();
    // QTextLayout breaks lines at the separator and not at a plain newline; swapping one character
    // for one keeps the caret and selection positions valid.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    constexpr int margin = 2;
    const int width = rect().width() - 2 * margin;
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    // The caret's line stays in sight: lines above it scroll out at the top.
    const QTextLine caretLine = layout.lineForTextPosition(cursorPosition());
    // A caret line at y 40, 20 high, in a field of 50 gives 60 - 48 = 12, so the text moves up by
    // 12; a line that fits gives 0.
    const qreal scroll = caretLine.isValid() ? std::max(0.0, caretLine.y() + caretLine.height() - (height() - margin)) : 0.0;
    const QPointF origin(margin, margin - scroll);
    QList<QTextLayout::FormatRange> selections;
    if (hasSelectedText()) {
        QTextLayout::FormatRange selected;
        selected.start = selectionStart();
        selected.length = static_cast<int>(selectedText().size());
        selected.format.setBackground(palette().color(QPalette::Highlight));
        selected.format.setForeground(palette().color(QPalette::HighlightedText));
        selections.append(selected);
    }
    painter.setPen(palette().color(QPalette::Text));
    layout.draw(&painter, origin, selections);
    if (hasFocus() && !hasSelectedText()) {
        layout.drawCursor(&painter, origin, cursorPosition(), 1);
    }
}

void MyDisplay::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    hideInvalid();
    if (selectAllOnFocus_) {
        selectAll();
    }
    updateColours();
    postFocus(false);
}

void MyDisplay::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    updateColours();
    repaint();
    postFocus(true);
}

void MyDisplay::postFocus(bool lost)
{
    // Queued rather than sent, so the parent reacts after this focus handler has returned.
    if (QWidget* parent = parentWidget()) {
        QCoreApplication::postEvent(parent,
            new PostedMessage(shellmsg::WM_ENTRY_FOCUS, reinterpret_cast<uintptr_t>(this), lost ? 1 : 0));
    }
}

// Depends on invalidShown_ and hasFocus(), so it has to run again after either changes.
void MyDisplay::updateColours()
{
    QPalette p = palette();
    const uint32_t text = invalidShown_ ? GuiResources::instance().scheme()[ColourScheme::TextError] : textColour_;
    p.setColor(QPalette::Text, toQColor(text));
    p.setColor(QPalette::Base, toQColor(hasFocus() ? focusBackground_ : background_));
    // Selected text on the screens' own highlight, which white text reads on.
    p.setColor(QPalette::Highlight, toQColor(GuiResources::instance().colour(FixedColour::Highlight)));
    p.setColor(QPalette::HighlightedText, Qt::white);
    setPalette(p);
}
