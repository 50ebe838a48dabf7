#include "core/instrument/MeasurementChecks.h"

#include "core/measure/MeasLimits.h"
#include "core/measure/MeasParams.h"
#include "core/records/RecordChecks.h"
#include "text/format/ParamText.h"
#include "text/sections/MessagesTexts.h"

namespace k6200 {

bool checkMeasParams(const MeasParams& definition, const MeasCheckContext& context, std::vector<std::wstring>& messages,
    const MeasLimits& limits)
{
    std::vector<MeasError> errors;
    MeasCheckContext checking = context;
    checking.errors = &errors;
    checking.autoCorrect = 0;
    MeasParams checked = definition;
    const bool valid = checked.validate(&checking, &limits);
    appendParamErrorTexts(messages, errors, definition, limits);
    return valid;
}

bool checkRecorderSettings(const RecordTrigger& trigger, const RecordSettings& settings,
    std::vector<std::wstring>& messages, bool requireChannel)
{
    std::vector<MeasError> errors;
    MeasCheckContext checking;
    checking.errors = &errors;

    RecordTrigger checkedTrigger = trigger;
    bool passed = RecordParams::checkTriggerParams(checkedTrigger, checking, maxPreTriggerMinutes);
    for (const MeasError& error : errors) {
        messages.push_back(recorderLimitMessage(error.kind, error.row, error.row2, &maxPreTriggerMinutes));
    }

    errors.clear();
    RecordSettings checkedSettings = settings;
    passed = RecordParams::checkSamplingRate(checkedSettings, checking) && passed;
    for (const MeasError& error : errors) {
        messages.push_back(recorderRateErrorText(error.kind, error.row, error.row2));
    }

    if (requireChannel && !settings.anyChannelEnabled()) {
        messages.push_back(MessagesTexts.RecordAllChannelsOff);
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
