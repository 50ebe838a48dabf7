#pragma once

#include <string>

#include "core/export/UffDataset.h"

namespace k6200 {
class MeasParams;
}
struct ResultHeader;

// One result as the UFF export sees it, whether current or loaded from the result file.
struct UffResult {
    const k6200::MeasParams* params = nullptr;
    const ResultHeader* header = nullptr;
    // The units of the sensors on the input and the output channel (frequency responses).
    const k6200::Unit* inputUnit = nullptr;
    const k6200::Unit* outputUnit = nullptr;
    // Time signals: the samples; spectra: the amplitudes; frequency responses: the real parts,
    // the imaginary parts and the coherence.
    const double* data[3] = {};
};

// Files per result: a frequency response also gives its coherence.
int32_t uffFunctionCount(const k6200::MeasParams& params);
// Whether the type has a function in the UFF export.
bool uffExportsType(const k6200::MeasParams& params);

// ID line 1 of file (0, or 1 for the coherence) of the result; empty for other types.
std::string uffDescription(const k6200::MeasParams& params, int32_t file);
// The function of file (0, or 1 for the coherence); false for a type without one.
bool uffFunctionOf(const UffResult& result, int32_t file, UffFunction& function);
