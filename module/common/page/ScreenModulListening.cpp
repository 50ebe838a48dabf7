/*
 * Runs one listening session at a time, and engine_ is its state: the page counts as measuring as
 * long as the engine exists. startListening prepares and starts the engine, the tick then carries
 * levels, gain and buffering progress to the screen, and onMeasurementFinished reports an audio
 * error and drops the engine. Stopping only tells the engine to stop and leaves the cleaning up to
 * that last step. The gain belongs to AudioOutput and not to the page, so it outlasts a session.
 */
#include "module/common/page/ScreenModulListening.h"

#include <QTimerEvent>

#include <cerrno>

#include "core/instrument/InstrumentState.h"
#include "core/log/Log.h"
#include "core/records/RecordPlayer.h"
#include "core/util/Printf.h"
#include "device/audio/AlsaSink.h"
#include "device/audio/MeasEngineStethoscope.h"
#include "device/audio/SpeakerMute.h"
#include "text/sections/ErrorTexts.h"
#include "text/sections/MessagesTexts.h"
#include "text/sections/StethoscopeTexts.h"
#include "ui/dialogs/BusyNotice.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/keys/BtnWindows.h"
#include "ui/model/MessageAnswers.h"
#include "ui/model/ShellMessages.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/model/VirtualKeys.h"
#include "ui/windows/MainWindow.h"
#include "ui/windows/MeasStatusPanel.h"

using namespace softkeys;

namespace {

// The captions add 50, so gains from -50 to 100 read as 0 to 150. In this code the limits only
// switch the gain keys off at the ends.
constexpr int32_t lowestGain = -50;
constexpr int32_t highestGain = 100;

// The replayed record stands still, so the preview's Left and Right can move its position;
// otherwise they stay the gain keys.
bool recordPositionable()
{
    const k6200::RecordPlayer* player = k6200::InstrumentState::instance().recordPlayer();
    return player != nullptr && player->isPositionEditable();
}

} // namespace

ScreenModulListening::SpeakerSwitch ScreenModulListening::speakerOf(const std::string& device)
{
    // Both functions hold their own copy of the device name, so the switch can outlive the
    // argument.
    return { [device](bool& muted) { return getSpeakerMute(device, muted); },
        [device](bool muted) { return setSpeakerMute(device, muted); } };
}

ScreenModulListening::SpeakerSwitch ScreenModulListening::systemSpeaker()
{
    return speakerOf(AlsaSink::systemDevice);
}

ScreenModulListening::ScreenModulListening(
    FtdiDriver& driver, const UsbUnitTable& units, AudioOutput::SinkFactory sinks, SpeakerSwitch speaker)
    : ScreenModulDiagnostic(driver, units)
    , sinks_(std::move(sinks))
    , speaker_(std::move(speaker))
{
}

ScreenModulListening::~ScreenModulListening()
{
    // A page going away shows no end messages: their modal loop would hand the end of the run to
    // this page while it is taken apart.
    destroyMeasStatusPanel();
    // With the panel already gone, finishRunPanel inside finds none and does not call its
    // finish().
    deleteRun();
}

bool ScreenModulListening::onEnterKey()
{
    if (closeRunWindows()) {
        return true;
    }
    if (engine_) {
        stopMeasurement();
    } else {
        start();
    }
    return true;
}

bool ScreenModulListening::onArrowKey(uint32_t key)
{
    const bool gainKey = key == vk::Left || key == vk::Right;
    // With an active preview, Up and Down always go to it, but Left and Right only while the
    // record's position can be edited. While the record plays they keep changing the gain.
    // setGainKeys draws the captions by the same rule, so change both together.
    if (previewHasKeys() && (!gainKey || recordPositionable())) {
        return previewArrowKey(key);
    }
    switch (key) {
    case vk::Left:
        AudioOutput::setGain(AudioOutput::gain() + 1);
        break;
    case vk::Right:
        AudioOutput::setGain(AudioOutput::gain() - 1);
        break;
    case vk::Up:
        toggleMute();
        break;
    default:
        break;
    }
    updateSoftKeys();
    return true;
}

void ScreenModulListening::stopMeasurement()
{
    if (engine_) {
        // The engine is kept, because onMeasurementFinished still reads its audio error.
        engine_->stop();
    }
}

void ScreenModulListening::showGainOnKeys()
{
    BtnWindows& buttons = BtnWindows::instance();
    buttons.setKeyCaptionsVisible(true);
    buttons.setFirstKeyCaptionHalves(StethoscopeTexts.Volume.str(),
        AudioOutput::clipped() ? ErrorTexts.Overload.str() : printfText(L"%d", AudioOutput::gain() + 50));
}

bool ScreenModulListening::startListening(
    bool ultrasound, uint8_t channel, int tickMs, const std::function<void(MeasEngineStethoscope&)>& set)
{
    Log::instance().print(0, L"Starting meas");
    engine_ = std::make_unique<MeasEngineStethoscope>(ultrasound, driver(), units(), sinks_);
    k6200::InstrumentState::instance().resetUnitStatus();
    std::vector<std::wstring> errors;
    // A failed start must leave engine_ empty, since isMeasuring and Enter go by it; otherwise the
    // next Enter would stop instead of start.
    if (!engine_->prepare(makeRunInputs(), errors, channel)) {
        showMessageLines(MessagesTexts.Error, errors);
        engine_.reset();
        return false;
    }
    if (set) {
        set(*engine_);
    }
    askRecordAnalysisStart();
    createMeasStatusPanel(statusBar(), false);
    if (!engine_->start(mainWindowTarget(), shellmsg::WM_MEAS_THREAD_ENDED)) {
        engine_.reset();
        destroyMeasStatusPanel();
        return false;
    }
    // Started last, so a run that failed to start leaves no timer behind.
    startTick(tickMs);
    return true;
}

void ScreenModulListening::setGainKeys()
{
    SoftKeyBar& keys = SoftKeyBar::normal();
    BtnWindows::instance().setSecondKeyCaption(L"");
    const bool previewArrows = setPreviewKeys();
    if (!previewArrows) {
        keys.setKeyEnabled(DownKey, false);
        keys.setKey(
            UpKey, KeyPictureId::None, muted() ? &StethoscopeTexts.Unmute : &StethoscopeTexts.Mute, !muteImpossible_);
    }
    if (!previewArrows || !recordPositionable()) {
        // Written after setPreviewKeys on purpose: while an active preview's record cannot be
        // positioned, Left and Right are turned back into gain keys.
        keys.setKeyText(LeftKey, KeyPictureId::Up, L"", AudioOutput::gain() < highestGain);
        keys.setKeyText(RightKey, KeyPictureId::Down, L"", AudioOutput::gain() > lowestGain);
        showGainOnKeys();
    }
}

void ScreenModulListening::timerEvent(QTimerEvent* event)
{
    if (!isTick(event)) {
        ScreenModulDiagnostic::timerEvent(event);
        return;
    }
    if (!engine_) {
        return;
    }
    showLevels(*engine_);
    if (!previewHasKeys() || !recordPositionable()) {
        showGainOnKeys();
    }
    refreshPreview();
    // A stop request in the panel calls stopMeasurement from here. An override must leave the
    // engine in place, as its buffering progress is read next.
    refreshRunPanel();
    const int32_t percent = engine_->bufferingProgress();
    // A negative value means there is no buffering to show. Deleting the notice also clears the
    // QPointer, so a later buffering phase makes a new one.
    if (percent < 0) {
        delete buffering_.data();
        return;
    }
    if (!buffering_) {
        buffering_ = new CNotifyWnd(StethoscopeTexts.Buffering, false, true);
        buffering_->show();
    }
    buffering_->setPercent(percent);
}

void ScreenModulListening::onMeasurementFinished()
{
    // The tick ends before any message is shown, because a modal loop keeps delivering timer
    // events and would refresh a run that is over.
    stopTick();
    refreshPreview();
    finishRunPanel();
    if (engine_) {
        const AudioError error = engine_->audioError();
        if (error.stage != AudioError::none) {
            showAudioError(error, answer::OkCancel);
        }
        // Dropped before the keys are updated below, so that they see an idle page.
        engine_.reset();
    }
    delete buffering_.data();
    showEnded();
    updateSoftKeys();
    updateStatusBar();
    Log::instance().print(0, L"Meas stopped");
}

void ScreenModulListening::deleteRun()
{
    stopTick();
    if (engine_) {
        engine_->stop();
        engine_.reset();
    }
    finishRunPanel();
    delete buffering_.data();
    deletePreview();
}

void ScreenModulListening::toggleMute()
{
    bool state = false;
    // A switch without both functions counts as a missing device. The new state is set only when
    // the present one could be read, and a failure of either step ends in the same message.
    int result = speaker_.get && speaker_.set ? speaker_.get(state) : -ENODEV;
    if (result == 0) {
        result = speaker_.set(!state);
    }
    if (result != 0) {
        // Nothing here resets the flag, so setGainKeys shows Up disabled from now on.
        muteImpossible_ = true;
        AudioError error;
        error.set(AudioError::cannotMute, result);
        showAudioError(error, answer::Ok);
    }
}

void ScreenModulListening::showAudioError(const AudioError& error, uint32_t answers)
{
    CMsgDlg(L"Audio Error:\n" + error.stageText(), answers).runModal();
}

bool ScreenModulListening::muted() const
{
    bool state = false;
    // A state that cannot be read counts as not muted, so the key then offers "Mute".
    return speaker_.get && speaker_.get(state) == 0 && state;
}
