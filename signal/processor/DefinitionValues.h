#pragma once

#include "core/measure/WindowParam.h"

#include <cstdint>

namespace k6200 {
class MeasParams;
}

// Settings of a measurement definition that several kinds read, with the value a type without
// the field takes.

// The average count; 1 without one.
int32_t averageCountOf(const k6200::MeasParams& params);
// The averaging of spectral kinds; linear without one.
int32_t spectrumAveragingOf(const k6200::MeasParams& params);
// The window record; the default (Hanning) without one.
k6200::WindowParam windowOf(const k6200::MeasParams& params);
