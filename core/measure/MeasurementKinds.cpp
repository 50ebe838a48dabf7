#include "core/measure/MeasurementKinds.h"

#include <initializer_list>

#include "core/measure/MeasurementRules.h"

namespace k6200 {

namespace {

using B = BufferKind;
using P = ProcessorKind;
using G = GraphKind;
constexpr uint16_t UnitConv = GroupUnitConvertible;
constexpr uint16_t Scalar = GroupScalar;
constexpr uint16_t Block = GroupBlock;
constexpr uint16_t Window = GroupWindowed;
constexpr uint16_t Arrays = GroupLengthArrays;
constexpr uint16_t Cont = GroupContinuous;

template <typename Record> MeasParams::TypeParams recordOf()
{
    return Record {};
}

// The fields that never count in a comparison: the reserved word, and the windows unless asked.
template <typename Record> Record comparable(Record record, bool compareWindows)
{
    if constexpr (requires { record.reserved; }) {
        record.reserved = 0;
    }
    if (!compareWindows) {
        if constexpr (requires { record.window; }) {
            record.window = {};
        }
        if constexpr (requires { record.outputWindow; }) {
            record.outputWindow = {};
        }
    }
    return record;
}

template <typename Record> bool sameRecords(const MeasParams& a, const MeasParams& b, bool compareWindows)
{
    return comparable(*a.params<Record>(), compareWindows) == comparable(*b.params<Record>(), compareWindows);
}

// Windows that are compared even when other types' windows are not.
template <typename Record> bool sameRecordsWithWindows(const MeasParams& a, const MeasParams& b, bool)
{
    return sameRecords<Record>(a, b, true);
}

template <typename Record, typename Field> Record recordOfMember(Field Record::*);

template <auto first, auto... rest> bool sameMembers(const MeasParams& a, const MeasParams& b)
{
    using Record = decltype(recordOfMember(first));
    const Record& x = *a.params<Record>();
    const Record& y = *b.params<Record>();
    return x.*first == y.*first && ((x.*rest == y.*rest) && ...);
}

bool sameNothing(const MeasParams&, const MeasParams&, bool)
{
    return true;
}

bool compatible(const MeasParams&, const MeasParams&)
{
    return true;
}

bool incompatible(const MeasParams&, const MeasParams&)
{
    return false;
}

void carryNothing(MeasParams&, const MeasParams&, int32_t) { }

void carryChannels(MeasParams& p, const MeasParams& old)
{
    p.setChannel1(old.getChannel1());
    p.setChannel2(old.getChannel2());
}

bool oldIs(const MeasParams& old, std::initializer_list<uint32_t> types)
{
    return typeIn(old.dataType(), types);
}

// The orbit and the largest displacement: the probe pair, the band and the samples.
void carryProbePair(MeasParams& p, const MeasParams& old, int32_t system)
{
    p.setAverageCount(old.getAverageCount());
    carryChannels(p, old);
    p.setBandFmax(old.getBandFmax());
    p.setBandFmin(old.getBandFmin());
    p.setSampleCount(old.getSampleCount());
    p.setTriggerControlFlag(old.getTriggerControlFlag());
    p.resetUnit(nullptr, nullptr, system);
}

void carryZelt(MeasParams& p, const MeasParams& old, int32_t)
{
    carryChannels(p, old);
    p.setZeltSamplingRate(old.getZeltSamplingRate());
    p.setZeltFmin(old.getZeltFmin());
    p.setSampleCount(old.getSampleCount());
    p.setUnit(old.getUnit());
}

void carryLevel(MeasParams& p, const MeasParams& old, int32_t)
{
    p.setChannel1(old.getChannel1());
    p.setFrequencyWeighting(old.getFrequencyWeighting());
    p.setSpectrumAveragingType(old.getSpectrumAveragingType());
    p.setAverageCount(old.getAverageCount());
    p.setEqLevelTime(old.getEqLevelTime());
}

// The rules of the types without a record of their own, and of unknown values.
constexpr MeasurementRules noRecord {
    .record = recordOf<OverallParams>,
    .sameFields = sameNothing,
    .sameCompatibilityFields = incompatible,
    .carryOver = carryNothing,
};

struct MeasurementType {
    MeasurementKind kind;
    MeasurementRules rules;
};

// In type order, one entry per type: the lookup indexes it by type. Columns of the kind: type,
// result buffer, old layout, processor, graph, groups, values of one result; then the rules.
constexpr MeasurementType types[] = {
    // Overall value of one channel in a band (RMS, peak, crest factor, kurtosis ...).
    { { DataTypeWideband, B::Static, true, P::Wideband, G::Value, UnitConv | Scalar | Block, 1 },
        {
            .record = recordOf<OverallParams>,
            .sameFields = sameRecords<OverallParams>,
            .sameCompatibilityFields = sameMembers<&OverallParams::bandFmax, &OverallParams::unit,
                &OverallParams::triggerControlled, &OverallParams::detectType>,
            .carryOver =
                [](MeasParams& p, const MeasParams& old, int32_t) {
                    uint32_t detect = 0;
                    if (oldIs(old, { DataTypeWideband, DataTypeDemodWideband }) && old.tryGetDetectType(detect)) {
                        p.setDetectType(&detect);
                    }
                    p.setAverageCount(old.getAverageCount());
                    p.setChannel1(old.getChannel1());
                    p.setBandFmin(old.getBandFmin());
                    p.setBandFmax(old.getBandFmax());
                    p.copySampleCount(old);
                    p.setUnit(old.getUnit());
                    p.setTriggerControlFlag(old.getTriggerControlFlag());
                    p.setValueAveragingType(old.getValueAveragingType());
                },
        } },
    // Time waveform of one channel.
    { { DataTypeTime, B::Time, true, P::Time, G::Time, UnitConv | Block | Arrays, 0 },
        {
            .record = recordOf<TimeParams>,
            .sameFields = sameRecords<TimeParams>,
            .sameCompatibilityFields
            = sameMembers<&TimeParams::bandFmax, &TimeParams::unit, &TimeParams::triggerControlled>,
            .carryOver =
                [](MeasParams& p, const MeasParams& old, int32_t) {
                    p.setAverageCount(old.getAverageCount());
                    p.setChannel1(old.getChannel1());
                    p.setBandFmin(old.getBandFmin());
                    p.setBandFmax(old.getBandFmax());
                    p.copySampleCount(old);
                    p.setUnit(old.getUnit());
                    p.setTriggerControlFlag(old.getTriggerControlFlag());
                },
        } },
    // Orbit: the path of the shaft seen by two displacement probes at right angles.
    { { DataTypeOrbit, B::Orbit, true, P::Orbit, G::Orbit, UnitConv | Block | Arrays, 0 },
        {
            .record = recordOf<OrbitParams>,
            .sameFields = sameRecords<OrbitParams>,
            .sameCompatibilityFields = sameMembers<&OrbitParams::bandFmax, &OrbitParams::bandFmin,
                &OrbitParams::unit, &OrbitParams::triggerControlled>,
            .carryOver = carryProbePair,
        } },
    // FFT spectrum of one channel, optionally zoomed around a centre frequency.
    { { DataTypeSpec, B::Spec, true, P::Spec, G::SpectrumWithViews, UnitConv | Block | Window | Arrays, 0 },
        {
            .record = recordOf<SpectrumParams>,
            .sameFields = sameRecords<SpectrumParams>,
            .sameCompatibilityFields =
                [](const MeasParams& a, const MeasParams& b) {
                    const SpectrumParams& x = *a.params<SpectrumParams>();
                    return sameMembers<&SpectrumParams::bandFmax, &SpectrumParams::lineCount, &SpectrumParams::unit,
                               &SpectrumParams::zoom>(a, b)
                        && (x.zoom == 0 || x.zoomCenter == b.params<SpectrumParams>()->zoomCenter);
                },
            .carryOver =
                [](MeasParams& p, const MeasParams& old, int32_t) {
                    p.setAverageCount(old.getAverageCount());
                    p.setChannel1(old.getChannel1());
                    p.setBandFmin(old.getBandFmin());
                    p.setBandFmax(old.getBandFmax());
                    p.copyLineCount(old);
                    p.setOverlap(old.getOverlap());
                    p.setUnit(old.getUnit());
                    p.setWindow(old.getWindow());
                    p.setSpectrumAveragingType(old.getSpectrumAveragingType());
                    p.setZoomFlag(old.getZoomFlag());
                    p.setZoomCenterField(old.getZoomCenterField());
                },
        } },
    // Spectrum of two channels; only defined, neither kept nor measured.
    { { DataTypeCrossSpec, B::None, false, P::None, G::Spectrum, UnitConv | Window | Arrays, 0 },
        {
            .record = recordOf<CrossSpectrumParams>,
            .sameFields = sameRecords<CrossSpectrumParams>,
            .sameCompatibilityFields = sameMembers<&CrossSpectrumParams::bandFmax, &CrossSpectrumParams::lineCount,
                &CrossSpectrumParams::unit>,
            .carryOver =
                [](MeasParams& p, const MeasParams& old, int32_t) {
                    p.setAverageCount(old.getAverageCount());
                    carryChannels(p, old);
                    p.setBandFmin(old.getBandFmin());
                    p.setBandFmax(old.getBandFmax());
                    p.setLineCount(old.getLineCount());
                    p.setOverlap(old.getOverlap());
                    p.setUnit(old.getUnit());
                    p.setWindow(old.getWindow());
                },
        } },
    // Rotational speed.
    { { DataTypeSpeed, B::Static, true, P::Speed, G::Value, Scalar | Cont, 1 },
        {
            .record = recordOf<SpeedParams>,
            .sameFields = sameRecords<SpeedParams>,
            .sameCompatibilityFields = sameMembers<&SpeedParams::unit>,
            .carryOver =
                [](MeasParams& p, const MeasParams& old, int32_t) {
                    p.setAverageCount(old.getAverageCount());
                    p.setValueAveragingType(old.getValueAveragingType());
                },
        } },
    // Low-speed bearing check: the smallest and largest value of the high-pass filtered signal in
    // each short interval, with the tacho marks that fell into it.
    { { DataTypeZelt, B::Zelt, true, P::Zelt, G::Zelt, Block | Arrays | Cont, 0 },
        {
            .record = recordOf<ZeltParams>,
            .sameFields = sameRecords<ZeltParams>,
            .sameCompatibilityFields = sameMembers<&ZeltParams::zeltSamplingRate, &ZeltParams::unit>,
            .carryOver = carryZelt,
        } },
    // The low-speed bearing check on two channels; only defined, neither kept nor measured.
    { { DataTypeZelt2, B::None, false, P::None, G::Zelt, Block | Arrays | Cont, 0 },
        {
            .record = recordOf<Zelt2Params>,
            .sameFields = sameRecords<Zelt2Params>,
            .sameCompatibilityFields = sameMembers<&Zelt2Params::zeltSamplingRate, &Zelt2Params::unit>,
            .carryOver = carryZelt,
        } },
    // Order analysis: amplitude and phase of the first eleven multiples of the running speed.
    { { DataTypeOrda, B::Orda, true, P::Orda, G::Orders, UnitConv | Cont, 0 },
        {
            .record = recordOf<OrderParams>,
            .sameFields = sameRecords<OrderParams>,
            .sameCompatibilityFields = sameMembers<&OrderParams::orders, &OrderParams::unit>,
            .carryOver =
                [](MeasParams& p, const MeasParams& old, int32_t) {
                    p.setAverageCount(old.getAverageCount());
                    p.setChannel1(old.getChannel1());
                    p.setUnit(old.getUnit());
                    p.setOrders(old.getOrders());
                    p.setSpectrumAveragingType(old.getSpectrumAveragingType());
                },
        } },
    // Amplitude and phase of the vibration at the running speed (1x).
    { { DataTypeAps, B::Aps, true, P::Aps, G::Orders, UnitConv | Cont, 2 },
        {
            .record = recordOf<ApsParams>,
            .sameFields = sameRecords<ApsParams>,
            .sameCompatibilityFields = sameMembers<&ApsParams::unit>,
            .carryOver =
                [](MeasParams& p, const MeasParams& old, int32_t) {
                    p.setAverageCount(old.getAverageCount());
                    p.setChannel1(old.getChannel1());
                    p.setUnit(old.getUnit());
                    p.setSpectrumAveragingType(old.getSpectrumAveragingType());
                    p.setRateCode(old.getRateCode());
                },
        } },
    // Frequency response function from an input to an output channel, with its coherence.
    { { DataTypeFresp, B::Fresp, true, P::Fresp, G::Fresp, UnitConv | Window | Arrays, 0 },
        {
            .record = recordOf<FrespParams>,
            .sameFields = sameRecords<FrespParams>,
            .sameCompatibilityFields
            = sameMembers<&FrespParams::bandFmax, &FrespParams::resultType, &FrespParams::lineCount>,
            .carryOver =
                [](MeasParams& p, const MeasParams& old, int32_t) {
                    p.setAverageCount(old.getAverageCount());
                    carryChannels(p, old);
                    p.setLineCount(old.getLineCount());
                    p.setOverlap(old.getOverlap());
                    p.setBandFmax(old.getBandFmax());
                    p.setFrespResultType(old.getFrespResultType());
                    p.setWindow(old.getWindow());
                    p.setOutputWindow(old.getOutputWindow());
                },
        } },
    // Overall value of the demodulated (envelope) signal.
    { { DataTypeDemodWideband, B::Static, true, P::Wideband, G::Value, Scalar | Block | Cont, 1 },
        {
            .record = recordOf<DemodOverallParams>,
            .sameFields = sameRecords<DemodOverallParams>,
            .sameCompatibilityFields = sameMembers<&DemodOverallParams::demodFmax, &DemodOverallParams::unit,
                &DemodOverallParams::detectType>,
            .carryOver =
                [](MeasParams& p, const MeasParams& old, int32_t) {
                    p.setDemodFmin(old.getDemodFmin());
                    p.setDemodFmax(old.getDemodFmax());
                    p.setDetectType(old.getDetectType());
                    p.setChannel1(old.getChannel1());
                    p.setSampleCount(old.getSampleCount());
                    p.setAverageCount(old.getAverageCount());
                    p.setValueAveragingType(old.getValueAveragingType());
                },
        } },
    // Spectrum of the demodulated signal. Its window is compared even when other windows are not.
    { { DataTypeDemodSpec, B::Spec, true, P::Spec, G::SpectrumWithViews, Block | Arrays | Cont, 0 },
        {
            .record = recordOf<DemodSpectrumParams>,
            .sameFields = sameRecordsWithWindows<DemodSpectrumParams>,
            .sameCompatibilityFields = sameMembers<&DemodSpectrumParams::demodFmax,
                &DemodSpectrumParams::spectrumRange, &DemodSpectrumParams::lineCount, &DemodSpectrumParams::unit>,
            .carryOver =
                [](MeasParams& p, const MeasParams& old, int32_t) {
                    p.setDemodFmin(old.getDemodFmin());
                    p.setDemodFmax(old.getDemodFmax());
                    p.setSpectrumFmin(old.getSpectrumFmin());
                    p.setDemodRange(old.getDemodRange());
                    p.setChannel1(old.getChannel1());
                    p.setLineCount(old.getLineCount());
                    p.setWindow(old.getWindow());
                    p.setAverageCount(old.getAverageCount());
                    p.setSpectrumAveragingType(old.getSpectrumAveragingType());
                },
        } },
    // Time waveform of the demodulated signal.
    { { DataTypeDemodTime, B::Time, true, P::Time, G::Time, Block | Arrays | Cont, 0 },
        {
            .record = recordOf<DemodTimeParams>,
            .sameFields = sameRecords<DemodTimeParams>,
            .sameCompatibilityFields = sameMembers<&DemodTimeParams::demodFmax, &DemodTimeParams::unit>,
            .carryOver =
                [](MeasParams& p, const MeasParams& old, int32_t) {
                    p.setDemodFmin(old.getDemodFmin());
                    p.setDemodFmax(old.getDemodFmax());
                    p.setChannel1(old.getChannel1());
                    p.setSampleCount(old.getSampleCount());
                },
        } },
    // Value of a DC input.
    { { DataTypeDc, B::Static, true, P::Dc, G::Value, Scalar | Cont, 1 },
        {
            .record = recordOf<DcParams>,
            .sameFields = sameRecords<DcParams>,
            .sameCompatibilityFields = sameMembers<&DcParams::unit>,
            .carryOver =
                [](MeasParams& p, const MeasParams& old, int32_t) {
                    p.setChannel1(old.getChannel1());
                    p.setUnit(old.getUnit());
                    p.setAverageCount(old.getAverageCount());
                    p.setValueAveragingType(old.getValueAveragingType());
                },
        } },
    // Shaft centre line: the shaft's position from the gap voltages of two displacement probes.
    { { DataTypeCenterLine, B::Gaps, true, P::Gaps, G::Gaps, Cont, 2 },
        {
            .record = recordOf<CenterlineParams>,
            .sameFields = sameRecords<CenterlineParams>,
            .sameCompatibilityFields = sameMembers<&CenterlineParams::unit>,
            .carryOver =
                [](MeasParams& p, const MeasParams& old, int32_t system) {
                    carryChannels(p, old);
                    p.resetUnit(nullptr, nullptr, system);
                    p.setAverageCount(old.getAverageCount());
                },
        } },
    // Largest displacement of the shaft seen by an X-Y probe pair.
    { { DataTypeSmax, B::Static, true, P::Smax, G::Value, UnitConv | Scalar | Block, 1 },
        {
            .record = recordOf<SmaxParams>,
            .sameFields = sameRecords<SmaxParams>,
            .sameCompatibilityFields = sameMembers<&SmaxParams::bandFmax, &SmaxParams::bandFmin, &SmaxParams::unit,
                &SmaxParams::triggerControlled>,
            .carryOver =
                [](MeasParams& p, const MeasParams& old, int32_t system) {
                    carryProbePair(p, old, system);
                    p.setValueAveragingType(old.getValueAveragingType());
                },
        } },
    // State of a binary input; no processor of its own.
    { { DataTypeBinaryInput, B::Binary, true, P::None, G::Binary, Scalar, 0 },
        {
            .record = recordOf<BinaryParams>,
            .sameFields = sameRecords<BinaryParams>,
            .sameCompatibilityFields = compatible,
            .carryOver = carryNothing,
        } },
    // 1/N-octave spectrum.
    { { DataTypeOctaveSpectrum, B::Octave, true, P::Octave, G::Octave, UnitConv | Arrays, 0 },
        {
            .record = recordOf<OctaveParams>,
            .sameFields = sameRecords<OctaveParams>,
            .sameCompatibilityFields
            = sameMembers<&OctaveParams::resolution, &OctaveParams::frequencyRange, &OctaveParams::unit>,
            .carryOver =
                [](MeasParams& p, const MeasParams& old, int32_t) {
                    p.setChannel1(old.getChannel1());
                    p.setOctaveResolution(old.getOctaveResolution());
                    p.setOctaveFrequencyRange(old.getOctaveFrequencyRange());
                    p.setFrequencyWeighting(old.getFrequencyWeighting());
                    p.setSpectrumAveragingType(old.getSpectrumAveragingType());
                    p.setAverageCount(old.getAverageCount());
                    p.setUnit(old.getUnit());
                },
        } },
    // Sound level; it shares the octave record, without a frequency range of its own.
    { { DataTypeSoundLevel, B::Static, true, P::Level, G::Value, UnitConv | Scalar, 1 },
        {
            .record = recordOf<OctaveParams>,
            .sameFields =
                [](const MeasParams& a, const MeasParams& b, bool) {
                    OctaveParams x = *a.params<OctaveParams>();
                    x.frequencyRange = b.params<OctaveParams>()->frequencyRange;
                    return x == *b.params<OctaveParams>();
                },
            .sameCompatibilityFields = sameMembers<&OctaveParams::unit>,
            .carryOver = carryLevel,
        } },
    // Equivalent continuous sound level over a time.
    { { DataTypeEqSoundLevel, B::Static, true, P::EqLevel, G::Value, UnitConv | Scalar, 1 },
        {
            .record = recordOf<EqLevelParams>,
            .sameFields = sameRecords<EqLevelParams>,
            .sameCompatibilityFields = sameMembers<&EqLevelParams::unit>,
            .carryOver = carryLevel,
        } },
    // Cepstrum of one channel: the spectrum of the log spectrum, which shows harmonic families and
    // sidebands as single peaks.
    { { DataTypeCepstrum, B::Ceps, true, P::Ceps, G::Ceps, UnitConv | Block | Window | Arrays, 0 },
        {
            .record = recordOf<CepstrumParams>,
            .sameFields = sameRecords<CepstrumParams>,
            .sameCompatibilityFields
            = sameMembers<&CepstrumParams::bandFmax, &CepstrumParams::lineCount, &CepstrumParams::unit>,
            .carryOver =
                [](MeasParams& p, const MeasParams& old, int32_t) {
                    p.setAverageCount(old.getAverageCount());
                    p.setChannel1(old.getChannel1());
                    p.setBandFmin(old.getBandFmin());
                    p.setBandFmax(old.getBandFmax());
                    p.setLineCount(old.getLineCount());
                    p.setOverlap(old.getOverlap());
                    p.setUnit(old.getUnit());
                    p.setWindow(old.getWindow());
                },
        } },
    // Fault-source expert: two overall values, a spectrum and the 1x amplitude and phase, judged by
    // rules into the likely sources of the vibration. Compared but for its windows, only its
    // channel counts.
    { { DataTypeMorav, B::Morav, true, P::Morav, G::Morav, Cont, 0 },
        {
            .record = recordOf<MoravParams>,
            .sameFields =
                [](const MeasParams& a, const MeasParams& b, bool compareWindows) {
                    return compareWindows ? sameRecords<MoravParams>(a, b, true)
                                          : sameMembers<&MoravParams::channel>(a, b);
                },
            .sameCompatibilityFields = compatible,
            .carryOver = [](MeasParams& p, const MeasParams& old, int32_t) { p.setChannel1(old.getChannel1()); },
        } },
    // Phase shift between two channels at a frequency or at the running speed.
    { { DataTypePhaseShift, B::PhaseShift, true, P::PhaseShift, G::PhaseShift, Cont, 3 },
        {
            .record = recordOf<PhaseShiftParams>,
            .sameFields = sameRecords<PhaseShiftParams>,
            .sameCompatibilityFields = compatible,
            .carryOver =
                [](MeasParams& p, const MeasParams& old, int32_t) {
                    carryChannels(p, old);
                    p.setAverageCount(old.getAverageCount());
                    p.setRateCode(old.getRateCode());
                    p.setPhaseShiftFrequency(old.getPhaseShiftFrequency());
                },
        } },
    // Raw signal record of up to four channels.
    { { DataTypeRecord, B::Record, false, P::Record, G::Record, 0, 0 },
        {
            .record = recordOf<RecordParams>,
            .sameFields = sameRecords<RecordParams>,
            .sameCompatibilityFields = incompatible,
            .carryOver = carryNothing,
        } },
    // Infrared temperature value; no processor of its own.
    { { DataTypeIrTemperature, B::Static, false, P::None, G::Value, 0, 1 }, noRecord },
    // Ultrasound level and its crest factor.
    { { DataTypeUltrasound, B::Ultrasound, true, P::Ultrasound, G::Ultrasound, 0, 2 }, noRecord },
    // Orbit filtered to orders of the running speed.
    { { DataTypeFilteredOrbit, B::FOrbit, true, P::FOrbit, G::FOrbit, UnitConv | Cont, 0 },
        {
            .record = recordOf<FilteredOrbitParams>,
            .sameFields = sameRecords<FilteredOrbitParams>,
            .sameCompatibilityFields = sameMembers<&FilteredOrbitParams::orders, &FilteredOrbitParams::unit>,
            .carryOver =
                [](MeasParams& p, const MeasParams& old, int32_t) {
                    p.setAverageCount(old.getAverageCount());
                    carryChannels(p, old);
                    p.setUnit(old.getUnit());
                    p.setOrders(old.getOrders());
                    p.setSpectrumAveragingType(old.getSpectrumAveragingType());
                },
        } },
};

constexpr bool inTypeOrder()
{
    uint32_t expected = dataTypeFirst;
    for (const MeasurementType& type : types) {
        if (type.kind.type != expected++) {
            return false;
        }
    }
    return expected == dataTypeLast + 1;
}
static_assert(inTypeOrder(), "one entry per type, in type order");

} // namespace

const MeasurementKind* measurementKind(uint32_t type)
{
    return isKnownDataType(type) ? &types[type - dataTypeFirst].kind : nullptr;
}

const MeasurementRules& measurementRules(uint32_t type)
{
    return isKnownDataType(type) ? types[type - dataTypeFirst].rules : noRecord;
}

BufferKind bufferKindOf(uint32_t type)
{
    const MeasurementKind* kind = measurementKind(type);
    return kind != nullptr ? kind->buffer : BufferKind::None;
}

ProcessorKind processorKindOf(uint32_t type)
{
    const MeasurementKind* kind = measurementKind(type);
    return kind != nullptr ? kind->processor : ProcessorKind::None;
}

bool hasOldLayout(uint32_t type)
{
    const MeasurementKind* kind = measurementKind(type);
    return kind != nullptr && kind->oldLayout;
}

GraphKind graphKindOf(uint32_t type)
{
    const MeasurementKind* kind = measurementKind(type);
    return kind != nullptr ? kind->graph : GraphKind::None;
}

bool inTypeGroup(uint32_t type, TypeGroup group)
{
    const MeasurementKind* kind = measurementKind(type);
    return kind != nullptr && (kind->groups & group) != 0;
}

int valueCountOf(uint32_t type)
{
    const MeasurementKind* kind = measurementKind(type);
    return kind != nullptr ? kind->valueCount : 0;
}

} // namespace k6200
