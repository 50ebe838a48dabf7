#include "core/measure/MeasurementKinds.h"

namespace k6200 {

namespace {

using B = BufferKind;
using P = ProcessorKind;

// In type order, one entry per type: the lookup indexes it by type.
constexpr MeasurementKind kinds[] = {
    // Overall value of one channel in a band (RMS, peak, crest factor, kurtosis ...).
    { DataTypeWideband, B::Static, true, P::Wideband },
    // Time waveform of one channel.
    { DataTypeTime, B::Time, true, P::Time },
    // Orbit: the path of the shaft seen by two displacement probes at right angles.
    { DataTypeOrbit, B::Orbit, true, P::Orbit },
    // FFT spectrum of one channel, optionally zoomed around a centre frequency.
    { DataTypeSpec, B::Spec, true, P::Spec },
    // Spectrum of two channels; only defined, neither kept nor measured.
    { DataTypeCrossSpec, B::None, false, P::None },
    // Rotational speed.
    { DataTypeSpeed, B::Static, true, P::Speed },
    // Low-speed bearing check: the smallest and largest value of the high-pass filtered signal in
    // each short interval, with the tacho marks that fell into it.
    { DataTypeZelt, B::Zelt, true, P::Zelt },
    // The low-speed bearing check on two channels; only defined, neither kept nor measured.
    { DataTypeZelt2, B::None, false, P::None },
    // Order analysis: amplitude and phase of the first eleven multiples of the running speed.
    { DataTypeOrda, B::Orda, true, P::Orda },
    // Amplitude and phase of the vibration at the running speed (1x).
    { DataTypeAps, B::Aps, true, P::Aps },
    // Frequency response function from an input to an output channel, with its coherence.
    { DataTypeFresp, B::Fresp, true, P::Fresp },
    // Overall value of the demodulated (envelope) signal.
    { DataTypeDemodWideband, B::Static, true, P::Wideband },
    // Spectrum of the demodulated signal.
    { DataTypeDemodSpec, B::Spec, true, P::Spec },
    // Time waveform of the demodulated signal.
    { DataTypeDemodTime, B::Time, true, P::Time },
    // Value of a DC input.
    { DataTypeDc, B::Static, true, P::Dc },
    // Shaft centre line: the shaft's position from the gap voltages of two displacement probes.
    { DataTypeCenterLine, B::Gaps, true, P::Gaps },
    // Largest displacement of the shaft seen by an X-Y probe pair.
    { DataTypeSmax, B::Static, true, P::Smax },
    // State of a binary input; no processor of its own.
    { DataTypeBinaryInput, B::Binary, true, P::None },
    // 1/N-octave spectrum.
    { DataTypeOctaveSpectrum, B::Octave, true, P::Octave },
    // Sound level.
    { DataTypeSoundLevel, B::Static, true, P::Level },
    // Equivalent continuous sound level over a time.
    { DataTypeEqSoundLevel, B::Static, true, P::EqLevel },
    // Cepstrum of one channel: the spectrum of the log spectrum, which shows harmonic families and
    // sidebands as single peaks.
    { DataTypeCepstrum, B::Ceps, true, P::Ceps },
    // Fault-source expert: two overall values, a spectrum and the 1x amplitude and phase, judged by
    // rules into the likely sources of the vibration.
    { DataTypeMorav, B::Morav, true, P::Morav },
    // Phase shift between two channels at a frequency or at the running speed.
    { DataTypePhaseShift, B::PhaseShift, true, P::PhaseShift },
    // Raw signal record of up to four channels.
    { DataTypeRecord, B::Record, false, P::Record },
    // Infrared temperature value; no processor of its own.
    { DataTypeIrTemperature, B::Static, false, P::None },
    // Ultrasound level and its crest factor.
    { DataTypeUltrasound, B::Ultrasound, true, P::Ultrasound },
    // Orbit filtered to orders of the running speed.
    { DataTypeFilteredOrbit, B::FOrbit, true, P::FOrbit },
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

} // namespace k6200
