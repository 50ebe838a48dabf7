/*
 * Gives module pages the shared parts of a measurement run: the engine, a timer to watch it, a
 * notice, a count-down and the soft keys that fit the state. Speed detection comes in two halves.
 * startSpeedDetection picks a channel, creates the result buffer and the engine, and starts both
 * the run and the timer; the page watches that timer and then calls finishSpeedDetection, which
 * reads the spectrum, asks the user where needed and clears the run. The engine works on a buffer
 * owned by speedMeasurement_, so the destructor and clearRunObjects release the engine first.
 */
#include "ui/pages/ScreenModul.h"

#include <QPainter>

#include <cmath>

#include "core/buffer/DataBufferSpec.h"
#include "core/buffer/PrivateMeasurements.h"
#include "core/instrument/InstrumentState.h"
#include "core/measure/MeasParams.h"
#include "core/units/DisplayUnits.h"
#include "core/util/Printf.h"
#include "device/engine/MeasEngine.h"
#include "device/ftdi/FtdiLibrary.h"
#include "text/sections/CommonTexts.h"
#include "text/sections/MenuTexts.h"
#include "text/sections/MessagesTexts.h"
#include "text/sections/MoravTexts.h"
#include "text/sections/SpeedDetectionTexts.h"
#include "ui/dialogs/BusyNotice.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/CTextEditDlg.h"
#include "ui/dialogs/DlgSelectSpeed.h"
#include "ui/model/SpeedDetection.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"
#include "ui/windows/CMyStatusBar.h"
#include "ui/windows/MeasCountDownWnd.h"
#include "ui/windows/MeasStatusPanel.h"

namespace {

// Eight ticks a second.
constexpr int runTimerMs = 125;

} // namespace

// Defined here and not in the header, because the unique_ptr members need the complete engine and
// measurement types, which the header just declares.
ScreenModul::ScreenModul() = default;

ScreenModul::~ScreenModul()
{
    deleteCountDown();
    // Its windows belong to the main window and would stay over the next page.
    destroyMeasStatusPanel();
    // The engine's processors write into the detection's buffer: the engine goes first.
    runEngine_.reset();
    // The QPointer turns null if the notice was already destroyed elsewhere, and deleting null
    // does nothing.
    delete notice_.data();
    speedMeasurement_.reset();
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

RunInputs ScreenModul::makeRunInputs()
{
    return RunInputs::current();
}

void ScreenModul::setRunEngine(std::unique_ptr<MeasEngine> engine)
{
    // The page takes ownership; an engine it still held is destroyed by this assignment.
    runEngine_ = std::move(engine);
}

std::unique_ptr<MeasEngine> ScreenModul::makeRunEngine()
{
    return std::make_unique<MeasEngine>();
}

FtdiDriver& ScreenModul::unitDriver() const
{
    return FtdiLibrary::instance();
}

bool ScreenModul::signalBoardReady() const
{
    // The driver matters only with a configured hardware unit; without one the page counts as
    // ready even if no driver is loaded.
    if (k6200::InstrumentState::instance().hasHardwareUnit() && !unitDriver().isLoaded()) {
        showMessage(MessagesTexts.SignalBoardNotConnected);
        return false;
    }
    return true;
}

void ScreenModul::clearRunObjects()
{
    runEngine_.reset();
    speedMeasurement_.reset();
    delete notice_.data();
    // 0 stands for no timer. Resetting it lets the next detection start a new one and keeps
    // runTimerId() from naming a dead timer.
    if (runTimer_ != 0) {
        killTimer(runTimer_);
        runTimer_ = 0;
    }
    // Comes last so that the page's overrides see the state without a run. Both calls are virtual,
    // so this method is not for use in the destructor, where the overrides of the page are already
    // gone.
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

bool ScreenModul::setProjectMenuKeys(
    const LocalizedText* f5, bool f5Enabled, const LocalizedText& f7, bool f7Enabled, bool projectOpen)
{
    SoftKeyBar& keys = SoftKeyBar::normal();
    // While measuring, the keys are just switched off and their labels are not touched; the other
    // branch sets the labels again after the run.
    if (isMeasuring()) {
        for (int key : { softkeys::F5Key, softkeys::F6Key, softkeys::F7Key, softkeys::F8Key, softkeys::F9Key }) {
            keys.setKeyEnabled(key, false);
        }
    } else {
        if (f5 != nullptr) {
            keys.setKey(softkeys::F5Key, KeyPictureId::None, f5, f5Enabled);
        } else {
            keys.setKeyEnabled(softkeys::F5Key, false);
        }
        keys.setKey(softkeys::F6Key, KeyPictureId::None, &MenuTexts.Sensors, true);
        keys.setKey(softkeys::F7Key, KeyPictureId::None, &f7, f7Enabled);
        keys.setKey(softkeys::F8Key, KeyPictureId::None, &MenuTexts.Global, true);
        keys.setKey(softkeys::F9Key, KeyPictureId::None, projectOpen ? &MenuTexts.CloseProject : &MenuTexts.MainScreen, true);
    }
    // Has to follow the page's own keys, because an open menu or list replaces some of them.
    return setOpenMenuOrListKeys();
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

void ScreenModul::createCountDown(const MeasEngine& engine)
{
    // Runs before the early return, so without a usable status bar countDown_ ends up null and
    // refreshCountDown does nothing.
    deleteCountDown();
    CMyStatusBar* bar = statusBar();
    if (bar == nullptr || bar->rowCount() == 0) {
        return;
    }
    // The middle third of the title row: the last row holds list titles and the run's status.
    const QRect row = bar->row(0).rect;
    auto* countDown = new MeasCountDownWnd();
    // A title row at 0, 0 that is 900 wide and 30 high gives a window at x 300, y 1, 300 wide and
    // 28 high: one pixel stays free above and below.
    countDown->create(bar, QRect(row.left() + row.width() / 3, row.top() + 1, row.width() / 3, row.height() - 2),
        GuiResources::instance().colour(FixedColour::Cyan));
    countDown->init(engine.countDown().totalSeconds());
    countDown_ = countDown;
}

void ScreenModul::deleteCountDown()
{
    // The QPointer clears itself with the object, so a second call is harmless and countDown()
    // gives null afterwards.
    delete countDown_.data();
}

void ScreenModul::refreshCountDown(const MeasEngine* engine)
{
    if (countDown_ && engine != nullptr) {
        countDown_->refresh(engine->countDown().shownSeconds());
    }
}

void ScreenModul::onEnter()
{
    SoftKeyBar::normal().setKey(softkeys::F9Key, KeyPictureId::None, &MenuTexts.MainScreen, true);
    setFocus();
}

void ScreenModul::enterKeyboardMode()
{
    // The flag pairs each activate with one restore, however often a page enters or leaves the
    // mode.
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
    // Display value = base value x factor. With a factor of 60, a speed of 25 is offered as
    // 1500.000, and an entry of 3000 comes back as 50. A speed of 0 or below starts with an empty
    // field.
    const double factor = k6200::speedUnitFactor();
    const std::wstring title = printfText(std::wstring_view(L"%s [%s]"), std::wstring(MoravTexts.EnterSpeed), unit);
    std::wstring text = speed > 0 ? printfText(std::wstring_view(L"%.3f"), speed * factor) : std::wstring();
    for (;;) {
        CTextEditDlg entry(title, text, 0, {}, true, MoravTexts.EnterSpeedWarning);
        if (entry.runModal() != 1) {
            speed = 0;
            return false;
        }
        const double entered = std::abs(entry.number());
        // Compared in base units, so the limit is the same whichever display unit is set; with a
        // factor of 60 the message names 6000000.
        if (entered / factor <= maxSpeed) {
            speed = entered / factor;
            return true;
        }
        // Keeps what the user typed, so the next round offers it for correction.
        text = entry.text();
        // Both in the unit the user typed in.
        showTooLargeMessage(CommonTexts.Speed, printfText(std::wstring_view(L"%g %s"), entered, unit),
            printfText(std::wstring_view(L"%.0f %s"), maxSpeed * factor, unit));
    }
}

bool ScreenModul::startSpeedDetection(
    const std::vector<const k6200::TreeNode*>& nodes, std::vector<std::wstring>& reasons)
{
    if (runSpeedDetection(nodes, reasons)) {
        return true;
    }
    showMessageLines(SpeedDetectionTexts.SpeedCouldNotBeDetected, reasons);
    // A failed start can leave the notice, the buffer and an opened engine behind, depending on
    // the step that failed; this removes whatever exists.
    clearRunObjects();
    return false;
}

bool ScreenModul::runSpeedDetection(const std::vector<const k6200::TreeNode*>& nodes, std::vector<std::wstring>& reasons)
{
    delete notice_.data();
    notice_ = new CNotifyWnd(SpeedDetectionTexts.SpeedDetection, false, false);
    k6200::MeasParams params;
    // Nothing is created for the run until a channel is found; on failure just the notice is up,
    // and the caller clears it.
    if (!prepareSpeedDetection(nodes, params, reasons)) {
        return false;
    }
    speedMeasurement_ = std::make_unique<k6200::PrivateMeasurements>();
    speedMeasurement_->add(params);
    setRunEngine(makeRunEngine());
    MeasEngine& engine = *runEngine_;
    if (!engine.open(makeRunInputs(), reasons)) {
        return false;
    }
    engine.setUnitsTriggerMode(0);
    engine.setUnitsStopMode(0);
    int32_t status = 0;
    std::vector<std::wstring> warnings;
    // Each step runs only if the one before succeeded. start() gets no list to fill, so when it
    // alone fails, the message shows just the reasons collected earlier.
    if (!engine.addBuffer(&speedMeasurement_->buffer(0), status, reasons, warnings) || !engine.prepare(reasons)
        || !engine.start()) {
        return false;
    }
    // Started last, so a failed start begins no timer; one that is already running is kept.
    if (runTimer_ == 0) {
        runTimer_ = startTimer(runTimerMs);
    }
    return true;
}

bool ScreenModul::prepareSpeedDetection(
    const std::vector<const k6200::TreeNode*>& nodes, k6200::MeasParams& params, std::vector<std::wstring>& reasons)
{
    return speedDetection::prepare(nodes, params, reasons);
}

k6200::DataBuffer* ScreenModul::speedDetectionBuffer() const
{
    return speedMeasurement_ ? &speedMeasurement_->buffer(0) : nullptr;
}

bool ScreenModul::finishSpeedDetection(bool& found, double& speed)
{
    // Evaluated before the clearing, because the spectrum that the reading and the selection
    // dialog use belongs to speedMeasurement_.
    const bool result = evaluateSpeedDetection(found, speed);
    clearRunObjects();
    return result;
}

bool ScreenModul::evaluateSpeedDetection(bool& found, double& speed)
{
    found = false;
    // A missing measurement and a buffer of another type both give null here. This return and the
    // one for NoResult leave the caller's speed as it was, while a cancelled dialog sets it to 0.
    auto* spectrum = dynamic_cast<k6200::DataBufferSpec*>(speedDetectionBuffer());
    if (spectrum == nullptr) {
        return false;
    }
    const speedDetection::Reading reading = speedDetection::read(*spectrum);
    switch (reading.kind) {
    case speedDetection::Reading::NoResult:
        return false;
    case speedDetection::Reading::Tacho:
        found = true;
        speed = reading.speed;
        return true;
    case speedDetection::Reading::Faulty:
        // The caller's speed becomes the suggestion in the entry dialog. found stays false, so a
        // true result without found means a speed the user gave.
        showSpeedNotDetected(reading.reason);
        return enterSpeed(speed);
    case speedDetection::Reading::Peaks:
        break;
    }
    return chooseDetectedSpeed(speed, reading.candidates, spectrum);
}

bool ScreenModul::chooseDetectedSpeed(double& speed, const std::vector<double>& candidates, k6200::DataBuffer* spectrum)
{
    DlgSelectSpeed dialog(candidates.begin(), candidates.end(), SpeedToStr { 4, 1 },
        printfText(std::wstring_view(L"%s [%s]"), std::wstring(SpeedDetectionTexts.SpeedEntryRequired),
            k6200::speedUnitName()),
        spectrum);
    if (dialog.runModal() != 1) {
        speed = 0;
        return false;
    }
    const auto chosen = dialog.selectedPosition();
    // The end position means that no peak was picked, and the user types the speed instead. The
    // dialog works with positions in candidates, so the list must not change while it is open.
    if (chosen != candidates.end()) {
        speed = *chosen;
        return true;
    }
    return enterSpeed(speed);
}

void ScreenModul::showSpeedNotDetected(std::wstring_view reason)
{
    showMessage(SpeedDetectionTexts.SpeedCouldNotBeDetected, reason);
}

void ScreenModul::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A plain background for module pages that do not paint their own.
    painter.fillRect(rect(), toQColor(GuiResources::instance().colour(FixedColour::DialogBackground)));
}
