#pragma once

#include <QLineEdit>

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/keys/KeyRouting.h"

// The instrument's entry field, operated from the keypad: on the keyboard pages of the soft keys
// the digit keys enter letters by repeated presses (multi-tap), the last page moves the caret, and
// a value out of range shows a blinking "INVALID" for a while.
class MyDisplay : public QLineEdit, public KeyFilter {
public:
    explicit MyDisplay(QWidget* parent = nullptr);

    // maxLength 0 or below: no limit.
    void create(QWidget* parent, const QFont& font, uint32_t textColour, uint32_t focusBackground,
        uint32_t background, int maxLength, const QRect& rect, bool selectAllOnFocus, Qt::Alignment alignment = {});
    // Line breaks in the text start new lines and long lines wrap, from the top of the field.
    void setMultiLine(bool multiLine)
    {
        multiLine_ = multiLine;
        update();
    }

    // The largest double while the marker shows or when the text is not exactly one number.
    double value();
    // As value(); outside [min, max] the marker shows and the result is the largest double.
    double valueInRange(double min, double max);
    bool isModified() const { return modified_; }

    // While the marker shows, only the hidden text changes; it comes back when the marker ends.
    void setDisplayText(std::wstring_view text);
    std::wstring displayText() const;
    void showInvalid();
    void hideInvalid();
    bool isInvalidShown() const { return invalidShown_; }

    void selectAllText();
    // The pending character stays: the caret moves behind it.
    void commitPending();
    int pendingKey() const { return pendingKey_; }

    bool preTranslateKey(KeyMessage& key) override;

protected:
    void timerEvent(QTimerEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    enum Timer { Commit, LongPress, MarkerEnd, BlinkOn, BlinkOff, TimerCount };

    void multiTapStep(int digit, bool lowerTable);
    void givePendingUp();
    void insertAtCaret(const QString& text);
    void startTimer(Timer timer, int ms);
    void stopTimer(Timer timer);
    void updateColours();
    void postFocus(bool lost);

    uint32_t textColour_ = 0;
    uint32_t focusBackground_ = 0;
    uint32_t background_ = 0;
    bool modified_ = false;
    bool selectAllOnFocus_ = false;
    bool mouseFocusAllowed_ = true;
    bool multiLine_ = false;
    QFont normalFont_;
    bool keyHeld_ = false;
    int pendingKey_ = -1;
    int cyclePosition_ = 0;
    bool pendingLowerTable_ = false;
    bool invalidShown_ = false;
    QString hiddenText_;
    int timers_[TimerCount] = {};
};
