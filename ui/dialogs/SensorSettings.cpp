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

using namespace k6200;

namespace {

InstrumentState& state()
{
    return InstrumentState::instance();
}

// A replayed record keeps its own sensors: the change only serves the analysis.
void keepSensorChanges()
{
    if (state().hasRecordUnit()) {
        showMessage(MessagesTexts.VirtualSensorEditing);
        return;
    }
    Config& config = Config::instance();
    config.writeSensors();
    config.writeMachineSettings();
    config.writeBearings();
    config.writeRecentBearings();
    config.writeDcSensors();
    config.writeTachoSensors();
}

// A table over every row the sensor dialogs have.
ParamChangeTable changeTable()
{
    ParamChangeTable table;
    table.reset(RowBearingLast + 1);
    return table;
}

template <typename Dialog, typename Compare, typename Apply> bool editAll(Dialog& dialog, Compare compare, Apply apply)
{
    ParamChangeTable table = changeTable();
    compare(table);
    dialog.setChangeTable(&table);
    if (!dialog.runParams() || !table.anyChanged()) {
        return false;
    }
    apply(table);
    keepSensorChanges();
    return true;
}

} // namespace

bool editAcPoint(int32_t channel)
{
    const SensorAC* sensor = state().acSensor(channel);
    const BearingSetting* bearing = state().bearing(channel);
    const IsoMachineClass* iso = state().machineClass(channel);
    if (sensor == nullptr || bearing == nullptr || iso == nullptr) {
        return false;
    }
    AcPointDialog dialog;
    dialog.loadAll(*sensor, *bearing, *iso);
    if (!dialog.runParams()) {
        return false;
    }
    state().setAcSensor(channel, dialog.sensor());
    state().setBearing(channel, dialog.bearing());
    state().setMachineClass(channel, dialog.iso());
    if (dialog.bearing().source == BearingSetting::FromDatabase) {
        state().recentBearings.addBearing(&dialog.bearing().bearing);
    }
    keepSensorChanges();
    return true;
}

bool editAllAcSensors()
{
    const SensorAC* first = state().firstAcSensor();
    if (first == nullptr) {
        return false;
    }
    AcPointDialog dialog;
    dialog.loadSensor(*first);
    return editAll(
        dialog, [](ParamChangeTable& t) { state().compareAcSensors(t); },
        [&dialog](ParamChangeTable& t) { state().applyAcSensorChanges(dialog.sensor(), t); });
}

bool editAllBearings()
{
    const BearingSetting* first = state().bearing(0);
    if (first == nullptr) {
        return false;
    }
    AcPointDialog dialog;
    dialog.loadBearing(*first);
    return editAll(
        dialog, [](ParamChangeTable& t) { state().compareBearings(t); },
        [&dialog](ParamChangeTable& t) { state().applyBearingChanges(dialog.bearing(), t); });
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
        dialog, [](ParamChangeTable& t) { state().compareMachineClasses(t); },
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
    if (!dialog.runParams()) {
        return false;
    }
    state().setDcSensor(channel, dialog.sensor());
    keepSensorChanges();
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
        dialog, [](ParamChangeTable& t) { state().compareDcSensors(t); },
        [&dialog](ParamChangeTable& t) { state().applyDcSensorChanges(dialog.sensor(), t); });
}

bool editSpeedSensor(int32_t unitIndex)
{
    const SensorTacho* sensor = state().speedSensor(unitIndex);
    if (sensor == nullptr) {
        return false;
    }
    CSensorTachoDlg dialog;
    dialog.load(*sensor);
    if (!dialog.runParams()) {
        return false;
    }
    state().setSpeedSensor(unitIndex, dialog.sensor());
    keepSensorChanges();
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
    return editAll(
        dialog, [](ParamChangeTable& t) { state().compareSpeedSensors(t); },
        [&dialog](ParamChangeTable& t) { state().applySpeedSensorChanges(dialog.sensor(), t); });
}
