#include "module/analyser/model/BasicKindDefinition.h"

#include "core/measure/MeasParams.h"
#include "core/units/Unit.h"

namespace k6200 {

namespace {

// The four bands of the value, time and spectrum kinds.
struct Band {
    float fmin;
    float fmax;
    // Bearing bands are read in acceleration, the others in velocity.
    bool acceleration;
};

constexpr Band bands[4] = {
    { 10.0f, 1000.0f, false }, // ISO: the machine vibration severity band
    { 10.0f, 12800.0f, true }, // bearing
    { 1.0f, 1000.0f, true }, // bearing of a slow machine
    { 2.0f, 3200.0f, false }, // overall
};

void applyBand(MeasParams& params, const Band& band, int32_t system)
{
    params.setBandFmin(&band.fmin);
    params.setBandFmax(&band.fmax);
    if (band.acceleration) {
        params.setUnit(&unitG);
    } else {
        params.resetUnit(nullptr, nullptr, system);
    }
}

} // namespace

bool fillBasicKindDefinition(int kind, MeasParams& params, const Unit& speedUnit, bool secondUnits)
{
    if (kind < basicKindFirst || kind > basicKindLast) {
        return false;
    }
    const int32_t system = secondUnits ? SystemImperial : SystemMetric;
    if (kind == 1) {
        params = MeasParams(DataTypeSpeed);
        params.setUnit(&speedUnit);
        return true;
    }
    if (kind <= 9) {
        params = MeasParams(DataTypeWideband);
        const uint32_t detector = kind <= 5 ? DetectRms : DetectTrue0P;
        params.setDetectType(&detector);
        applyBand(params, bands[(kind - 2) % 4], system);
        return true;
    }
    if (kind <= 13) {
        params = MeasParams(DataTypeTime);
        applyBand(params, bands[kind - 10], system);
        return true;
    }
    params = MeasParams(DataTypeSpec);
    // A spectrum's upper edge is one of its line-count steps: the band's nearest below.
    Band band = bands[kind == 14 ? 0 : 3];
    band.fmax = kind == 14 ? 800.0f : 3200.0f;
    const uint32_t lines = kind == 14 ? 400 : 1600;
    params.setLineCount(&lines);
    applyBand(params, band, system);
    return true;
}

} // namespace k6200
