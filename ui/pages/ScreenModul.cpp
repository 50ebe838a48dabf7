#include "ui/pages/ScreenModul.h"

#include <QPainter>

#include <cmath>

#include <fmt/printf.h>
#include <fmt/xchar.h>

#include "core/units/DisplayUnits.h"
#include "device/engine/CountDownTracker.h"
#include "device/engine/MeasEngine.h"
#include "text/sections/CommonTexts.h"
#include "text/sections/MenuTexts.h"
#include "text/sections/MoravTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/CTextEditDlg.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"
#include "ui/windows/CMyStatusBar.h"
#include "ui/windows/MeasCountDownWnd.h"
#include "ui/windows/MeasStatusPanel.h"

ScreenModul::ScreenModul() = default;

ScreenModul::~ScreenModul()
{
    deleteCountDown();
}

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

bool ScreenModul::setRunPanelKeys()
{
    MeasStatusPanel* panel = measStatusPanel();
    if (panel == nullptr || !panel->isRunning()) {
        return false;
    }
    panel->setRunKeys();
    return true;
}

bool ScreenModul::stopIfRunPanelShown()
{
    const MeasStatusPanel* panel = measStatusPanel();
    if (panel == nullptr || !panel->isRunning()) {
        return false;
    }
    stopMeasurement();
    return true;
}

bool ScreenModul::closeRunWindows()
{
    MeasStatusPanel* panel = measStatusPanel();
    if (panel == nullptr || !panel->isRunning()) {
        return false;
    }
    panel->closeRunWindows();
    return true;
}

void ScreenModul::showRunNotice(std::wstring_view text)
{
    if (MeasStatusPanel* panel = measStatusPanel()) {
        panel->showNotice(text);
    }
}

void ScreenModul::createCountDown()
{
    deleteCountDown();
    CMyStatusBar* bar = statusBar();
    if (bar == nullptr || bar->rowCount() == 0) {
        return;
    }
    // The middle third of the title row: the last row holds list titles and the run's status.
    const QRect row = bar->row(0).rect;
    auto* countDown = new MeasCountDownWnd();
    countDown->create(bar, QRect(row.left() + row.width() / 3, row.top() + 1, row.width() / 3, row.height() - 2),
        GuiResources::instance().colour(FixedColour::Cyan));
    countDown->init(CountDownTracker::instance().totalSeconds());
    countDown_ = countDown;
}

void ScreenModul::deleteCountDown()
{
    delete countDown_.data();
}

void ScreenModul::refreshCountDown()
{
    if (countDown_) {
        countDown_->refresh(CountDownTracker::instance().shownSeconds());
    }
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
