/*
 * Shows the level against its reference, the oil bar, the advice text and the spectrum of one
 * lubrication run. Both refreshes poll the measurement first; the timer's one goes on only for a
 * new result, while the full one redraws everything and puts the state on Refreshed. A change of
 * state picks text and pictures and restarts the blinking, which then runs on a timer of its own.
 */
#include "module/lubrication/page/WndLubri.h"

#include <QTimerEvent>

#include <cmath>

#include "core/buffer/DataBufferSpec.h"
#include "core/buffer/DataBufferStatic.h"
#include "core/util/Printf.h"
#include "graph/CGraphDisplay.h"
#include "graph/CGraphOil.h"
#include "graph/CGraphSpectrum.h"
#include "graph/model/OilMeter.h"
#include "text/format/NumberText.h"
#include "text/format/UnitText.h"
#include "text/sections/LubriTexts.h"
#include "ui/model/ColourScheme.h"
#include "ui/resources/GuiResources.h"

WndLubri::WndLubri(LubriMeasurement& measurement, QWidget* parent)
    : RunView(parent)
    , measurement_(measurement)
{
    // The measurement must have been set up already, as its node and both buffers are used here.
    const k6200::MeasParams& params = measurement_.levelNode().content.measurement()->params;
    unitText_ = unitLabelText(measurement_.levelBuffer().getUnit(0), params.getDetectType(), nullptr, false, false,
        false, nullptr);
    value_ = new CGraphDisplay(this);
    value_->shrinkToFit = true;
    value_->alignment = Qt::AlignCenter;
    bar_ = new CGraphOil(this);
    bar_->loadPictures();
    stateBox_ = new CGraphDisplay(this);
    stateBox_->alignment = Qt::AlignCenter;
    spectrum_ = new CGraphSpectrum();
    spectrum_->Attach(this, &measurement_.spectrumBuffer());
}

const std::wstring& WndLubri::valueText() const { return value_->text(); }

const std::wstring& WndLubri::stateText() const { return stateBox_->text(); }

void WndLubri::resizeEvent(QResizeEvent*)
{
    const int line = value_->heightForLines(1);
    const int w = width();
    value_->setGeometry(0, 0, w, line);
    // With a line of 40 pixels the value takes 0 to 40, the bar 40 to 120, the state text starts
    // at 120 and the spectrum gets what is left, at least 0.
    bar_->setGeometry(0, line, w, 2 * line);
    stateBox_->setGeometry(0, 3 * line, w, stateBox_->heightForLines(1));
    const int spectrumTop = 3 * line + stateBox_->heightForLines(1);
    spectrum_->showAt(QRect(0, spectrumTop, w, std::max(0, height() - spectrumTop)), 0);
    refreshAll();
}

std::wstring WndLubri::levelText() const
{
    if (!measurement_.hasValue()) {
        return printfText(L"- %s", unitText_);
    }
    // Adding 0.5 before the cast rounds to the nearest percent, so 69.6 shows as 70.
    return printfText(L"%s %s / %d%% %s %s %s", graphNumberText(measurement_.level()), unitText_,
        static_cast<int>(measurement_.ratio() + 0.5), LubriTexts.Of.str(), graphNumberText(measurement_.reference()),
        unitText_);
}

void WndLubri::refreshAll()
{
    measurement_.poll();
    // The new-result mark is not cleared here, so a level polled just now still gets its real
    // state at the next timer refresh.
    decide(true);
    // The mask keeps the colour index within 0 to 3.
    value_->textColour = GuiResources::instance().scheme().channel(measurement_.channel() & 3);
    value_->setText(levelText());
    bar_->setValue(measurement_.ratio());
    bar_->drawMeter();
    showState();
    spectrum_->Reload();
    update();
}

void WndLubri::refresh()
{
    measurement_.poll();
    if (!measurement_.newResult()) {
        return;
    }
    decide(false);
    value_->setTextIfChanged(levelText());
    bar_->setValue(measurement_.ratio());
    bar_->drawMeter();
    spectrum_->refresh();
    measurement_.clearNewResult();
}

void WndLubri::decide(bool refreshAll)
{
    // Set before the early return, since the level can cross the low limit without a change of
    // state.
    bar_->setLow(measurement_.level() < lubri::lowLevelG);
    const lubri::State state
        = lubri::decideState(refreshAll, measurement_.hasValue(), measurement_.level(), measurement_.reference());
    // An unchanged state keeps its timer and dots, so new levels do not disturb the blinking.
    if (state == state_) {
        return;
    }
    state_ = state;
    // The old timer has the old period, for example 600 ms when Grease turns into GreaseFast with
    // 200 ms.
    if (blinkTimer_ != 0) {
        killTimer(blinkTimer_);
        blinkTimer_ = 0;
    }
    dots_ = 0;
    switch (state) {
    case lubri::NoValue:
        text_ = nullptr;
        bar_->choosePictures(OilPictureSet::None);
        break;
    // Text and pictures stay, so the advice is still readable after a run ends; only the dots and
    // the blinking stop.
    case lubri::Refreshed:
        break;
    default:
        // Both grease states share one text and differ in their pictures and blink period.
        text_ = state == lubri::Greased ? &LubriTexts.Greased : &LubriTexts.Grease;
        bar_->choosePictures(oilPicturesForState(state));
        break;
    }
    if (const int period = lubri::blinkPeriodMs(state); period > 0) {
        blinkTimer_ = startTimer(period);
    }
    showState();
}

void WndLubri::showState()
{
    std::wstring text = text_ != nullptr ? text_->str() : std::wstring();
    text.append(static_cast<size_t>(dots_), L'.');
    stateBox_->setTextIfChanged(text);
    bar_->drawPicture(dots_);
}

void WndLubri::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != blinkTimer_) {
        QWidget::timerEvent(event);
        return;
    }
    // The dots go from 0 to 4 and start again, so a full round takes 1 s at 200 ms and 3 s at 600
    // ms.
    dots_ = (dots_ + 1) % 5;
    showState();
}
