#pragma once

// What the recorder's live view shows of the recording: the speed, the DC values and the newest
// block of each AC channel, taken from the record buffer set under its lock, and the texts the
// view writes of them.

#include <array>
#include <string>

#include "core/units/Unit.h"

namespace k6200 {
class RecordBufferSet;
}

struct LiveAcChannel {
    bool valid = false;
    bool icpError = false;
    bool overload = false;
    const double* samples = nullptr; // valid while the set is locked
    int count = 0;
    double minimum = 0.0;
    double maximum = 0.0;
    k6200::Unit unit;
};

struct LiveDcChannel {
    bool valid = false;
    bool overload = false;
    int channel = 0;
    double raw = 0.0;
    double offset = 0.0;
    double sensitivity = 1.0;
    k6200::Unit unit;
};

struct LiveRecord {
    bool recording = false;
    bool highSpeed = false;
    bool speedValid = false;
    double speed = 0.0; // revolutions a second
    std::array<LiveAcChannel, 4> ac;
    std::array<LiveDcChannel, 4> dc;
};

// The live record of the set; the caller holds the set's lock while it uses the samples.
LiveRecord liveRecordOf(const k6200::RecordBufferSet& set);

// The speed with the given digits in the speed display unit, the unit after the number.
std::wstring liveSpeedText(const LiveRecord& record, int digits);
// (raw - offset) / sensitivity; "-" when overloaded or without a sensitivity.
std::wstring dcValueText(const LiveDcChannel& dc);
// "overload 1,3" for the overloaded DC channels; empty when none is.
std::wstring dcOverloadLine(const LiveRecord& record, int count);
