/*
 * Declares the parameter records together with the default values a new measurement gets. Each
 * record names its stored fields once, in a static template that accepts either a constant record
 * with a writing visitor or a changeable one with a reading visitor. The shared base finds that
 * template and the block size through its Record argument, without virtual calls. A new stored
 * field therefore needs a member, a place in `fields` and a larger blockBytes. Equality is
 * separate from this list and compares the members themselves.
 */
#pragma once

// The parameters of each measurement type: one small record per type, each its own block
// (a u32 size, then the fields in the order `fields` lists them, little-endian). The records
// are plain values; readers start from the type's defaults, so fields missing from an older
// block keep them, and fields a newer writer appended are skipped.

#include <cstdint>

#include "core/measure/RecordSettings.h"
#include "core/measure/RecordTrigger.h"
#include "core/measure/WindowParam.h"
#include "core/units/Unit.h"
#include "core/util/OrdersParam.h"

namespace k6200 {

struct MeasCheckContext;

class Stream;

// Detector codes of the overall types.
enum DetectType : uint32_t {
    DetectRms = 0,
    DetectTrue0P = 1,
    DetectTruePP = 2,
    DetectCrest = 3,
    DetectKurtosis = 4,
    DetectAverage = 5,
    DetectScaled0P = 6,
    DetectScaledPP = 7,
};
// Highest detector code plus one (7 + 1); it has to grow when a code is added.
inline constexpr uint32_t detectTypeCount = 8;

// Records hold these codes as uint32_t, because the reader binds fields by reference and has no
// overload for an enumeration. The numbers go into stored blocks, so renumbering would change the
// meaning of existing data.
enum ValueAveraging : uint32_t {
    ValueAveragingLinear = 0,
    ValueAveragingMaximum = 1,
    ValueAveragingMinimum = 2,
    ValueAveragingMedian = 3
};
// The octave kinds accept the codes below octaveAveragingBound, which is 3 and just covers 0..2. A
// fourth code would come back from them as 0, linear, unless that bound is raised as well.
enum SpectrumAveraging : uint32_t {
    SpectrumAveragingLinear = 0,
    SpectrumAveragingPeakHold = 1,
    SpectrumAveragingExponential = 2
};
enum FrespResultType : uint32_t { FrespH1 = 0, FrespH2 = 1, FrespH3 = 2 };
// Highest result code plus one, to be kept in step with the enumeration.
inline constexpr uint32_t frespResultTypeCount = 3;

// Bounds of the octave kinds' enumerations; a value at or above its bound is stored as 0.
inline constexpr uint32_t octaveResolutionBound = 4;
// Lets 0 and 1 through, so a stored 2 is read as 0, the high range.
inline constexpr uint32_t octaveFrequencyRangeBound = 2;
// No weighting plus the four curves A to D make five codes, 0..4.
inline constexpr uint32_t octaveWeightingBound = 5;
// Has to match the number of SpectrumAveraging codes.
inline constexpr uint32_t octaveAveragingBound = 3;

// The unit a new speed measurement starts with; it follows the user's speed unit setting.
Unit& speedMeasurementDefaultUnit();

// Shared block reading and writing: Record lists its fields through `fields`.
template <typename Record> struct TypeRecord {
    // A constant per type, since no field here varies in length; the sensor records with their
    // names have to compute theirs.
    uint32_t blockSize() const { return Record::blockBytes; }
    bool write(Stream& stream) const;
    bool read(Stream& stream);
    // The base has no data, but the defaulted comparisons of the derived records also compare
    // their base part and would be deleted without this operator.
    bool operator==(const TypeRecord&) const = default;
};

// These shared units serve as member defaults below. Being inline, each is one object for the
// program even though many files may include this header.
inline const Unit unitMmPerS { UnitMetrePerSecond, PrefixMilli };
inline const Unit unitMicrometre { UnitMetre, PrefixMicro };
inline const Unit unitG { UnitG };
inline const Unit unitMillivolt { UnitVolt, PrefixMilli };
inline const Unit unitPascal { UnitPascal };

struct OverallParams : TypeRecord<OverallParams> {
    // Size word 4, detector and band 12, channel 1, samples 4, averages 1, unit 36, trigger flag
    // 1, empty block 4, averaging 4: together 67. The sizes below add up in the same way, with 36
    // for a unit and 4 for an empty block.
    static constexpr uint32_t blockBytes = 67;
    uint32_t detectType = DetectRms;
    float bandFmin = 10.0f;
    float bandFmax = 1000.0f;
    uint8_t channel = 0;
    uint32_t sampleCount = 4096; // the number of triggers when trigger-controlled
    uint8_t averageCount = 1;
    Unit unit = unitMmPerS;
    uint8_t triggerControlled = 0;
    uint32_t valueAveraging = ValueAveragingLinear;

    template <typename R, typename V> static void fields(R& r, V& v)
    {
        // The comma operator runs these calls strictly from left to right, which fixes the byte
        // order in the block. Passing them as arguments of one function would not guarantee that
        // order.
        v(r.detectType), v(r.bandFmin), v(r.bandFmax), v(r.channel), v(r.sampleCount), v(r.averageCount), v(r.unit),
            v(r.triggerControlled), v.reserved(), v(r.valueAveraging);
    }
    bool operator==(const OverallParams&) const = default;
};

struct TimeParams : TypeRecord<TimeParams> {
    // Size word 4, band 8, channel 1, samples 4, averages 1, unit 36 and trigger flag 1 make 55.
    static constexpr uint32_t blockBytes = 55;
    float bandFmin = 10.0f;
    float bandFmax = 1000.0f;
    uint8_t channel = 0;
    uint32_t sampleCount = 4096;
    uint8_t averageCount = 1;
    Unit unit = unitMmPerS;
    uint8_t triggerControlled = 0;

    template <typename R, typename V> static void fields(R& r, V& v)
    {
        // Starts with the band, whereas the overall record puts its detector code first, so the
        // two layouts differ from the first field on.
        v(r.bandFmin), v(r.bandFmax), v(r.channel), v(r.sampleCount), v(r.averageCount), v(r.unit),
            v(r.triggerControlled);
    }
    bool operator==(const TimeParams&) const = default;
};

struct OrbitParams : TypeRecord<OrbitParams> {
    static constexpr uint32_t blockBytes = 56;
    float bandFmax = 1000.0f;
    uint8_t channelA = 0;
    uint8_t channelB = 1;
    uint32_t sampleCount = 4096;
    uint8_t averageCount = 1;
    Unit unit = unitMicrometre;
    uint8_t triggerControlled = 0;
    // Comes last in the list although it belongs to bandFmax. A block that ends before it leaves
    // the lower limit at 0.
    float bandFmin = 0.0f;

    template <typename R, typename V> static void fields(R& r, V& v)
    {
        v(r.bandFmax), v(r.channelA), v(r.channelB), v(r.sampleCount), v(r.averageCount), v(r.unit),
            v(r.triggerControlled), v(r.bandFmin);
    }
    bool operator==(const OrbitParams&) const = default;
};

struct SpectrumParams : TypeRecord<SpectrumParams> {
    // The window takes 20 bytes: 4 + 8 + 1 + 4 + 1 + 1 + 20 + 36 + 4 + 1 + 4 = 84.
    static constexpr uint32_t blockBytes = 84;
    float bandFmin = 10.0f; // ignored when zoomed
    float bandFmax = 1600.0f; // the span when zoomed
    uint8_t channel = 0;
    uint32_t lineCount = 1600;
    uint8_t averageCount = 1;
    uint8_t overlap = 0; // percent
    WindowParam window;
    Unit unit = unitMmPerS;
    uint32_t spectrumAveraging = SpectrumAveragingLinear;
    // Changes how the band fields are understood, not the layout: zoomCenter is stored even when
    // this is 0.
    uint8_t zoom = 0;
    float zoomCenter = 6400.0f;

    template <typename R, typename V> static void fields(R& r, V& v)
    {
        v(r.bandFmin), v(r.bandFmax), v(r.channel), v(r.lineCount), v(r.averageCount), v(r.overlap), v(r.window),
            v(r.unit), v(r.spectrumAveraging), v(r.zoom), v(r.zoomCenter);
    }
    bool operator==(const SpectrumParams&) const = default;
};

struct CrossSpectrumParams : TypeRecord<CrossSpectrumParams> {
    // Two channel bytes, one window and one unit: 4 + 8 + 2 + 4 + 1 + 1 + 20 + 36 = 76.
    static constexpr uint32_t blockBytes = 76;
    float bandFmin = 10.0f;
    float bandFmax = 6400.0f;
    uint8_t channelA = 0;
    uint8_t channelB = 1;
    uint32_t lineCount = 1600;
    uint8_t averageCount = 1;
    uint8_t overlap = 0;
    WindowParam window;
    Unit unit = unitG;

    template <typename R, typename V> static void fields(R& r, V& v)
    {
        // The window and unit are given once and stand for both channels.
        v(r.bandFmin), v(r.bandFmax), v(r.channelA), v(r.channelB), v(r.lineCount), v(r.averageCount), v(r.overlap),
            v(r.window), v(r.unit);
    }
    bool operator==(const CrossSpectrumParams&) const = default;
};

struct SpeedParams : TypeRecord<SpeedParams> {
    static constexpr uint32_t blockBytes = 50;
    uint8_t channel = 0;
    uint8_t averageCount = 1;
    // Evaluated whenever a record is constructed, so two default records can differ if the setting
    // changed in between. Reading also starts from the unit in force at that moment, and a block
    // without a unit field takes it.
    Unit unit = speedMeasurementDefaultUnit();
    uint32_t valueAveraging = ValueAveragingLinear;

    template <typename R, typename V> static void fields(R& r, V& v)
    {
        // The empty block between unit and averaging has no member behind it. Leaving it out would
        // shift valueAveraging by 4 bytes.
        v(r.channel), v(r.averageCount), v(r.unit), v.reserved(), v(r.valueAveraging);
    }
    bool operator==(const SpeedParams&) const = default;
};

struct ZeltParams : TypeRecord<ZeltParams> {
    // 4 + 4 + 4 + 1 + 4 + 36 = 53.
    static constexpr uint32_t blockBytes = 53;
    float zeltFmin = 500.0f;
    float zeltSamplingRate = 1024.0f;
    uint8_t channel = 0;
    uint32_t sampleCount = 4096;
    Unit unit = unitG;

    template <typename R, typename V> static void fields(R& r, V& v)
    {
        v(r.zeltFmin), v(r.zeltSamplingRate), v(r.channel), v(r.sampleCount), v(r.unit);
    }
    bool operator==(const ZeltParams&) const = default;
};

struct Zelt2Params : TypeRecord<Zelt2Params> {
    // One byte more than the single-channel record, for the second channel.
    static constexpr uint32_t blockBytes = 54;
    float zeltFmin = 500.0f;
    float zeltSamplingRate = 1024.0f;
    uint8_t channelA = 0;
    uint8_t channelB = 1;
    uint32_t sampleCount = 4096;
    Unit unit = unitG;

    template <typename R, typename V> static void fields(R& r, V& v)
    {
        // The second channel sits ahead of sampleCount, so everything from there on lies one byte
        // later than in ZeltParams.
        v(r.zeltFmin), v(r.zeltSamplingRate), v(r.channelA), v(r.channelB), v(r.sampleCount), v(r.unit);
    }
    bool operator==(const Zelt2Params&) const = default;
};

struct OrderParams : TypeRecord<OrderParams> {
    static constexpr uint32_t blockBytes = 56;
    // Unlike the visitors' `reserved()` step, which writes an empty block and skips what it reads,
    // this word keeps its value through reading and writing and takes part in the comparison.
    uint32_t reserved = 0; // carried along, never interpreted
    uint8_t channel = 0;
    uint8_t averageCount = 1;
    // Takes 6 bytes in the block: 4 + 4 + 1 + 1 + 6 + 36 + 4 = 56.
    OrdersParam orders;
    Unit unit = unitG;
    uint32_t spectrumAveraging = SpectrumAveragingLinear;

    template <typename R, typename V> static void fields(R& r, V& v)
    {
        v(r.reserved), v(r.channel), v(r.averageCount), v(r.orders), v(r.unit), v(r.spectrumAveraging);
    }
    bool operator==(const OrderParams&) const = default;
};

struct ApsParams : TypeRecord<ApsParams> {
    // 4 + 4 + 1 + 1 + 36 + 1 + 4 = 51.
    static constexpr uint32_t blockBytes = 51;
    uint32_t reserved = 0; // carried along, never interpreted
    uint8_t channel = 0;
    uint8_t averageCount = 1;
    Unit unit = unitG;
    uint8_t rateCode = 0;
    uint32_t spectrumAveraging = SpectrumAveragingLinear;

    template <typename R, typename V> static void fields(R& r, V& v)
    {
        // rateCode is passed through without a range check, so code that uses it has to handle
        // unknown values.
        v(r.reserved), v(r.channel), v(r.averageCount), v(r.unit), v(r.rateCode), v(r.spectrumAveraging);
    }
    bool operator==(const ApsParams&) const = default;
};

struct FrespParams : TypeRecord<FrespParams> {
    // There is no unit here, but two windows of 20 bytes: 4 + 1 + 1 + 4 + 4 + 1 + 1 + 4 + 40 = 60.
    static constexpr uint32_t blockBytes = 60;
    uint8_t inputChannel = 0;
    uint8_t outputChannel = 1;
    float bandFmax = 800.0f;
    uint32_t lineCount = 800;
    uint8_t averageCount = 4;
    uint8_t overlap = 0;
    uint32_t resultType = FrespH1;
    WindowParam window;
    WindowParam outputWindow;

    template <typename R, typename V> static void fields(R& r, V& v)
    {
        // The two windows have the same type and size, so swapping them would still read without
        // an error but exchange input and output.
        v(r.inputChannel), v(r.outputChannel), v(r.bandFmax), v(r.lineCount), v(r.averageCount), v(r.overlap),
            v(r.resultType), v(r.window), v(r.outputWindow);
    }
    bool operator==(const FrespParams&) const = default;
};

struct DemodOverallParams : TypeRecord<DemodOverallParams> {
    // 4 + 4 + 8 + 1 + 4 + 36 + 1 + 4 + 4 = 66.
    static constexpr uint32_t blockBytes = 66;
    uint32_t detectType = DetectRms;
    float demodFmin = 500.0f;
    float demodFmax = 25600.0f;
    uint8_t channel = 0;
    uint32_t sampleCount = 4096;
    Unit unit = unitG;
    uint8_t averageCount = 1;
    uint32_t valueAveraging = ValueAveragingLinear;

    template <typename R, typename V> static void fields(R& r, V& v)
    {
        // Here the unit precedes averageCount, the reverse of OverallParams; the members follow
        // the same order.
        v(r.detectType), v(r.demodFmin), v(r.demodFmax), v(r.channel), v(r.sampleCount), v(r.unit), v(r.averageCount),
            v.reserved(), v(r.valueAveraging);
    }
    bool operator==(const DemodOverallParams&) const = default;
};

struct DemodSpectrumParams : TypeRecord<DemodSpectrumParams> {
    // Four band values of 4 bytes lead the block: 4 + 16 + 1 + 4 + 20 + 36 + 1 + 1 + 4 = 87.
    static constexpr uint32_t blockBytes = 87;
    float demodFmin = 500.0f;
    float demodFmax = 25600.0f;
    float spectrumFmin = 0.0f;
    // The demodulation band and the band of the resulting spectrum are separate settings, each
    // with its own pair of fields.
    float spectrumRange = 1600.0f;
    uint8_t channel = 0;
    uint32_t lineCount = 1600;
    WindowParam window;
    Unit unit = unitG;
    uint8_t averageCount = 1;
    uint8_t overlap = 0;
    uint32_t spectrumAveraging = SpectrumAveragingLinear;

    template <typename R, typename V> static void fields(R& r, V& v)
    {
        v(r.demodFmin), v(r.demodFmax), v(r.spectrumFmin), v(r.spectrumRange), v(r.channel), v(r.lineCount),
            v(r.window), v(r.unit), v(r.averageCount), v(r.overlap), v(r.spectrumAveraging);
    }
    bool operator==(const DemodSpectrumParams&) const = default;
};

struct DemodTimeParams : TypeRecord<DemodTimeParams> {
    // 4 + 8 + 1 + 4 + 36 = 53, the same as ZeltParams. A matching size therefore does not tell
    // which type a block belongs to.
    static constexpr uint32_t blockBytes = 53;
    float demodFmin = 500.0f;
    float demodFmax = 25600.0f;
    uint8_t channel = 0;
    uint32_t sampleCount = 4096;
    Unit unit = unitG;

    template <typename R, typename V> static void fields(R& r, V& v)
    {
        v(r.demodFmin), v(r.demodFmax), v(r.channel), v(r.sampleCount), v(r.unit);
    }
    bool operator==(const DemodTimeParams&) const = default;
};

struct DcParams : TypeRecord<DcParams> {
    // Same layout and size as SpeedParams; the default unit is what sets them apart.
    static constexpr uint32_t blockBytes = 50;
    uint8_t channel = 0; // DC input
    uint8_t averageCount = 1;
    Unit unit = unitMillivolt;
    uint32_t valueAveraging = ValueAveragingLinear;

    template <typename R, typename V> static void fields(R& r, V& v)
    {
        v(r.channel), v(r.averageCount), v(r.unit), v.reserved(), v(r.valueAveraging);
    }
    bool operator==(const DcParams&) const = default;
};

struct CenterlineParams : TypeRecord<CenterlineParams> {
    // 4 + 3 + 36 = 43, with one unit for both inputs.
    static constexpr uint32_t blockBytes = 43;
    uint8_t channelA = 0; // DC inputs
    uint8_t channelB = 1;
    uint8_t averageCount = 1;
    Unit unit = unitMicrometre;

    template <typename R, typename V> static void fields(R& r, V& v)
    {
        v(r.channelA), v(r.channelB), v(r.averageCount), v(r.unit);
    }
    bool operator==(const CenterlineParams&) const = default;
};

struct SmaxParams : TypeRecord<SmaxParams> {
    // OrbitParams' 56 bytes plus an empty block and the averaging code, 4 each, give 64.
    static constexpr uint32_t blockBytes = 64;
    float bandFmax = 1000.0f;
    uint8_t channelA = 0;
    uint8_t channelB = 1;
    uint32_t sampleCount = 4096;
    uint8_t averageCount = 1;
    Unit unit = unitMicrometre;
    uint8_t triggerControlled = 0;
    uint32_t valueAveraging = ValueAveragingLinear;
    float bandFmin = 0.0f;

    template <typename R, typename V> static void fields(R& r, V& v)
    {
        // Agrees with the orbit layout up to triggerControlled. bandFmin stays last, so it lies 8
        // bytes later than there.
        v(r.bandFmax), v(r.channelA), v(r.channelB), v(r.sampleCount), v(r.averageCount), v(r.unit),
            v(r.triggerControlled), v.reserved(), v(r.valueAveraging), v(r.bandFmin);
    }
    bool operator==(const SmaxParams&) const = default;
};

struct BinaryParams : TypeRecord<BinaryParams> {
    // The size word and a single channel byte.
    static constexpr uint32_t blockBytes = 5;
    uint8_t channel = 0; // binary input

    template <typename R, typename V> static void fields(R& r, V& v) { v(r.channel); }
    bool operator==(const BinaryParams&) const = default;
};

// The octave spectrum (19) and the sound level (20) share this record.
struct OctaveParams : TypeRecord<OctaveParams> {
    // 4 + 1 + 4 * 4 + 1 + 36 = 58.
    static constexpr uint32_t blockBytes = 58;
    uint8_t channel = 0;
    uint32_t resolution = 0; // 0 whole, 1 third, 2 twelfth, 3 twenty-fourth octaves
    uint32_t frequencyRange = 0; // 0 high (65536/s), 1 low (4096/s)
    uint32_t weighting = 0; // 0 none, 1..4 A..D
    uint32_t spectrumAveraging = SpectrumAveragingLinear;
    uint8_t averageCount = 1;
    Unit unit = unitPascal;

    template <typename R, typename V> static void fields(R& r, V& v)
    {
        // The limits are applied while storing and restoring, not on assignment. A resolution of 9
        // set in memory stays 9 there, but comes back as 0 after a round trip and then compares
        // unequal.
        v(r.channel), v.bounded(r.resolution, octaveResolutionBound),
            v.bounded(r.frequencyRange, octaveFrequencyRangeBound), v.bounded(r.weighting, octaveWeightingBound),
            v.bounded(r.spectrumAveraging, octaveAveragingBound), v(r.averageCount), v(r.unit);
    }
    bool operator==(const OctaveParams&) const = default;

    // Anything other than 1 counts as the high range, including a code that has not yet been
    // limited.
    int32_t getSamplingRate() const { return frequencyRange == 1 ? 4096 : 65536; }
    int getBandsPerOctave() const;
    int getBandCount() const;
    static int getOctaveCount() { return 11; }
    // Seconds for 8192 samples: 0.125 at 65536/s and 2 at 4096/s. The floating-point numerator
    // keeps the fraction that an integer division would drop.
    double getBlockTime() const { return 8192.0 / getSamplingRate(); }
    static int32_t getLevelSamplingRate() { return 65536; }
    // At 65536 samples per second, 64 blocks mean 1024 samples in each.
    static int getLevelBlocksPerSecond() { return 64; }
};

struct EqLevelParams : TypeRecord<EqLevelParams> {
    // The same 58 bytes as OctaveParams but another layout: frequencyRange is missing and eqTime
    // follows averageCount, so the blocks are not interchangeable.
    static constexpr uint32_t blockBytes = 58;
    uint8_t channel = 0;
    uint32_t resolution = 0;
    uint32_t weighting = 0;
    uint32_t spectrumAveraging = SpectrumAveragingLinear;
    uint8_t averageCount = 1;
    // 10 s make 640 level blocks. The product is formed in 64 bits because in 32 bits it would
    // wrap from 67108864 s on.
    uint32_t eqTime = 1; // integration time in seconds
    Unit unit = unitPascal;

    template <typename R, typename V> static void fields(R& r, V& v)
    {
        v(r.channel), v.bounded(r.resolution, octaveResolutionBound), v.bounded(r.weighting, octaveWeightingBound),
            v.bounded(r.spectrumAveraging, octaveAveragingBound), v(r.averageCount), v(r.eqTime), v(r.unit);
    }
    bool operator==(const EqLevelParams&) const = default;

    // Level blocks in the integration time.
    int64_t getBlockCount() const { return static_cast<int64_t>(eqTime) * OctaveParams::getLevelBlocksPerSecond(); }
};

struct CepstrumParams : TypeRecord<CepstrumParams> {
    // Lays out its fields like SpectrumParams up to the unit and stops there; without averaging
    // code, zoom flag and centre it is 9 bytes shorter, 84 - 9 = 75.
    static constexpr uint32_t blockBytes = 75;
    float bandFmin = 10.0f;
    float bandFmax = 1600.0f;
    uint8_t channel = 0;
    uint32_t lineCount = 1600;
    uint8_t averageCount = 1;
    uint8_t overlap = 0;
    WindowParam window;
    Unit unit = unitMmPerS;

    template <typename R, typename V> static void fields(R& r, V& v)
    {
        v(r.bandFmin), v(r.bandFmax), v(r.channel), v(r.lineCount), v(r.averageCount), v(r.overlap), v(r.window),
            v(r.unit);
    }
    bool operator==(const CepstrumParams&) const = default;
};

struct MoravParams : TypeRecord<MoravParams> {
    // 4 + 1 + 4 = 9.
    static constexpr uint32_t blockBytes = 9;
    uint8_t channel = 0;
    uint32_t moravWord = 0; // the expert's own setting, carried along

    template <typename R, typename V> static void fields(R& r, V& v) { v(r.channel), v(r.moravWord); }
    bool operator==(const MoravParams&) const = default;
};

struct PhaseShiftParams : TypeRecord<PhaseShiftParams> {
    // Four single bytes and a double after the size word: 4 + 4 + 8 = 16.
    static constexpr uint32_t blockBytes = 16;
    uint8_t channelA = 0;
    uint8_t channelB = 1;
    // Starts at 0, while the other records with this field start at 1 or more.
    uint8_t averageCount = 0;
    uint8_t rateCode = 0;
    // The value 0 selects a mode rather than a frequency, so it must not be used as a divisor
    // without a check.
    double frequency = 0.0; // Hz; 0: at the running speed

    template <typename R, typename V> static void fields(R& r, V& v)
    {
        v(r.channelA), v(r.channelB), v(r.averageCount), v(r.rateCode), v(r.frequency);
    }
    bool operator==(const PhaseShiftParams&) const = default;
};

struct RecordParams : TypeRecord<RecordParams> {
    // The size word, 34 bytes of recording settings and the trigger's 29 bytes make 67.
    static constexpr uint32_t blockBytes = 67;
    RecordSettings recordSettings;
    RecordTrigger triggerSettings;

    // The checks of the validation and of the recorder's settings: each appends
    // MeasError {kind, row, 0} for a violated rule, or with autoCorrect takes the field's default
    // and passes. The rate must be one of the thirteen sampling rates.
    static bool checkSamplingRate(RecordSettings& settings, const MeasCheckContext& context);
    // Runs every trigger check; true only when all passed.
    static bool checkTriggerParams(RecordTrigger& trigger, const MeasCheckContext& context, float largestPreTrigger);

    // Both members are records of their own and are handed over whole, so their inner fields are
    // listed in their own types.
    template <typename R, typename V> static void fields(R& r, V& v) { v(r.recordSettings), v(r.triggerSettings); }

    bool operator==(const RecordParams& other) const
    {
        // Written out because the trigger record offers `equals` and no == operator, which a
        // defaulted comparison would need.
        return recordSettings.equals(other.recordSettings) && triggerSettings.equals(other.triggerSettings);
    }
};

struct FilteredOrbitParams : TypeRecord<FilteredOrbitParams> {
    // 4 + 3 + 6 + 36 + 4 = 53, the orders taking 6 bytes as in OrderParams.
    static constexpr uint32_t blockBytes = 53;
    uint8_t channelA = 0;
    uint8_t channelB = 1;
    uint8_t averageCount = 1;
    OrdersParam orders;
    Unit unit = unitG;
    uint32_t spectrumAveraging = SpectrumAveragingLinear;

    template <typename R, typename V> static void fields(R& r, V& v)
    {
        // Close to OrderParams, but with a second channel and without the leading reserved word.
        v(r.channelA), v(r.channelB), v(r.averageCount), v(r.orders), v(r.unit), v(r.spectrumAveraging);
    }
    bool operator==(const FilteredOrbitParams&) const = default;
};

} // namespace k6200
