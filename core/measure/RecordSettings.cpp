/*
 * Stores, restores and compares the settings of a signal record. The block has no field names, so
 * write and read must list the same fields in the same order and widths. Both chain their steps
 * with &&, so the first failure skips the rest and returns false.
 */
#include "core/measure/RecordSettings.h"

#include <algorithm>

#include "core/stream/Block.h"

namespace k6200 {

namespace {

bool anySet(const uint8_t* bytes, size_t count)
{
    return std::any_of(bytes, bytes + count, [](uint8_t b) { return b != 0; });
}

} // namespace

const RecordSettings& RecordSettings::defaultRecord()
{
    static const RecordSettings record;
    return record;
}

bool RecordSettings::write(Stream& stream) const
{
    BlockWriter writer;
    // Writes the constants, not the count members, so counts that were read with other values are
    // not written back.
    return writer.begin(stream, blockBytes) && stream.writeU32(samplingRate) && stream.writeU8(flag)
        && stream.writeU32(acChannels) && stream.writeU32(dcChannels) && stream.writeU32(tachoChannels)
        && stream.write(acEnable.data(), acChannels) && stream.write(dcEnable.data(), dcChannels)
        && stream.writeU8(tachoEnable) && stream.writeU32(group) && writer.end();
}

// Starts from the defaults, so after a failure the fields not yet reached hold default values, not
// those from before the call.
bool RecordSettings::read(Stream& stream)
{
    *this = defaultRecord();
    BlockReader reader;
    // The stored counts do not size the array reads, which take the fixed 4 and 4 bytes; a stored
    // count of 9 cannot overrun acEnable.
    return reader.begin(stream) && reader.readU32(samplingRate) && reader.readU8(flag) && reader.readU32(acChannelCount)
        && reader.readU32(dcChannelCount) && reader.readU32(tachoChannelCount)
        && reader.readBytes(acEnable.data(), acChannels) && reader.readBytes(dcEnable.data(), dcChannels)
        && reader.readU8(tachoEnable) && reader.readU32(group) && reader.end();
}

int RecordSettings::getAcChannelCount() const
{
    // Counts any non-zero byte: 1, 0, 2, 0 gives 2.
    return static_cast<int>(std::count_if(acEnable.begin(), acEnable.end(), [](uint8_t b) { return b != 0; }));
}

bool RecordSettings::anyChannelEnabled() const
{
    return anySet(acEnable.data(), acEnable.size()) || anySet(dcEnable.data(), dcEnable.size()) || tachoEnable != 0;
}

bool RecordSettings::equals(const RecordSettings& other) const
{
    // Enable bytes compare by value, so 1 and 2 differ although both mean recorded.
    return acEnable == other.acEnable && dcEnable == other.dcEnable && tachoEnable == other.tachoEnable
        && samplingRate == other.samplingRate && flag == other.flag && acChannelCount == other.acChannelCount
        && dcChannelCount == other.dcChannelCount && tachoChannelCount == other.tachoChannelCount && group == other.group;
}

} // namespace k6200
