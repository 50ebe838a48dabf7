/*
 * Lets the user listen to one input while the levels of four are shown. The page keeps the chosen
 * input and the playback speed itself and hands them to the engine twice: when a run starts, and
 * again when either changes during the run. Levels come back through showLevels. The value view
 * lives from onEnter to onLeave, so each method that uses it in between checks the pointer first.
 */
#include "module/stethoscope/page/ScreenModulStethoscope.h"

#include <array>

#include "core/instrument/InstrumentState.h"
#include "core/util/DisplayValue.h"
#include "core/util/Printf.h"
#include "device/audio/MeasEngineStethoscope.h"
#include "device/ftdi/FtdiLibrary.h"
#include "device/usb/UsbUnitTable.h"
#include "graph/CGraphValues.h"
#include "module/stethoscope/page/StethoscopeDialog.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/MenuSensorsTexts.h"
#include "text/sections/MenuTexts.h"
#include "text/sections/ModulsTexts.h"
#include "text/sections/StethoscopeTexts.h"
#include "ui/keys/BtnWindows.h"
#include "ui/model/SoftKeyBar.h"

namespace {

// The tick handed to startListening: 25 ms, or 40 ticks a second.
constexpr int stethoscopeTickMs = 25;
constexpr int channelCount = 4;

} // namespace

ScreenModulStethoscope::ScreenModulStethoscope()
    : ScreenModulStethoscope(FtdiLibrary::instance(), UsbUnitTable::instance(), AudioOutput::defaultSink(), systemSpeaker())
{
}

ScreenModulStethoscope::ScreenModulStethoscope(
    FtdiDriver& driver, const UsbUnitTable& units, AudioOutput::SinkFactory sinks, SpeakerSwitch speaker)
    : ScreenModulListening(driver, units, std::move(sinks), std::move(speaker))
{
}

ScreenModulStethoscope::~ScreenModulStethoscope() = default;

void ScreenModulStethoscope::onEnter()
{
    ScreenModul::onEnter();
    selected_ = 0;
    // A view left from an earlier entry is removed before a new one is made. Deleting null does
    // nothing, so the first entry needs no check.
    delete values_.data();
    values_ = new CGraphValues(this);
    values_->setChannels({ 0, 1, 2, 3 });
    values_->show();
    layoutView();
    updateSoftKeys();
    updateStatusBar();
}

void ScreenModulStethoscope::onLeave()
{
    // The run ends before the view is deleted, so no levels arrive for a view that is gone. The
    // QPointer then reads as null.
    deleteRun();
    delete values_.data();
    BtnWindows::instance().setKeyCaptionsVisible(false);
}

bool ScreenModulStethoscope::openMenu3()
{
    openPlaybackSettings();
    return true;
}

bool ScreenModulStethoscope::onEscKey()
{
    // Esc has two uses: it stops the run while the run panel is shown, and otherwise picks the
    // third input.
    if (stopIfRunPanelShown()) {
        return true;
    }
    return selectChannel(2);
}

void ScreenModulStethoscope::onSettingsChanged()
{
    if (values_) {
        values_->redraw();
    }
    layoutView();
}

bool ScreenModulStethoscope::selectChannel(uint8_t channel)
{
    // The key counts as handled even when it changes nothing. With two inputs per unit, Esc asks
    // for index 2 and is ignored, matching its disabled soft key.
    if (channel >= k6200::InstrumentState::instance().acChannelsPerUnit() || channel == selected_) {
        return true;
    }
    selected_ = channel;
    // Without a run there is no engine; the choice then waits in selected_ until start passes it
    // on.
    if (MeasEngineStethoscope* listening = engine()) {
        listening->selectChannel(channel);
    }
    updateSoftKeys();
    updateStatusBar();
    return true;
}

void ScreenModulStethoscope::updateSoftKeys()
{
    if (setOverlayKeys()) {
        return;
    }
    SoftKeyBar& keys = SoftKeyBar::normal();
    const bool listening = isMeasuring();
    const k6200::InstrumentState& state = k6200::InstrumentState::instance();
    setMenuKeys(&MenuTexts.PlaybackSettings, state.hasRecordUnit());
    const int perUnit = state.acChannelsPerUnit();
    // The position in this array is the channel index, so the order must match the key handlers:
    // F10 picks 0, Tab 1, Esc 2 and F2 3.
    const std::array<int, channelCount> channelKeys { softkeys::F10Key, softkeys::TabKey, softkeys::EscKey, softkeys::F2Key };
    for (int c = 0; c < channelCount; ++c) {
        // The listened input's key is the marked one.
        const std::wstring label = printfText(L"%s %d", MenuSensorsTexts.Ac.str(), c + 1) + (c == selected_ ? L" \u25c0" : L"");
        // Keys beyond the unit's inputs keep their label but are disabled: with two inputs, AC 3
        // and AC 4 cannot be pressed.
        keys.setKeyText(channelKeys[static_cast<size_t>(c)], KeyPictureId::None, label, c < perUnit);
    }
    keys.setKey(softkeys::EnterKey, listening ? KeyPictureId::MirroredStop : KeyPictureId::Start,
        listening ? &ButtonsTexts.Stop : &ButtonsTexts.Start, true);
    SoftKeyBar::refreshStandardKeyIcons();
    setGainKeys();
}

void ScreenModulStethoscope::updateStatusBar() { showChannelStatus(ModulsTexts.Stethoscope, selected_); }

void ScreenModulStethoscope::showEnded()
{
    if (values_) {
        values_->resetValues();
        values_->redraw();
    }
}

void ScreenModulStethoscope::showLevels(MeasEngineStethoscope& listening)
{
    if (values_) {
        // All four levels are read, whichever input is being listened to.
        std::array<DisplayValue, channelCount> levels {};
        listening.readLevels(levels.data(), channelCount);
        values_->showValues(levels);
    }
}

void ScreenModulStethoscope::resizeEvent(QResizeEvent* event)
{
    ScreenModulListening::resizeEvent(event);
    layoutView();
}

void ScreenModulStethoscope::layoutView()
{
    // A resize or a settings change can come while there is no view; there is nothing to place
    // then.
    if (!values_) {
        return;
    }
    values_->setGeometry(layoutPreview());
    values_->redraw();
}

void ScreenModulStethoscope::start()
{
    if (engine() != nullptr || !signalBoardReady()) {
        return;
    }
    // The new engine gets the page's current input and speed, so choices made before the start
    // take effect.
    startListening(false, selected_, stethoscopeTickMs, [this](MeasEngineStethoscope& listening) {
        listening.selectChannel(selected_);
        listening.setPlaybackSpeed(playbackSpeed_);
    });
    updateSoftKeys();
    updateStatusBar();
}

void ScreenModulStethoscope::openPlaybackSettings()
{
    StethoscopeDialog dialog(playbackSpeed_);
    const bool saved = runSettingsDialog(StethoscopeTexts.PlaybackSettings.str(), [&] { return dialog.runParams(); });
    // An unchanged speed is not sent to the engine again. A changed one is kept for later runs and
    // also applied to a run in progress.
    if (saved && dialog.playbackSpeed() != playbackSpeed_) {
        playbackSpeed_ = dialog.playbackSpeed();
        if (MeasEngineStethoscope* listening = engine()) {
            listening->setPlaybackSpeed(playbackSpeed_);
        }
    }
    updateSoftKeys();
    updateStatusBar();
}
