/*
 * Stores and loads a relay alarm list as nested blocks, each opening with a 32-bit size that
 * counts itself. The list block holds a count, one 13-byte block per assignment and last the
 * limits block. Each read resets its object first, so values from before the call do not survive.
 * Each write announces blockSize() ahead of the data, so a new field has to be added to that size
 * too.
 */
#include "core/project/RelayAlarmList.h"

#include <algorithm>

#include "core/stream/Block.h"

namespace k6200 {

bool RelayAssignment::write(Stream& stream) const
{
    BlockWriter writer;
    return writer.begin(stream, blockSize()) && stream.writeU32(relay) && stream.write(zones.data(), zoneCount)
        && writer.end();
}

bool RelayAssignment::read(Stream& stream)
{
    *this = RelayAssignment();
    BlockReader reader;
    return reader.begin(stream) && reader.readU32(relay) && reader.readBytes(zones.data(), zoneCount) && reader.end();
}

bool AlarmLimits::write(Stream& stream) const
{
    BlockWriter writer;
    // all_of stops at the first limit that fails, so no further limit is written after an error.
    return writer.begin(stream, blockSize())
        && std::all_of(limits.begin(), limits.end(), [&](double limit) { return stream.writeDouble(limit); })
        && writer.end();
}

bool AlarmLimits::read(Stream& stream)
{
    *this = AlarmLimits();
    BlockReader reader;
    return reader.begin(stream)
        && std::all_of(limits.begin(), limits.end(), [&](double& limit) { return reader.readDouble(limit); })
        && reader.end();
}

uint32_t RelayAlarmList::blockSize() const
{
    // The 8 bytes are the list's own size field and the count: two assignments give 8 + 2 x 13 +
    // 36 = 70.
    return 8 + RelayAssignment::blockBytes * static_cast<uint32_t>(assignments.size()) + AlarmLimits::blockBytes;
}

bool RelayAlarmList::write(Stream& stream) const
{
    // Checked before the first byte goes out, so a refused list leaves nothing half written in the
    // stream.
    if (assignments.size() > maxAssignments) {
        stream.setError(InterfaceError::BadArg);
        return false;
    }
    BlockWriter writer;
    return writer.begin(stream, blockSize()) && stream.writeU32(static_cast<uint32_t>(assignments.size()))
        && std::all_of(assignments.begin(), assignments.end(),
            [&](const RelayAssignment& assignment) { return assignment.write(stream); })
        && limits.write(stream) && writer.end();
}

bool RelayAlarmList::read(Stream& stream)
{
    *this = RelayAlarmList();
    BlockReader reader;
    uint32_t count = 0;
    if (!reader.begin(stream) || !reader.readU32(count)) {
        return false;
    }
    if (count > maxAssignments) {
        stream.setError(InterfaceError::StructSizeError);
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        RelayAssignment assignment;
        if (!reader.readRecord(assignment)) {
            return false;
        }
        assignments.push_back(assignment);
    }
    return reader.readRecord(limits) && reader.end();
}

} // namespace k6200
