/*
 * Drives a listening run on AC input 0 with the probe's own sensor settings and shows a level
 * readout above a time curve. Each timer tick takes one readout from the engine, hands it to the
 * level graph and copies its signal into timeBuffer_, which the time graph is attached to; the
 * buffer is locked while its contents are read or changed here. Entering the page puts the probe's
 * sensor in place of the user's, and the destructor puts the user's back. The engine outlives a
 * stop request: a run is cleared away in onMeasurementFinished(), or in deleteRun() when the page
 * closes.
 */
#include "module/service/page/ScreenModulUltrasound.h"

#include <QTimerEvent>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "core/buffer/DataBufferTime.h"
#include "core/instrument/InstrumentState.h"
#include "core/log/Log.h"
#include "core/settings/ModuleSettings.h"
#include "core/util/Printf.h"
#include "device/audio/MeasEngineStethoscope.h"
#include "device/audio/SpeakerMute.h"
#include "device/ftdi/FtdiLibrary.h"
#include "device/usb/UsbUnitTable.h"
#include "module/service/page/UltrasoundDlg.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/MenuTexts.h"
#include "text/sections/MessagesTexts.h"
#include "text/sections/ModulsTexts.h"
#include "text/sections/StethoscopeTexts.h"
#include "text/sections/UltrasoundTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/keys/BtnWindows.h"
#include "ui/model/MessageAnswers.h"
#include "ui/model/ShellMessages.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/model/VirtualKeys.h"
#include "ui/windows/CMyStatusBar.h"
#include "ui/windows/MainWindow.h"
#include "ui/windows/MeasStatusPanel.h"

namespace {

// Gives eight readouts a second.
constexpr int tickMs = 125;
constexpr int32_t lowestGain = -50;
constexpr int32_t highestGain = 100;

// Returns a reference, not a copy, so an assignment through it changes the live settings directly.
UltrasoundSettings& settings() { return ModuleSettings::live().ultrasound; }

} // namespace

ScreenModulUltrasound::ScreenModulUltrasound()
    : ScreenModulUltrasound(FtdiLibrary::instance(), UsbUnitTable::instance(), AudioOutput::defaultSink(),
          ScreenModulStethoscope::SpeakerSwitch { getSpeakerMute, setSpeakerMute })
{
}

ScreenModulUltrasound::ScreenModulUltrasound(FtdiDriver& driver, const UsbUnitTable& units,
    AudioOutput::SinkFactory sinks, ScreenModulStethoscope::SpeakerSwitch speaker)
    : driver_(driver)
    , units_(units)
    , sinks_(std::move(sinks))
    , speaker_(std::move(speaker))
{
    timeNode_.initDefaultMeasurement();
    timeNode_.id = 1;
    k6200::MeasParams& params = timeNode_.content.measurement()->params;
    // Replaces the whole parameter set, so it has to come before the setters below.
    params = k6200::MeasParams(k6200::DataTypeTime);
    const uint8_t channel = 0;
    const float fmin = 10000.0f;
    const float fmax = 90000.0f;
    const uint32_t samples = 65536;
    const uint8_t averages = 1;
    const k6200::Unit pascal(k6200::UnitPascal, k6200::PrefixNone);
    params.setChannel1(&channel);
    params.setBandFmin(&fmin);
    params.setBandFmax(&fmax);
    params.setSampleCount(&samples);
    params.setAverageCount(&averages);
    params.setUnit(&pascal);
    // Created last, when the node already describes the measurement. The DataTypeTime chosen above
    // is what timerEvent() relies on when it casts this buffer to DataBufferTime.
    timeBuffer_ = k6200::CreateDataBuffer(&timeNode_);
}

ScreenModulUltrasound::~ScreenModulUltrasound()
{
    deleteRun();
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    // userSensor_ is filled only if onEnter() found a configured sensor for input 0; otherwise
    // there is nothing to put back.
    if (userSensor_) {
        // What the user set for the probe while here stays the probe's.
        if (state.hasHardwareUnit()) {
            if (const k6200::SensorAC* probe = state.configuredAcSensor(0)) {
                settings().sensor = *probe;
            }
        }
        // Input 0 holds the probe's sensor up to this point, so saving it has to come first. Both
        // settings are restored because onEnter() replaced both.
        state.setConfiguredAcSensor(0, *userSensor_);
        state.setAcSensor(0, *userSensor_);
    }
    delete time_.data();
    delete level_.data();
}

void ScreenModulUltrasound::onEnter()
{
    ScreenModul::onEnter();
    level_ = new CGraphUltrasound(this);
    level_->setLevelScale(settings().dbMin, settings().dbMax);
    level_->show();
    time_ = new CGraphTime();
    // The graph keeps working on this one buffer, so later code refills or resets the buffer in
    // place and does not replace it.
    time_->Attach(this, timeBuffer_.get());
    time_->SetActive(true, true);
    layoutView();
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    state.clearSensorTexts();
    // The user's sensor must be remembered before the two calls below overwrite it.
    if (const k6200::SensorAC* own = state.configuredAcSensor(0)) {
        userSensor_ = *own;
    }
    state.setConfiguredAcSensor(0, settings().sensor);
    state.setAcSensor(0, settings().sensor);
    // Sent only after both sensor settings have changed, so that the units are set up for the
    // probe.
    sendChannelSetupToUnits();
    updateSoftKeys();
    updateStatusBar();
}

void ScreenModulUltrasound::onLeave()
{
    // Only the run ends here; the probe's sensor stays in place until the destructor.
    deleteRun();
    BtnWindows::instance().setKeyCaptionsVisible(false);
}

bool ScreenModulUltrasound::openMenu3()
{
    // The settings stay closed during a run, matching the disabled settings key, but the key press
    // still counts as handled.
    if (!isMeasuring()) {
        openSettings();
    }
    return true;
}

bool ScreenModulUltrasound::onF2Key()
{
    if (!time_) {
        return true;
    }
    // Goes back to the full time span and clears autoScaled_, so that autoScale() applies its
    // wider first range again.
    time_->view().start() = time_->view().fullStart();
    time_->view().end() = time_->view().fullEnd();
    autoScaled_ = false;
    // Reloading sets the graph up from the buffer again: the scale comes after it.
    time_->Reload();
    autoScale();
    time_->redraw();
    return true;
}

bool ScreenModulUltrasound::onEnterKey()
{
    if (closeRunWindows()) {
        return true;
    }
    // After a stop request engine_ is still set, so Enter cannot start a second run before the
    // first one has been cleared away.
    if (engine_) {
        stopMeasurement();
    } else {
        start();
    }
    return true;
}

bool ScreenModulUltrasound::onEscKey()
{
    // Esc has no other use on this page and is reported as handled whether or not a panel was
    // there.
    stopIfRunPanelShown();
    return true;
}

bool ScreenModulUltrasound::onArrowKey(uint32_t key)
{
    switch (key) {
    case vk::Left:
        AudioOutput::setGain(AudioOutput::gain() + 1);
        break;
    case vk::Right:
        AudioOutput::setGain(AudioOutput::gain() - 1);
        break;
    case vk::Up:
        if (speaker_.set) {
            speaker_.set(!muted());
        }
        break;
    default:
        break;
    }
    updateSoftKeys();
    return true;
}

void ScreenModulUltrasound::onSettingsChanged()
{
    if (level_) {
        level_->redraw();
    }
    layoutView();
}

bool ScreenModulUltrasound::muted() const
{
    bool state = false;
    // The order of the tests matters: state is looked at only after the getter exists and has
    // returned 0. Any failure reads as not muted.
    return speaker_.get && speaker_.get(state) == 0 && state;
}

void ScreenModulUltrasound::updateSoftKeys()
{
    // Whatever covers the page gets the keys: first the run panel, then a menu, then a list.
    if (setRunPanelKeys()) {
        return;
    }
    if (menu() != nullptr) {
        setMenuSoftKeys();
        return;
    }
    if (list() != nullptr) {
        setListSoftKeys();
        return;
    }
    SoftKeyBar& keys = SoftKeyBar::normal();
    const bool listening = isMeasuring();
    keys.setKeyText(softkeys::F5Key, KeyPictureId::None, L"", false);
    keys.setKey(softkeys::F6Key, KeyPictureId::None, &MenuTexts.Sensors, !listening);
    keys.setKey(softkeys::F7Key, KeyPictureId::None, &UltrasoundTexts.UltrasoundSettings, !listening);
    keys.setKey(softkeys::F8Key, KeyPictureId::None, &MenuTexts.Global, !listening);
    keys.setKey(softkeys::F9Key, KeyPictureId::None, &MenuTexts.MainScreen, !listening);
    for (int key : { softkeys::F10Key, softkeys::TabKey, softkeys::EscKey, softkeys::F3Key }) {
        keys.setKeyText(key, KeyPictureId::None, L"", false);
    }
    bool hasResult = false;
    {
        // The lock is held just long enough to read the flag, not across the key updates.
        std::lock_guard guard(*timeBuffer_);
        hasResult = timeBuffer_->hasResult;
    }
    // Scaling needs either a run in progress or a result left over from the last one.
    keys.setKey(softkeys::F2Key, KeyPictureId::None, &UltrasoundTexts.AutoScaleBtn, listening || hasResult);
    keys.setKey(softkeys::EnterKey, listening ? KeyPictureId::Stop : KeyPictureId::Start,
        listening ? &ButtonsTexts.Stop : &ButtonsTexts.Start, true);
    SoftKeyBar::refreshStandardKeyIcons();
    keys.setKeyText(softkeys::LeftKey, KeyPictureId::Up, L"", AudioOutput::gain() < highestGain);
    keys.setKeyText(softkeys::RightKey, KeyPictureId::Down, L"", AudioOutput::gain() > lowestGain);
    keys.setKeyEnabled(softkeys::DownKey, false);
    keys.setKey(softkeys::UpKey, KeyPictureId::None, muted() ? &StethoscopeTexts.Unmute : &StethoscopeTexts.Mute, true);
    showGainOnKeys();
}

void ScreenModulUltrasound::showGainOnKeys()
{
    BtnWindows& buttons = BtnWindows::instance();
    buttons.setKeyCaptionsVisible(true);
    // Gain -50 is shown as 0 and gain 100 as 150.
    buttons.setFirstKeyCaption(printfText(L"%s %d", StethoscopeTexts.Volume.str(), AudioOutput::gain() + 50));
    buttons.setSecondKeyCaption(L"");
}

void ScreenModulUltrasound::updateStatusBar()
{
    if (CMyStatusBar* bar = statusBar()) {
        bar->setRowText(list() != nullptr ? ModulsTexts.Ultrasound.str() : std::wstring(), 0, CMyStatusBar::Left);
    }
}

void ScreenModulUltrasound::stopMeasurement()
{
    // Only asks the engine to stop; the timer and the panel stay until onMeasurementFinished().
    if (engine_) {
        engine_->stop();
    }
}

void ScreenModulUltrasound::onMeasurementFinished()
{
    // Stopped before the modal error dialog below, which keeps processing events and would let
    // further ticks through.
    if (timer_ != 0) {
        killTimer(timer_);
        timer_ = 0;
    }
    if (MeasStatusPanel* panel = measStatusPanel()) {
        panel->finish();
        destroyMeasStatusPanel();
    }
    if (engine_) {
        const AudioError error = engine_->audioError();
        if (error.stage != AudioError::none) {
            CMsgDlg(L"Audio Error:\n" + error.stageText(), answer::OkCancel).runModal();
        }
        engine_.reset();
    }
    delete buffering_.data();
    // Neither the readout nor the time buffer is cleared, so the last result stays available after
    // the stop until start() wipes it.
    if (level_) {
        level_->redraw();
    }
    updateSoftKeys();
    updateStatusBar();
    Log::instance().print(0, L"Meas stopped");
}

void ScreenModulUltrasound::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != timer_) {
        ScreenModul::timerEvent(event);
        return;
    }
    if (!engine_) {
        return;
    }
    readout_ = engine_->readUltrasound();
    if (level_) {
        level_->setReadout(readout_);
        level_->redraw();
    }
    const std::vector<double>& signal = readout_.signal;
    // A readout without a signal leaves the previous curve in the buffer.
    if (!signal.empty()) {
        auto& buffer = static_cast<k6200::DataBufferTime&>(*timeBuffer_);
        {
            std::lock_guard guard(buffer);
            // The resize has to precede the copy, which needs room for signal.size() values.
            buffer.resize(static_cast<uint32_t>(signal.size()));
            std::fill(buffer.flags.begin(), buffer.flags.end(), uint8_t(0));
            std::copy(signal.begin(), signal.end(), buffer.getMainArray());
            // Both extremes come from one pass. Dereferencing them is valid only because the
            // signal is known not to be empty.
            const auto [low, high] = std::minmax_element(signal.begin(), signal.end());
            buffer.minimum = *low;
            buffer.maximum = *high;
            ResultHeader header;
            header.dataLength = static_cast<uint32_t>(signal.size());
            buffer.storeResult(header, false);
        }
        // Called after the block above has ended, because autoScale() locks the same buffer
        // itself.
        autoScale();
    }
    if (time_) {
        time_->refresh();
    }
    showGainOnKeys();
    if (MeasStatusPanel* panel = measStatusPanel()) {
        panel->refresh();
        if (panel->stopRequested()) {
            // The engine is kept after this request, so bufferingProgress() can still be called on
            // it below.
            engine_->stop();
        }
    }
    const int32_t percent = engine_->bufferingProgress();
    // Negative means no buffering: the notice is removed, and a later phase creates a new one.
    if (percent < 0) {
        delete buffering_.data();
    } else {
        if (!buffering_) {
            buffering_ = new CNotifyWnd(StethoscopeTexts.Buffering, false, true);
            buffering_->show();
        }
        buffering_->setPercent(percent);
    }
}

void ScreenModulUltrasound::autoScale()
{
    if (!time_) {
        return;
    }
    double peak = 0.0;
    {
        std::lock_guard guard(*timeBuffer_);
        if (!timeBuffer_->hasResult) {
            return;
        }
        // The range is symmetrical about zero, so the larger magnitude counts: a minimum of -2 and
        // a maximum of 1 give a peak of 2.
        peak = std::max(std::abs(timeBuffer_->getMinimum()), std::abs(timeBuffer_->getMaximum()));
    }
    // The first scaling after start() or F2 uses three times the peak: a peak of 2 gives -6 to 6,
    // and the next call with the same signal gives -2 to 2. Without a result the method has
    // already returned, so the flag waits for the first real signal.
    if (!autoScaled_) {
        peak *= 3.0;
        autoScaled_ = true;
    }
    time_->setAmplitudeRange(-peak, peak);
}

void ScreenModulUltrasound::resizeEvent(QResizeEvent* event)
{
    ScreenModul::resizeEvent(event);
    layoutView();
}

void ScreenModulUltrasound::layoutView()
{
    // A resize can arrive before onEnter() has created the graphs, and both are needed because the
    // curve is placed below the level.
    if (!level_ || !time_) {
        return;
    }
    const int top = statusBar() != nullptr ? statusBar()->bottomEdge() : 0;
    const int levelHeight = level_->preferredHeight();
    level_->setGeometry(0, top, width(), levelHeight);
    // The curve gets what is left over, but not less than 0: a page height of 600, top 40 and
    // level height 200 put it at 240 with a height of 360.
    time_->showAt(QRect(0, top + levelHeight, width(), std::max(0, height() - top - levelHeight)), 0);
    time_->Reload();
}

void ScreenModulUltrasound::start()
{
    if (engine_) {
        return;
    }
    // Old results are wiped before the checks below, so they are gone even when the start is then
    // refused.
    if (level_) {
        level_->clearReadout();
        level_->redraw();
    }
    {
        std::lock_guard guard(*timeBuffer_);
        timeBuffer_->reset();
    }
    if (time_) {
        time_->Reload();
    }
    // Only a hardware unit needs the driver; without one the run continues.
    if (!driver_.isLoaded() && k6200::InstrumentState::instance().hasHardwareUnit()) {
        showMessage(MessagesTexts.SignalBoardNotConnected);
        return;
    }
    Log::instance().print(0, L"Starting meas");
    engine_ = std::make_unique<MeasEngineStethoscope>(true, driver_, units_, sinks_);
    k6200::InstrumentState::instance().resetUnitStatus();
    std::vector<std::wstring> errors;
    // Input 0 is the one onEnter() has given the probe's sensor.
    if (!engine_->prepare(errors, 0)) {
        showMessageLines(MessagesTexts.Error, errors);
        engine_.reset();
        return;
    }
    askRecordAnalysisStart();
    createMeasStatusPanel(statusBar(), false);
    // The panel already exists here, so a failed start removes it as well as the engine.
    if (!engine_->start(mainWindowTarget(), shellmsg::WM_MEAS_THREAD_ENDED)) {
        engine_.reset();
        destroyMeasStatusPanel();
        return;
    }
    // Cleared before the timer starts, so the first signal of each run gets the wide range.
    autoScaled_ = false;
    timer_ = startTimer(tickMs);
    updateSoftKeys();
}

void ScreenModulUltrasound::openSettings()
{
    if (CMyStatusBar* bar = statusBar()) {
        std::wstring title = UltrasoundTexts.UltrasoundSettings.str();
        // The text also labels a soft key and may contain line breaks; in the status bar row they
        // become spaces.
        std::replace(title.begin(), title.end(), L'\n', L' ');
        bar->setRowText(title, 1, CMyStatusBar::Left);
    }
    UltrasoundDlg dialog(settings());
    if (dialog.runParams()) {
        // The comparison has to come before the assignment, after which old and new limits would
        // be equal. The scale is set again only if a limit has changed.
        const bool rescaled
            = dialog.settings().dbMin != settings().dbMin || dialog.settings().dbMax != settings().dbMax;
        settings() = dialog.settings();
        if (rescaled && level_) {
            level_->setLevelScale(settings().dbMin, settings().dbMax);
            level_->redraw();
        }
    }
    if (CMyStatusBar* bar = statusBar()) {
        bar->setRowText(L"", 1, CMyStatusBar::Left);
    }
    updateSoftKeys();
    updateStatusBar();
}

void ScreenModulUltrasound::deleteRun()
{
    // Runs from onLeave() and again from the destructor, so each part is tested first. The timer
    // is stopped before the engine it reads from is destroyed, and an audio error is not reported
    // on this path.
    if (timer_ != 0) {
        killTimer(timer_);
        timer_ = 0;
    }
    if (engine_) {
        engine_->stop();
        engine_.reset();
    }
    if (MeasStatusPanel* panel = measStatusPanel()) {
        panel->finish();
        destroyMeasStatusPanel();
    }
    delete buffering_.data();
}
