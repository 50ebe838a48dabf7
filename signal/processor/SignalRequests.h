#pragma once

#include "signal/filter/FilterSpec.h"

namespace k6200 {
class MeasParams;
}

// The filtered signals that several kinds ask the filter bank for.

// The measurement's band (low to high edge) at the given rate.
FilterSpec bandSignalSpec(const k6200::MeasParams& params, uint8_t channel, int32_t rate, int32_t integration);
// The envelope of the demodulation band, kept at the measurement's sampling rate (the envelope
// waveform and the envelope overall value).
FilterSpec envelopeSignalSpec(const k6200::MeasParams& params, uint8_t channel, int32_t integration);
