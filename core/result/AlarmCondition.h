#pragma once

// The alarm threshold of an online measurement: which values of a result pass. The online
// script stores it as a block after the measurement's tree node.

#include <cstdint>
#include <string>

#include "core/util/NoValue.h"

namespace k6200 {
class Stream;
}

class AlarmCondition {
public:
    enum Mode : uint32_t {
        ModeNone = 0, // every result passes
        ModeNotAbove = 1,
        ModeNotBelow = 2,
        ModeWithin = 4, // threshold .. upperThreshold, both included
    };

    std::wstring name;
    double threshold = 0.0;
    uint32_t mode = ModeNone; // any mode not listed lets no result pass
    double upperThreshold = kNoValue;

    // Loads the defaults, then the fields the block holds.
    bool read(k6200::Stream& stream);

    bool testValue(double value) const;
    // The form for a binary input: mode 1 wants the input off, modes 2 and 4 want it on.
    bool testState(uint8_t state) const;
};
