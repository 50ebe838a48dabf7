/*
 * Compares the sensors stored with a measurement against those of a measuring unit, lists them as
 * text and can copy them into the unit. The constructor settles which AC and DC channels count,
 * and the other methods walk those same flags, skipping channels whose stored sensor has no unit.
 * Comparing and adopting both change the unit passed in, not the stored set.
 */
#include "ui/model/RecordSensors.h"

#include "core/instrument/MeasuringUnit.h"
#include "core/project/MeasurementSet.h"
#include "text/format/ChannelText.h"
#include "text/format/SensorText.h"
#include "text/sections/CommonTexts.h"

namespace {

// A named sensor is matched by name and trailing word alone; a nameless one has to be equal as a
// whole.
template <typename Sensor> bool sameSensor(const Sensor& stored, const Sensor& present)
{
    return stored.name.view().empty() ? stored == present : stored.sameNameAndWord(present);
}

template <typename Sensor> void addLine(std::vector<std::wstring>& lines, const Sensor& sensor, const std::wstring& channel)
{
    std::wstring line;
    writeSensorAxisText(line, sensor.name.view(), static_cast<int>(sensor.trailingWord));
    // A nameless sensor's line starts with "on".
    appendBlankIfNotEmpty(line);
    line += CommonTexts.PrepositionOn_OnChannel.str() + L" " + channel + L": ";
    // The summary function is chosen at compile time, since each one takes its own sensor type.
    if constexpr (std::is_same_v<Sensor, k6200::SensorAC>) {
        acSensorSummaryText(line, sensor);
    } else {
        dcSensorSummaryText(line, sensor);
    }
    lines.push_back(std::move(line));
}

} // namespace

RecordSensors::RecordSensors(const k6200::MeasurementSet& stored, ChannelFlags acUsed, ChannelFlags dcUsed)
    : stored_(stored)
    , ac_(acUsed)
    , dc_(dcUsed)
{
    // A used AC sensor that measures length also brings in the DC channel it names as its gap
    // channel, even if the caller did not flag it. The bounds check ignores a gap channel number
    // beyond the DC channels.
    for (size_t p = 0; p < ac_.size(); ++p) {
        const k6200::SensorAC& sensor = stored_.acSensors[p];
        if (ac_[p] != 0 && sensor.unit.quantity() == k6200::QuantityLength && sensor.gapChannel < dc_.size()) {
            dc_[sensor.gapChannel] = 1;
        }
    }
}

// Returns true when something differs, which includes a channel that was not marked before the
// call. There is no early exit, so every used channel ends up marked even after the first
// difference. A second call therefore no longer reports a difference that was only a missing mark.
bool RecordSensors::compareAndMark(k6200::MeasuringUnit& unit) const
{
    bool equal = true;
    for (uint32_t p = 0; p < ac_.size(); ++p) {
        const k6200::SensorAC& stored = stored_.acSensors[p];
        if (ac_[p] == 0 || stored.unit.isNone()) {
            continue;
        }
        // The old mark is read before it is overwritten, because the comparison below needs it.
        const bool marked = unit.acMarked[p] != 0;
        unit.acMarked[p] = 1;
        const k6200::SensorAC* present = unit.acSensor(p);
        // The null test must stand before sameSensor, which dereferences the pointer.
        equal = equal && marked && present != nullptr && sameSensor(stored, *present);
    }
    for (uint32_t p = 0; p < dc_.size(); ++p) {
        const k6200::SensorDC& stored = stored_.dcSensors[p];
        if (dc_[p] == 0 || stored.unit.isNone()) {
            continue;
        }
        const bool marked = unit.dcMarked[p] != 0;
        unit.dcMarked[p] = 1;
        const k6200::SensorDC* present = unit.dcSensor(p);
        equal = equal && marked && present != nullptr && sameSensor(stored, *present);
    }
    return !equal;
}

// AC channels come first, then DC, each in channel order; the channel texts are made for unit 0.
std::vector<std::wstring> RecordSensors::lines() const
{
    std::vector<std::wstring> lines;
    for (size_t p = 0; p < ac_.size(); ++p) {
        if (ac_[p] != 0 && !stored_.acSensors[p].unit.isNone()) {
            addLine(lines, stored_.acSensors[p], acChannelTextOfUnit(static_cast<int32_t>(p), 0));
        }
    }
    for (size_t p = 0; p < dc_.size(); ++p) {
        if (dc_[p] != 0 && !stored_.dcSensors[p].unit.isNone()) {
            addLine(lines, stored_.dcSensors[p], dcChannelTextOfUnit(static_cast<int32_t>(p), 0));
        }
    }
    return lines;
}

// Writes the stored sensors into the unit, except where a sensor of the same name and trailing
// word is already present. That one is kept even if its other values differ. A nameless stored
// sensor is written each time, as it has no name to match by.
void RecordSensors::adopt(k6200::MeasuringUnit& unit) const
{
    for (uint32_t p = 0; p < ac_.size(); ++p) {
        const k6200::SensorAC& stored = stored_.acSensors[p];
        const k6200::SensorAC* present = unit.acSensor(p);
        const bool sameNamed = !stored.name.view().empty() && present != nullptr && stored.sameNameAndWord(*present);
        if (ac_[p] != 0 && !stored.unit.isNone() && !sameNamed) {
            unit.setAcSensor(p, stored);
        }
    }
    for (uint32_t p = 0; p < dc_.size(); ++p) {
        const k6200::SensorDC& stored = stored_.dcSensors[p];
        const k6200::SensorDC* present = unit.dcSensor(p);
        const bool sameNamed = !stored.name.view().empty() && present != nullptr && stored.sameNameAndWord(*present);
        if (dc_[p] != 0 && !stored.unit.isNone() && !sameNamed) {
            unit.setDcSensor(p, stored);
        }
    }
}
