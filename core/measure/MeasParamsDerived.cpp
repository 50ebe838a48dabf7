// Quantities that follow from a measurement definition: rates, resolution, durations, lengths.
// Where they differ by type, they are the type's rules in the types' table; the common rule is
// here.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "core/measure/MeasParams.h"
#include "core/measure/MeasurementRules.h"
#include "core/util/FrequencyRange.h"

namespace k6200 {

namespace {

constexpr int32_t maxTriggeredLength = 819200;
constexpr float zoomLimit = 25600.0f;
constexpr int32_t commonRate = 65536;

// The fmax of the range sampled at the rate; 0 for a rate outside the table.
double rangeFmax(int32_t rate)
{
    float fmax = 0.0f;
    return rangeFromSamplingRate(&rate, &fmax, nullptr) ? fmax : 0.0;
}

// The type's rule, or the common value where the type has none.
template <typename Result, typename... Args>
Result ruleOr(Result (*rule)(const MeasParams&, Args...), std::type_identity_t<Result> common, const MeasParams& p,
    std::type_identity_t<Args>... args)
{
    // The common value is evaluated before the call, even when the type has a rule. Only the rule
    // determines Result, so a constant or an array can be passed and converts.
    return rule != nullptr ? rule(p, args...) : common;
}

const MeasurementRules& rulesOf(const MeasParams& p)
{
    return measurementRules(p.dataType());
}

} // namespace

int32_t speedControlledSampleCount(uint32_t count, int32_t factor)
{
    // The product is formed in 64 bits so that it can't overflow before the cap: 1024 x 1000 =
    // 1024000 becomes 819200. A negative factor counts as 0.
    int64_t product = static_cast<int64_t>(count) * std::max(factor, 0);
    return static_cast<int32_t>(std::min<int64_t>(product, maxTriggeredLength));
}

int32_t MeasParams::getSamplingRate() const
{
    return ruleOr(rulesOf(*this).samplingRate, commonRate, *this);
}

int32_t MeasParams::getSignalRate() const
{
    return ruleOr(rulesOf(*this).signalRate, getSamplingRate(), *this);
}

int32_t MeasParams::getAcquisitionRate() const
{
    return ruleOr(rulesOf(*this).acquisitionRate, getSamplingRate(), *this);
}

double MeasParams::getResolution() const
{
    return ruleOr(rulesOf(*this).resolution, 1.0, *this);
}

double MeasParams::getDuration() const
{
    // The zero for manual entry also makes getStepTime() and getTotalTime() zero.
    return isManualEntry() ? 0.0 : ruleOr(rulesOf(*this).duration, 0.0, *this);
}

int MeasParams::getDataLength() const
{
    return ruleOr(rulesOf(*this).dataLength, 1, *this);
}

int MeasParams::getChannelCount() const
{
    return ruleOr(rulesOf(*this).channelCount, 1, *this);
}

bool MeasParams::isHighFrequencyRange() const
{
    return !isManualEntry() && ruleOr(rulesOf(*this).highFrequencyRange, false, *this);
}

bool MeasParams::isFullRateLevel() const
{
    return ruleOr(rulesOf(*this).fullRateLevel, false, *this);
}

double MeasParams::getFmin() const
{
    // A zoomed spectrum reports 0 here; the position of its band comes from getZoomStart().
    if (isZoomSpectrum()) {
        return 0.0;
    }
    // The first field the type has decides, so a band edge takes precedence over a demodulation
    // edge.
    if (const float* fmin = getBandFmin()) {
        return *fmin;
    }
    if (const float* fmin = getZeltFmin()) {
        return *fmin;
    }
    if (const float* fmin = getDemodFmin()) {
        return *fmin;
    }
    return 0.0;
}

double MeasParams::getFmax() const
{
    // For a zoomed spectrum bandFmax is the width of the band, not its upper edge, so the sampling
    // range is reported instead.
    if (isZoomSpectrum()) {
        return rangeFmax(getSamplingRate());
    }
    if (const float* fmax = getBandFmax()) {
        return *fmax;
    }
    // A fmax of 0 in a demodulated wideband definition does not count as an edge; the search goes
    // on with the rates below.
    if (const float* fmax = getDemodFmax(); fmax && (type_ != DataTypeDemodWideband || *fmax != 0.0f)) {
        return *fmax;
    }
    if (const float* rate = getZeltSamplingRate()) {
        // Clamped before the cast, since converting a float beyond the int32_t range is undefined.
        return rangeFmax(static_cast<int32_t>(std::clamp<float>(*rate, 0.0f, 1e9f)));
    }
    return rangeFmax(getSamplingRate());
}

double MeasParams::getSamplePeriod() const
{
    int32_t rate = getSignalRate();
    if (rate <= 0) {
        rate = getSamplingRate();
    }
    return finiteRatio(1.0, rate);
}

double MeasParams::getStepTime(double overlapPercent) const
{
    return getDuration() * (100.0 - overlapPercent) / 100.0;
}

double MeasParams::getTotalTime(bool useOverlap) const
{
    const uint8_t* count = getAverageCount();
    // A missing or zero average count means one block, so the total is then the plain duration.
    int n = count != nullptr && *count != 0 ? *count : 1;
    const uint8_t* overlap = getOverlap();
    double p = useOverlap && overlap != nullptr ? *overlap : 0.0;
    double duration = getDuration();
    // The first block counts in full and each later one adds only its part without overlap: 4
    // blocks of 0.4 s at 50 % take 0.4 + 0.2 x 3 = 1.0 s.
    return duration + duration * (100.0 - p) / 100.0 * (n - 1);
}

double MeasParams::getZoomStart() const
{
    if (!isZoomSpectrum()) {
        return 0.0;
    }
    const auto* spectrum = params<SpectrumParams>();
    double step = finiteRatio(spectrum->bandFmax, spectrum->lineCount);
    // The start lies half the lines, rounded up, below the centre: 400 Hz over 800 lines gives a
    // step of 0.5 Hz and a start 200 Hz below.
    return getZoomCenter() - step * ((spectrum->lineCount + 1) / 2);
}

double MeasParams::getZoomEnd() const
{
    const float* fmax = getBandFmax();
    if (fmax == nullptr) {
        return 0.0;
    }
    return isZoomSpectrum() ? *fmax + getZoomStart() : *fmax;
}

// The centre snapped to a line and pulled back so that the zoomed band stays within 0..25600 Hz.
double MeasParams::getZoomCenter() const
{
    if (!isZoomSpectrum()) {
        return 0.0;
    }
    const auto* spectrum = params<SpectrumParams>();
    double step = finiteRatio(spectrum->bandFmax, spectrum->lineCount);
    double half = step * ((spectrum->lineCount + 1) / 2);
    // Rounds to the nearest line: with a step of 0.5 Hz, 1000.3 Hz is 2000.6 steps, which becomes
    // 2001 and so 1000.5 Hz.
    double center = step * std::trunc(finiteRatio(spectrum->zoomCenter, step) + 0.5);
    // With a half width of 200 Hz, a centre of 100 Hz would start at -100 Hz, so it moves to 200
    // Hz.
    if (center - half < 0.0) {
        return half;
    }
    // At the top, a centre of 25500 Hz with a 400 Hz band would end at 25700 Hz, so it moves to
    // 25400 Hz.
    if (center - half + spectrum->lineCount * step > zoomLimit) {
        return zoomLimit - half;
    }
    return center;
}

double MeasParams::getWindowBandwidthFactor() const
{
    const WindowParam* window = getWindow();
    return window ? window->noiseBandwidth() : 1.0;
}

std::span<const float> MeasParams::getFminChoices(int kind) const
{
    static constexpr std::array<float, 3> forKind { 1, 2, 10 };
    static constexpr std::array<float, 4> band { 0, 1, 2, 10 };
    // Kinds 1 and 2 get the list without 0 Hz, whatever the type's own choices are.
    if (kind == 1 || kind == 2) {
        return forKind;
    }
    std::span<const float> choices = rulesOf(*this).fminChoices;
    return choices.empty() ? band : choices;
}

std::span<const float> MeasParams::getFmaxChoices() const
{
    static constexpr std::array<float, 12> common { 25600, 12800, 6400, 3200, 1600, 1000, 800, 400, 200, 100, 50, 25 };
    // The common list is static because the returned span only points at it.
    return ruleOr(rulesOf(*this).fmaxChoices, common, *this);
}

bool MeasParams::isHighRangeChannel(int channelIndex, bool allChannels) const
{
    // Manual entry gives true here, although isHighFrequencyRange() gives false for it.
    return isManualEntry() || ruleOr(rulesOf(*this).highRangeChannel, false, *this, channelIndex, allChannels);
}

void MeasParams::getUsedChannels(std::vector<uint8_t>& channels) const
{
    channels.clear();
    if (type_ == DataTypeRecord) {
        const auto* record = params<RecordParams>();
        const RecordTrigger& trigger = record->triggerSettings;
        for (uint8_t i = 0; i < RecordSettings::acChannels; ++i) {
            // The channel of an amplitude trigger is listed even when it is not enabled for
            // recording; one that is both appears once.
            bool triggerChannel = trigger.mode == TriggerAmplitude && trigger.channel == i;
            if (record->recordSettings.acEnable[i] != 0 || triggerChannel) {
                channels.push_back(i);
            }
        }
        return;
    }
    if (!isVibrationType()) {
        return;
    }
    // A type without one of the two channels adds just the other.
    for (const uint8_t* channel : { getChannel1(), getChannel2() }) {
        if (channel != nullptr) {
            channels.push_back(*channel);
        }
    }
}

} // namespace k6200
