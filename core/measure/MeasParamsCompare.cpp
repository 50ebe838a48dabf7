// Equality and compatibility of measurement definitions, the type change and default units.

#include <algorithm>

#include "core/measure/MeasParams.h"
#include "core/measure/MeasValidation.h"

namespace k6200 {

namespace {

template <typename Record, typename... Members> bool same(const Record& a, const Record& b, Members... members)
{
    return ((a.*members == b.*members) && ...);
}

const Unit unitMil { UnitMil };
const Unit unitRpm { UnitRpm };
const Unit unitInchPerS { UnitInchPerSecond };

} // namespace

bool MeasParams::equals(const MeasParams& other) const
{
    return type_ == other.type_ && mode_ == other.mode_ && sameFields(other, true);
}

bool MeasParams::equalsExceptWindows(const MeasParams& other) const
{
    if (type_ != other.type_ || mode_ != other.mode_) {
        return false;
    }
    if (type_ == DataTypeMorav) {
        return params<MoravParams>()->channel == other.params<MoravParams>()->channel;
    }
    return sameFields(other, false);
}

bool MeasParams::isDataCompatible(const MeasParams& other) const
{
    return equals(other) || (type_ == other.type_ && sameCompatibilityFields(other));
}

// The fields the definition's results depend on; both definitions have the same type.
bool MeasParams::sameFields(const MeasParams& other, bool compareWindows) const
{
    switch (type_) {
    case DataTypeWideband: {
        using R = OverallParams;
        return same(*params<R>(), *other.params<R>(), &R::detectType, &R::bandFmin, &R::bandFmax, &R::channel,
            &R::sampleCount, &R::averageCount, &R::unit, &R::triggerControlled, &R::valueAveraging);
    }
    case DataTypeTime: {
        using R = TimeParams;
        return same(*params<R>(), *other.params<R>(), &R::bandFmin, &R::bandFmax, &R::channel, &R::sampleCount,
            &R::averageCount, &R::unit, &R::triggerControlled);
    }
    case DataTypeOrbit: {
        using R = OrbitParams;
        return same(*params<R>(), *other.params<R>(), &R::bandFmax, &R::channelA, &R::channelB, &R::sampleCount,
            &R::averageCount, &R::unit, &R::triggerControlled, &R::bandFmin);
    }
    case DataTypeSpec: {
        using R = SpectrumParams;
        const R& a = *params<R>();
        const R& b = *other.params<R>();
        return same(a, b, &R::bandFmin, &R::bandFmax, &R::channel, &R::lineCount, &R::averageCount, &R::overlap,
                   &R::unit, &R::spectrumAveraging, &R::zoom, &R::zoomCenter)
            && (!compareWindows || a.window == b.window);
    }
    case DataTypeCrossSpec: {
        using R = CrossSpectrumParams;
        const R& a = *params<R>();
        const R& b = *other.params<R>();
        return same(a, b, &R::bandFmin, &R::bandFmax, &R::channelA, &R::channelB, &R::lineCount, &R::averageCount,
                   &R::overlap, &R::unit)
            && (!compareWindows || a.window == b.window);
    }
    case DataTypeSpeed: {
        using R = SpeedParams;
        return same(*params<R>(), *other.params<R>(), &R::channel, &R::averageCount, &R::unit, &R::valueAveraging);
    }
    case DataTypeZelt: {
        using R = ZeltParams;
        return same(*params<R>(), *other.params<R>(), &R::zeltFmin, &R::zeltSamplingRate, &R::channel, &R::sampleCount,
            &R::unit);
    }
    case DataTypeZelt2: {
        using R = Zelt2Params;
        return same(*params<R>(), *other.params<R>(), &R::zeltFmin, &R::zeltSamplingRate, &R::channelA, &R::channelB,
            &R::sampleCount, &R::unit);
    }
    case DataTypeOrda: {
        using R = OrderParams;
        return same(*params<R>(), *other.params<R>(), &R::channel, &R::averageCount, &R::orders, &R::unit,
            &R::spectrumAveraging);
    }
    case DataTypeAps: {
        using R = ApsParams;
        return same(*params<R>(), *other.params<R>(), &R::channel, &R::averageCount, &R::unit, &R::rateCode,
            &R::spectrumAveraging);
    }
    case DataTypeFresp: {
        using R = FrespParams;
        const R& a = *params<R>();
        const R& b = *other.params<R>();
        return same(a, b, &R::inputChannel, &R::outputChannel, &R::bandFmax, &R::lineCount, &R::averageCount,
                   &R::overlap, &R::resultType)
            && (!compareWindows || (a.window == b.window && a.outputWindow == b.outputWindow));
    }
    case DataTypeDemodWideband: {
        using R = DemodOverallParams;
        return same(*params<R>(), *other.params<R>(), &R::detectType, &R::demodFmin, &R::demodFmax, &R::channel,
            &R::sampleCount, &R::unit, &R::averageCount, &R::valueAveraging);
    }
    case DataTypeDemodSpec: {
        // The envelope spectrum's window is compared even when other windows are not.
        using R = DemodSpectrumParams;
        return same(*params<R>(), *other.params<R>(), &R::demodFmin, &R::demodFmax, &R::spectrumFmin, &R::spectrumRange,
            &R::channel, &R::lineCount, &R::window, &R::unit, &R::averageCount, &R::overlap, &R::spectrumAveraging);
    }
    case DataTypeDemodTime: {
        using R = DemodTimeParams;
        return same(
            *params<R>(), *other.params<R>(), &R::demodFmin, &R::demodFmax, &R::channel, &R::sampleCount, &R::unit);
    }
    case DataTypeDc: {
        using R = DcParams;
        return same(*params<R>(), *other.params<R>(), &R::channel, &R::averageCount, &R::unit, &R::valueAveraging);
    }
    case DataTypeCenterLine: {
        using R = CenterlineParams;
        return same(*params<R>(), *other.params<R>(), &R::channelA, &R::channelB, &R::averageCount, &R::unit);
    }
    case DataTypeSmax: {
        using R = SmaxParams;
        return same(*params<R>(), *other.params<R>(), &R::bandFmax, &R::channelA, &R::channelB, &R::sampleCount,
            &R::averageCount, &R::unit, &R::triggerControlled, &R::valueAveraging, &R::bandFmin);
    }
    case DataTypeBinaryInput:
        return params<BinaryParams>()->channel == other.params<BinaryParams>()->channel;
    case DataTypeOctaveSpectrum: {
        using R = OctaveParams;
        return same(*params<R>(), *other.params<R>(), &R::channel, &R::resolution, &R::frequencyRange, &R::weighting,
            &R::spectrumAveraging, &R::averageCount, &R::unit);
    }
    case DataTypeSoundLevel: {
        using R = OctaveParams;
        return same(*params<R>(), *other.params<R>(), &R::channel, &R::resolution, &R::weighting, &R::spectrumAveraging,
            &R::averageCount, &R::unit);
    }
    case DataTypeEqSoundLevel: {
        using R = EqLevelParams;
        return same(*params<R>(), *other.params<R>(), &R::channel, &R::resolution, &R::weighting, &R::spectrumAveraging,
            &R::averageCount, &R::eqTime, &R::unit);
    }
    case DataTypeCepstrum: {
        using R = CepstrumParams;
        const R& a = *params<R>();
        const R& b = *other.params<R>();
        return same(a, b, &R::bandFmin, &R::bandFmax, &R::channel, &R::lineCount, &R::averageCount, &R::overlap,
                   &R::unit)
            && (!compareWindows || a.window == b.window);
    }
    case DataTypeMorav: {
        using R = MoravParams;
        return same(*params<R>(), *other.params<R>(), &R::channel, &R::moravWord);
    }
    case DataTypePhaseShift: {
        using R = PhaseShiftParams;
        return same(*params<R>(), *other.params<R>(), &R::channelA, &R::channelB, &R::averageCount, &R::rateCode,
            &R::frequency);
    }
    case DataTypeRecord:
        return *params<RecordParams>() == *other.params<RecordParams>();
    case DataTypeFilteredOrbit: {
        using R = FilteredOrbitParams;
        return same(*params<R>(), *other.params<R>(), &R::channelA, &R::channelB, &R::averageCount, &R::orders,
            &R::unit, &R::spectrumAveraging);
    }
    default:
        return true;
    }
}

bool MeasParams::sameCompatibilityFields(const MeasParams& other) const
{
    switch (type_) {
    case DataTypeWideband: {
        using R = OverallParams;
        return same(*params<R>(), *other.params<R>(), &R::bandFmax, &R::unit, &R::triggerControlled, &R::detectType);
    }
    case DataTypeTime: {
        using R = TimeParams;
        return same(*params<R>(), *other.params<R>(), &R::bandFmax, &R::unit, &R::triggerControlled);
    }
    case DataTypeOrbit: {
        using R = OrbitParams;
        return same(*params<R>(), *other.params<R>(), &R::bandFmax, &R::bandFmin, &R::unit, &R::triggerControlled);
    }
    case DataTypeSpec: {
        using R = SpectrumParams;
        const R& a = *params<R>();
        const R& b = *other.params<R>();
        return same(a, b, &R::bandFmax, &R::lineCount, &R::unit, &R::zoom)
            && (a.zoom == 0 || a.zoomCenter == b.zoomCenter);
    }
    case DataTypeCrossSpec: {
        using R = CrossSpectrumParams;
        return same(*params<R>(), *other.params<R>(), &R::bandFmax, &R::lineCount, &R::unit);
    }
    case DataTypeSpeed:
    case DataTypeAps:
    case DataTypeDc:
    case DataTypeCenterLine:
    case DataTypeSoundLevel:
    case DataTypeEqSoundLevel:
        return *getUnit() == *other.getUnit();
    case DataTypeZelt:
    case DataTypeZelt2:
        return *getZeltSamplingRate() == *other.getZeltSamplingRate() && *getUnit() == *other.getUnit();
    case DataTypeDemodTime:
        return *getDemodFmax() == *other.getDemodFmax() && *getUnit() == *other.getUnit();
    case DataTypeOrda:
    case DataTypeFilteredOrbit:
        return *getOrders() == *other.getOrders() && *getUnit() == *other.getUnit();
    case DataTypeFresp: {
        using R = FrespParams;
        return same(*params<R>(), *other.params<R>(), &R::bandFmax, &R::resultType, &R::lineCount);
    }
    case DataTypeDemodWideband: {
        using R = DemodOverallParams;
        return same(*params<R>(), *other.params<R>(), &R::demodFmax, &R::unit, &R::detectType);
    }
    case DataTypeDemodSpec: {
        using R = DemodSpectrumParams;
        return same(*params<R>(), *other.params<R>(), &R::demodFmax, &R::spectrumRange, &R::lineCount, &R::unit);
    }
    case DataTypeSmax: {
        using R = SmaxParams;
        return same(*params<R>(), *other.params<R>(), &R::bandFmax, &R::bandFmin, &R::unit, &R::triggerControlled);
    }
    case DataTypeOctaveSpectrum: {
        using R = OctaveParams;
        return same(*params<R>(), *other.params<R>(), &R::resolution, &R::frequencyRange, &R::unit);
    }
    case DataTypeCepstrum: {
        using R = CepstrumParams;
        return same(*params<R>(), *other.params<R>(), &R::bandFmax, &R::lineCount, &R::unit);
    }
    case DataTypeBinaryInput:
    case DataTypeMorav:
    case DataTypePhaseShift:
        return true;
    default:
        return false;
    }
}

void MeasParams::changeType(uint32_t newType, int32_t system)
{
    if (newType == type_) {
        return;
    }
    const MeasParams old = *this;
    type_ = static_cast<DataType>(newType);
    if (!hasTypeRecord(newType)) {
        return;
    }
    params_ = defaultParamsFor(newType);

    // Fields carried only between the kinds that give them the same meaning.
    auto oldIs = [&](std::initializer_list<uint32_t> types) {
        return std::find(types.begin(), types.end(), static_cast<uint32_t>(old.type_)) != types.end();
    };
    auto carryChannels = [&] {
        setChannel1(old.getChannel1());
        setChannel2(old.getChannel2());
    };

    switch (newType) {
    case DataTypeWideband:
        if (oldIs({ 1, 12 })) {
            uint32_t detect = 0;
            if (old.tryGetDetectType(detect)) {
                setDetectType(&detect);
            }
        }
        setAverageCount(old.getAverageCount());
        setChannel1(old.getChannel1());
        setBandFmin(old.getBandFmin());
        setBandFmax(old.getBandFmax());
        copySampleCount(old);
        setUnit(old.getUnit());
        setTriggerControlFlag(old.getTriggerControlFlag());
        setValueAveragingType(old.getValueAveragingType());
        break;
    case DataTypeTime:
        setAverageCount(old.getAverageCount());
        setChannel1(old.getChannel1());
        setBandFmin(old.getBandFmin());
        setBandFmax(old.getBandFmax());
        copySampleCount(old);
        setUnit(old.getUnit());
        setTriggerControlFlag(old.getTriggerControlFlag());
        break;
    case DataTypeOrbit:
    case DataTypeSmax:
        setAverageCount(old.getAverageCount());
        carryChannels();
        setBandFmax(old.getBandFmax());
        setBandFmin(old.getBandFmin());
        setSampleCount(old.getSampleCount());
        setTriggerControlFlag(old.getTriggerControlFlag());
        resetUnit(nullptr, nullptr, system);
        if (newType == DataTypeSmax) {
            setValueAveragingType(old.getValueAveragingType());
        }
        break;
    case DataTypeSpec:
        setAverageCount(old.getAverageCount());
        setChannel1(old.getChannel1());
        setBandFmin(old.getBandFmin());
        setBandFmax(old.getBandFmax());
        copyLineCount(old);
        setOverlap(old.getOverlap());
        setUnit(old.getUnit());
        setWindow(old.getWindow());
        setSpectrumAveragingType(old.getSpectrumAveragingType());
        setZoomFlag(old.getZoomFlag());
        setZoomCenterField(old.getZoomCenterField());
        break;
    case DataTypeCrossSpec:
        setAverageCount(old.getAverageCount());
        carryChannels();
        setBandFmin(old.getBandFmin());
        setBandFmax(old.getBandFmax());
        setLineCount(old.getLineCount());
        setOverlap(old.getOverlap());
        setUnit(old.getUnit());
        setWindow(old.getWindow());
        break;
    case DataTypeSpeed:
        setAverageCount(old.getAverageCount());
        setValueAveragingType(old.getValueAveragingType());
        break;
    case DataTypeZelt:
    case DataTypeZelt2:
        carryChannels();
        setZeltSamplingRate(old.getZeltSamplingRate());
        setZeltFmin(old.getZeltFmin());
        setSampleCount(old.getSampleCount());
        setUnit(old.getUnit());
        break;
    case DataTypeOrda:
        setAverageCount(old.getAverageCount());
        setChannel1(old.getChannel1());
        setUnit(old.getUnit());
        setOrders(old.getOrders());
        setSpectrumAveragingType(old.getSpectrumAveragingType());
        break;
    case DataTypeAps:
        setAverageCount(old.getAverageCount());
        setChannel1(old.getChannel1());
        setUnit(old.getUnit());
        setSpectrumAveragingType(old.getSpectrumAveragingType());
        setRateCode(old.getRateCode());
        break;
    case DataTypeFresp:
        setAverageCount(old.getAverageCount());
        carryChannels();
        setLineCount(old.getLineCount());
        setOverlap(old.getOverlap());
        setBandFmax(old.getBandFmax());
        setFrespResultType(old.getFrespResultType());
        setWindow(old.getWindow());
        setOutputWindow(old.getOutputWindow());
        break;
    case DataTypeDemodWideband:
        setDemodFmin(old.getDemodFmin());
        setDemodFmax(old.getDemodFmax());
        setDetectType(old.getDetectType());
        setChannel1(old.getChannel1());
        setSampleCount(old.getSampleCount());
        setAverageCount(old.getAverageCount());
        setValueAveragingType(old.getValueAveragingType());
        break;
    case DataTypeDemodSpec:
        setDemodFmin(old.getDemodFmin());
        setDemodFmax(old.getDemodFmax());
        setSpectrumFmin(old.getSpectrumFmin());
        setDemodRange(old.getDemodRange());
        setChannel1(old.getChannel1());
        setLineCount(old.getLineCount());
        setWindow(old.getWindow());
        setAverageCount(old.getAverageCount());
        setSpectrumAveragingType(old.getSpectrumAveragingType());
        break;
    case DataTypeDemodTime:
        setDemodFmin(old.getDemodFmin());
        setDemodFmax(old.getDemodFmax());
        setChannel1(old.getChannel1());
        setSampleCount(old.getSampleCount());
        break;
    case DataTypeDc:
        setChannel1(old.getChannel1());
        setUnit(old.getUnit());
        setAverageCount(old.getAverageCount());
        setValueAveragingType(old.getValueAveragingType());
        break;
    case DataTypeCenterLine:
        carryChannels();
        resetUnit(nullptr, nullptr, system);
        setAverageCount(old.getAverageCount());
        break;
    case DataTypeOctaveSpectrum:
        setChannel1(old.getChannel1());
        setOctaveResolution(old.getOctaveResolution());
        setOctaveFrequencyRange(old.getOctaveFrequencyRange());
        setFrequencyWeighting(old.getFrequencyWeighting());
        setSpectrumAveragingType(old.getSpectrumAveragingType());
        setAverageCount(old.getAverageCount());
        setUnit(old.getUnit());
        break;
    case DataTypeSoundLevel:
    case DataTypeEqSoundLevel:
        setChannel1(old.getChannel1());
        setFrequencyWeighting(old.getFrequencyWeighting());
        setSpectrumAveragingType(old.getSpectrumAveragingType());
        setAverageCount(old.getAverageCount());
        setEqLevelTime(old.getEqLevelTime());
        break;
    case DataTypeCepstrum:
        setAverageCount(old.getAverageCount());
        setChannel1(old.getChannel1());
        setBandFmin(old.getBandFmin());
        setBandFmax(old.getBandFmax());
        setLineCount(old.getLineCount());
        setOverlap(old.getOverlap());
        setUnit(old.getUnit());
        setWindow(old.getWindow());
        break;
    case DataTypeMorav:
        setChannel1(old.getChannel1());
        break;
    case DataTypePhaseShift:
        carryChannels();
        setAverageCount(old.getAverageCount());
        setRateCode(old.getRateCode());
        setPhaseShiftFrequency(old.getPhaseShiftFrequency());
        break;
    case DataTypeFilteredOrbit:
        setAverageCount(old.getAverageCount());
        carryChannels();
        setUnit(old.getUnit());
        setOrders(old.getOrders());
        setSpectrumAveragingType(old.getSpectrumAveragingType());
        break;
    default:
        break;
    }
}

const Unit* defaultUnitFor(uint32_t type, const Unit* sensorUnit1, const Unit* sensorUnit2, int32_t system)
{
    bool imperial = system == SystemImperial;
    const Unit* candidate = nullptr;
    switch (type) {
    case DataTypeOrbit:
    case DataTypeCenterLine:
    case DataTypeSmax:
        candidate = imperial ? &unitMil : &unitMicrometre;
        break;
    case DataTypeSpeed:
        return &unitRpm;
    case DataTypeDemodWideband:
    case DataTypeDemodSpec:
    case DataTypeDemodTime:
        return &unitG;
    case DataTypeSoundLevel:
    case DataTypeEqSoundLevel:
        return &unitPascal;
    default:
        candidate = imperial ? &unitInchPerS : &unitMmPerS;
        break;
    }
    auto producible = [&](const Unit* unit) {
        for (const Unit* sensor : { sensorUnit1, sensorUnit2 }) {
            if (sensor != nullptr && !unitFromSensor(type, unit, sensor, false)) {
                return false;
            }
        }
        return true;
    };
    if (producible(candidate)) {
        return candidate;
    }
    if (sensorUnit1 != nullptr && producible(sensorUnit1)) {
        return sensorUnit1;
    }
    if (producible(&unitMillivolt)) {
        return &unitMillivolt;
    }
    return candidate;
}

} // namespace k6200
