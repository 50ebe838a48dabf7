/*
 * Runs the sensor dialogs on the instrument state and saves what was changed. Each edit follows
 * one path: fetch the current record, stop if there is none, load it into a dialog, run that,
 * write the result to the state and pass the changed section to keepChanges. Edits of one channel
 * compare the dialog's record with the stored one, whereas edits of all channels go through
 * editAll, where a change table tells which rows to apply. The state is updated before the save.
 */
#include "ui/dialogs/SensorSettings.h"

#include "core/instrument/InstrumentState.h"
#include "core/instrument/SensorParamRows.h"
#include "core/settings/Config.h"
#include "core/util/ParamChangeTable.h"
#include "text/sections/MessagesTexts.h"
#include "ui/dialogs/AcPointDialog.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/CSensorDCDialog.h"
#include "ui/dialogs/CSensorTachoDlg.h"
#include "ui/dialogs/SettingsSave.h"

using namespace k6200;

namespace {

InstrumentState& state()
{
    return InstrumentState::instance();
}

// Which sections of the settings file an edit changed.
enum Sections : unsigned {
    // The values are single bits, so one edit can report several sections: a changed AC sensor and
    // bearing give 1 | 2 = 3.
    AcSensors = 1,
    Bearings = 2,
    MachineClasses = 4,
    DcSensors = 8,
    TachoSensors = 16,
};

// Saves the changed sections, telling the user when they could not be written. A replayed record
// keeps its own sensors: a sensor change only serves the analysis and is not saved, which the user
// is told; bearings and machine classes are saved.
void keepChanges(unsigned changed)
{
    constexpr unsigned sensors = AcSensors | DcSensors | TachoSensors;
    if ((changed & sensors) != 0 && state().hasRecordUnit()) {
        showMessage(MessagesTexts.VirtualSensorEditing);
        // Only the sensor bits are cleared: AcSensors | Bearings is 3 and becomes 2, so the
        // bearing is still saved.
        changed &= ~sensors;
    }
    // The lambda copies the mask at this point, after the replay rule has been applied.
    saveSettings([changed] {
        Config& config = Config::instance();
        // An edit touches one kind of sensor at most, so these three exclude each other. Bearings
        // and machine classes can change along with an AC sensor and are tested separately.
        if ((changed & AcSensors) != 0) {
            config.writeSensors();
        } else if ((changed & DcSensors) != 0) {
            config.writeDcSensors();
        } else if ((changed & TachoSensors) != 0) {
            config.writeTachoSensors();
        }
        if ((changed & Bearings) != 0) {
            config.writeBearings();
            // Storing a database bearing also adds it to the recent ones, so both lists are
            // written together.
            config.writeRecentBearings();
        }
        if ((changed & MachineClasses) != 0) {
            config.writeMachineSettings();
        }
    });
}

// A table over every row the sensor dialogs have.
ParamChangeTable changeTable()
{
    ParamChangeTable table;
    // The size is the last row id plus one, so that the ids themselves, counted from 0, fit the
    // table.
    table.reset(RowBearingLast + 1);
    return table;
}

// Common path of the edits for all channels. The compare step has to fill the table before the
// dialog runs, and apply stores the dialog's values by that table. On cancel, or when no row was
// changed, it returns false and neither applies nor saves.
template <typename Dialog, typename Compare, typename Apply>
bool editAll(Dialog& dialog, unsigned section, Compare compare, Apply apply)
{
    ParamChangeTable table = changeTable();
    compare(table);
    // The table is local to this call, so the dialog must not be run again once editAll has
    // returned.
    dialog.setChangeTable(&table);
    if (!dialog.runParams() || !table.anyChanged()) {
        return false;
    }
    apply(table);
    keepChanges(section);
    return true;
}

} // namespace

bool editAcPoint(int32_t channel)
{
    const SensorAC* sensor = state().acSensor(channel);
    const BearingSetting* bearing = state().bearing(channel);
    const IsoMachineClass* iso = state().machineClass(channel);
    // The dialog edits the three records together, so the point cannot be edited if one is absent.
    if (sensor == nullptr || bearing == nullptr || iso == nullptr) {
        return false;
    }
    AcPointDialog dialog;
    dialog.loadAll(*sensor, *bearing, *iso);
    if (!dialog.runParams()) {
        return false;
    }
    // Each part is compared on its own, so that an untouched part is neither stored again nor
    // written to the file. The mask ends up as the return value too: 0 means that the user
    // confirmed without a change.
    unsigned changed = 0;
    if (!(dialog.sensor() == *sensor)) {
        changed |= AcSensors;
        state().setAcSensor(channel, dialog.sensor());
    }
    if (!dialog.bearing().equals(*bearing)) {
        changed |= Bearings;
        state().setBearing(channel, dialog.bearing());
        // Only bearings of the database are offered again; typed ones are not.
        if (dialog.bearing().source == BearingSetting::FromDatabase) {
            state().recentBearings.addBearing(&dialog.bearing().bearing);
        }
    }
    if (!dialog.iso().equals(*iso)) {
        changed |= MachineClasses;
        state().setMachineClass(channel, dialog.iso());
    }
    keepChanges(changed);
    return changed != 0;
}

// The first sensor only supplies the starting values. Its untouched rows are not meant for the
// other channels, which is why the table goes along to the apply step.
bool editAllAcSensors()
{
    const SensorAC* first = state().firstAcSensor();
    if (first == nullptr) {
        return false;
    }
    AcPointDialog dialog;
    dialog.loadSensor(*first);
    return editAll(
        dialog, AcSensors, [](ParamChangeTable& t) { state().compareAcSensors(t); },
        [&dialog](ParamChangeTable& t) { state().applyAcSensorChanges(dialog.sensor(), t); });
}

// Starts from the bearing of channel 0; without one the edit ends before a dialog is made.
bool editAllBearings()
{
    const BearingSetting* first = state().bearing(0);
    if (first == nullptr) {
        return false;
    }
    AcPointDialog dialog;
    dialog.loadBearing(*first);
    return editAll(
        dialog, Bearings, [](ParamChangeTable& t) { state().compareBearings(t); },
        [&dialog](ParamChangeTable& t) {
            state().applyBearingChanges(dialog.bearing(), t);
            if (dialog.bearing().source == BearingSetting::FromDatabase) {
                state().recentBearings.addBearing(&dialog.bearing().bearing);
            }
        });
}

bool editAllIso()
{
    const IsoMachineClass* first = state().machineClass(0);
    if (first == nullptr) {
        return false;
    }
    AcPointDialog dialog;
    dialog.loadIso(*first);
    return editAll(
        dialog, MachineClasses, [](ParamChangeTable& t) { state().compareMachineClasses(t); },
        [&dialog](ParamChangeTable& t) { state().applyMachineClassChanges(dialog.iso(), t); });
}

bool editDcSensor(int32_t channel)
{
    const SensorDC* sensor = state().dcSensor(channel);
    if (sensor == nullptr) {
        return false;
    }
    CSensorDCDialog dialog;
    dialog.load(*sensor, false);
    // Cancelling and confirming an unchanged record end alike: nothing is stored or saved and the
    // caller gets false.
    if (!dialog.runParams() || dialog.sensor() == *sensor) {
        return false;
    }
    state().setDcSensor(channel, dialog.sensor());
    keepChanges(DcSensors);
    return true;
}

bool editAllDcSensors()
{
    const SensorDC* first = state().firstDcSensor();
    if (first == nullptr) {
        return false;
    }
    CSensorDCDialog dialog;
    dialog.load(*first, true);
    return editAll(
        dialog, DcSensors, [](ParamChangeTable& t) { state().compareDcSensors(t); },
        [&dialog](ParamChangeTable& t) { state().applyDcSensorChanges(dialog.sensor(), t); });
}

// The index counts measuring units here, not channels as for the AC and DC sensors.
bool editSpeedSensor(int32_t unitIndex)
{
    const SensorTacho* sensor = state().speedSensor(unitIndex);
    if (sensor == nullptr) {
        return false;
    }
    CSensorTachoDlg dialog;
    dialog.load(*sensor);
    if (!dialog.runParams() || dialog.sensor() == *sensor) {
        return false;
    }
    state().setSpeedSensor(unitIndex, dialog.sensor());
    keepChanges(TachoSensors);
    return true;
}

bool editAllSpeedSensors()
{
    const SensorTacho* first = state().firstSpeedSensor();
    if (first == nullptr) {
        return false;
    }
    CSensorTachoDlg dialog;
    dialog.load(*first);
    // No recent list or second section is involved, so applying the changed rows is all that
    // happens before the save.
    return editAll(
        dialog, TachoSensors, [](ParamChangeTable& t) { state().compareSpeedSensors(t); },
        [&dialog](ParamChangeTable& t) { state().applySpeedSensorChanges(dialog.sensor(), t); });
}
