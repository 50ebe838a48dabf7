// Quantities that follow from a measurement definition: rates, resolution, durations, lengths.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "core/measure/MeasParams.h"
#include "core/util/BandTable.h"
#include "core/util/FrequencyRange.h"

namespace k6200 {

namespace {

constexpr int32_t highRangeRate = 196608;
constexpr int32_t levelRate = 65536;
constexpr int32_t maxTriggeredLength = 819200;
constexpr float zoomLimit = 25600.0f;

// A quotient that stays finite: a zero divisor (an unset field) gives 0.
double ratio(double numerator, double denominator)
{
    return denominator != 0.0 ? numerator / denominator : 0.0;
}

// The fmax of the range sampled at the rate; 0 for a rate outside the table.
double rangeFmax(int32_t rate)
{
    float fmax = 0.0f;
    return rangeFromSamplingRate(&rate, &fmax, nullptr) ? fmax : 0.0;
}

int32_t octaveRate(uint32_t frequencyRange)
{
    return frequencyRange == 1 ? 4096 : 65536;
}

// A data length as the int callers take: stored counts beyond it saturate, none is negative.
int lengthOf(double count)
{
    if (!(count > 0.0)) {
        return 0;
    }
    return count >= static_cast<double>(INT32_MAX) ? INT32_MAX : static_cast<int>(count);
}

} // namespace

int32_t speedControlledSampleCount(uint32_t count, int32_t factor)
{
    int64_t product = static_cast<int64_t>(count) * std::max(factor, 0);
    return static_cast<int32_t>(std::min<int64_t>(product, maxTriggeredLength));
}

int32_t MeasParams::rangeRate(double fmax)
{
    return samplingRateForFmax(static_cast<float>(fmax));
}

int32_t MeasParams::fftLengthForLines() const
{
    const uint32_t* lines = getLineCount();
    return lines ? samplingRateForBand(*lines) : 0;
}

int32_t MeasParams::triggeredLength() const
{
    return speedControlledSampleCount(
        *getSampleCount(), static_cast<int32_t>(std::min<int64_t>(2 * int64_t { getSamplingRate() }, INT32_MAX)));
}

int32_t MeasParams::getSamplingRate() const
{
    switch (type_) {
    case 1:
    case 2:
    case 3:
    case 5:
    case 11:
    case 17:
    case 22:
        return rangeRate(*getBandFmax());
    case 12:
    case 13:
    case 14:
        return rangeRate(*getDemodFmax());
    case DataTypeSpec:
        return rangeRate(getZoomEnd());
    case DataTypeOctaveSpectrum:
        return octaveRate(params<OctaveParams>()->frequencyRange);
    case DataTypeRecord: {
        int32_t rate = static_cast<int32_t>(params<RecordParams>()->recordSettings.samplingRate);
        return rangeFromSamplingRate(&rate, nullptr, nullptr) ? rate : 65536;
    }
    case DataTypeUltrasound:
        return highRangeRate;
    default:
        return 65536;
    }
}

int32_t MeasParams::getSignalRate() const
{
    switch (type_) {
    case DataTypeSpec:
        return rangeRate(isZoomSpectrum() ? *getBandFmax() / 2.0 : *getBandFmax());
    case 6:
    case 9:
    case 10:
    case 15:
    case 16:
    case 18:
    case 24:
    case 26:
    case 28:
        return 0;
    case 7:
    case 8:
        return static_cast<int32_t>(std::clamp<float>(*getZeltSamplingRate(), 0.0f, 1e9f));
    case DataTypeDemodSpec:
        return rangeRate(*getDemodRange());
    case 20:
    case 21:
    case 23:
        return levelRate;
    case DataTypeRecord:
        return static_cast<int32_t>(params<RecordParams>()->recordSettings.samplingRate);
    case DataTypeUltrasound:
        return highRangeRate;
    default:
        return isKnownDataType(type_) ? getSamplingRate() : 0;
    }
}

double MeasParams::getFmin() const
{
    if (isZoomSpectrum()) {
        return 0.0;
    }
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
    if (isZoomSpectrum()) {
        return rangeFmax(getSamplingRate());
    }
    if (const float* fmax = getBandFmax()) {
        return *fmax;
    }
    if (const float* fmax = getDemodFmax(); fmax && (type_ != DataTypeDemodWideband || *fmax != 0.0f)) {
        return *fmax;
    }
    if (const float* rate = getZeltSamplingRate()) {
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
    return ratio(1.0, rate);
}

int32_t MeasParams::getAcquisitionRate() const
{
    switch (type_) {
    case 6:
    case 15:
    case 16:
        return 0;
    case 7:
    case 8: {
        auto zeltRate = static_cast<int32_t>(std::clamp<float>(*getZeltSamplingRate(), 0.0f, 1e9f));
        return std::max(zeltRate, rangeRate(2.0 * *getZeltFmin()));
    }
    case 9:
    case 10:
    case 24:
    case 28:
        return 1024;
    case DataTypeOctaveSpectrum:
        return octaveRate(params<OctaveParams>()->frequencyRange);
    case 20:
    case 21:
    case 23:
        return levelRate;
    case DataTypeUltrasound:
        return highRangeRate;
    default:
        return getSamplingRate();
    }
}

double MeasParams::getResolution() const
{
    switch (type_) {
    case 2:
    case 3:
    case 14:
    case 22:
        return ratio(1.0, getSamplingRate());
    case DataTypeSpec:
        if (isHighFrequencyRange()) {
            return ratio(getSamplingRate(), fftLengthForLines());
        }
        [[fallthrough]];
    case 5:
    case 11:
        return ratio(*getBandFmax(), *getLineCount());
    case DataTypeDemodSpec:
        return ratio(*getDemodRange(), *getLineCount());
    case 7:
    case 8:
        return ratio(1.0, *getZeltSamplingRate());
    case DataTypeRecord:
        return getSamplePeriod();
    default:
        return 1.0;
    }
}

double MeasParams::getDuration() const
{
    if (isManualEntry()) {
        return 0.0;
    }
    switch (type_) {
    case 1:
    case 2:
    case 3:
    case 17:
        if (isTriggerControlled()) {
            return 0.0;
        }
        [[fallthrough]];
    case 12:
    case 14:
        return ratio(*getSampleCount(), getSamplingRate());
    case DataTypeSpec:
        if (isHighFrequencyRange()) {
            return ratio(fftLengthForLines(), getSamplingRate());
        }
        [[fallthrough]];
    case 5:
    case 11:
    case 22:
        return ratio(*getLineCount(), *getBandFmax());
    case 7:
    case 8:
        return ratio(*getSampleCount(), *getZeltSamplingRate());
    case DataTypeDemodSpec:
        return ratio(*getLineCount(), *getDemodRange());
    case DataTypeOctaveSpectrum:
        return 8192.0 / octaveRate(params<OctaveParams>()->frequencyRange);
    case DataTypeSoundLevel:
        return 1.0;
    case DataTypeEqSoundLevel:
        return params<EqLevelParams>()->eqTime;
    default:
        return 0.0;
    }
}

double MeasParams::getStepTime(double overlapPercent) const
{
    return getDuration() * (100.0 - overlapPercent) / 100.0;
}

double MeasParams::getTotalTime(bool useOverlap) const
{
    const uint8_t* count = getAverageCount();
    int n = count != nullptr && *count != 0 ? *count : 1;
    const uint8_t* overlap = getOverlap();
    double p = useOverlap && overlap != nullptr ? *overlap : 0.0;
    double duration = getDuration();
    return duration + duration * (100.0 - p) / 100.0 * (n - 1);
}

int MeasParams::getDataLength() const
{
    switch (type_) {
    case 2:
    case 3:
        return isTriggerControlled() ? triggeredLength() : lengthOf(*getSampleCount());
    case 7:
    case 8:
    case 14:
        return lengthOf(*getSampleCount());
    case DataTypeSpec:
        if (isHighFrequencyRange()) {
            double bins = std::floor(ratio(getZoomEnd(), getResolution())) + 1.0;
            return lengthOf(std::min<double>(fftLengthForLines() / 2, bins));
        }
        [[fallthrough]];
    case 5:
    case 11:
    case 13:
        return lengthOf(static_cast<double>(*getLineCount()) + 1.0);
    case 9:
    case 28:
        return 11;
    case DataTypeOctaveSpectrum:
        return params<OctaveParams>()->getBandCount();
    case DataTypeCepstrum:
        return fftLengthForLines() / 2;
    default:
        return 1;
    }
}

double MeasParams::getZoomStart() const
{
    if (!isZoomSpectrum()) {
        return 0.0;
    }
    const auto* spectrum = params<SpectrumParams>();
    double step = ratio(spectrum->bandFmax, spectrum->lineCount);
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
    double step = ratio(spectrum->bandFmax, spectrum->lineCount);
    double half = step * ((spectrum->lineCount + 1) / 2);
    double center = step * std::trunc(ratio(spectrum->zoomCenter, step) + 0.5);
    if (center - half < 0.0) {
        return half;
    }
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
    static constexpr std::array<float, 1> zelt { 500 };
    static constexpr std::array<float, 2> demod { 500, 5000 };
    static constexpr std::array<float, 4> band { 0, 1, 2, 10 };
    if (kind == 1 || kind == 2) {
        return forKind;
    }
    switch (type_) {
    case 7:
    case 8:
        return zelt;
    case 12:
    case 13:
    case 14:
        return demod;
    default:
        return band;
    }
}

std::span<const float> MeasParams::getFmaxChoices() const
{
    static constexpr std::array<float, 13> block { 90000, 25600, 12800, 6400, 3200, 1600, 1000, 800, 400, 200, 100, 50,
        25 };
    static constexpr std::array<float, 10> zoomed { 12800, 6400, 3200, 1600, 800, 400, 200, 100, 50, 25 };
    static constexpr std::array<float, 12> spectrum { 90000, 25600, 12800, 6400, 3200, 1600, 800, 400, 200, 100, 50,
        25 };
    static constexpr std::array<float, 11> fresp { 25600, 12800, 6400, 3200, 1600, 800, 400, 200, 100, 50, 25 };
    static constexpr std::array<float, 6> demod { 25600, 16000, 12800, 6400, 3200, 1600 };
    static constexpr std::array<float, 12> other { 25600, 12800, 6400, 3200, 1600, 1000, 800, 400, 200, 100, 50, 25 };
    switch (type_) {
    case 1:
    case 2:
    case 3:
    case 17:
        return block;
    case DataTypeSpec:
        return isZoomSpectrum() ? std::span<const float>(zoomed) : std::span<const float>(spectrum);
    case DataTypeCepstrum:
        return spectrum;
    case DataTypeFresp:
        return fresp;
    case 12:
    case 13:
    case 14:
        return demod;
    default:
        return other;
    }
}

bool MeasParams::isHighRangeChannel(int channelIndex, bool allChannels) const
{
    if (isManualEntry()) {
        return true;
    }
    auto channelRule = [&](float fmax) { return fmax > 25600.0f && (allChannels || channelIndex == *getChannel1()); };
    switch (type_) {
    case DataTypeSpec:
        if (isZoomSpectrum()) {
            return false;
        }
        [[fallthrough]];
    case 1:
    case 2:
    case 3:
    case 17:
        return channelRule(*getBandFmax());
    case DataTypeDemodTime:
        return channelRule(*getDemodFmax());
    case 6:
    case 7:
    case 8:
    case 15:
    case 16:
    case 18:
    case 27:
        return true;
    case DataTypeRecord: {
        const auto* record = params<RecordParams>();
        if (record->recordSettings.samplingRate != static_cast<uint32_t>(highRangeRate)) {
            return false;
        }
        if (allChannels) {
            return true;
        }
        if (record->recordSettings.getAcChannelCount() >= 2 || channelIndex < 0 || channelIndex >= 4) {
            return false;
        }
        const RecordTrigger& trigger = record->triggerSettings;
        if (trigger.mode == TriggerAmplitude && channelIndex != trigger.channel) {
            return false;
        }
        return record->recordSettings.acEnable[channelIndex] != 0;
    }
    default:
        return false;
    }
}

void MeasParams::getUsedChannels(std::vector<uint8_t>& channels) const
{
    channels.clear();
    if (type_ == DataTypeRecord) {
        const auto* record = params<RecordParams>();
        const RecordTrigger& trigger = record->triggerSettings;
        for (uint8_t i = 0; i < RecordSettings::acChannels; ++i) {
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
    for (const uint8_t* channel : { getChannel1(), getChannel2() }) {
        if (channel != nullptr) {
            channels.push_back(*channel);
        }
    }
}

} // namespace k6200
