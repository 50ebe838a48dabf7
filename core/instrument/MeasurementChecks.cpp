/*
 * Runs the rule checks of the measuring core in two ways: reporting checks work on copies and
 * collect error records, while the correction works on the caller's own trigger and settings. The
 * checking context decides which of the two happens, through its error list and its automatic
 * correction flag.
 */
#include "core/instrument/MeasurementChecks.h"

#include "core/measure/MeasLimits.h"
#include "core/measure/MeasParams.h"
#include "core/measure/RecordChecks.h"

namespace k6200 {

bool checkMeasParams(const MeasParams& definition, const MeasCheckContext& context, std::vector<MeasError>& errors,
    const MeasLimits& limits)
{
    MeasCheckContext checking = context;
    checking.errors = &errors;
    checking.autoCorrect = 0;
    MeasParams checked = definition;
    return checked.validate(&checking, &limits);
}

bool checkRecorderSettings(
    const RecordTrigger& trigger, const RecordSettings& settings, RecorderCheck& found, bool requireChannel)
{
    MeasCheckContext checking;
    checking.errors = &found.trigger;
    RecordTrigger checkedTrigger = trigger;
    bool passed = RecordParams::checkTriggerParams(checkedTrigger, checking, maxPreTriggerMinutes);

    checking.errors = &found.rate;
    RecordSettings checkedSettings = settings;
    // The rate check stands first in the expression so that it runs even after a failed trigger
    // check and both lists are filled in one pass.
    passed = RecordParams::checkSamplingRate(checkedSettings, checking) && passed;

    if (requireChannel && !settings.anyChannelEnabled()) {
        found.noChannel = true;
        passed = false;
    }
    return passed;
}

bool correctRecordParams(RecordTrigger& trigger, RecordSettings& settings)
{
    MeasCheckContext correcting;
    correcting.autoCorrect = 1;
    RecordParams::checkTriggerParams(trigger, correcting, maxPreTriggerMinutes);
    return RecordParams::checkSamplingRate(settings, correcting);
}

} // namespace k6200
