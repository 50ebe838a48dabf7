#pragma once

// The lubrication window: the level against its reference, the level bar with the oiler that says
// whether to keep greasing, the state text, and the spectrum of the channel.

#include <string>

#include "module/common/page/RunView.h"
#include "module/lubrication/model/LubriMeasurement.h"

class CGraphDisplay;
class CGraphOil;
class CGraphSpectrum;
class LocalizedText;

class WndLubri : public RunView {
public:
    WndLubri(LubriMeasurement& measurement, QWidget* parent);

    // Everything shown anew (start, resize, settings, end of a run).
    void refreshAll() override;
    // The page's timer: a new level, when one came.
    void refresh() override;

    lubri::State state() const { return state_; }
    const std::wstring& valueText() const;
    const std::wstring& stateText() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void decide(bool refreshAll);
    std::wstring levelText() const;
    void showState();

    LubriMeasurement& measurement_;
    std::wstring unitText_;
    CGraphDisplay* value_ = nullptr;
    CGraphOil* bar_ = nullptr;
    CGraphDisplay* stateBox_ = nullptr;
    CGraphSpectrum* spectrum_ = nullptr;
    lubri::State state_ = lubri::NoValue;
    const LocalizedText* text_ = nullptr;
    int dots_ = 0;
    int blinkTimer_ = 0;
};
