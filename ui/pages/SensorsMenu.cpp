/*
 * Builds the sensors menu from the sensors the instrument state holds and runs the edit behind a
 * chosen item. Sensor edits go through one helper that remembers the ICP flags, runs the edit,
 * sends the channel set-up and forgets the flags again; the sending step uses the remembered flags
 * to find the units to configure, so this order matters. The settling prolongation takes its own
 * path, since it only changes a number in the units' set-up. Sensors stored with a measurement set
 * are taken over by the same remember, change and send sequence. The transfer to the hardware runs
 * on a worker thread while a local event loop keeps the window alive.
 */
#include "ui/pages/SensorsMenu.h"

#include <QEventLoop>

#include <cmath>
#include <thread>
#include <vector>

#include "core/instrument/InstrumentState.h"
#include "core/instrument/MeasuringUnit.h"
#include "core/project/MeasurementSet.h"
#include "core/settings/Config.h"
#include "core/util/Printf.h"
#include "device/ftdi/FtdiLibrary.h"
#include "device/usb/SignalSourceHw.h"
#include "device/usb/UsbUnitTable.h"
#include "platform/WideFormat.h"
#include "text/format/ChannelText.h"
#include "text/sections/CommonTexts.h"
#include "text/sections/MenuSensorsTexts.h"
#include "text/sections/MessagesTexts.h"
#include "ui/dialogs/BusyNotice.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/CTextEditDlg.h"
#include "ui/dialogs/CheckedNumber.h"
#include "ui/dialogs/SensorSettings.h"
#include "ui/dialogs/SettingsSave.h"
#include "ui/model/RecordSensors.h"
#include "ui/model/SensorsMenuItems.h"
#include "ui/pages/ChannelSetup.h"
#include "ui/pages/Screen.h"
#include "ui/windows/CDrwListBox.h"

namespace {

// Runs a sensor edit; only units whose supplies it switched get their channel set-up again.
template <typename Edit> void editSensors(Screen& page, Edit edit)
{
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    // Must come before the edit: sendChannelSetup asks each hardware unit whether its flags
    // changed since this point.
    state.rememberIcpFlags();
    if (edit()) {
        sendChannelSetupToUnits();
        // The page is told of any accepted edit, even when no flag changed and nothing went to the
        // hardware.
        page.onChannelSettingsChanged();
    }
    // Also runs after a cancelled edit, so that old flags do not serve as the base of a later
    // comparison.
    state.forgetIcpFlags();
}

void editAcChannel(Screen& page, int32_t channel)
{
    page.setLastStatusRow(acChannelText(channel));
    editSensors(page, [channel] { return editAcPoint(channel); });
}

void editAllAcSensors(Screen& page)
{
    page.setLastStatusRow(MenuSensorsTexts.AllAcSensors);
    // The leading :: is needed. Inside this namespace the plain name finds the function being
    // defined, which wants a page, and the call would not compile.
    editSensors(page, [] { return ::editAllAcSensors(); });
}

void editAllBearings(Screen& page)
{
    page.setLastStatusRow(MenuSensorsTexts.AllBearings);
    editSensors(page, [] { return ::editAllBearings(); });
}

void editAllIso(Screen& page)
{
    page.setLastStatusRow(MenuSensorsTexts.AllIso);
    editSensors(page, [] { return ::editAllIso(); });
}

void editDcChannel(Screen& page, int32_t channel)
{
    page.setLastStatusRow(dcChannelText(channel));
    editSensors(page, [channel] { return editDcSensor(channel); });
}

void editAllDcSensors(Screen& page)
{
    page.setLastStatusRow(MenuSensorsTexts.AllDcSensors);
    editSensors(page, [] { return ::editAllDcSensors(); });
}

void editTachoChannel(Screen& page, int32_t unit)
{
    // With a single unit the plain tacho name is enough; with several the text is made from the
    // unit's index.
    const bool oneUnit = k6200::InstrumentState::instance().unitCount() == 1;
    page.setLastStatusRow(oneUnit ? MenuSensorsTexts.Tacho.str() : tachoChannelText(unit));
    editSensors(page, [unit] { return editSpeedSensor(unit); });
}

void editAllTachoSensors(Screen& page)
{
    page.setLastStatusRow(MenuSensorsTexts.AllTachoSensors);
    editSensors(page, [] { return editAllSpeedSensors(); });
}

// Asks for one value and gives it to all units. The loop ends when the user cancels or enters a
// whole number from 0 to 3600.
void editSettlingProlongation(Screen& page)
{
    page.setLastStatusRow(MenuSensorsTexts.SettlingProlongation);
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    if (state.unitCount() == 0) {
        return;
    }
    const std::wstring title = printfText(
        std::wstring_view(L"%s [%s]"), MenuSensorsTexts.SettlingProlongation.str(), CommonTexts.SecondShortcut.str());
    // The first unit's value stands for all, as an accepted entry is written to every unit.
    std::wstring text = fmt::format(L"{}", state.unit(0)->setup.settlingProlongation);
    for (;;) {
        CTextEditDlg entry(title, text, 0, {}, true);
        if (entry.runModal() != 1) {
            return;
        }
        // Kept outside the dialog so that a refused entry comes back for correction instead of the
        // old value.
        text = entry.text();
        // Whole seconds only: a fraction, a negative or junk is asked again.
        const std::optional<double> seconds
            = checkedNumber(MenuSensorsTexts.SettlingProlongation, text, 0.0, 3600.0, CommonTexts.SecondShortcut);
        // The value passes when cutting off its fraction changes nothing: 12 stays 12 and is
        // taken, while 2.5 becomes 2 and is refused. The range check before it keeps the cast to
        // an unsigned number valid.
        if (seconds && *seconds == std::trunc(*seconds)) {
            for (int32_t u = 0; u < state.unitCount(); ++u) {
                state.unit(u)->setup.settlingProlongation = static_cast<uint32_t>(*seconds);
            }
            saveSettings([] { Config::instance().writeTriggerSettings(); });
            return;
        }
        // Reached with a number only when it is in range but has a fraction. Without a number this
        // message is left out and the entry is simply asked again.
        if (seconds) {
            showZeroValueMessage(MenuSensorsTexts.SettlingProlongation, text);
        }
    }
}

} // namespace

// Turns the instrument state into one flag per channel or unit, in index order, and lets
// sensorsMenuItems make the items from them. A flag is true where a sensor is assigned.
void SensorsMenu::fill(CDrwListBox& menu) const
{
    const k6200::InstrumentState& state = k6200::InstrumentState::instance();
    SensorsMenuState sensors;
    for (int32_t c = 0; c < state.acChannelCount(); ++c) {
        sensors.acSensors.push_back(state.acSensor(c) != nullptr);
    }
    for (int32_t c = 0; c < state.dcChannelCount(); ++c) {
        sensors.dcSensors.push_back(state.dcSensor(c) != nullptr);
    }
    for (int32_t u = 0; u < state.unitCount(); ++u) {
        sensors.tachoSensors.push_back(state.speedSensor(u) != nullptr);
    }
    for (const MenuItem& item : sensorsMenuItems(sensors)) {
        menu.addTextItem(item.label, item.id, item.selectable);
    }
}

void SensorsMenu::choose(Screen& page, int32_t id)
{
    // The item id carries both the kind of edit and the channel or unit it is for. The target is
    // used only by the three single-channel actions; an unknown action does nothing.
    const int32_t target = sensorsmenu::target(id);
    switch (sensorsmenu::action(id)) {
    case sensorsmenu::AcChannel:
        editAcChannel(page, target);
        break;
    case sensorsmenu::AllAcSensors:
        editAllAcSensors(page);
        break;
    case sensorsmenu::AllBearings:
        editAllBearings(page);
        break;
    case sensorsmenu::AllIso:
        editAllIso(page);
        break;
    case sensorsmenu::DcChannel:
        editDcChannel(page, target);
        break;
    case sensorsmenu::AllDcSensors:
        editAllDcSensors(page);
        break;
    case sensorsmenu::Tacho:
        editTachoChannel(page, target);
        break;
    case sensorsmenu::AllTachoSensors:
        editAllTachoSensors(page);
        break;
    case sensorsmenu::SettlingProlongation:
        editSettlingProlongation(page);
        break;
    default:
        break;
    }
}

void sendChannelSetupToUnits()
{
    sendChannelSetup(FtdiLibrary::instance(), UsbUnitTable::instance());
}

void adoptRecordSensors(Screen& page, const k6200::MeasurementSet& stored, std::array<uint8_t, 4> acUsed,
    std::array<uint8_t, 4> dcUsed, bool& changed)
{
    changed = false;
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    // A stored set describes one measuring unit, so with several units, or with a demo or record
    // unit, nothing is taken over.
    if (state.unitCount() != 1 || state.unit(0)->kind != k6200::UnitKindHardware) {
        return;
    }
    k6200::MeasuringUnit& unit = *state.unit(0);
    // Taken over even when the sensors turn out equal; changed reports the sensors only.
    unit.setup.settlingProlongation = stored.settlingProlongation;
    const RecordSensors sensors(stored, acUsed, dcUsed);
    if (!sensors.compareAndMark(unit)) {
        return;
    }
    changed = true;
    page.updateStatusBar();
    std::vector<std::wstring> lines = sensors.lines();
    // The heading is singular for one line and plural for more.
    showMessageLines((lines.size() > 1 ? CommonTexts.UsedSensors : CommonTexts.UsedSensor).str(), lines);
    // The flags are remembered after the comparison and before adopt changes the sensors, so the
    // sending step sees the difference. They are dropped again once the set-up is sent.
    unit.rememberIcpFlags();
    sensors.adopt(unit);
    sendChannelSetupToUnits();
    unit.rememberedIcp.reset();
}

// Configures the channels of the hardware units whose ICP flags changed and returns when all are
// done. Without a loaded driver, or without a changed unit, it returns before showing the busy
// notice. The caller must have remembered the flags before the change.
void sendChannelSetup(FtdiDriver& driver, const UsbUnitTable& units)
{
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    if (!driver.isLoaded()) {
        return;
    }
    std::vector<k6200::MeasuringUnit*> changed;
    for (int32_t u = 0; u < state.unitCount(); ++u) {
        k6200::MeasuringUnit* unit = state.unit(u);
        if (unit->kind == k6200::UnitKindHardware && unit->icpFlagsChanged()) {
            changed.push_back(unit);
        }
    }
    if (changed.empty()) {
        return;
    }
    BusyNotice notice(MessagesTexts.Saving);
    QEventLoop loop;
    // The captured references stay valid because this function does not return before the worker
    // is joined.
    std::thread worker([&driver, &units, &changed, &loop] {
        SignalSourceHw source(driver, units);
        for (k6200::MeasuringUnit* unit : changed) {
            source.configureUnitChannels(unit);
        }
        // The quit is queued to the loop's own thread. If the worker ends before exec has begun,
        // the request waits and is handled once the loop runs; a direct quit at that moment would
        // be lost and the loop would not end.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
}
