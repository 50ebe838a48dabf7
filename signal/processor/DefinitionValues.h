#pragma once

#include "core/measure/WindowParam.h"

#include <cstdint>
#include <memory>

namespace k6200 {
class MeasParams;
}
namespace SignalAnalysis {
class AvgStat;
}

// Settings of a measurement definition that several kinds read, with the value a type without
// the field takes.

// The average count; 1 without one.
int32_t averageCountOf(const k6200::MeasParams& params);
// The averaging of spectral kinds; linear without one.
int32_t spectrumAveragingOf(const k6200::MeasParams& params);
// The window record; the default (Hanning) without one.
k6200::WindowParam windowOf(const k6200::MeasParams& params);
// The averager of a value kind: the definition's average count and value averaging, over the
// values as the detector gives them (linear without one), floating where the run's "floating avg"
// setting says so.
std::unique_ptr<SignalAnalysis::AvgStat> valueAveragerOf(
    const k6200::MeasParams& params, bool floatingAverage, const uint32_t* detector = nullptr);
