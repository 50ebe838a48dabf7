#include "core/instrument/InstrumentState.h"
#include "core/instrument/SensorParamRows.h"
#include "core/util/ParamChangeTable.h"

namespace k6200 {

namespace {

// Folds every record after the first into the table by comparing it with the first; channels
// without a record (a record unit without its player) are passed over.
template <typename Lookup, typename Compare> void compareWithFirst(int32_t count, Lookup lookup, Compare compare)
{
    const auto* first = lookup(0);
    for (int32_t i = 1; i < count; ++i) {
        const auto* record = lookup(i);
        if (first == nullptr) {
            first = record;
        } else if (record != nullptr) {
            compare(*first, *record);
        }
    }
}

void markSame(ParamChangeTable& table, std::initializer_list<int> rows)
{
    for (int row : rows) {
        table.setState(row, ParamChangeTable::Same);
    }
}

} // namespace

void InstrumentState::compareAcSensors(ParamChangeTable& table) const
{
    compareWithFirst(
        acChannelCount(), [this](int32_t g) { return acSensor(g); },
        [&table](const SensorAC& first, const SensorAC& other) {
            table.merge(RowSensorName, other.name == first.name);
            table.merge(RowSensorLeadingWord, other.leadingWord == first.leadingWord);
            table.merge(RowSensorIcp, other.icp == first.icp);
            table.merge(RowSensorSensitivity, other.sensitivity == first.sensitivity);
            table.merge(RowSensorUnit, other.unit == first.unit);
            table.merge(RowSensorAngle, other.angle == first.angle);
            table.merge(RowSensorGapChannel, other.gapChannel == first.gapChannel);
        });
}

void InstrumentState::compareDcSensors(ParamChangeTable& table) const
{
    compareWithFirst(
        dcChannelCount(), [this](int32_t g) { return dcSensor(g); },
        [&table](const SensorDC& first, const SensorDC& other) {
            table.merge(RowSensorName, other.name == first.name);
            table.merge(RowSensorSensitivity, other.sensitivity == first.sensitivity);
            table.merge(RowSensorOffset, other.offset == first.offset);
            table.merge(RowSensorUnit, other.unit == first.unit);
            table.merge(RowSensorAngle, other.angle == first.angle);
        });
}

void InstrumentState::compareSpeedSensors(ParamChangeTable& table) const
{
    compareWithFirst(
        unitCount(), [this](int32_t u) { return speedSensor(u); },
        [&table](const SensorTacho& first, const SensorTacho& other) {
            table.merge(RowTachoThreshold, other.triggerThreshold == first.triggerThreshold);
            table.merge(RowTachoPulses, other.pulsesPerRotation == first.pulsesPerRotation);
        });
}

void InstrumentState::compareMachineClasses(ParamChangeTable& table) const
{
    compareWithFirst(
        acChannelCount(), [this](int32_t g) { return machineClass(g); },
        [&table](const IsoMachineClass& first, const IsoMachineClass& other) {
            table.merge(RowMachineGroup, other.group == first.group);
            table.merge(RowMachineFoundation, other.foundation == first.foundation);
        });
}

void InstrumentState::compareBearings(ParamChangeTable& table) const
{
    compareWithFirst(
        acChannelCount(), [this](int32_t g) { return bearing(g); },
        [&table](const BearingSetting& first, const BearingSetting& other) {
            table.merge(RowBearing, other.sameBearing(first));
            table.merge(RowBearingOuterRing, other.outerRingRotates == first.outerRingRotates);
        });
}

void InstrumentState::applyAcSensorChanges(const SensorAC& edited, ParamChangeTable& table)
{
    for (int32_t g = 0; g < acChannelCount(); ++g) {
        const SensorAC* current = acSensor(g);
        if (current == nullptr) {
            continue;
        }
        SensorAC sensor = *current;
        if (table.isChanged(RowSensorName)) {
            sensor.name = edited.name;
        }
        if (table.isChanged(RowSensorIcp)) {
            sensor.icp = edited.icp;
        }
        if (table.isChanged(RowSensorSensitivity)) {
            sensor.sensitivity = edited.sensitivity;
        }
        if (table.isChanged(RowSensorUnit)) {
            sensor.unit = edited.unit;
        }
        setAcSensor(g, sensor);
    }
    markSame(table, { RowSensorName, RowSensorIcp, RowSensorSensitivity, RowSensorUnit });
}

void InstrumentState::applyDcSensorChanges(const SensorDC& edited, ParamChangeTable& table)
{
    for (int32_t g = 0; g < dcChannelCount(); ++g) {
        const SensorDC* current = dcSensor(g);
        if (current == nullptr) {
            continue;
        }
        SensorDC sensor = *current;
        if (table.isChanged(RowSensorName)) {
            sensor.name = edited.name;
        }
        if (table.isChanged(RowSensorSensitivity)) {
            sensor.sensitivity = edited.sensitivity;
        }
        if (table.isChanged(RowSensorOffset)) {
            sensor.offset = edited.offset;
        }
        if (table.isChanged(RowSensorUnit)) {
            sensor.unit = edited.unit;
        }
        setDcSensor(g, sensor);
    }
    markSame(table, { RowSensorName, RowSensorSensitivity, RowSensorOffset, RowSensorUnit });
}

void InstrumentState::applySpeedSensorChanges(const SensorTacho& edited, ParamChangeTable& table)
{
    for (int32_t u = 0; u < unitCount(); ++u) {
        const SensorTacho* current = speedSensor(u);
        if (current == nullptr) {
            continue;
        }
        SensorTacho sensor = *current;
        if (table.isChanged(RowTachoThreshold)) {
            sensor.triggerThreshold = edited.triggerThreshold;
        }
        if (table.isChanged(RowTachoPulses)) {
            sensor.pulsesPerRotation = edited.pulsesPerRotation;
        }
        setSpeedSensor(u, sensor);
    }
}

void InstrumentState::applyMachineClassChanges(const IsoMachineClass& edited, ParamChangeTable& table)
{
    for (int32_t g = 0; g < acChannelCount(); ++g) {
        IsoMachineClass machine = *machineClass(g);
        if (table.isChanged(RowMachineGroup)) {
            machine.group = edited.group;
        }
        if (table.isChanged(RowMachineFoundation)) {
            machine.foundation = edited.foundation;
        }
        setMachineClass(g, machine);
    }
}

// A bearing given by its geometry belongs to the edited geometry even when the user only changed
// one of its numbers, so such a channel takes the edited record whether or not the choice changed.
void InstrumentState::applyBearingChanges(const BearingSetting& edited, ParamChangeTable& table)
{
    for (int32_t g = 0; g < acChannelCount(); ++g) {
        BearingSetting setting = *bearing(g);
        if (table.isChanged(RowBearing)) {
            setting.source = edited.source;
            setting.bearing = edited.bearing;
        } else if (setting.source == BearingSetting::GeometryOnly) {
            setting.bearing = edited.bearing;
        }
        if (table.isChanged(RowBearingOuterRing)) {
            setting.outerRingRotates = edited.outerRingRotates;
        }
        setBearing(g, setting);
    }
    for (int row = RowBearing; row <= RowBearingLast; ++row) {
        table.setState(row, ParamChangeTable::Same);
    }
}

} // namespace k6200
