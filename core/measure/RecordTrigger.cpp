/*
 * Stores, restores and compares the trigger settings of a record, and turns its length limit into
 * ticks. As the fields are stored by position, write and read must change together.
 */
#include "core/measure/RecordTrigger.h"

#include <algorithm>
#include <cmath>

#include "core/stream/Block.h"

namespace k6200 {

const RecordTrigger& RecordTrigger::defaultRecord()
{
    static const RecordTrigger record;
    return record;
}

bool RecordTrigger::write(Stream& stream) const
{
    BlockWriter writer;
    return writer.begin(stream, blockBytes) && stream.writeFloat(lengthLimit) && stream.writeU32(mode)
        && stream.writeFloat(level) && stream.writeU8(channel) && stream.writeFloat(preTrigger)
        && stream.writeU32(words[0]) && stream.writeU32(words[1]) && writer.end();
}

// Resets to the defaults first, so fields behind a failed step do not keep their earlier values.
bool RecordTrigger::read(Stream& stream)
{
    *this = defaultRecord();
    BlockReader reader;
    return reader.begin(stream) && reader.readFloat(lengthLimit) && reader.readU32(mode) && reader.readFloat(level)
        && reader.readU8(channel) && reader.readFloat(preTrigger) && reader.readU32(words[0])
        && reader.readU32(words[1]) && reader.end();
}

bool RecordTrigger::equals(const RecordTrigger& other) const
{
    // Floats compare exactly, and a NaN in one makes a record unequal even to itself.
    return lengthLimit == other.lengthLimit && mode == other.mode && level == other.level && channel == other.channel
        && preTrigger == other.preTrigger && words[0] == other.words[0] && words[1] == other.words[1];
}

int64_t RecordTrigger::getLengthTicks() const
{
    // Bounded so that an absurd stored limit cannot overflow the tick count.
    constexpr double bound = 9.2e18;
    // Multiplied as double, since a limit of 0.5 already gives 300000000 ticks, beyond the
    // integers a float holds exactly.
    double ticks = static_cast<double>(lengthLimit) * 600000000.0;
    // NaN needs its own test because clamp would pass it on to the cast, where it is undefined;
    // infinities end at the bound, which lies just below the int64_t maximum.
    return std::isnan(ticks) ? 0 : static_cast<int64_t>(std::clamp(ticks, -bound, bound));
}

} // namespace k6200
