#include "core/instrument/MeasurementChecks.h"

#include "core/measure/MeasLimits.h"
#include "core/measure/MeasParams.h"
#include "core/records/RecordChecks.h"
#include "text/sections/MessagesTexts.h"

namespace k6200 {

bool checkMeasParams(const MeasParams& definition, const MeasCheckContext& context, std::vector<std::wstring>& messages,
    const MeasErrorTexts& texts)
{
    std::vector<MeasError> errors;
    MeasCheckContext checking = context;
    checking.errors = &errors;
    checking.autoCorrect = 0;
    MeasParams checked = definition;
    const bool valid = checked.validate(&checking, &measLimits());
    texts.appendMeasErrorTexts(messages, errors, definition, measLimits());
    return valid;
}

bool checkRecorderSettings(const RecordTrigger& trigger, const RecordSettings& settings,
    std::vector<std::wstring>& messages, bool requireChannel, const MeasErrorTexts& texts)
{
    std::vector<MeasError> errors;
    MeasCheckContext checking;
    checking.errors = &errors;

    RecordTrigger checkedTrigger = trigger;
    bool passed = RecordParams::checkTriggerParams(checkedTrigger, checking, maxPreTriggerMinutes);
    for (const MeasError& error : errors) {
        messages.push_back(texts.recordTriggerErrorText(error, trigger));
    }

    errors.clear();
    RecordSettings checkedSettings = settings;
    passed = RecordParams::checkSamplingRate(checkedSettings, checking) && passed;
    for (const MeasError& error : errors) {
        messages.push_back(texts.recordRateErrorText(error));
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
