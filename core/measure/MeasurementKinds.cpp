#include "core/measure/MeasurementKinds.h"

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

// In type order, one entry per type: the lookup indexes it by type. Columns: type, result buffer,
// old layout, processor, graph, groups, values of one result.
constexpr MeasurementKind kinds[] = {
    // Overall value of one channel in a band (RMS, peak, crest factor, kurtosis ...).
    { DataTypeWideband, B::Static, true, P::Wideband, G::Value, UnitConv | Scalar | Block, 1 },
    // Time waveform of one channel.
    { DataTypeTime, B::Time, true, P::Time, G::Time, UnitConv | Block | Arrays, 0 },
    // Orbit: the path of the shaft seen by two displacement probes at right angles.
    { DataTypeOrbit, B::Orbit, true, P::Orbit, G::Orbit, UnitConv | Block | Arrays, 0 },
    // FFT spectrum of one channel, optionally zoomed around a centre frequency.
    { DataTypeSpec, B::Spec, true, P::Spec, G::SpectrumWithViews, UnitConv | Block | Window | Arrays, 0 },
    // Spectrum of two channels; only defined, neither kept nor measured.
    { DataTypeCrossSpec, B::None, false, P::None, G::Spectrum, UnitConv | Window | Arrays, 0 },
    // Rotational speed.
    { DataTypeSpeed, B::Static, true, P::Speed, G::Value, Scalar | Cont, 1 },
    // Low-speed bearing check: the smallest and largest value of the high-pass filtered signal in
    // each short interval, with the tacho marks that fell into it.
    { DataTypeZelt, B::Zelt, true, P::Zelt, G::Zelt, Block | Arrays | Cont, 0 },
    // The low-speed bearing check on two channels; only defined, neither kept nor measured.
    { DataTypeZelt2, B::None, false, P::None, G::Zelt, Block | Arrays | Cont, 0 },
    // Order analysis: amplitude and phase of the first eleven multiples of the running speed.
    { DataTypeOrda, B::Orda, true, P::Orda, G::Orders, UnitConv | Cont, 0 },
    // Amplitude and phase of the vibration at the running speed (1x).
    { DataTypeAps, B::Aps, true, P::Aps, G::Orders, UnitConv | Cont, 2 },
    // Frequency response function from an input to an output channel, with its coherence.
    { DataTypeFresp, B::Fresp, true, P::Fresp, G::Fresp, UnitConv | Window | Arrays, 0 },
    // Overall value of the demodulated (envelope) signal.
    { DataTypeDemodWideband, B::Static, true, P::Wideband, G::Value, Scalar | Block | Cont, 1 },
    // Spectrum of the demodulated signal.
    { DataTypeDemodSpec, B::Spec, true, P::Spec, G::SpectrumWithViews, Block | Arrays | Cont, 0 },
    // Time waveform of the demodulated signal.
    { DataTypeDemodTime, B::Time, true, P::Time, G::Time, Block | Arrays | Cont, 0 },
    // Value of a DC input.
    { DataTypeDc, B::Static, true, P::Dc, G::Value, Scalar | Cont, 1 },
    // Shaft centre line: the shaft's position from the gap voltages of two displacement probes.
    { DataTypeCenterLine, B::Gaps, true, P::Gaps, G::Gaps, Cont, 2 },
    // Largest displacement of the shaft seen by an X-Y probe pair.
    { DataTypeSmax, B::Static, true, P::Smax, G::Value, UnitConv | Scalar | Block, 1 },
    // State of a binary input; no processor of its own.
    { DataTypeBinaryInput, B::Binary, true, P::None, G::Binary, Scalar, 0 },
    // 1/N-octave spectrum.
    { DataTypeOctaveSpectrum, B::Octave, true, P::Octave, G::Octave, UnitConv | Arrays, 0 },
    // Sound level.
    { DataTypeSoundLevel, B::Static, true, P::Level, G::Value, UnitConv | Scalar, 1 },
    // Equivalent continuous sound level over a time.
    { DataTypeEqSoundLevel, B::Static, true, P::EqLevel, G::Value, UnitConv | Scalar, 1 },
    // Cepstrum of one channel: the spectrum of the log spectrum, which shows harmonic families and
    // sidebands as single peaks.
    { DataTypeCepstrum, B::Ceps, true, P::Ceps, G::Ceps, UnitConv | Block | Window | Arrays, 0 },
    // Fault-source expert: two overall values, a spectrum and the 1x amplitude and phase, judged by
    // rules into the likely sources of the vibration.
    { DataTypeMorav, B::Morav, true, P::Morav, G::Morav, Cont, 0 },
    // Phase shift between two channels at a frequency or at the running speed.
    { DataTypePhaseShift, B::PhaseShift, true, P::PhaseShift, G::PhaseShift, Cont, 3 },
    // Raw signal record of up to four channels.
    { DataTypeRecord, B::Record, false, P::Record, G::Record, 0, 0 },
    // Infrared temperature value; no processor of its own.
    { DataTypeIrTemperature, B::Static, false, P::None, G::Value, 0, 1 },
    // Ultrasound level and its crest factor.
    { DataTypeUltrasound, B::Ultrasound, true, P::Ultrasound, G::Ultrasound, 0, 2 },
    // Orbit filtered to orders of the running speed.
    { DataTypeFilteredOrbit, B::FOrbit, true, P::FOrbit, G::FOrbit, UnitConv | Cont, 0 },
};

constexpr bool inTypeOrder()
{
    uint32_t expected = dataTypeFirst;
    for (const MeasurementKind& kind : kinds) {
        if (kind.type != expected++) {
            return false;
        }
    }
    return expected == dataTypeLast + 1;
}
static_assert(inTypeOrder(), "one entry per type, in type order");

} // namespace

const MeasurementKind* measurementKind(uint32_t type)
{
    return isKnownDataType(type) ? &kinds[type - dataTypeFirst] : nullptr;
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
