/*
 * Loads an alarm condition from its block and tells whether a numeric or binary result passes it.
 */
#include "core/result/AlarmCondition.h"

#include "core/stream/Block.h"

bool AlarmCondition::read(k6200::Stream& stream)
{
    *this = AlarmCondition();
    k6200::BlockReader reader;
    // The chain stops at the first failure, so fields already read stay changed when false is
    // returned.
    return reader.begin(stream) && reader.readWideString(name) && reader.readDouble(threshold) && reader.readU32(mode)
        && reader.readDouble(upperThreshold) && reader.end();
}

bool AlarmCondition::testValue(double value) const
{
    switch (mode) {
    case ModeNone:
        return true;
    case ModeNotAbove:
        return value <= threshold;
    case ModeNotBelow:
        return value >= threshold;
    case ModeWithin:
        // With a lower limit above the upper one, no value passes.
        return threshold <= value && value <= upperThreshold;
    default:
        return false;
    }
}

bool AlarmCondition::testState(uint8_t state) const
{
    switch (mode) {
    case ModeNone:
        return true;
    case ModeNotAbove:
        return state == 0;
    case ModeNotBelow:
    case ModeWithin:
        return state != 0;
    default:
        return false;
    }
}
