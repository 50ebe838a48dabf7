/*
 * Validates the sampling rate and the trigger fields of a record definition. A failed rule goes
 * through violated, where the context's autoCorrect decides the outcome: with 1 the field takes
 * its default and the rule counts as passed, otherwise the error kind is reported with its
 * settings row and the check fails. Callers must therefore expect their settings to change during
 * a check.
 */
#include "core/measure/RecordChecks.h"

#include "core/measure/MeasError.h"
#include "core/measure/TypeParams.h"
#include "core/util/FrequencyRange.h"

namespace k6200 {

namespace {

// Error kinds of the validation.
constexpr int32_t notAllowed = 1;
constexpr int32_t aboveMaximum = 4;
constexpr int32_t belowMinimum = 9;
constexpr int32_t mustNotBeZero = 10;

// A rule that failed: corrects the field and passes, or reports it and fails.
template <typename T> bool violated(T& field, T correction, const MeasCheckContext& context, int32_t kind, int32_t row)
{
    if (context.autoCorrect == 1) {
        field = correction;
        return true;
    }
    context.addError(kind, row);
    return false;
}

} // namespace

bool RecordParams::checkSamplingRate(RecordSettings& settings, const MeasCheckContext& context)
{
    // A rate above INT32_MAX does not survive this cast, so the bound test below must stay ahead
    // of the range lookup.
    const int32_t rate = static_cast<int32_t>(settings.samplingRate);
    if (settings.samplingRate <= INT32_MAX && rangeFromSamplingRate(&rate, nullptr, nullptr)) {
        return true;
    }
    return violated(settings.samplingRate, RecordSettings::defaultRecord().samplingRate, context, notAllowed,
        RowRecordSamplingRate);
}

bool RecordParams::checkTriggerParams(RecordTrigger& trigger, const MeasCheckContext& context, float largestPreTrigger)
{
    const RecordTrigger& defaults = RecordTrigger::defaultRecord();
    // Collected with &= rather than returned early, so that one call corrects or reports each
    // broken rule.
    bool passed = true;

    // The negated comparison also catches NaN, which a plain "less than zero" would let through.
    if (!(trigger.lengthLimit >= 0.0f)) {
        passed &= violated(trigger.lengthLimit, defaults.lengthLimit, context, belowMinimum, RowRecordLengthLimit);
    }
    if (trigger.mode > TriggerAmplitude) {
        passed &= violated(trigger.mode, defaults.mode, context, notAllowed, RowRecordTriggerMode);
    }
    if (!(trigger.preTrigger >= 0.0f)) {
        passed &= violated(trigger.preTrigger, defaults.preTrigger, context, belowMinimum, RowRecordPreTrigger);
    } else if (trigger.preTrigger > largestPreTrigger) {
        // The default is a correction only where it lies within the limit itself.
        MeasCheckContext reportOnly = context;
        // With a limit of 2 and a default of 5, correcting would store another value above the
        // limit and still pass; the copied context turns correction off, so the error is reported.
        if (largestPreTrigger < defaults.preTrigger) {
            reportOnly.autoCorrect = 0;
        }
        passed &= violated(trigger.preTrigger, defaults.preTrigger, reportOnly, aboveMaximum, RowRecordPreTrigger);
    }
    // Tests the mode as it stands after the correction above. In other modes the level and channel
    // are left unchecked.
    if (trigger.mode == TriggerAmplitude) {
        // Only zero is refused; a negative level passes.
        if (trigger.level == 0.0f) {
            passed &= violated(trigger.level, defaults.level, context, mustNotBeZero, RowRecordTriggerLevel);
        }
        if (trigger.channel >= 4) {
            passed &= violated(trigger.channel, defaults.channel, context, notAllowed, RowRecordTriggerChannel);
        }
    }
    return passed;
}

} // namespace k6200
