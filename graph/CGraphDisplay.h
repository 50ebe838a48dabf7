#pragma once

// A small text box: one text, optionally framed, whose font can shrink until the text fits; and a
// row of three of them (label, value, unit). The bump test, fault-source, lubrication and
// self-test pages show their read-outs in them.

#include <QFont>

#include <cstdint>
#include <string>

#include "ui/windows/WindowBases.h"

class CGraphDisplay : public CWndDoubleBuffer {
public:
    explicit CGraphDisplay(QWidget* parent = nullptr);

    void setText(std::wstring text);
    // Redraws only for a different text.
    void setTextIfChanged(const std::wstring& text);
    const std::wstring& text() const { return text_; }
    // n lines of the box's font and the margins.
    int heightForLines(int n) const;
    // The text drawn by the last draw ("-" when a shrinking box is too small even in the smallest font).
    const std::wstring& shownText() const { return shown_; }
    int redrawCount() const { return redraws_; }

    bool shrinkToFit = false;
    bool framed = true;
    bool hidden = false;
    uint32_t textColour;
    QFont font;
    int alignment = Qt::AlignVCenter;

protected:
    void onResize(int cx, int cy) override;
    void drawBuffer(QPainter& painter) override;
    // Any timer ends the blank time: the text shows again.
    void timerEvent(QTimerEvent* event) override;

private:
    void refresh();

    std::wstring text_;
    std::wstring shown_;
    int redraws_ = 0;
};

class CGraphDisplayRow {
public:
    // Label and value right-aligned, unit left-aligned, one line each; the value shrinks to fit.
    void create(QWidget* parent, const std::wstring& label, const std::wstring& unit);
    void place(int x0, int x1, int x2, int x3, int top, int bottom);
    void setTextColour(uint32_t colour);
    void setFont(const QFont& font);
    void setValue(const std::wstring& text);

    CGraphDisplay* label = nullptr;
    CGraphDisplay* value = nullptr;
    CGraphDisplay* unit = nullptr;
};
