/*
 * Holds the value lists for measurement parameters and answers which limits a type has. Each
 * per-type lookup asks measurementRules for the type's limit bits or input kind, then hands out a
 * range, a pointer into the record, or nothing. The rules thus decide whether a limit applies, and
 * the record supplies its values. Pointers show later changes to the record, while ranges are
 * copies.
 */
#include "core/measure/MeasLimits.h"

#include "core/measure/MeasurementRules.h"
#include "core/units/Unit.h"

namespace k6200 {

namespace {

constexpr float sampleRates[] = { 196608, 65536, 32768, 16384, 8192, 4096, 2048, 1024, 512, 256, 128, 64 };
// From the second entry on, each edge is the sample rate at the same place divided by 2.56, such
// as 65536 / 2.56 = 25600; the first pair, 196608 and 90000, does not follow this.
constexpr float fmaxHigh[] = { 90000, 25600, 12800, 6400, 3200, 1600, 800, 400, 200, 100, 50, 25 };
constexpr float zoomFmax[] = { 12800, 6400, 3200, 1600, 800, 400, 200, 100, 50, 25 };
constexpr int32_t sampleCounts[] = { 64, 128, 256, 512, 1024, 2048, 4096, 8192, 16384, 32768, 65536, 131072, 262144,
    524288, 1048576, 2097152, 4194304, 8388608 };
// Runs parallel to sampleCounts, from 64 / 2.56 = 25 up to 8388608 / 2.56 = 3276800.
constexpr int32_t lineCounts[] = { 25, 50, 100, 200, 400, 800, 1600, 3200, 6400, 12800, 25600, 51200, 102400, 204800,
    409600, 819200, 1638400, 3276800 };
constexpr float zeltRates[] = { 8192, 4096, 2048, 1024, 512, 256, 128, 64 };
constexpr float spectrumRanges[] = { 6400, 3200, 1600, 800, 400, 200, 100, 50, 25 };
constexpr float bandFmins[] = { 10, 1, 0 };
constexpr int32_t demodQuantityList[] = { QuantityAcceleration, QuantityVoltage };
constexpr int32_t levelQuantityList[] = { QuantityPressure };

bool limitedBy(uint32_t type, LimitGroup group)
{
    return (measurementRules(type).limits & group) != 0;
}

} // namespace

// fmaxList skips the 90000 entry and takes the other 11 of 12, so it starts at 25600; if fmaxHigh
// changes length, the 11 must follow.
MeasLimits::MeasLimits()
    : sampleRateList(sampleRates)
    , fmaxList(fmaxHigh + 1, 11)
    , fmaxListHigh(fmaxHigh)
    , zoomFmaxList(zoomFmax)
    , sampleCountList(sampleCounts)
    , lineCountList(lineCounts)
    , zeltRateList(zeltRates)
    , spectrumRangeList(spectrumRanges)
    , bandFminList(bandFmins)
    , demodQuantities(demodQuantityList)
    , levelQuantities(levelQuantityList)
{
}

MeasLimits& measLimits()
{
    // Built on the first call; callers share this one writable record.
    static MeasLimits limits;
    return limits;
}

const uint8_t* MeasLimits::channelCount(uint32_t type) const
{
    switch (measurementRules(type).inputs) {
    case Inputs::Ac:
        return &acChannels;
    case Inputs::Dc:
        return &dcChannels;
    case Inputs::Binary:
        return &binaryInputs;
    case Inputs::None:
        break;
    }
    return nullptr;
}

std::optional<FloatRange> MeasLimits::bandFminRange(uint32_t type) const
{
    return limitedBy(type, LimitBandFmin) ? std::optional(FloatRange { bandFminMin, bandFminMax }) : std::nullopt;
}

std::optional<FloatRange> MeasLimits::zeltFminRange(uint32_t type) const
{
    // The upper edge is shared with the band low edge, which gives 500 to 12800 by default.
    return limitedBy(type, LimitZeltFmin) ? std::optional(FloatRange { zeltFminMin, bandFminMax }) : std::nullopt;
}

std::optional<FloatRange> MeasLimits::demodFminRange(uint32_t type) const
{
    return limitedBy(type, LimitDemod) ? std::optional(FloatRange { demodFminMin, demodFminMax }) : std::nullopt;
}

std::optional<FloatRange> MeasLimits::demodFmaxRange(uint32_t type) const
{
    return limitedBy(type, LimitDemod) ? std::optional(FloatRange { demodFmaxMin, demodFmaxMax }) : std::nullopt;
}

std::optional<FloatRange> MeasLimits::spectrumFminRange(uint32_t type) const
{
    // Both edges default to 0, so the range then admits only 0.
    return limitedBy(type, LimitDemod) ? std::optional(FloatRange { spectrumFminMin, spectrumFminMax }) : std::nullopt;
}

std::optional<FloatRange> MeasLimits::bandFmaxRange(uint32_t type) const
{
    return limitedBy(type, LimitBandFmax) ? std::optional(FloatRange { bandFmaxMin, bandFmaxMax }) : std::nullopt;
}

const k6100::ValueList<float>* MeasLimits::fmaxListFor(uint32_t type) const
{
    // The high list is tested first, so it wins for a type carrying both bits.
    if (limitedBy(type, LimitFmaxListHigh)) {
        return &fmaxListHigh;
    }
    return limitedBy(type, LimitFmaxList) ? &fmaxList : nullptr;
}

const k6100::ValueList<int32_t>* MeasLimits::sampleCountListFor(uint32_t type) const
{
    return limitedBy(type, LimitSampleCounts) ? &sampleCountList : nullptr;
}

const k6100::ValueList<int32_t>* MeasLimits::quantityListFor(uint32_t type) const
{
    if (limitedBy(type, LimitDemod)) {
        return &demodQuantities;
    }
    return limitedBy(type, LimitLevelQuantities) ? &levelQuantities : nullptr;
}

const uint8_t* MeasLimits::overlapLimit(uint32_t type) const
{
    return limitedBy(type, LimitOverlap) ? &maxOverlap : nullptr;
}

} // namespace k6200
