#include "ui/model/RecordSensors.h"

#include "core/instrument/MeasuringUnit.h"
#include "core/project/MeasurementSet.h"
#include "core/util/Printf.h"
#include "text/format/ChannelText.h"
#include "text/format/SensorText.h"
#include "text/sections/CommonTexts.h"

using namespace k6200;

namespace {

// A named sensor stands for a sensor of the catalogue: its name and axis say all; a nameless one
// is compared whole.
template <typename Sensor> bool sameSensor(const Sensor& stored, const Sensor& present)
{
    return stored.name.length() == 0 ? stored == present : stored.sameNameAndWord(present);
}

template <typename Sensor> bool keepsPresent(const Sensor& stored, const Sensor* present)
{
    return present != nullptr && stored.name.length() > 0 && stored.sameNameAndWord(*present);
}

template <typename Sensor> std::wstring sensorLine(const Sensor& sensor, const std::wstring& channel)
{
    std::wstring line;
    writeSensorAxisText(line, sensor.name.view(), static_cast<int>(sensor.trailingWord));
    appendBlankIfNotEmpty(line);
    line += printfText(std::wstring_view(L"%s %s: "), CommonTexts.PrepositionOn_OnChannel.str(), channel);
    return line;
}

} // namespace

RecordSensorAdoption adoptRecordSensors(MeasuringUnit& unit, const MeasurementSet& stored, RecordSensorUse used)
{
    unit.setup.settlingProlongation = stored.settlingProlongation;
    for (uint32_t p = 0; p < 4; ++p) {
        const SensorAC& sensor = stored.acSensors[p];
        if (used.ac[p] && sensor.unit.quantity() == QuantityLength && sensor.gapChannel < 4) {
            used.dc[sensor.gapChannel] = true;
        }
    }
    RecordSensorAdoption result;
    const auto compare = [&result](bool present, uint8_t& marked, bool same) {
        const bool wasMarked = marked != 0;
        marked = 1;
        result.equal = result.equal && wasMarked && present && same;
    };
    for (uint32_t p = 0; p < 4; ++p) {
        const SensorAC& sensor = stored.acSensors[p];
        if (used.ac[p] && !sensor.unit.isNone()) {
            const SensorAC* present = unit.acSensor(p);
            compare(present != nullptr, unit.acMarked[p], present != nullptr && sameSensor(sensor, *present));
        }
    }
    for (uint32_t p = 0; p < 4; ++p) {
        const SensorDC& sensor = stored.dcSensors[p];
        if (used.dc[p] && !sensor.unit.isNone()) {
            const SensorDC* present = unit.dcSensor(p);
            compare(present != nullptr, unit.dcMarked[p], present != nullptr && sameSensor(sensor, *present));
        }
    }
    if (result.equal) {
        return result;
    }
    for (uint32_t p = 0; p < 4; ++p) {
        const SensorAC& sensor = stored.acSensors[p];
        if (used.ac[p] && !sensor.unit.isNone()) {
            std::wstring line = sensorLine(sensor, acChannelText(static_cast<int32_t>(p)));
            acSensorSummaryText(line, sensor);
            result.lines.push_back(std::move(line));
        }
    }
    for (uint32_t p = 0; p < 4; ++p) {
        const SensorDC& sensor = stored.dcSensors[p];
        if (used.dc[p] && !sensor.unit.isNone()) {
            std::wstring line = sensorLine(sensor, dcChannelText(static_cast<int32_t>(p)));
            dcSensorSummaryText(line, sensor);
            result.lines.push_back(std::move(line));
        }
    }
    for (uint32_t p = 0; p < 4; ++p) {
        const SensorAC& sensor = stored.acSensors[p];
        if (used.ac[p] && !sensor.unit.isNone() && !keepsPresent(sensor, unit.acSensor(p))) {
            unit.setAcSensor(p, sensor);
        }
        const SensorDC& dc = stored.dcSensors[p];
        if (used.dc[p] && !dc.unit.isNone() && !keepsPresent(dc, unit.dcSensor(p))) {
            unit.setDcSensor(p, dc);
        }
    }
    return result;
}
