/*
 * Reads a script record over a copy of the default record, which is built once on first use and
 * then shared.
 */
#include "core/result/OnlineScriptMeasurement.h"

#include "core/stream/Block.h"
#include "core/util/CodePages.h"

const OnlineScriptMeasurement& OnlineScriptMeasurement::defaultRecord()
{
    static const OnlineScriptMeasurement record = [] {
        OnlineScriptMeasurement r;
        r.node.initDefaultMeasurement();
        r.node.nameTag = SystemAnsiCodePage;
        return r;
    }();
    return record;
}

bool OnlineScriptMeasurement::read(k6200::Stream& stream)
{
    *this = defaultRecord();
    k6200::BlockReader reader;
    return reader.begin(stream) && reader.readRecord(node) && reader.readRecord(condition) && reader.end();
}
