#pragma once

// The monitoring server reads the online script with an older set of fields in a few nested
// records: a node item's value block without its final number, and the unit set-up without the
// sensor names, the sensors' last words, the speed sensor's second number and the settling
// prolongation. What it does not read keeps its default. The measurement records are read as the
// instrument reads them; the data access skips the types the server has no use for.

#include "online/script/OnlineScript.h"

namespace r2616 {

class ServerScriptFields : public k6200::ScriptFieldSet {
public:
    bool readNodeItem(k6200::Stream& stream, k6200::ScriptNodeItem& item) const override;
    bool readUnitRecord(k6200::Stream& stream, k6200::ScriptUnitRecord& record) const override;

    static const ServerScriptFields& instance();
};

// The measurement types the server serves: 1 to 26.
bool isServerMeasurementType(uint32_t type);

} // namespace r2616
