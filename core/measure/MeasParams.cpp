/*
 * Holds a measurement definition as a type, a mode word and a variant with the record of that
 * type, moves it to and from a stream as a block, and gives access to single parameters without
 * the caller knowing the record. Getters return the address of a field, or null where the
 * parameter does not apply, and many of the type tests build on them. type_ and params_ have to
 * change together, since fieldOf checks the first and visits the second. read replaces the record,
 * so pointers fetched earlier must be fetched again.
 */
#include "core/measure/MeasParams.h"

#include "core/measure/MeasurementRules.h"

#include "core/stream/Block.h"
#include "core/stream/InterfaceError.h"
#include "core/util/BandTable.h"

namespace k6200 {

namespace {

// The address of the field that `pick` finds in the active record, or null.
template <typename Field, typename Pick> Field* fieldOf(DataType type, MeasParams::TypeParams& params, Pick pick)
{
    // Types 26 and 27 and unknown numbers have no record to search, whatever alternative the
    // variant holds, so they give null before the visit.
    if (!hasTypeRecord(type)) {
        return nullptr;
    }
    return std::visit([&](auto& record) -> Field* { return pick(record); }, params);
}

} // namespace

// The record comes from the rules of the same type, so type_ and params_ agree from the start.
MeasParams::MeasParams(uint32_t type)
    : type_(static_cast<DataType>(type))
    , params_(measurementRules(type).record())
{
}

// ---- block

uint32_t MeasParams::getBlockSize() const
{
    // Has to count the same parts that write puts out: the header alone for types 26 and 27,
    // otherwise the header and the record's own block.
    if (!hasTypeRecord(type_)) {
        return headerBytes;
    }
    return headerBytes + std::visit([](const auto& record) { return record.blockSize(); }, params_);
}

bool MeasParams::write(Stream& stream) const
{
    BlockWriter writer;
    if (!writer.begin(stream, getBlockSize()) || !stream.writeU32(type_) || !stream.writeU32(mode_)) {
        return false;
    }
    // The check comes after the two words are written, so a rejected type leaves a begun block in
    // the stream. The error set here tells this case from a failed write.
    if (!isKnownDataType(type_)) {
        stream.setError(InterfaceError::UnknownDatacell);
        return false;
    }
    if (hasTypeRecord(type_) && !std::visit([&](const auto& record) { return record.write(stream); }, params_)) {
        return false;
    }
    return writer.end();
}

bool MeasParams::read(Stream& stream)
{
    *this = MeasParams {};
    BlockReader reader;
    uint32_t type = type_;
    if (!reader.begin(stream) || !reader.readU32(type) || !reader.readU32(mode_)) {
        return false;
    }
    type_ = static_cast<DataType>(type);
    // An unknown number stays in type_ after the failure, but getters built on fieldOf then return
    // null because hasTypeRecord is false.
    if (!isKnownDataType(type)) {
        stream.setError(InterfaceError::UnknownDatacell);
        return false;
    }
    // A block that ends before the type's record still gives that type's record, with its defaults.
    params_ = measurementRules(type).record();
    // The right alternative has to be in place before the visit, because it selects whose read
    // runs. Types 26 and 27 skip this step and go straight to end.
    if (hasTypeRecord(type) && reader.hasMore()
        && !std::visit([&](auto& record) { return record.read(stream); }, params_)) {
        return false;
    }
    return reader.end();
}

// ---- field accessors

uint32_t* MeasParams::getDetectType()
{
    // For a wideband value entered by hand the detection is withheld, even if the record contains
    // the field.
    if (type_ == DataTypeWideband && isManualEntry()) {
        return nullptr;
    }
    // A record takes part just by having a field of this name. Renaming the field in one record
    // still compiles, but the getter then returns null for that type; a field of this name with
    // another type fails to compile.
    return fieldOf<uint32_t>(type_, params_, [](auto& r) -> uint32_t* {
        if constexpr (requires { r.detectType; }) {
            return &r.detectType;
        }
        return nullptr;
    });
}

uint8_t* MeasParams::getChannel1()
{
    if (type_ == DataTypeWideband && isManualEntry()) {
        return nullptr;
    }
    // The first channel goes by three names in the records, and the first one found in this order
    // is used.
    return fieldOf<uint8_t>(type_, params_, [](auto& r) -> uint8_t* {
        if constexpr (requires { r.channel; }) {
            return &r.channel;
        } else if constexpr (requires { r.channelA; }) {
            return &r.channelA;
        } else if constexpr (requires { r.inputChannel; }) {
            return &r.inputChannel;
        }
        return nullptr;
    });
}

uint8_t* MeasParams::getChannel2()
{
    // Unlike getChannel1, this makes no exception for manual entry of a wideband value.
    return fieldOf<uint8_t>(type_, params_, [](auto& r) -> uint8_t* {
        if constexpr (requires { r.channelB; }) {
            return &r.channelB;
        } else if constexpr (requires { r.outputChannel; }) {
            return &r.outputChannel;
        }
        return nullptr;
    });
}

uint8_t* MeasParams::getChannel(int index)
{
    // Indexes count from 0, so index 1 means getChannel2; other values, negative ones included,
    // give null.
    switch (index) {
    case 0:
        return getChannel1();
    case 1:
        return getChannel2();
    default:
        return nullptr;
    }
}

Unit* MeasParams::getUnit()
{
    return fieldOf<Unit>(type_, params_, [](auto& r) -> Unit* {
        if constexpr (requires { r.unit; }) {
            return &r.unit;
        }
        return nullptr;
    });
}

float* MeasParams::getBandFmin()
{
    // With zoom on, the low edge is withheld while getBandFmax still answers; clearing the zoom
    // flag makes it available again.
    if (isZoomSpectrum()) {
        return nullptr;
    }
    return fieldOf<float>(type_, params_, [](auto& r) -> float* {
        if constexpr (requires { r.bandFmin; }) {
            return &r.bandFmin;
        }
        return nullptr;
    });
}

float* MeasParams::getBandFmax()
{
    return fieldOf<float>(type_, params_, [](auto& r) -> float* {
        if constexpr (requires { r.bandFmax; }) {
            return &r.bandFmax;
        }
        return nullptr;
    });
}

float* MeasParams::getZeltFmin()
{
    return fieldOf<float>(type_, params_, [](auto& r) -> float* {
        if constexpr (requires { r.zeltFmin; }) {
            return &r.zeltFmin;
        }
        return nullptr;
    });
}

float* MeasParams::getZeltSamplingRate()
{
    return fieldOf<float>(type_, params_, [](auto& r) -> float* {
        if constexpr (requires { r.zeltSamplingRate; }) {
            return &r.zeltSamplingRate;
        }
        return nullptr;
    });
}

float* MeasParams::getDemodFmin()
{
    return fieldOf<float>(type_, params_, [](auto& r) -> float* {
        if constexpr (requires { r.demodFmin; }) {
            return &r.demodFmin;
        }
        return nullptr;
    });
}

float* MeasParams::getDemodFmax()
{
    return fieldOf<float>(type_, params_, [](auto& r) -> float* {
        if constexpr (requires { r.demodFmax; }) {
            return &r.demodFmax;
        }
        return nullptr;
    });
}

float* MeasParams::getSpectrumFmin()
{
    // Asks for one record type directly instead of searching by field name; another active record
    // gives null.
    auto* record = params<DemodSpectrumParams>();
    return record ? &record->spectrumFmin : nullptr;
}

float* MeasParams::getDemodRange()
{
    auto* record = params<DemodSpectrumParams>();
    return record ? &record->spectrumRange : nullptr;
}

uint32_t* MeasParams::getSampleCount()
{
    return fieldOf<uint32_t>(type_, params_, [](auto& r) -> uint32_t* {
        if constexpr (requires { r.sampleCount; }) {
            return &r.sampleCount;
        }
        return nullptr;
    });
}

uint32_t* MeasParams::getLineCount()
{
    return fieldOf<uint32_t>(type_, params_, [](auto& r) -> uint32_t* {
        if constexpr (requires { r.lineCount; }) {
            return &r.lineCount;
        }
        return nullptr;
    });
}

uint8_t* MeasParams::getAverageCount()
{
    return fieldOf<uint8_t>(type_, params_, [](auto& r) -> uint8_t* {
        if constexpr (requires { r.averageCount; }) {
            return &r.averageCount;
        }
        return nullptr;
    });
}

uint32_t* MeasParams::getValueAveragingType()
{
    return fieldOf<uint32_t>(type_, params_, [](auto& r) -> uint32_t* {
        if constexpr (requires { r.valueAveraging; }) {
            return &r.valueAveraging;
        }
        return nullptr;
    });
}

uint32_t* MeasParams::getSpectrumAveragingType()
{
    return fieldOf<uint32_t>(type_, params_, [](auto& r) -> uint32_t* {
        if constexpr (requires { r.spectrumAveraging; }) {
            return &r.spectrumAveraging;
        }
        return nullptr;
    });
}

uint8_t* MeasParams::getOverlap()
{
    return fieldOf<uint8_t>(type_, params_, [](auto& r) -> uint8_t* {
        if constexpr (requires { r.overlap; }) {
            return &r.overlap;
        }
        return nullptr;
    });
}

WindowParam* MeasParams::getWindow()
{
    return fieldOf<WindowParam>(type_, params_, [](auto& r) -> WindowParam* {
        if constexpr (requires { r.window; }) {
            return &r.window;
        }
        return nullptr;
    });
}

uint32_t* MeasParams::getWindowType()
{
    WindowParam* window = getWindow();
    return window ? &window->type : nullptr;
}

float* MeasParams::getWindowShift()
{
    WindowParam* window = getWindow();
    return window ? window->shiftPtr() : nullptr;
}

float* MeasParams::getWindowLength()
{
    WindowParam* window = getWindow();
    return window ? window->lengthPtr() : nullptr;
}

WindowParam* MeasParams::getOutputWindow()
{
    auto* record = params<FrespParams>();
    return record ? &record->outputWindow : nullptr;
}

uint32_t* MeasParams::getOutputWindowType()
{
    WindowParam* window = getOutputWindow();
    return window ? &window->type : nullptr;
}

float* MeasParams::getOutputWindowShift()
{
    WindowParam* window = getOutputWindow();
    return window ? window->shiftPtr() : nullptr;
}

float* MeasParams::getOutputWindowLength()
{
    WindowParam* window = getOutputWindow();
    return window ? window->lengthPtr() : nullptr;
}

uint8_t* MeasParams::getTriggerControlFlag()
{
    return fieldOf<uint8_t>(type_, params_, [](auto& r) -> uint8_t* {
        if constexpr (requires { r.triggerControlled; }) {
            return &r.triggerControlled;
        }
        return nullptr;
    });
}

uint8_t* MeasParams::getZoomFlag()
{
    auto* record = params<SpectrumParams>();
    return record ? &record->zoom : nullptr;
}

float* MeasParams::getZoomCenterField()
{
    // Returned whether or not zoom is on, so a caller who needs a center in use must also ask
    // isZoomSpectrum.
    auto* record = params<SpectrumParams>();
    return record ? &record->zoomCenter : nullptr;
}

OrdersParam* MeasParams::getOrders()
{
    return fieldOf<OrdersParam>(type_, params_, [](auto& r) -> OrdersParam* {
        if constexpr (requires { r.orders; }) {
            return &r.orders;
        }
        return nullptr;
    });
}

uint8_t* MeasParams::getRateCode()
{
    return fieldOf<uint8_t>(type_, params_, [](auto& r) -> uint8_t* {
        if constexpr (requires { r.rateCode; }) {
            return &r.rateCode;
        }
        return nullptr;
    });
}

uint32_t* MeasParams::getFrespResultType()
{
    auto* record = params<FrespParams>();
    return record ? &record->resultType : nullptr;
}

double* MeasParams::getPhaseShiftFrequency()
{
    auto* record = params<PhaseShiftParams>();
    return record ? &record->frequency : nullptr;
}

// The sound level shares the octave record but has no resolution or range of its own.
uint32_t* MeasParams::getOctaveResolution()
{
    auto* record = params<OctaveParams>();
    return record && type_ == DataTypeOctaveSpectrum ? &record->resolution : nullptr;
}

uint32_t* MeasParams::getOctaveFrequencyRange()
{
    auto* record = params<OctaveParams>();
    return record && type_ == DataTypeOctaveSpectrum ? &record->frequencyRange : nullptr;
}

uint32_t* MeasParams::getFrequencyWeighting()
{
    return fieldOf<uint32_t>(type_, params_, [](auto& r) -> uint32_t* {
        if constexpr (requires { r.weighting; }) {
            return &r.weighting;
        }
        return nullptr;
    });
}

uint32_t* MeasParams::getEqLevelTime()
{
    auto* record = params<EqLevelParams>();
    return record ? &record->eqTime : nullptr;
}

// ---- copies between definitions

bool MeasParams::copySampleCount(const MeasParams& other)
{
    // A direct copy comes first. If that fails, the count is derived from the other side's lines,
    // which helps when one definition counts samples and the other lines.
    if (setSampleCount(other.getSampleCount())) {
        return true;
    }
    const uint32_t* lines = other.getLineCount();
    uint32_t* samples = getSampleCount();
    if (lines == nullptr || samples == nullptr) {
        return false;
    }
    *samples = static_cast<uint32_t>(samplingRateForBand(*lines));
    return true;
}

bool MeasParams::copyLineCount(const MeasParams& other)
{
    if (setLineCount(other.getLineCount())) {
        return true;
    }
    const uint32_t* samples = other.getSampleCount();
    uint32_t* lines = getLineCount();
    if (samples == nullptr || lines == nullptr) {
        return false;
    }
    int32_t band = 0;
    // A sample count missing from the rate table becomes 3276800 lines, the largest entry of the
    // line count list, rather than a failure.
    bool inTable = findRateStep(*samples, &band, nullptr);
    *lines = inTable ? static_cast<uint32_t>(band) : 3276800;
    return true;
}

void MeasParams::getChannelPair(uint8_t pair[2]) const
{
    // Entries without a channel keep what the caller put there, so the pair needs initial values.
    // Ultrasound has no record to take a channel from and gets 0 for the first entry; its second
    // stays untouched.
    if (type_ == DataTypeUltrasound) {
        pair[0] = 0;
    }
    if (const uint8_t* channel = getChannel1()) {
        pair[0] = *channel;
    }
    if (const uint8_t* channel = getChannel2()) {
        pair[1] = *channel;
    }
}

bool MeasParams::tryGetDetectType(uint32_t& detectType) const
{
    // Manual entry is ruled out here for any type, while getDetectType does so just for wideband.
    // The output is written only on success.
    if (isManualEntry()) {
        return false;
    }
    const uint32_t* field = getDetectType();
    if (field == nullptr) {
        return false;
    }
    detectType = *field;
    return true;
}

// ---- type tests

bool MeasParams::isSpeedSynchronous() const
{
    if (isOrderType()) {
        return true;
    }
    const double* frequency = getPhaseShiftFrequency();
    // Exactly 0.0 stands for following the speed and a value above it for a fixed frequency: 0.0
    // passes here, 50.0 passes isPhaseShiftAtFrequency, and a negative value passes neither.
    return frequency != nullptr && *frequency == 0.0;
}

bool MeasParams::isPhaseShiftAtFrequency() const
{
    const double* frequency = getPhaseShiftFrequency();
    return frequency != nullptr && *frequency > 0.0;
}

bool MeasParams::isZoomSpectrum() const
{
    const auto* record = params<SpectrumParams>();
    return record != nullptr && record->zoom != 0;
}

bool MeasParams::isTriggerControlled() const
{
    const uint8_t* flag = getTriggerControlFlag();
    return flag != nullptr && *flag != 0;
}

bool MeasParams::isManualEntry() const
{
    // The mode word alone is not enough: a definition with more than one value is not a manual
    // entry even when the word matches.
    return getValueCount() == 1 && mode_ == manualEntryMode;
}

bool MeasParams::isRatioDetect() const
{
    uint32_t detect = 0;
    // Crest factor and kurtosis are pure numbers without a unit. Manual entries and types without
    // detection fail the lookup and give false, so the initial 0 is never compared.
    return tryGetDetectType(detect) && (detect == DetectCrest || detect == DetectKurtosis);
}

bool MeasParams::isContinuousKind() const
{
    return isContinuousType(type_) || isTriggerControlled();
}

bool MeasParams::isAveragingApplicable() const
{
    if (isManualEntry()) {
        return false;
    }
    // Under trigger control these types are not averaged, even if their record holds an average
    // count.
    if (isTimeOrOrbit() && isTriggerControlled()) {
        return false;
    }
    return getAverageCount() != nullptr;
}

bool MeasParams::isAveraged() const
{
    const uint8_t* count = getAverageCount();
    // A count of 0 or 1 is no averaging, so it begins at 2. The count can be present where
    // averaging does not apply, hence the last test.
    return count != nullptr && *count > 1 && isAveragingApplicable();
}

void MeasParams::resetUnit(const Unit* sensorUnit1, const Unit* sensorUnit2, int32_t system)
{
    // The default is worked out from the type, both sensor units and the unit system; the unit set
    // so far plays no part in the choice.
    setUnit(defaultUnitFor(type_, sensorUnit1, sensorUnit2, system));
}

} // namespace k6200
