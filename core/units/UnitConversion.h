#pragma once

// Conversions of values between units, amplitude detectors and the integration or
// differentiation of an amplitude and phase pair. The no-value marker passes through unchanged.

#include <cstdint>

#include "core/units/Unit.h"

namespace k6200 {

// Amplitude detectors as the measurement parameter records number them.
enum AmplitudeDetector : uint32_t {
    DetectorRms = 0,
    DetectorPeak = 1,
    DetectorPeakPeak = 2,
    DetectorCrest = 3,
    DetectorKurtosis = 4,
    DetectorAverage = 5,
    DetectorScaledPeak = 6,
    DetectorScaledPeakPeak = 7,
};

bool unitsConvertible(const Unit* from, const Unit* to, bool allowIntegration, bool allowDifferentiation);
// Positive: integrations from `from` to `to`; negative: differentiations; 0 otherwise.
int integrationSteps(const Unit* from, const Unit* to);

// Same quantity only: a value converts as factor x value + offset.
bool unitLinearConversion(const Unit* from, const Unit* to, double& factor, double& offset);
// Also across one or two integrations (steps > 0) or differentiations (steps < 0).
bool unitConversion(const Unit* from, const Unit* to, double& factor, double& offset, int& steps);
// The factor of unitConversion, or 1.0 when it fails.
double unitConversionFactor(const Unit* from, const Unit* to);

// Between RMS, true peak and true peak-peak; every other pair 1.
double detectorFactor(uint32_t from, uint32_t to);
// Between RMS, scaled peak and scaled peak-peak; every other pair 1.
double scaledDetectorFactor(uint32_t from, uint32_t to);
bool applyDetector(double& value, const uint32_t* fromDetector, const uint32_t* toDetector);

bool convertUnitValue(double value, double& out, const Unit* from, const Unit* to,
    const uint32_t* fromDetector = nullptr, const uint32_t* toDetector = nullptr);
bool convertUnitValueInPlace(double& value, const Unit* from, const Unit* to, const uint32_t* fromDetector = nullptr,
    const uint32_t* toDetector = nullptr);

// Divides (steps > 0) or multiplies (steps < 0) the amplitude by omega per step and turns the
// phase (degrees) by -90 or +90 per step, kept within (-180, 180].
bool integrateByOmega(double& amplitude, double& phase, double omega, int steps);

struct AmplitudePhase {
    double amplitude;
    double phase; // degrees
    double frequency;
};

struct AmplitudePhaseUnits {
    const Unit* amplitudeFrom;
    const Unit* amplitudeTo;
    const Unit* frequencyFrom;
    const Unit* frequencyTo;
    const uint32_t* detectorFrom;
    const uint32_t* detectorTo;
};

// Converts amplitude, phase and frequency into the target units and detector, integrating or
// differentiating at the frequency where the amplitude units lie apart; all outputs are the
// no-value marker when that is not possible.
bool convertAmplitudePhase(const AmplitudePhase& in, AmplitudePhase& out, const AmplitudePhaseUnits& units);

} // namespace k6200
