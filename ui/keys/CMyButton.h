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
    // The largest pixel size, from largest down to smallest, at which the label fits its band;
    // smallest when none does.
    int fittingPixelSize(int largest, int smallest) const;
    // A row of keys draws its labels no larger than the size that fits every label of the row.
    void setLabelPixelSizeLimit(int pixels);
    // The font the label is drawn in.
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

    SoftKeyEntry entry_;
    softkeys::Column column_ = softkeys::Column::Left;
    uint32_t virtualKey_ = 0;
    QRect textRect_;
    int labelPixelSizeLimit_ = 0;
    bool captured_ = false;
    int holdTimer_ = 0;
    int repeatTimer_ = 0;
};
