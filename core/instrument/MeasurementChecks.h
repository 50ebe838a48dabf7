#pragma once

// Checks of a measurement definition and of the recorder's settings that collect what failed as
// error records (text/format/ParamText.h words them for the user), and the silent correction of a
// record's settings.

#include <vector>

#include "core/measure/MeasError.h"
#include "core/measure/MeasLimits.h"

namespace k6200 {

class MeasParams;
struct RecordSettings;
struct RecordTrigger;

// Validates against the limits (the instrument's unless given) without correcting anything and
// appends one error record per broken rule; true when valid. The context gives the sensors and the
// unit system; its error list and correction flag are not used.
bool checkMeasParams(const MeasParams& definition, const MeasCheckContext& context, std::vector<MeasError>& errors,
    const MeasLimits& limits = measLimits());

// What the check of the recorder's settings found, in the order it is reported.
struct RecorderCheck {
    std::vector<MeasError> trigger; // broken rules of the trigger
    std::vector<MeasError> rate; // broken rules of the sampling rate
    bool noChannel = false; // no channel sampled where one is required
};

// The recorder's trigger and sampling rate, appending one error record per broken rule; with
// requireChannel a record that samples no channel fails too. True when nothing failed.
bool checkRecorderSettings(
    const RecordTrigger& trigger, const RecordSettings& settings, RecorderCheck& found, bool requireChannel);

// Gives every field that breaks a rule its default; the result is the sampling-rate check's.
bool correctRecordParams(RecordTrigger& trigger, RecordSettings& settings);

} // namespace k6200
