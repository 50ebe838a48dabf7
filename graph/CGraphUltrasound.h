#pragma once

// The level and shock-factor display of the ultrasound listening page: each value as text above
// a bar with its scale (the level linear in dB, the shock factor logarithmic over 1..1000).

#include "device/audio/UltrasoundHeterodyne.h"
#include "graph/QtGraphCanvas.h"
#include "graph/model/SignalWindowDynamic.h"
#include "graph/model/ValueWidgets.h"
#include "ui/windows/WindowBases.h"

class CGraphUltrasound : public CWndDoubleBuffer {
public:
    explicit CGraphUltrasound(QWidget* parent = nullptr);

    void setReadout(const UltrasoundReadout& readout);
    void clearReadout();
    // Lays the level scale (dB) and the shock scale out over the bars.
    void setLevelScale(double minimum, double maximum);
    int preferredHeight() const;

    bool warningLine = true;
    // The texts of the last drawing.
    const std::wstring& levelText() const { return levelText_; }
    const std::wstring& shockText() const { return shockText_; }

protected:
    void onResize(int cx, int cy) override;
    void drawBuffer(QPainter& painter) override;

private:
    void layoutScales();
    // The notice of a faulty reading, or the label, value and bar of one quantity.
    void drawQuantity(Canvas& canvas, const PixelRect& notice, const PixelRect& bar, const GraphAxis& axis,
        std::wstring_view label, const std::wstring& value, std::wstring_view unit, int fillEnd);

    UltrasoundReadout readout_;
    PixelRect levelNotice_;
    PixelRect levelBar_;
    PixelRect shockNotice_;
    PixelRect shockBar_;
    double levelMinimum_ = 0.0;
    double levelMaximum_ = 120.0;
    LevelScale levelScale_;
    SignalWindowDynamic scales_;
    GraphAxis shockAxis_;
    std::wstring levelText_;
    std::wstring shockText_;
    QtTextMeasure measure_;
};
