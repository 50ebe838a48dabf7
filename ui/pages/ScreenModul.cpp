#include "ui/pages/ScreenModul.h"

#include <QPainter>

#include <cmath>

#include <fmt/printf.h>
#include <fmt/xchar.h>

#include "core/units/DisplayUnits.h"
#include "device/engine/MeasEngine.h"
#include "text/sections/CommonTexts.h"
#include "text/sections/MenuTexts.h"
#include "text/sections/MoravTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/CTextEditDlg.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"

ScreenModul::ScreenModul() = default;

ScreenModul::~ScreenModul() = default;

bool ScreenModul::onSpaceKey()
{
    if (runEngine_) {
        if (runEngine_->paused()) {
            runEngine_->resume();
        } else {
            runEngine_->pause();
        }
    }
    return false;
}

void ScreenModul::setRunEngine(std::unique_ptr<MeasEngine> engine)
{
    runEngine_ = std::move(engine);
}

void ScreenModul::clearRunObjects()
{
    runEngine_.reset();
    updateSoftKeys();
    updateStatusBar();
}

void ScreenModul::onEnter()
{
    SoftKeyBar::normal().setKey(softkeys::F9Key, KeyPictureId::None, &MenuTexts.MainScreen, true);
    setFocus();
}

void ScreenModul::enterKeyboardMode()
{
    if (keyboardMode_) {
        return;
    }
    keyboardSwitcher_.activate();
    SoftKeyBar::keyboard().buildNumericKeyboard(true);
    keyboardMode_ = true;
}

void ScreenModul::leaveKeyboardMode()
{
    if (keyboardMode_) {
        keyboardSwitcher_.restore();
        keyboardMode_ = false;
    }
}

bool ScreenModul::enterSpeed(double& speed)
{
    const std::wstring unit = k6200::speedUnitName();
    const double factor = k6200::speedUnitFactor();
    const std::wstring title = fmt::sprintf(std::wstring_view(L"%s [%s]"), std::wstring(MoravTexts.EnterSpeed), unit);
    std::wstring text = speed > 0 ? fmt::sprintf(std::wstring_view(L"%.3f"), speed * factor) : std::wstring();
    for (;;) {
        CTextEditDlg entry(title, text, 0, {}, true, MoravTexts.EnterSpeedWarning);
        if (entry.runModal() != 1) {
            speed = 0;
            return false;
        }
        const double entered = std::abs(entry.number());
        if (entered / factor <= maxSpeed) {
            speed = entered / factor;
            return true;
        }
        text = entry.text();
        // Both in the unit the user typed in.
        showTooLargeMessage(CommonTexts.Speed, fmt::sprintf(std::wstring_view(L"%g %s"), entered, unit),
            fmt::sprintf(std::wstring_view(L"%.0f %s"), maxSpeed * factor, unit));
    }
}

void ScreenModul::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(GuiResources::instance().colour(FixedColour::DialogBackground)));
}
