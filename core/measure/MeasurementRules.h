#pragma once

// The rules of each measurement type that read or change its definition. They sit with the type's
// entry in the types' table (MeasurementKinds.cpp), so that a type's rules are found and added in
// one place; MeasParams asks them instead of switching on the type.

#include <cstdint>
#include <span>
#include <string>

#include "core/measure/MeasParams.h"

namespace k6200 {

// The inputs a type's channels name.
enum class Inputs : uint8_t {
    None,
    Ac,
    Dc,
    Binary,
};

// Where a type's channels lie among the units' inputs: how they are numbered, and whether its
// result records carry their sensors.
enum class ChannelSource : uint8_t {
    // The AC or DC inputs, four a unit, with their sensors.
    SensorInputs,
    // The speed inputs, one a unit, without sensors.
    SpeedInputs,
    // The binary inputs, eight a unit, without sensors.
    BinaryInputs,
    // No input: no channel number, no sensor.
    None,
};

// The instrument's limits that apply to a type's fields, as bits of MeasurementRules::limits.
enum LimitGroup : uint16_t {
    // The band's low edge within a range.
    LimitBandFmin = 1 << 0,
    LimitZeltFmin = 1 << 1,
    // The demodulation band's edges, the envelope spectrum's low edge and the envelope's quantities.
    LimitDemod = 1 << 2,
    // The band's high edge within a range.
    LimitBandFmax = 1 << 3,
    // The band's high edge from the list that reaches into the high range, or from the other.
    LimitFmaxListHigh = 1 << 4,
    LimitFmaxList = 1 << 5,
    LimitSampleCounts = 1 << 6,
    LimitLevelQuantities = 1 << 7,
    LimitOverlap = 1 << 8,
    // The band may also end anywhere in the ultrasonic range, from 3 x 25600 Hz on.
    LimitUltrasonicBand = 1 << 9,
};

// The checks of a definition against the instrument's limits.
enum class MeasCheck : uint8_t {
    Detector,
    BandLowEdge,
    BandHighEdge,
    BandOrder,
    // The zoom of a zoomed spectrum, else its band's edges and their order.
    SpectrumBand,
    Channel,
    ChannelPair,
    ChannelsEachAlone,
    SampleCount,
    LineCount,
    Overlap,
    Unit,
    ResultType,
    Windows,
    ZeltRate,
    ZeltLowEdge,
    DemodEdges,
    EnvelopeSpectrum,
    PhaseShiftFrequency,
    Record,
};

// The elements of a definition's description line that follow its word, each with its prefix.
enum class DescriptionPart : uint8_t {
    Channels, // " ch:1;2"
    ChannelsInToOut, // " ch:1->2"
    Band, // " B:low-high Hz" of the band
    DemodBand, // " B:low-high Hz" of the demodulation band
    BandRange, // " R:low-high Hz" of the band
    SpectrumRange, // " R:low-high Hz" of the band or of the zoomed span
    BandEndRange, // " R:high Hz" of the band
    EnvelopeRange, // " R:range Hz" of the envelope spectrum
    ZeltRate, // " FS:rate Hz"
    Samples, // " NS:samples" or " R:triggers"
    Lines, // " L:lines"
    Orders, // " first-last" order
    PhaseShiftFrequency, // " f:frequency Hz" or " f:speed"
};

// What ends the word of a description line.
enum class DescriptionWordEnd : uint8_t {
    None,
    Detector,
    OctaveFraction,
};

// The rows the graph properties dialog shows for the results of a type.
enum class PropertyRows : uint8_t {
    None,
    // A single value: its display, the scale of its trend, the statistics of stored results.
    Value,
    ValueWithoutStatistics,
    TimeWaveform,
    Zelt,
    Cepstrum,
    Orbit,
    CenterLine,
    PhaseShift,
    Aps,
    Orders,
    FilteredOrbit,
    Octave,
    SoundLevel,
    Fresp,
    Spectrum,
    // The spectrum's rows without the table of speed-synchronous lines.
    EnvelopeSpectrum,
};

// The sound files a result of a type exports to: none, one of its main array, or one of each of
// its two export columns.
enum class WavExport : uint8_t {
    None,
    MainArray,
    TwoColumns,
};

// The lines of a result's CSV export after its information line: one a point of its arrays, one
// an order, or one an octave band.
enum class CsvLines : uint8_t {
    Arrays,
    Orders,
    Octaves,
};

// What a deflection shape takes from a type's results: nothing; the amplitude and phase of the
// running speed from its two arrays (orders: at line 1; a single order: at line 0); or the
// frequency response at the animated frequency, against a reference direction.
enum class DeflectionSource : uint8_t {
    None,
    Orders,
    SingleOrder,
    FrequencyResponse,
};

struct MeasurementRules {
    // The type's record with its defaults.
    MeasParams::TypeParams (*record)();
    // Whether two definitions of the type have equal fields, windows only when compareWindows.
    bool (*sameFields)(const MeasParams& a, const MeasParams& b, bool compareWindows);
    // Whether results of two unequal definitions of the type can still be kept side by side.
    bool (*sameCompatibilityFields)(const MeasParams& a, const MeasParams& b);
    // Takes over the fields of the old definition that keep their meaning in the changed one,
    // which holds the type's defaults. system 1: imperial.
    void (*carryOver)(MeasParams& changed, const MeasParams& old, int32_t system);

    // The quantities that follow from a definition (Hz, s, samples per second). A rule left out
    // (null) is the common one, which the MeasParams accessor of the same name states.
    int32_t (*samplingRate)(const MeasParams&) = nullptr;
    int32_t (*signalRate)(const MeasParams&) = nullptr;
    int32_t (*acquisitionRate)(const MeasParams&) = nullptr;
    double (*resolution)(const MeasParams&) = nullptr;
    double (*duration)(const MeasParams&) = nullptr;
    int (*dataLength)(const MeasParams&) = nullptr;
    int (*channelCount)(const MeasParams&) = nullptr;
    bool (*highFrequencyRange)(const MeasParams&) = nullptr;
    bool (*fullRateLevel)(const MeasParams&) = nullptr;
    bool (*highRangeChannel)(const MeasParams&, int channelIndex, bool allChannels) = nullptr;
    // The band edges the settings dialog offers; empty: the common ones.
    std::span<const float> fminChoices {};
    std::span<const float> (*fmaxChoices)(const MeasParams&) = nullptr;

    // The unit a new definition of the type starts with, metric and imperial; null: a velocity.
    // With unitFixed the sensors' units do not change it; otherwise a unit they cannot give yields
    // to the first sensor's own unit or to millivolts.
    const Unit* metricUnit = nullptr;
    const Unit* imperialUnit = nullptr;
    bool unitFixed = false;

    // The inputs its channels name, and the limits of the instrument that apply to its fields
    // (LimitGroup bits), as the checks and the dialogs that show the limits look them up.
    Inputs inputs = Inputs::None;
    // Where its channels lie, for their numbers and the sensors of its result records.
    ChannelSource channelSource = ChannelSource::SensorInputs;
    uint16_t limits = 0;
    // Whether a sensor's voltage may feed it, and whether its unit may lie a differentiation away
    // from the sensor's.
    bool voltageFed = true;
    bool differentiable = false;

    // The checks that validate a definition of the type, in the order they report.
    std::span<const MeasCheck> checks {};

    // The line that describes a definition of the type: its word, what ends the word and the
    // elements that follow; without a word, the text of an absent value.
    const wchar_t* descriptionWord = nullptr;
    DescriptionWordEnd descriptionWordEnd = DescriptionWordEnd::None;
    std::span<const DescriptionPart> descriptionParts {};

    // The rows of its graph's properties dialog.
    PropertyRows propertyRows = PropertyRows::None;

    // How its results export to sound and to CSV.
    WavExport wavExport = WavExport::None;
    CsvLines csvLines = CsvLines::Arrays;
    // What the deflection-shape module takes from its results.
    DeflectionSource deflection = DeflectionSource::None;

    // The description name of a measurement node with the id, which names its online cells; null:
    // the id alone.
    std::string (*nodeName)(uint32_t id, const MeasParams& params) = nullptr;
};

// A quotient that stays finite: a zero divisor (an unset field) gives 0.
inline double finiteRatio(double numerator, double denominator)
{
    return denominator != 0.0 ? numerator / denominator : 0.0;
}

// The rules of the type; types without a record and unknown values share rules that compare
// nothing and carry nothing over.
const MeasurementRules& measurementRules(uint32_t type);

} // namespace k6200
