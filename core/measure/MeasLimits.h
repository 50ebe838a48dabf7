#pragma once

// The allowed ranges and value lists of measurement parameters. One process-wide record; the
// channel counts follow the configured measuring units.

#include <cstdint>
#include <optional>

#include "core/limits/ValueList.h"

namespace k6200 {

struct FloatRange {
    float min;
    float max;
};

struct MeasLimits {
    uint8_t acChannels = 4; // measuring units x AC channels per unit
    uint8_t dcChannels = 4;
    uint8_t unitCount = 1;
    uint8_t binaryInputs = 8;
    uint8_t maxOverlap = 100; // percent
    uint8_t reservedByte = 10;
    int32_t minTriggers = 1;
    int32_t maxTriggers = 16;
    int32_t defaultTriggers = 4;
    float bandFminMin = 1.0f;
    float bandFminMax = 12800.0f;
    float bandFmaxMin = 25.0f;
    float bandFmaxMax = 90000.0f;
    float zeltFminMin = 500.0f;
    float demodFminMin = 5.0f;
    float demodFminMax = 12800.0f;
    float demodFmaxMin = 25.0f;
    float demodFmaxMax = 25600.0f;
    float spectrumFminMin = 0.0f;
    float spectrumFminMax = 0.0f;
    double phaseFreqMin = 0.1;
    double phaseFreqMax = 2000.0;
    // Lowest band edges when the unit is one or two integrations away from the sensor's.
    float integration1Fmin = 1.0f;
    float integration2Fmin = 1.0f;
    float integrationFmax = 12800.0f;
    float zoomCenterMin = 0.0f;
    float zoomCenterMax = 25600.0f;
    float settingsLimit = 10.0f;
    int32_t reservedIntLow = -100;
    int32_t reservedIntHigh = 100;
    float reservedFloat1 = 0.01f;
    float reservedFloat2 = 0.1f;
    double minProbeAngleSine = 0.5; // two probes closer than this |sin(A - B)| give no usable orbit
    float minWindowLength = 0.0f; // a window length must exceed it
    k6100::ValueList<float> sampleRateList;
    k6100::ValueList<float> fmaxList; // band high edge of types 5, 11, 22
    k6100::ValueList<float> fmaxListHigh; // band high edge of types 1-4, 17
    k6100::ValueList<float> zoomFmaxList;
    k6100::ValueList<int32_t> sampleCountList;
    k6100::ValueList<int32_t> lineCountList;
    k6100::ValueList<float> zeltRateList;
    k6100::ValueList<float> spectrumRangeList;
    k6100::ValueList<float> bandFminList; // low edges allowed outside the range
    k6100::ValueList<int32_t> demodQuantities;
    k6100::ValueList<int32_t> levelQuantities;

    MeasLimits();

    // Lookups for dialogs that show the limits of a type; empty where the type has none.
    const uint8_t* channelCount(uint32_t type) const;
    std::optional<FloatRange> bandFminRange(uint32_t type) const;
    std::optional<FloatRange> zeltFminRange(uint32_t type) const;
    std::optional<FloatRange> demodFminRange(uint32_t type) const;
    std::optional<FloatRange> demodFmaxRange(uint32_t type) const;
    std::optional<FloatRange> spectrumFminRange(uint32_t type) const;
    std::optional<FloatRange> bandFmaxRange(uint32_t type) const;
    const k6100::ValueList<float>* fmaxListFor(uint32_t type) const;
    const k6100::ValueList<int32_t>* sampleCountListFor(uint32_t type) const;
    const k6100::ValueList<int32_t>* quantityListFor(uint32_t type) const;
    const uint8_t* overlapLimit(uint32_t type) const;
};

// The instrument's limits; the instrument state rewrites the channel counts.
MeasLimits& measLimits();

} // namespace k6200
