/*
 * Builds a measurement definition from a table of presets indexed by the preset code. The chosen
 * row supplies type, band, averages and unit, and its type and rate divisor decide which further
 * settings are made. Everything is set on a local object that replaces the caller's definition
 * only at the end, so a refused code changes nothing.
 */
#include "core/instrument/MeasurementPresets.h"

#include "core/measure/MeasParams.h"
#include "core/util/FrequencyRange.h"

namespace k6200 {

namespace {

enum class Quantity { Velocity, Acceleration, Speed };

struct Preset {
    DataType type;
    uint32_t detector;
    float fmin;
    float fmax;
    // Samples as a fraction of the band's sampling rate (overall values and waveforms).
    uint32_t rateDivisor;
    uint8_t averages;
    Quantity quantity;
};

// The position of a row is its code, and the code goes into the mode word, so rows must not be
// reordered. Codes 0 and 2 have equal rows and differ in the finished definition only by that
// word. A row too few would still compile and be filled with zeros.
constexpr Preset presets[measurementPresetCount] = {
    { DataTypeWideband, DetectRms, 10.0f, 1000.0f, 1, 1, Quantity::Velocity },
    { DataTypeSpeed, 0, 0.0f, 0.0f, 0, 1, Quantity::Speed },
    { DataTypeWideband, DetectRms, 10.0f, 1000.0f, 1, 1, Quantity::Velocity },
    { DataTypeWideband, DetectRms, 5000.0f, 25600.0f, 1, 1, Quantity::Acceleration },
    { DataTypeWideband, DetectRms, 500.0f, 25600.0f, 1, 1, Quantity::Acceleration },
    { DataTypeWideband, DetectRms, 0.0f, 25600.0f, 1, 1, Quantity::Acceleration },
    { DataTypeWideband, DetectTrue0P, 10.0f, 1000.0f, 1, 1, Quantity::Velocity },
    { DataTypeWideband, DetectTrue0P, 5000.0f, 25600.0f, 1, 1, Quantity::Acceleration },
    { DataTypeWideband, DetectTrue0P, 500.0f, 25600.0f, 1, 1, Quantity::Acceleration },
    { DataTypeWideband, DetectTrue0P, 0.0f, 25600.0f, 1, 1, Quantity::Acceleration },
    { DataTypeTime, 0, 10.0f, 1000.0f, 1, 1, Quantity::Velocity },
    { DataTypeTime, 0, 5000.0f, 25600.0f, 2, 1, Quantity::Acceleration },
    { DataTypeTime, 0, 500.0f, 25600.0f, 2, 1, Quantity::Acceleration },
    { DataTypeTime, 0, 0.0f, 25600.0f, 1, 1, Quantity::Acceleration },
    { DataTypeSpec, 0, 10.0f, 1600.0f, 0, 4, Quantity::Velocity },
    { DataTypeSpec, 0, 0.0f, 25600.0f, 0, 16, Quantity::Acceleration },
};

constexpr uint32_t presetLines = 1600;

} // namespace

bool presetMeasurement(uint32_t code, MeasParams& definition, const Unit& speedUnit, bool imperial)
{
    if (code >= measurementPresetCount) {
        return false;
    }
    const Preset& preset = presets[code];
    MeasParams made(preset.type);
    made.setModeWord(code);

    const uint8_t channel = 0;
    made.setChannel1(&channel);
    made.setAverageCount(&preset.averages);
    const Unit velocity = imperial ? Unit(UnitInchPerSecond) : Unit(UnitMetrePerSecond, PrefixMilli);
    const Unit acceleration(UnitG);
    switch (preset.quantity) {
    case Quantity::Velocity:
        made.setUnit(&velocity);
        break;
    case Quantity::Acceleration:
        made.setUnit(&acceleration);
        break;
    case Quantity::Speed:
        made.setUnit(&speedUnit);
        break;
    }
    // A speed preset carries 0 for both band limits, so its band is left as the constructor made
    // it.
    if (preset.type != DataTypeSpeed) {
        made.setBandFmin(&preset.fmin);
        made.setBandFmax(&preset.fmax);
    }
    if (preset.type == DataTypeWideband) {
        made.setDetectType(&preset.detector);
    }
    // Zero marks the types that take no sample count here, speed and spectrum. Code 11, with
    // divisor 2, gets half the sampling rate for 25600 as its count, while code 13 gets the full
    // rate.
    if (preset.rateDivisor != 0) {
        const uint32_t samples = static_cast<uint32_t>(samplingRateForFmax(preset.fmax)) / preset.rateDivisor;
        made.setSampleCount(&samples);
    }
    if (preset.type == DataTypeSpec) {
        const uint8_t noOverlap = 0;
        made.setLineCount(&presetLines);
        made.setOverlap(&noOverlap);
        made.setWindow(&WindowParam::defaultRecord());
    }
    definition = made;
    return true;
}

} // namespace k6200
