// Init of the data processors: the checks of a measurement definition against its measuring unit,
// and the conversion of the sensors' signals into the measurement unit.

#include "core/util/Printf.h"
#include "signal/processor/InternalError.h"
#include "signal/processor/DataProcessor.h"

#include "core/buffer/DataBuffer.h"
#include "core/instrument/InstrumentState.h"
#include "core/instrument/MeasurementChecks.h"
#include "core/measure/MeasLimits.h"
#include "core/measure/MeasValidation.h"
#include "core/measure/SensorAngle.h"
#include "core/project/TreeNode.h"
#include "core/units/UnitConversion.h"
#include "text/format/ChannelText.h"
#include "text/format/FixedNumberText.h"
#include "text/format/MeasEnumTexts.h"
#include "text/format/ParamText.h"
#include "text/format/UnitText.h"
#include "text/sections/MessagesTexts.h"

#include <cmath>
#include <mutex>
#include <numbers>

namespace {

const wchar_t* const missingSensorText = L"Missing sensor";
const wchar_t* const missingSensorsText = L"Missing sensors";
const wchar_t* const sourceFileName = L"DataProcessor";

const k6200::Unit millivolt { k6200::UnitVolt, k6200::PrefixMilli };
const k6200::Unit milliampere { k6200::UnitAmpere, k6200::PrefixMilli };

std::wstring channelNumberText(const uint8_t* channel)
{
    std::wstring text;
    writeChannelNumberText(text, channel, 1);
    return text;
}

// The "UnrelatedUnits" message for channel which of the definition.
std::wstring unrelatedUnitsText(const k6200::MeasParams& params, const k6200::Unit* sensorUnit, int which)
{
    return unitUnrelatedText(params.dataType(), params.getUnit(), sensorUnit, params.getChannel(which));
}

} // namespace

// Runs the checks first and prepares the run state only when they have all passed. The member
// buffer is cleared at the start and set as the last step, so after a refusal resultBuffer() is
// null even if an earlier Init had succeeded. The unit and the channel list, in contrast, may
// already be filled when Init returns false.
bool DataProcessor::Init(k6200::DataBuffer* target, const RunInputs& inputs, int32_t& status,
    std::vector<std::wstring>& errors, std::vector<std::wstring>& warnings)
{
    releaseBuffers();
    runInputs = inputs;
    buffer = nullptr;
    status = ProcessorNotProcessed;
    for (int i = 0; i < 2; ++i) {
        icpError[i] = false;
        overload[i] = false;
    }
    if (target == nullptr) {
        return false;
    }
    {
        // The lock covers only the reset: setupCountdown locks the same buffer again further down,
        // each time for a short scope.
        std::lock_guard lock(*target);
        target->reset();
    }
    const k6200::MeasParams& params = target->nodeParams();
    k6200::InstrumentState& instrument = *runInputs.instrument;
    // The checks below read the member unit, so it has to be resolved before them.
    unit = instrument.unitOf(params);
    if (unit == nullptr) {
        errors.push_back(MessagesTexts.IncorrectChannels);
        status = ProcessorChannelSettings;
        return false;
    }

    k6200::MeasCheckContext context;
    context.system = runInputs.settings.unitsType;
    context.sensorUnit1 = instrument.sensorUnit(params);
    context.sensorUnit2 = instrument.sensorUnit2(params);
    context.dcCurrent = instrument.dcInputInMilliamps ? 1 : 0;
    std::vector<k6200::MeasError> definitionErrors;
    // A failed definition check does not end Init here. The channel checks still run, so the user
    // gets the texts of several problems from one attempt.
    const bool definitionValid = k6200::checkMeasParams(params, context, definitionErrors, *limits);
    appendParamErrorTexts(errors, definitionErrors, params, *limits);
    const bool channelsValid = CheckChannels(*target, errors);
    bool sensorsValid = true;
    bool anglesValid = true;
    bool triggerValid = true;
    // These three checks look up sensors through channels[], which CheckChannels fills; without
    // valid channels the indices would mean nothing. Skipped checks keep their true value and so
    // do not affect the status.
    if (channelsValid) {
        sensorsValid = CheckSensors(*target, errors);
        anglesValid = CheckProbeAngles(*target, errors);
        triggerValid = CheckTrigger(*target, errors);
    }
    // The order of this table decides the status when several checks fail. If sensors and trigger
    // are both refused, status becomes ProcessorSensorSettings (4), while errors holds the texts
    // of both.
    const std::pair<bool, ProcessorStatus> checks[] = { { definitionValid, ProcessorMeasSettings },
        { channelsValid, ProcessorChannelSettings }, { sensorsValid, ProcessorSensorSettings },
        { anglesValid, ProcessorSensorAngles }, { triggerValid, ProcessorTriggerSettings } };
    for (const auto& [passed, code] : checks) {
        if (!passed) {
            status = code;
            return false;
        }
    }

    firstResult = true;
    // A negative length is raised to 0 before the cast; -1 would otherwise become 4294967295 as an
    // unsigned value.
    dataLength = static_cast<uint32_t>(std::max(0, params.getDataLength()));
    header.clear();
    header.nodeId = target->getNode() != nullptr ? target->getNode()->id : 0;
    header.averages = 0;
    header.triggerState = static_cast<uint32_t>(unitTriggerSource());
    header.speed = 0.0;
    header.speedUnit = k6200::UnitHertz;
    header.status = 0;
    header.dataLength = dataLength;
    header.linearFlag = 1;
    setupCountdown(*target, params.getSignalRate());
    setupProcessValues(*target, warnings);
    // The status is still ProcessorNotProcessed at this point, so a kind that refuses the buffer
    // without setting its own status reports that value.
    if (!initKind(target, status, errors, warnings)) {
        return false;
    }
    buffer = target;
    status = ProcessorAccepted;
    return true;
}

// Switches the count-down off first, in the processor and in the buffer, then on again only for a
// positive rate and a long enough result. The comparison includes the limit: with a minimum of 5
// seconds, a result of 5.0 seconds shows the count-down and one of 4.9 does not.
void DataProcessor::setupCountdown(k6200::DataBuffer& target, double rate)
{
    elapsedReached = false;
    countdownEnabled = false;
    {
        std::lock_guard lock(target);
        target.countdown = false;
        target.progressCount = 0;
    }
    signalRate = rate;
    if (signalRate > 0.0) {
        duration = target.getDuration();
        if (duration >= runInputs.settings.minimalMeasCountDownGraph) {
            countdownEnabled = true;
            std::lock_guard lock(target);
            target.countdown = true;
        }
    }
}

// Translates the definition's channels into inputs of the unit, then checks that the unit offers
// the kind of input the measurement needs. channelCount stays 0 until the count is accepted, so
// input() answers 0 after a refusal for too many channels.
bool DataProcessor::CheckChannels(k6200::DataBuffer& target, std::vector<std::wstring>& errors)
{
    const k6200::MeasParams& params = target.nodeParams();
    const int count = params.getChannelCount();
    channelCount = 0;
    // channels, factor, offset and the flags have two slots each, so a larger count must stop
    // before the loops that index them.
    if (count > 2) {
        logInternalError(sourceFileName, L"max channels");
        errors.push_back(MessagesTexts.TooManyChannels);
        return false;
    }
    channelCount = static_cast<uint32_t>(count);
    const k6200::InstrumentState& instrument = *runInputs.instrument;
    for (int i = 0; i < count; ++i) {
        const int32_t input = instrument.channelInUnitOf(params, i);
        // Both channels of a pair must belong to the unit found in Init, because one processor
        // reads the samples of one unit. The range is tested on the 32-bit value, before the
        // narrowing to uint8_t could hide a negative or large input.
        if (instrument.unit(instrument.unitIndexOf(params, i)) != unit || input < 0
            || input >= instrument.channelCountFor(params)) {
            errors.push_back(MessagesTexts.IncorrectChannels);
            return false;
        }
        channels[i] = static_cast<uint8_t>(input);
    }
    // A missing AC or DC input does not end this loop, so a pair with two missing inputs yields
    // one message for each channel.
    bool valid = true;
    for (int i = 0; i < count; ++i) {
        if (params.isVibrationType()) {
            if (!unit->hasAcChannel(channels[i])) {
                errors.push_back(printfText(std::wstring_view(MessagesTexts.RecordNotContainsAcChannel),
                    channelNumberText(params.getChannel(i))));
                valid = false;
            }
        } else if (params.isDcType()) {
            if (!unit->hasDcChannel(channels[i])) {
                errors.push_back(printfText(std::wstring_view(MessagesTexts.RecordNotContainsDcChannel),
                    channelNumberText(params.getChannel(i))));
                valid = false;
            }
        } else if (unit->kind == k6200::UnitKindRecord && unit->recordPlayer == nullptr) {
            // This condition depends on the unit alone and not on the channel; returning at once
            // avoids the same message for the second channel.
            errors.push_back(MessagesTexts.IncorrectChannels);
            return false;
        }
    }
    return valid;
}

// Fills factor, offset and integrationSteps, which turn each channel's signal into the measurement
// unit. It stops at the first failure, so at most one channel's problem is reported.
bool DataProcessor::CheckSensors(k6200::DataBuffer& target, std::vector<std::wstring>& errors)
{
    const k6200::MeasParams& params = target.nodeParams();
    const uint32_t type = params.dataType();
    // A kind can opt out through checksTachoPulses: the 1x vector does so when it runs at a fixed
    // frequency, since it then does not follow the tacho.
    if (checksTachoPulses() && params.isSpeedSynchronous() && unit->hasPulseSetting()) {
        errors.push_back(printfText(std::wstring_view(MessagesTexts.PulsesPerRotationError), dataTypeText(&type)));
        return false;
    }
    const k6200::Unit* measurementUnit = params.getUnit();
    // Both slots go back to the identity conversion, even for a single channel, so nothing from a
    // previous definition survives in a slot the code below leaves alone.
    for (int i = 0; i < 2; ++i) {
        factor[i] = 1.0;
        offset[i] = 0.0;
        integrationSteps[i] = 0;
    }
    // Without a measurement unit the identity conversion stands and no sensor is required.
    if (measurementUnit == nullptr) {
        return true;
    }
    // A speed comes in hertz and not from a sensor, so only slot 0 is converted and the sensor
    // loop is skipped.
    if (params.isSpeed()) {
        const k6200::Unit hertz(k6200::UnitHertz);
        int steps = 0;
        if (!k6200::unitConversion(&hertz, measurementUnit, factor[0], offset[0], steps)) {
            errors.push_back(unitNotAvailableText(type, measurementUnit));
            return false;
        }
        return true;
    }
    for (uint32_t i = 0; i < channelCount; ++i) {
        if (params.isDcType()) {
            const k6200::SensorDC* sensor = unit->dcSensor(channels[i]);
            if (sensor == nullptr) {
                errors.push_back(missingSensorText);
                return false;
            }
            if (!dcSensorConversion(measurementUnit, sensor, factor[i], offset[i])) {
                errors.push_back(unrelatedUnitsText(params, &sensor->unit, static_cast<int>(i)));
                return false;
            }
        } else if (params.isVibrationType()) {
            const k6200::SensorAC* sensor = unit->acSensor(channels[i]);
            if (sensor == nullptr) {
                errors.push_back(missingSensorText);
                return false;
            }
            // The two type queries say whether this measurement may integrate or differentiate;
            // the resulting step count is positive for integration and negative for
            // differentiation.
            if (!sensorConversion(measurementUnit, sensor, factor[i], offset[i], integrationSteps[i],
                    k6200::isUnitConvertibleType(type), k6200::allowsDifferentiation(type))) {
                errors.push_back(unrelatedUnitsText(params, &sensor->unit, static_cast<int>(i)));
                return false;
            }
            // The order kinds integrate each order's line at its frequency, with no band edge to check.
            if (integrationSteps[i] > 0 && !params.isOrderType()
                && !k6200::fminAllowsIntegration(params.getFmin(), integrationSteps[i], *limits)) {
                const float fmin = static_cast<float>(params.getFmin());
                errors.push_back(printfText(
                    std::wstring_view(MessagesTexts.UnrelatedUnitsIntegration), bandFrequencyUnitText(&fmin)));
                errors.push_back(MessagesTexts.UnrelatedUnitsIntegrationHint);
                return false;
            }
        }
    }
    return true;
}

// Tries the sensor's own unit first. If that is unrelated to the measurement unit, the signal is
// shown as a voltage: the conversion starts from millivolts and is multiplied by the sensitivity,
// so a factor of 0.001 with a sensitivity of 8 becomes 0.008. steps is written only on success,
// but factor and offset may have changed when false is returned.
bool DataProcessor::sensorConversion(const k6200::Unit* measurementUnit, const k6200::SensorAC* sensor,
    double& convertFactor, double& convertOffset, int32_t& steps, bool integrationAllowed,
    bool differentiationAllowed) const
{
    if (measurementUnit == nullptr || sensor == nullptr) {
        return false;
    }
    int found = 0;
    if (!k6200::unitConversion(&sensor->unit, measurementUnit, convertFactor, convertOffset, found)) {
        if (!k6200::unitConversion(&millivolt, measurementUnit, convertFactor, convertOffset, found)) {
            return false;
        }
        convertFactor *= sensor->sensitivity;
    }
    // A related unit is still refused if reaching it takes a step the type does not allow: found =
    // 2 needs integration, found = -1 needs differentiation, and 0 passes in both cases.
    if ((found > 0 && !integrationAllowed) || (found < 0 && !differentiationAllowed)) {
        return false;
    }
    steps = found;
    return true;
}

// Tries three conversions in turn: from the sensor's unit, from millivolts, and from milliamperes
// if the inputs are set to current. Each must come out with steps == 0, because a DC value cannot
// be integrated or differentiated into another quantity.
bool DataProcessor::dcSensorConversion(const k6200::Unit* measurementUnit, const k6200::SensorDC* sensor,
    double& convertFactor, double& convertOffset) const
{
    if (measurementUnit == nullptr || sensor == nullptr) {
        return false;
    }
    const k6200::InstrumentState& instrument = *runInputs.instrument;
    // A resistor of zero or less counts as 1, so the division further down neither fails nor
    // changes the factor.
    const double scale = instrument.dcInputResistor > 0.0 ? instrument.dcInputResistor : 1.0;
    int steps = 0;
    if (k6200::unitConversion(&sensor->unit, measurementUnit, convertFactor, convertOffset, steps) && steps == 0) {
        // A sensor without sensitivity would divide by zero: it converts nothing.
        if (sensor->sensitivity == 0.0f) {
            // The refusal is final: the voltage fallback is not tried for a sensor whose unit
            // already matched.
            return false;
        }
        // The offset uses the factor after its division by the sensitivity. With a conversion of
        // factor 1 and offset 0, a sensitivity of 8 and a sensor offset of 2000, the factor
        // becomes 0.125 and the offset -250, so an input of 2000 maps to 0.
        convertFactor /= sensor->sensitivity;
        convertOffset -= convertFactor * sensor->offset;
        // The resistor divides the factor only after the offset has been formed, so the offset
        // does not depend on it. Swapping the two steps would shrink the offset as well.
        if (instrument.dcInputInMilliamps) {
            convertFactor /= scale;
        }
        return true;
    }
    if (k6200::unitConversion(&millivolt, measurementUnit, convertFactor, convertOffset, steps) && steps == 0) {
        return true;
    }
    return instrument.dcInputInMilliamps
        && k6200::unitConversion(&milliampere, measurementUnit, convertFactor, convertOffset, steps) && steps == 0;
}

// Two probes span a plane only if their directions differ enough. The check reads the angles of
// both channels from the DC or AC sensors, according to the type, and compares the sine of the
// angle between them with the limit.
bool DataProcessor::CheckProbeAngles(k6200::DataBuffer& target, std::vector<std::wstring>& errors)
{
    const k6200::MeasParams& params = target.nodeParams();
    if (!params.isXYProbeType()) {
        return true;
    }
    float angles[2] = {};
    for (int i = 0; i < 2; ++i) {
        const float* angle = nullptr;
        if (params.isDcType()) {
            const k6200::SensorDC* sensor = unit->dcSensor(channels[i]);
            angle = sensor != nullptr ? &sensor->angle : nullptr;
        } else {
            const k6200::SensorAC* sensor = unit->acSensor(channels[i]);
            angle = sensor != nullptr ? &sensor->angle : nullptr;
        }
        if (angle == nullptr) {
            errors.push_back(missingSensorsText);
            return false;
        }
        angles[i] = *angle;
    }
    // The range is tested before the sine, which would accept an undefined angle as if it were a
    // real one.
    if (!k6200::angleInRange(angles[0]) || !k6200::angleInRange(angles[1])) {
        errors.push_back(MessagesTexts.SensorPositionsUndefined);
        return false;
    }
    // The sine treats opposite probes like parallel ones, as both lie on one axis: 0 and 180
    // degrees give practically 0, while 45 and 135 give 1. The absolute value makes the order of
    // the channels irrelevant. With a limit of 0.5, probes 20 degrees apart (0.34) are refused and
    // probes 45 degrees apart (0.71) pass.
    const double apart = std::abs(std::sin((angles[0] - angles[1]) * std::numbers::pi / 180.0));
    if (apart < limits->minProbeAngleSine) {
        errors.push_back(printfText(std::wstring_view(MessagesTexts.SensorPositionsError),
            static_cast<int>(angles[0]), static_cast<int>(angles[1])));
        return false;
    }
    return true;
}

// Compares the definition with the unit's trigger mode and reports only the first conflict found.
bool DataProcessor::CheckTrigger(k6200::DataBuffer& target, std::vector<std::wstring>& errors)
{
    const k6200::MeasParams& params = target.nodeParams();
    const int32_t source = unitTriggerSource();
    const uint32_t type = params.dataType();
    // Averaging time signals or orbits sample by sample needs blocks that start at the same shaft
    // phase, so any source but the tacho (4) is refused.
    if (params.isTimeOrOrbit() && params.isAveraged() && source != 4) {
        errors.push_back(
            printfText(std::wstring_view(MessagesTexts.AvgTachoError), dataTypeText(&type)));
        return false;
    }
    // Such a kind measures from one trigger mark to a later one, which free run (0) does not
    // provide for.
    if (params.isTriggerControlled() && source == 0) {
        errors.push_back(MessagesTexts.TriggerControledError);
        return false;
    }
    // A kind that does not depend on the tacho skips this test through checksTriggerSource, as the
    // 1x vector does at a fixed frequency.
    if (checksTriggerSource() && params.needsSpeed() && source == 1) {
        errors.push_back(
            printfText(std::wstring_view(MessagesTexts.ExternalTrigError), dataTypeText(&type)));
        return false;
    }
    return true;
}

// Looks for the DC channels that give an orbit its shaft position. They are optional: index -1
// means no source, and a mismatch adds a warning but does not make Init fail.
void DataProcessor::setupProcessValues(k6200::DataBuffer& target, std::vector<std::wstring>& warnings)
{
    processValueSources[0] = {};
    processValueSources[1] = {};
    const k6200::MeasParams& params = target.nodeParams();
    const k6200::Unit* measurementUnit = params.getUnit();
    if (!params.isOrbitType() || channelCount != 2 || measurementUnit == nullptr
        || measurementUnit->quantity() != k6200::QuantityLength) {
        return;
    }
    // The pair is dropped together on a mismatch. The failed search may also have written a factor
    // or offset already, so both sources are reset and not just the one that failed.
    for (int i = 0; i < 2; ++i) {
        ProcessValueSource& source = processValueSources[i];
        if (!findProcessValue(i, params, source.index, source.factor, source.offset)) {
            processValueSources[0] = {};
            processValueSources[1] = {};
            warnings.push_back(MessagesTexts.GapChannelWarning);
            return;
        }
    }
}

// True covers two cases: a source was found, or the sensor names none and index keeps its -1.
// False means that a gap channel is named but does not match the sensor.
bool DataProcessor::findProcessValue(
    int which, const k6200::MeasParams& params, int32_t& index, double& processFactor, double& processOffset) const
{
    const k6200::SensorAC* sensor = unit->acSensor(channels[which]);
    if (sensor == nullptr || sensor->unit.quantity() != k6200::QuantityLength || sensor->gapChannel >= 4) {
        return true;
    }
    const k6200::SensorDC* gap = unit->dcSensor(sensor->gapChannel);
    // The gap input has to describe the same probe as the AC input, so unit, sensitivity and angle
    // must be exactly equal. The conversion runs last, and index is set only after it has
    // succeeded.
    if (gap == nullptr || !(gap->unit == sensor->unit) || gap->sensitivity != sensor->sensitivity
        || gap->angle != sensor->angle || !dcSensorConversion(params.getUnit(), gap, processFactor, processOffset)) {
        return false;
    }
    index = sensor->gapChannel;
    return true;
}
