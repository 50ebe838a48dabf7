/*
 * Lets the base class read each record, then overwrites the fields the server does without: the
 * item's with kNoValue, the unit's from the default record. This happens after a failed read too,
 * and the base's result is passed on unchanged.
 */
#include "server/data/ServerScriptFields.h"

#include "core/util/NoValue.h"

namespace r2616 {

bool ServerScriptFields::readNodeItem(k6200::Stream& stream, k6200::ScriptNodeItem& item) const
{
    const bool ok = ScriptFieldSet::readNodeItem(stream, item);
    item.value.value = kNoValue;
    return ok;
}

bool ServerScriptFields::readUnitRecord(k6200::Stream& stream, k6200::ScriptUnitRecord& record) const
{
    const bool ok = ScriptFieldSet::readUnitRecord(stream, record);
    k6200::MeasurementSet& setup = record.setup;
    const k6200::MeasurementSet& defaults = k6200::MeasurementSet::defaultRecord();
    // The defaults are indexed with the same i, so they need at least as many sensors as setup
    // has.
    for (size_t i = 0; i < setup.acSensors.size(); ++i) {
        setup.acSensors[i].name = defaults.acSensors[i].name;
        setup.acSensors[i].trailingWord = defaults.acSensors[i].trailingWord;
    }
    for (size_t i = 0; i < setup.dcSensors.size(); ++i) {
        setup.dcSensors[i].name = defaults.dcSensors[i].name;
        setup.dcSensors[i].trailingWord = defaults.dcSensors[i].trailingWord;
    }
    setup.tachoSensor.minimumSpeed = defaults.tachoSensor.minimumSpeed;
    setup.settlingProlongation = defaults.settlingProlongation;
    return ok;
}

const ServerScriptFields& ServerScriptFields::instance()
{
    // Built on the first call and shared by later ones; C++ makes that first call thread-safe.
    static const ServerScriptFields fields;
    return fields;
}

bool isServerMeasurementType(uint32_t type) { return type >= 1 && type <= 26; }

} // namespace r2616
