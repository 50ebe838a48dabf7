/*
 * Checks a measurement definition against the instrument's limits and decides which units a sensor
 * can supply for a type. MeasParams::validate settles the cases that need no field checks, then
 * gives the definition to a Validator, which runs the checks that the rules table lists for the
 * type. With autoCorrect at 1 the checks write defaults into the caller's definition; otherwise
 * they report errors through the context. The order of the list matters in correction mode,
 * because later checks see the fields as earlier ones left them. The unit functions near the end
 * serve the unit check and the choice of a default unit.
 */
#include "core/measure/MeasValidation.h"

#include <algorithm>
#include <optional>

#include "core/measure/MeasLimits.h"
#include "core/measure/MeasParams.h"
#include "core/measure/MeasurementRules.h"
#include "core/measure/RecordChecks.h"
#include "core/units/UnitConversion.h"
#include "core/util/BandTable.h"
#include "core/util/FrequencyRange.h"

namespace k6200 {

namespace {

const Unit unitMilliampere { UnitAmpere, PrefixMilli };

bool correcting(const MeasCheckContext& context)
{
    // Exactly 1 selects correction; with any other value the checks report errors and leave the
    // fields alone.
    return context.autoCorrect == 1;
}

// Appends the error when there is a list; false, so that a failing check can return it.
bool fail(const MeasCheckContext& context, int32_t kind, int32_t row, int32_t row2 = 0)
{
    context.addError(kind, row, row2);
    return false;
}

bool convertible(uint32_t type, const Unit* from, const Unit* to)
{
    // The direction matters: "from" is what the sensor supplies and "to" is the unit wanted.
    // unitFromSensor() keeps this order in its calls.
    return unitsConvertible(from, to, isUnitConvertibleType(type), allowsDifferentiation(type));
}

// The checks of one definition against the limits. Each check either passes, corrects the
// field in correction mode and passes, or reports its error and fails.
class Validator {
public:
    // The definition, context and limits are held by reference and must outlive the validator. The
    // type and its defaults are fixed at construction, so corrections made along the way don't
    // affect them.
    Validator(MeasParams& params, const MeasCheckContext& context, const MeasLimits& limits)
        : params_(params)
        , context_(context)
        , limits_(limits)
        , defaults_(params.dataType())
        , type_(params.dataType())
    {
    }

    bool run();
    bool resultSize();

private:
    bool run(MeasCheck check);
    template <typename T> bool violated(T* field, T correction, int32_t kind, int32_t row, int32_t row2 = 0)
    {
        // A correction counts as a pass, and the value written is not checked again here. The
        // field must therefore be given a default that the caller accepts as it is.
        if (correcting(context_)) {
            *field = correction;
            return true;
        }
        return fail(context_, kind, row, row2);
    }

    // In the list, or within the bounds that are given.
    template <typename T, typename L>
    bool rangeCheck(int32_t row, T* field, T correction, std::optional<T> min, std::optional<T> max,
        const k6100::ValueList<L>* list)
    {
        T value = *field;
        // A listed value passes even when it lies outside the bounds.
        if (list != nullptr && list->contains(static_cast<L>(value))) {
            return true;
        }
        // Without bounds the list is the only rule, so the error says "not allowed" rather than
        // naming a side. With no list either, every value ends up here.
        if (!min && !max) {
            return violated(field, correction, MeasErrorNotAllowed, row);
        }
        // Written as a negated comparison so that NaN fails it too; "value < *min" would be false
        // for NaN and let it through.
        if (min && !(value >= *min)) {
            return violated(field, correction, MeasErrorBelowMin, row);
        }
        if (max && value > *max) {
            return violated(field, correction, MeasErrorAboveMax, row);
        }
        return true;
    }

    template <typename T> bool withinRange(int32_t row, T* field, T correction, T min, T max)
    {
        return rangeCheck<T, T>(row, field, correction, min, max, nullptr);
    }

    template <typename T, typename L> bool inList(int32_t row, T* field, T correction, const k6100::ValueList<L>& list)
    {
        return rangeCheck<T, L>(row, field, correction, std::nullopt, std::nullopt, &list);
    }

    bool detector();
    bool bandLowEdge();
    bool bandHighEdge();
    bool zoom();
    bool order(
        float* low, float* high, int32_t rowLow, int32_t rowHigh, const float* lowDefault, const float* highDefault);
    bool bandOrder();
    bool spectrumBand();
    bool channel();
    bool channelPair();
    bool channelsEachAlone();
    bool sampleCount();
    bool lineCount();
    bool overlap();
    bool unit();
    bool resultType();
    bool window(WindowParam* window, int32_t typeRow, int32_t lengthRow);
    bool windows();
    bool zeltRate();
    bool zeltLowEdge();
    bool demodEdges();
    bool envelopeSpectrum();
    bool phaseShiftFrequency();
    bool record();

    MeasParams& params_;
    const MeasCheckContext& context_;
    const MeasLimits& limits_;
    const MeasParams defaults_;
    const uint32_t type_;
};

bool Validator::detector()
{
    uint32_t* detect = params_.getDetectType();
    if (detect == nullptr || *detect < detectTypeCount) {
        return true;
    }
    return violated(detect, *defaults_.getDetectType(), MeasErrorNotAllowed, MeasRowDetect);
}

bool Validator::bandLowEdge()
{
    float* fmin = params_.getBandFmin();
    std::optional<FloatRange> range = limits_.bandFminRange(type_);
    // Without a range for the type the edge is not checked at all, not even against the list.
    if (fmin == nullptr || !range) {
        return true;
    }
    return rangeCheck<float, float>(
        MeasRowBandFmin, fmin, *defaults_.getBandFmin(), range->min, range->max, &limits_.bandFminList);
}

bool Validator::bandHighEdge()
{
    float* fmax = params_.getBandFmax();
    if (fmax == nullptr) {
        return true;
    }
    const bool ultrasonic = (measurementRules(type_).limits & LimitUltrasonicBand) != 0;
    // Types with the ultrasonic band accept any edge from 76800 up to bandFmaxMax. Other values
    // still go through the ordinary check below, so the lower bands stay available to them.
    if (ultrasonic && *fmax >= 76800.0f && *fmax <= limits_.bandFmaxMax) {
        return true;
    }
    // Both bounds stay empty when the type has no range, and then the type's fmax list alone
    // decides.
    std::optional<float> min;
    std::optional<float> max;
    if (const std::optional<FloatRange> range = limits_.bandFmaxRange(type_)) {
        min = range->min;
        max = range->max;
    }
    return rangeCheck<float, float>(
        MeasRowBandFmax, fmax, *defaults_.getBandFmax(), min, max, limits_.fmaxListFor(type_));
}

bool Validator::zoom()
{
    // The record is used without a null test, so callers must have seen isZoomSpectrum() return
    // true, as spectrumBand() and resultSize() do.
    auto* spectrum = params_.params<SpectrumParams>();
    const auto* fallback = defaults_.params<SpectrumParams>();
    bool ok = withinRange(
        MeasRowZoomCenter, &spectrum->zoomCenter, fallback->zoomCenter, limits_.zoomCenterMin, limits_.zoomCenterMax);
    // In zoom mode bandFmax is the width of the zoomed band, so it has a list of its own instead
    // of the type's fmax list.
    ok &= inList(MeasRowBandFmax, &spectrum->bandFmax, fallback->bandFmax, limits_.zoomFmaxList);
    return ok;
}

bool Validator::order(
    float* low, float* high, int32_t rowLow, int32_t rowHigh, const float* lowDefault, const float* highDefault)
{
    // Equal edges fail as well: 10 and 10 is an error, because the high edge must lie strictly
    // above the low one.
    if (low == nullptr || high == nullptr || *high > *low) {
        return true;
    }
    // Both edges are reset together, because one default beside the other old value could still be
    // in the wrong order.
    if (correcting(context_)) {
        *low = *lowDefault;
        *high = *highDefault;
        return true;
    }
    return fail(context_, MeasErrorNotBelow, rowLow, rowHigh);
}

bool Validator::bandOrder()
{
    return order(params_.getBandFmin(), params_.getBandFmax(), MeasRowBandFmin, MeasRowBandFmax,
        defaults_.getBandFmin(), defaults_.getBandFmax());
}

bool Validator::spectrumBand()
{
    if (params_.isZoomSpectrum()) {
        return zoom();
    }
    bool ok = bandLowEdge();
    ok &= bandHighEdge();
    // Runs after the two edge checks so that in correction mode it compares the edges as they have
    // been corrected.
    ok &= bandOrder();
    return ok;
}

bool Validator::channel()
{
    const uint8_t* count = limits_.channelCount(type_);
    uint8_t* first = params_.getChannel1();
    // The count is a number of channels and the field a zero-based index, so with 4 channels 0 to
    // 3 pass. Without a count for the type nothing is checked.
    if (count == nullptr || first == nullptr || *first < *count) {
        return true;
    }
    return violated(first, *defaults_.getChannel1(), MeasErrorNotAllowed, MeasRowChannel1);
}

// Both channels must exist and differ; one error at most, the last rule that fails.
bool Validator::channelPair()
{
    const uint8_t* count = limits_.channelCount(type_);
    uint8_t* first = params_.getChannel1();
    uint8_t* second = params_.getChannel2();
    if (count == nullptr || first == nullptr || second == nullptr) {
        return true;
    }
    // Later rules overwrite earlier ones: with 4 channels, a pair of 5 and 5 breaks all three
    // rules but is reported only as the same channel twice.
    std::optional<MeasError> error;
    if (*first >= *count) {
        error = MeasError { MeasErrorNotAllowed, MeasRowChannel1, 0 };
    }
    if (*second >= *count) {
        error = MeasError { MeasErrorNotAllowed, MeasRowChannel2, 0 };
    }
    if (*first == *second) {
        error = MeasError { MeasErrorSameChannels, MeasRowChannel1, MeasRowChannel2 };
    }
    if (!error) {
        return true;
    }
    // Both are reset even if only one was wrong, since a single default might equal the channel
    // that was kept.
    if (correcting(context_)) {
        *first = *defaults_.getChannel1();
        *second = *defaults_.getChannel2();
        return true;
    }
    return fail(context_, error->kind, error->row, error->row2);
}

bool Validator::channelsEachAlone()
{
    // Unlike channelPair(), this allows the same channel twice and can report an error for each.
    // Both fields are read without a null test, so only types that have two channels may list this
    // check.
    const uint8_t* count = limits_.channelCount(type_);
    uint8_t* first = params_.getChannel1();
    uint8_t* second = params_.getChannel2();
    if (count == nullptr) {
        return true;
    }
    // The right side of || runs only for a channel that doesn't exist, so a valid one is neither
    // reported nor changed.
    bool ok = *first < *count || violated(first, *defaults_.getChannel1(), MeasErrorNotAllowed, MeasRowChannel1);
    ok &= *second < *count || violated(second, *defaults_.getChannel2(), MeasErrorNotAllowed, MeasRowChannel2);
    return ok;
}

bool Validator::sampleCount()
{
    uint32_t* count = params_.getSampleCount();
    if (count == nullptr) {
        return true;
    }
    // Under trigger control the count is a number of triggers, so its bounds and its default come
    // from the limits and not from the sample list and the type's defaults.
    if (params_.isTriggerControlled()) {
        // Widened to 64 bits so that a count above 2147483647 stays positive in the comparisons.
        auto triggers = static_cast<int64_t>(*count);
        if (triggers < limits_.minTriggers) {
            return violated(count, static_cast<uint32_t>(limits_.defaultTriggers), MeasErrorBelowMin, MeasRowSamples);
        }
        if (triggers > limits_.maxTriggers) {
            return violated(count, static_cast<uint32_t>(limits_.defaultTriggers), MeasErrorAboveMax, MeasRowSamples);
        }
        return true;
    }
    return inList(MeasRowSamples, count, *defaults_.getSampleCount(), limits_.sampleCountList);
}

bool Validator::lineCount()
{
    // The field is read without a null test: a type that lists this check must have a line count,
    // and resultSize() tests for one before calling.
    return inList(MeasRowLines, params_.getLineCount(), *defaults_.getLineCount(), limits_.lineCountList);
}

bool Validator::overlap()
{
    uint8_t* overlap = params_.getOverlap();
    // The value is unsigned, so the upper bound is the only one to test; the limit itself passes.
    if (*overlap <= limits_.maxOverlap) {
        return true;
    }
    return violated(overlap, *defaults_.getOverlap(), MeasErrorAboveMax, MeasRowOverlap);
}

bool Validator::unit()
{
    Unit* unit = params_.getUnit();
    // A null unit passes checkUnit(), so below this point the pointer can be written through.
    if (checkUnit(type_, unit, context_)) {
        return true;
    }
    // The replacement depends on the sensors and the unit system, so it is worked out here instead
    // of being taken from defaults_.
    const Unit* fallback = defaultUnitFor(type_, context_.sensorUnit1, context_.sensorUnit2, context_.system);
    return violated(unit, *fallback, MeasErrorNotAllowed, MeasRowUnit);
}

bool Validator::resultType()
{
    uint32_t* estimator = params_.getFrespResultType();
    if (*estimator < frespResultTypeCount) {
        return true;
    }
    return violated(estimator, *defaults_.getFrespResultType(), MeasErrorNotAllowed, MeasRowResultType);
}

bool Validator::window(WindowParam* window, int32_t typeRow, int32_t lengthRow)
{
    // A bad type ends the check here, so the length is not looked at in the same pass, whether the
    // type was reported or replaced by Hanning.
    if (window->type > WindowExponential) {
        return violated(&window->type, static_cast<uint32_t>(WindowHanning), MeasErrorNotAllowed, typeRow);
    }
    float* length = window->lengthPtr();
    // Windows without a length pass. The length must be strictly greater than the limit; an equal
    // one fails.
    if (length == nullptr || *length > limits_.minWindowLength) {
        return true;
    }
    // violated() can't be used for this correction, as the new length has to be calculated and the
    // shift changes with it.
    if (!correcting(context_)) {
        return fail(context_, MeasErrorWindowLength, lengthRow);
    }
    // Half of one FFT block, starting a quarter into it.
    const float* edge = type_ == DataTypeDemodSpec ? params_.getDemodFmax() : params_.getBandFmax();
    // The band table pairs lines with samples in the same steps as bands with rates, so looking up
    // the line count gives the FFT length.
    double fftLength = samplingRateForBand(*params_.getLineCount());
    int32_t rate = samplingRateForFmax(*edge);
    // For example, 2048 samples at 2560 per second last 800 ms, which gives a length of 400 ms and
    // a shift of 200 ms. The test on the rate prevents a division by zero.
    double blockMs = rate > 0 ? fftLength / rate * 1000.0 : 0.0;
    *length = static_cast<float>(blockMs * 0.5);
    *window->shiftPtr() = *length * 0.5f;
    return true;
}

bool Validator::windows()
{
    bool ok = window(params_.getWindow(), MeasRowWindow, MeasRowWindowLength);
    // The first window must exist for any type that lists this check; the output window is checked
    // only where the type has one.
    if (WindowParam* output = params_.getOutputWindow()) {
        ok &= window(output, MeasRowOutputWindow, MeasRowOutputWindowLength);
    }
    return ok;
}

bool Validator::zeltRate()
{
    return inList(
        MeasRowZeltRate, params_.getZeltSamplingRate(), *defaults_.getZeltSamplingRate(), limits_.zeltRateList);
}

bool Validator::zeltLowEdge()
{
    // The lower bound is specific to this field, while the upper one is shared with the band's low
    // edge.
    return withinRange(
        MeasRowZeltFmin, params_.getZeltFmin(), *defaults_.getZeltFmin(), limits_.zeltFminMin, limits_.bandFminMax);
}

bool Validator::demodEdges()
{
    bool ok = withinRange(MeasRowDemodFmin, params_.getDemodFmin(), *defaults_.getDemodFmin(), limits_.demodFminMin,
        limits_.demodFminMax);
    ok &= withinRange(MeasRowDemodFmax, params_.getDemodFmax(), *defaults_.getDemodFmax(), limits_.demodFmaxMin,
        limits_.demodFmaxMax);
    // Compares the edges after their own range checks, so corrected values are the ones put in
    // order.
    ok &= order(params_.getDemodFmin(), params_.getDemodFmax(), MeasRowDemodFmin, MeasRowDemodFmax,
        defaults_.getDemodFmin(), defaults_.getDemodFmax());
    return ok;
}

bool Validator::envelopeSpectrum()
{
    float* fmin = params_.getSpectrumFmin();
    float* range = params_.getDemodRange();
    float* demodFmax = params_.getDemodFmax();
    bool ok = withinRange(
        MeasRowSpectrumFmin, fmin, *defaults_.getSpectrumFmin(), limits_.spectrumFminMin, limits_.spectrumFminMax);
    ok &= inList(MeasRowSpectrumRange, range, *defaults_.getDemodRange(), limits_.spectrumRangeList);
    ok &= order(
        fmin, range, MeasRowSpectrumFmin, MeasRowSpectrumRange, defaults_.getSpectrumFmin(), defaults_.getDemodRange());
    // The spectrum may reach up to the demodulation fmax but not past it: a range of 1000 with an
    // fmax of 500 fails, 500 with 500 passes. This comes last so that it sees the range as already
    // corrected.
    if (*range > *demodFmax) {
        // Both fields return to their defaults, because resetting one alone might not bring the
        // range back under the fmax.
        if (correcting(context_)) {
            *range = *defaults_.getDemodRange();
            *demodFmax = *defaults_.getDemodFmax();
        } else {
            ok = fail(context_, MeasErrorExceeds, MeasRowDemodFmax, MeasRowSpectrumRange);
        }
    }
    return ok;
}

bool Validator::phaseShiftFrequency()
{
    double* frequency = params_.getPhaseShiftFrequency();
    // Exactly 0 is accepted whatever the limits are; only other values must lie within the range.
    if (*frequency == 0.0) {
        return true;
    }
    return withinRange(
        MeasRowFrequency, frequency, *defaults_.getPhaseShiftFrequency(), limits_.phaseFreqMin, limits_.phaseFreqMax);
}

bool Validator::record()
{
    auto* record = params_.params<RecordParams>();
    // The two groups of settings are checked by RecordParams itself, which receives the context
    // and with it the choice between correcting and reporting.
    bool ok = RecordParams::checkSamplingRate(record->recordSettings, context_);
    ok &= RecordParams::checkTriggerParams(record->triggerSettings, context_, maxPreTriggerMinutes);
    return ok;
}

bool Validator::run(MeasCheck check)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a new check without a case.
    switch (check) {
    case MeasCheck::Detector:
        return detector();
    case MeasCheck::BandLowEdge:
        return bandLowEdge();
    case MeasCheck::BandHighEdge:
        return bandHighEdge();
    case MeasCheck::BandOrder:
        return bandOrder();
    case MeasCheck::SpectrumBand:
        return spectrumBand();
    case MeasCheck::Channel:
        return channel();
    case MeasCheck::ChannelPair:
        return channelPair();
    case MeasCheck::ChannelsEachAlone:
        return channelsEachAlone();
    case MeasCheck::SampleCount:
        return sampleCount();
    case MeasCheck::LineCount:
        return lineCount();
    case MeasCheck::Overlap:
        return overlap();
    case MeasCheck::Unit:
        return unit();
    case MeasCheck::ResultType:
        return resultType();
    case MeasCheck::Windows:
        return windows();
    case MeasCheck::ZeltRate:
        return zeltRate();
    case MeasCheck::ZeltLowEdge:
        return zeltLowEdge();
    case MeasCheck::DemodEdges:
        return demodEdges();
    case MeasCheck::EnvelopeSpectrum:
        return envelopeSpectrum();
    case MeasCheck::PhaseShiftFrequency:
        return phaseShiftFrequency();
    case MeasCheck::Record:
        return record();
    }
    return true;
}

// The type's checks all run, so one pass reports every violation.
bool Validator::run()
{
    bool ok = true;
    for (MeasCheck check : measurementRules(type_).checks) {
        // &= evaluates each check whatever came before; && would stop at the first failure and
        // hide the rest.
        ok &= run(check);
    }
    return ok;
}

// The fields the data length is computed from, as run() checks them for the types that have them:
// the band high edge counts only where it sets the spectrum's length, in the high range.
bool Validator::resultSize()
{
    bool ok = true;
    // The type's list of checks is not used here, so each field is tested for presence first;
    // lineCount() depends on that.
    if (params_.getSampleCount() != nullptr) {
        ok &= sampleCount();
    }
    if (params_.getLineCount() != nullptr) {
        ok &= lineCount();
    }
    if (params_.isZoomSpectrum()) {
        ok &= zoom();
    } else if (type_ == DataTypeSpec && params_.isHighFrequencyRange()) {
        ok &= bandHighEdge();
    }
    return ok;
}

} // namespace

bool resultSizeWithinLimits(const MeasParams& params, const MeasLimits& limits)
{
    // Validator needs a definition it may modify, so it gets a copy and the caller's stays
    // unchanged.
    MeasParams checked = params;
    const MeasCheckContext silent;
    return Validator(checked, silent, limits).resultSize();
}

bool allowsDifferentiation(uint32_t type)
{
    return measurementRules(type).differentiable;
}

bool unitFromSensor(uint32_t type, const Unit* unit, const Unit* sensorUnit, bool dcCurrent)
{
    static const Unit millivolt { UnitVolt, PrefixMilli };
    // One workable source is enough: the sensor's own unit, then millivolts for voltage-fed types,
    // then milliamperes for DC types when dcCurrent is set.
    if (convertible(type, sensorUnit, unit)) {
        return true;
    }
    if (measurementRules(type).voltageFed && convertible(type, &millivolt, unit)) {
        return true;
    }
    return dcCurrent && isDcType(type) && convertible(type, &unitMilliampere, unit);
}

bool checkUnit(uint32_t type, const Unit* unit, const MeasCheckContext& context)
{
    if (unit == nullptr) {
        return true;
    }
    // The quantity is checked even when no sensor is known. The list comes from the global
    // measLimits(), not from the limits given to the validator, and a type without a list has no
    // restriction.
    if (const k6100::ValueList<int32_t>* quantities = measLimits().quantityListFor(type);
        quantities != nullptr && !quantities->contains(unit->quantity())) {
        return false;
    }
    for (const Unit* sensor : { context.sensorUnit1, context.sensorUnit2 }) {
        // Every sensor present must be able to supply the unit; a null one is skipped.
        if (sensor != nullptr && !unitFromSensor(type, unit, sensor, context.dcCurrent == 1)) {
            return false;
        }
    }
    return true;
}

void clampBandFmin(uint32_t type, float& bandFmin, const Unit* unit, const Unit* sensorUnit1, const Unit* sensorUnit2,
    const MeasLimits& limits)
{
    if (!isUnitConvertibleType(type) || unit == nullptr) {
        return;
    }
    // The sensor that needs more integration decides: with one step for the first and two for the
    // second, the range for two applies. Starting at 0 means a negative step count has no effect.
    int steps = 0;
    for (const Unit* sensor : { sensorUnit1, sensorUnit2 }) {
        if (sensor != nullptr) {
            steps = std::max(steps, integrationSteps(sensor, unit));
        }
    }
    // With no integration there is no range and bandFmin stays as it was.
    if (const std::optional<FloatRange> range = integrationFminRange(steps, limits)) {
        bandFmin = std::clamp(bandFmin, range->min, range->max);
    }
}

std::optional<FloatRange> integrationFminRange(int steps, const MeasLimits& limits)
{
    float lower = 0.0f;
    if (steps == 1) {
        lower = limits.integration1Fmin;
    } else if (steps == 2) {
        lower = limits.integration2Fmin;
    } else {
        return std::nullopt;
    }
    // The upper bound is raised to the lower one if the limits have them the other way round,
    // because std::clamp in clampBandFmin() is undefined for a minimum above the maximum.
    return FloatRange { lower, std::max(lower, limits.integrationFmax) };
}

bool fminAllowsIntegration(double fmin, int steps, const MeasLimits& limits)
{
    const std::optional<FloatRange> range = integrationFminRange(steps, limits);
    // Step counts other than 1 and 2 have no range, so any fmin passes; otherwise both bounds are
    // included.
    return !range || (fmin >= range->min && fmin <= range->max);
}

bool MeasParams::validate(const MeasCheckContext* context, const MeasLimits* limits)
{
    // Comes before the null tests, so a manually entered value passes even without a context or
    // limits.
    if (isManualEntry()) {
        return true;
    }
    // Tested before the context so that missing limits can still be reported when there is a
    // context. The error carries row 0, since no single field is at fault.
    if (limits == nullptr) {
        if (context != nullptr) {
            fail(*context, MeasErrorNoLimits, 0);
        }
        return false;
    }
    if (context == nullptr) {
        return false;
    }
    // Accepted without any field checks and before the record test, so it passes whether or not it
    // has a record.
    if (type_ == DataTypeUltrasound) {
        return true;
    }
    if (!hasTypeRecord(type_)) {
        // With no record there are no fields to repair, so correction replaces the whole
        // definition with the default wideband one, which also sets the mode word back to 0.
        if (correcting(*context)) {
            *this = MeasParams {};
            return true;
        }
        return fail(*context, MeasErrorNotAllowed, MeasRowType);
    }
    return Validator(*this, *context, *limits).run();
}

} // namespace k6200
