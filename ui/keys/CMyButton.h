#pragma once

#include <QRect>
#include <QWidget>

#include "ui/model/SoftKeyBar.h"

// One soft key on the screen: it shows its entry's picture or the plain key background, a label
// and a small second label, and turns touches into the key messages of the key beside it, so a
// touch acts like the physical key. Holding it repeats the key when its entry allows.
class CMyButton : public QWidget {
public:
    explicit CMyButton(QWidget* parent = nullptr);

    void create(QWidget* parent, softkeys::Column column, const QRect& rect, uint32_t virtualKey);
    void setEntry(const SoftKeyEntry& entry);
    const SoftKeyEntry& entry() const { return entry_; }
    uint32_t virtualKey() const { return virtualKey_; }
    // Where the label goes, from its size in the font.
    void layoutText();
    const QRect& textRect() const { return textRect_; }
    // Where a caption may lie on a key of the size: clear of the key's frame by a margin, and below
    // the start or stop symbol on a key that shows one.
    static QRect captionBand(QSize key, bool belowSymbol);
    // The one pixel size the captions of all keys are drawn in.
    void setCaptionPixelSize(int pixels);
    // The font the label is drawn in: the keys' caption size, or smaller for a label that does not
    // fit its key at that size.
    QFont labelFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void press();
    void releaseCapture();
    void stopTimers();
    QRect textBand() const;
    // The label, with the second label as a line below it.
    std::wstring shownLines() const;

    SoftKeyEntry entry_;
    softkeys::Column column_ = softkeys::Column::Left;
    uint32_t virtualKey_ = 0;
    QRect textRect_;
    int captionPixels_ = 0;
    int labelPixels_ = 0;
    bool captured_ = false;
    int holdTimer_ = 0;
    int repeatTimer_ = 0;
};
