#pragma once

// Checks of a measurement definition and of the recorder's settings that collect what failed as
// texts for the user, and the silent correction of a record's settings.

#include <string>
#include <vector>

#include "core/measure/MeasError.h"

namespace k6200 {

class MeasParams;
struct MeasLimits;
struct RecordSettings;
struct RecordTrigger;

// How error records read to the user. The language side implements it; the checks only collect.
class MeasErrorTexts {
public:
    virtual ~MeasErrorTexts() = default;
    // One text per error, in order.
    virtual void appendMeasErrorTexts(std::vector<std::wstring>& messages, const std::vector<MeasError>& errors,
        const MeasParams& definition, const MeasLimits& limits) const = 0;
    virtual std::wstring recordTriggerErrorText(const MeasError& error, const RecordTrigger& trigger) const = 0;
    virtual std::wstring recordRateErrorText(const MeasError& error) const = 0;
};

// Validates against the instrument's limits without correcting anything; true when valid. The
// context gives the sensors and the unit system; its error list and correction flag are not used.
bool checkMeasParams(const MeasParams& definition, const MeasCheckContext& context, std::vector<std::wstring>& messages,
    const MeasErrorTexts& texts);

// The recorder's trigger and sampling rate; with requireChannel a record that samples no channel
// fails too. True when nothing failed.
bool checkRecorderSettings(const RecordTrigger& trigger, const RecordSettings& settings,
    std::vector<std::wstring>& messages, bool requireChannel, const MeasErrorTexts& texts);

// Gives every field that breaks a rule its default; the result is the sampling-rate check's.
bool correctRecordParams(RecordTrigger& trigger, RecordSettings& settings);

} // namespace k6200
