/*
 * Listens to the ultrasound probe and shows its level above a graph of its time signal. Each
 * showLevels call takes one readout from the engine, gives it to the level view and copies its
 * signal into timeBuffer_, which the graph draws from; the buffer is locked for each access here.
 * While the page exists, the probe's sensor settings replace the user's for channel 0, and the
 * destructor puts the user's back.
 */
#include "module/ultrasound/page/ScreenModulUltrasound.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "core/buffer/DataBufferTime.h"
#include "core/instrument/InstrumentState.h"
#include "core/settings/ModuleSettings.h"
#include "device/audio/MeasEngineStethoscope.h"
#include "device/ftdi/FtdiLibrary.h"
#include "device/usb/UsbUnitTable.h"
#include "module/common/model/MeasurementNodeSpec.h"
#include "module/ultrasound/page/UltrasoundDlg.h"
#include "text/sections/MenuTexts.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/ModulsTexts.h"
#include "text/sections/UltrasoundTexts.h"
#include "ui/pages/ChannelSetup.h"
#include "ui/keys/BtnWindows.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/windows/CMyStatusBar.h"
#include "ui/windows/MeasStatusPanel.h"

namespace {

// The tick handed to startListening: 125 ms, or 8 ticks a second.
constexpr int ultrasoundTickMs = 125;

// A reference to the live settings, so an assignment through it changes them at once.
UltrasoundSettings& settings() { return ModuleSettings::live().ultrasound; }

} // namespace

ScreenModulUltrasound::ScreenModulUltrasound()
    : ScreenModulUltrasound(FtdiLibrary::instance(), UsbUnitTable::instance(), AudioOutput::defaultSink(), systemSpeaker())
{
}

ScreenModulUltrasound::ScreenModulUltrasound(
    FtdiDriver& driver, const UsbUnitTable& units, AudioOutput::SinkFactory sinks, SpeakerSwitch speaker)
    : ScreenModulListening(driver, units, std::move(sinks), std::move(speaker))
{
    // The node describes the time signal the buffer is created for. Its time type is what allows
    // the cast to DataBufferTime in showLevels.
    timeNode_ = measurementNode({ .type = k6200::DataTypeTime,
        .fmin = 10000.0f,
        .fmax = 90000.0f,
        .samples = 65536,
        .unit = k6200::Unit(k6200::UnitPascal, k6200::PrefixNone) });
    timeBuffer_ = k6200::CreateDataBuffer(&timeNode_);
}

ScreenModulUltrasound::~ScreenModulUltrasound()
{
    // As the listening page's own end: no end messages while the page is taken apart.
    destroyMeasStatusPanel();
    deleteRun();
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    // Empty when no sensor was configured on entry; there is nothing to put back then.
    if (userSensor_) {
        // What the user set for the probe while here stays the probe's.
        if (state.hasHardwareUnit()) {
            // This must be read before the user's sensor is written back below, or the user's
            // sensor would be stored as the probe's.
            if (const k6200::SensorAC* probe = state.configuredAcSensor(0)) {
                settings().sensor = *probe;
            }
        }
        state.setConfiguredAcSensor(0, *userSensor_);
        state.setAcSensor(0, *userSensor_);
    }
    // The graph is attached to timeBuffer_, so it is deleted here, before the members are
    // destroyed.
    delete time_.data();
    delete level_.data();
}

void ScreenModulUltrasound::onEnter()
{
    ScreenModul::onEnter();
    level_ = new CGraphUltrasound(this);
    level_->setLevelScale(settings().dbMin, settings().dbMax);
    level_->show();
    time_ = new UltrasoundTimeGraph();
    time_->Attach(this, timeBuffer_.get());
    time_->SetActive(true, true);
    // Both views must exist by now, since layoutView does nothing while either is missing.
    layoutView();
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    state.clearSensorTexts();
    // The user's sensor is copied before the probe's overwrites it; the destructor restores it
    // from this copy.
    if (const k6200::SensorAC* own = state.configuredAcSensor(0)) {
        userSensor_ = *own;
    }
    state.setConfiguredAcSensor(0, settings().sensor);
    state.setAcSensor(0, settings().sensor);
    // Sent only after both sensor entries hold the probe's settings, so the units get the new
    // setup.
    sendChannelSetupToUnits();
    updateSoftKeys();
    updateStatusBar();
}

void ScreenModulUltrasound::onLeave()
{
    deleteRun();
    BtnWindows::instance().setKeyCaptionsVisible(false);
}

bool ScreenModulUltrasound::openMenu3()
{
    // The settings stay closed during a run, as the disabled menu key shows; the key press still
    // counts as handled.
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
    time_->view().start() = time_->view().fullStart();
    time_->view().end() = time_->view().fullEnd();
    // With the flag cleared, the autoScale call below uses three times the signal's peak.
    autoScaled_ = false;
    // Reloading sets the graph up from the buffer again: the scale comes after it.
    time_->Reload();
    autoScale();
    time_->redraw();
    return true;
}

bool ScreenModulUltrasound::onEscKey()
{
    stopIfRunPanelShown();
    return true;
}

void ScreenModulUltrasound::onSettingsChanged()
{
    if (level_) {
        level_->redraw();
    }
    layoutView();
}

void ScreenModulUltrasound::updateSoftKeys()
{
    if (setOverlayKeys()) {
        return;
    }
    SoftKeyBar& keys = SoftKeyBar::normal();
    const bool listening = isMeasuring();
    setMenuKeys(&UltrasoundTexts.UltrasoundSettings, !listening);
    for (int key : { softkeys::F10Key, softkeys::TabKey, softkeys::EscKey }) {
        keys.setKeyText(key, KeyPictureId::None, L"", false);
    }
    bool hasResult = false;
    {
        // The lock is held just long enough to copy the flag, not while the keys are set.
        std::lock_guard guard(*timeBuffer_);
        hasResult = timeBuffer_->hasResult;
    }
    // Scaling needs a signal: one arriving during a run, or one left in the buffer from the last.
    keys.setKey(softkeys::F2Key, KeyPictureId::None, &UltrasoundTexts.AutoScaleBtn, listening || hasResult);
    keys.setKey(softkeys::EnterKey, listening ? KeyPictureId::MirroredStop : KeyPictureId::Start,
        listening ? &ButtonsTexts.Stop : &ButtonsTexts.Start, true);
    SoftKeyBar::refreshStandardKeyIcons();
    setGainKeys();
}

void ScreenModulUltrasound::updateStatusBar()
{
    if (CMyStatusBar* bar = statusBar()) {
        // Without a list the row is emptied, so no old title stays.
        bar->setRowText(list() != nullptr ? ModulsTexts.Ultrasound.str() : std::wstring(), 0, CMyStatusBar::Left);
    }
}

void ScreenModulUltrasound::showEnded()
{
    if (level_) {
        level_->redraw();
    }
}

void ScreenModulUltrasound::showLevels(MeasEngineStethoscope& listening)
{
    readout_ = listening.readUltrasound();
    if (level_) {
        level_->setReadout(readout_);
        level_->redraw();
    }
    const std::vector<double>& signal = readout_.signal;
    // A readout without a signal still updates the level, but the buffer keeps the previous
    // signal.
    if (!signal.empty()) {
        auto& buffer = static_cast<k6200::DataBufferTime&>(*timeBuffer_);
        {
            std::lock_guard guard(buffer);
            // The size is set before the copy so that the main array has room for the whole
            // signal. Flags, limits and header follow under the same lock, so another thread that
            // takes it cannot see a half-filled result.
            buffer.resize(static_cast<uint32_t>(signal.size()));
            std::fill(buffer.flags.begin(), buffer.flags.end(), uint8_t(0));
            std::copy(signal.begin(), signal.end(), buffer.getMainArray());
            const auto [low, high] = std::minmax_element(signal.begin(), signal.end());
            buffer.minimum = *low;
            buffer.maximum = *high;
            ResultHeader header;
            header.dataLength = static_cast<uint32_t>(signal.size());
            buffer.storeResult(header, false);
        }
        // autoScale locks the buffer itself, so it is called after the guard above has been
        // released.
        autoScale();
    }
    if (time_) {
        time_->refresh();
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
        // The larger distance from zero counts, so the range is symmetric: a minimum of -0.3 and a
        // maximum of 0.2 give a peak of 0.3.
        peak = std::max(std::abs(timeBuffer_->getMinimum()), std::abs(timeBuffer_->getMaximum()));
    }
    if (!autoScaled_) {
        peak *= 3.0;
        autoScaled_ = true;
    }
    time_->setAmplitudeRange(-peak, peak);
}

void ScreenModulUltrasound::resizeEvent(QResizeEvent* event)
{
    ScreenModulListening::resizeEvent(event);
    layoutView();
}

void ScreenModulUltrasound::layoutView()
{
    if (!level_ || !time_) {
        return;
    }
    const QRect area = layoutPreview();
    // The level view gets its preferred height and the graph the rest: of 400 pixels with 150
    // preferred, 250 remain. In an area of only 100, the level view takes all of it.
    const int levelHeight = std::min(level_->preferredHeight(), area.height());
    level_->setGeometry(area.left(), area.top(), area.width(), levelHeight);
    time_->showAt(QRect(area.left(), area.top() + levelHeight, area.width(), area.height() - levelHeight), 0);
    time_->Reload();
}

void ScreenModulUltrasound::start()
{
    if (engine() != nullptr) {
        return;
    }
    // The old level and signal are cleared before the board is checked, so they disappear even
    // when the start is refused.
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
    if (!signalBoardReady()) {
        return;
    }
    if (startListening(true, 0, ultrasoundTickMs, nullptr)) {
        // Cleared only for a run that really started, so its first signal sets the scale anew.
        autoScaled_ = false;
    }
    updateSoftKeys();
}

void ScreenModulUltrasound::openSettings()
{
    std::wstring title = UltrasoundTexts.UltrasoundSettings.str();
    // The same text labels the soft key; its line breaks become spaces for the one-line title.
    std::replace(title.begin(), title.end(), L'\n', L' ');
    UltrasoundDlg dialog(settings());
    if (runSettingsDialog(title, [&] { return dialog.runParams(); })) {
        // Compared before the assignment below, after which both sides would be equal and the
        // level view would keep its old scale.
        const bool rescaled
            = dialog.settings().dbMin != settings().dbMin || dialog.settings().dbMax != settings().dbMax;
        settings() = dialog.settings();
        if (rescaled && level_) {
            level_->setLevelScale(settings().dbMin, settings().dbMax);
            level_->redraw();
        }
    }
    updateSoftKeys();
    updateStatusBar();
}
