#pragma once

// Checks of a measurement definition and of the recorder's settings that collect what failed as
// texts for the user, and the silent correction of a record's settings.

#include <string>
#include <vector>

#include "core/measure/MeasError.h"
#include "core/measure/MeasLimits.h"

namespace k6200 {

class MeasParams;
struct RecordSettings;
struct RecordTrigger;

// Validates against the limits (the instrument's unless given) without correcting anything and
// appends one message per broken rule, in the user's language; true when valid. The context gives
// the sensors and the unit system; its error list and correction flag are not used.
bool checkMeasParams(const MeasParams& definition, const MeasCheckContext& context, std::vector<std::wstring>& messages,
    const MeasLimits& limits = measLimits());

// The recorder's trigger and sampling rate, with one message per broken rule; with requireChannel
// a record that samples no channel fails too. True when nothing failed.
bool checkRecorderSettings(const RecordTrigger& trigger, const RecordSettings& settings,
    std::vector<std::wstring>& messages, bool requireChannel);

// Gives every field that breaks a rule its default; the result is the sampling-rate check's.
bool correctRecordParams(RecordTrigger& trigger, RecordSettings& settings);

} // namespace k6200
