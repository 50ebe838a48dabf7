#include "signal/processor/DataProcessorSpec.h"

#include "core/buffer/DataBufferSpec.h"
#include "core/util/FrequencyRange.h"
#include "core/util/BandTable.h"
#include "signal/detect/VectorStatistics.h"
#include "signal/fft/SpectrumIntegration.h"
#include "signal/fft/VectorKernels.h"
#include "signal/filter/FilterBank.h"
#include "signal/processor/OnlineCellProvider.h"
#include "signal/processor/DefinitionValues.h"
#include "signal/processor/SignalRequests.h"
#include "signal/processor/SpectrumHandOver.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

namespace {

// With the transform divided by its length a sine of amplitude A shows as A / 2: twice that is
// the peak, and a further 1 / sqrt(2) the RMS the spectra show.
constexpr double rmsLineScale = 2.0 * 0.7071067811865475;

// Under the buffer's lock: whether the user changed the window since the last result.
template <typename Buffer> bool takeChangedWindow(Buffer& buffer, k6200::WindowParam& copy)
{
    std::lock_guard lock(buffer);
    const k6200::WindowParam current = windowOf(buffer.nodeParams());
    if (current == copy) {
        return false;
    }
    // Updating the copy means that a change is reported once. The caller rebuilds its window after
    // this lock is gone.
    copy = current;
    return true;
}

} // namespace

// ---- DataProcessorSpec

void DataProcessorSpec::releaseBuffers()
{
    CollectingProcessor::releaseBuffers();
    spectrum_.release();
}

bool DataProcessorSpec::initKind(
    k6200::DataBuffer* target, int32_t&, std::vector<std::wstring>&, std::vector<std::wstring>&)
{
    spec_ = dynamic_cast<k6200::DataBufferSpec*>(target);
    return spec_ != nullptr;
}

bool DataProcessorSpec::setup(int)
{
    releaseBuffers();
    const k6200::MeasParams& params = definition();
    const uint32_t* lineCount = params.getLineCount();
    lines_ = dataLength;
    // Without a line count the length becomes 0, which the check below refuses.
    blockLength_ = lineCount != nullptr ? static_cast<uint32_t>(samplingRateForBand(*lineCount)) : 0;
    // N lines need a block of at least 2 (N - 1) samples; an empty block would never fill.
    if (lines_ == 0 || blockLength_ == 0 || lines_ > blockLength_ / 2 + 1) {
        // For example, a block of 2048 samples allows up to 1025 lines: 801 pass, 1026 are
        // refused.
        return false;
    }
    header.triggerPosition = pretriggerOffset(filterBank->pretrigger(), blockLength_);
    resolution_ = params.getResolution();
    zoomStart_ = params.getZoomStart();
    header.xStart = zoomStart_;
    // The absolute value keeps amplitudes positive for an inverted channel: a factor of -2 gives a
    // line scale of 2 * 1.414 = 2.83.
    handOver_ = { lines_, blockLength_, rmsLineScale * std::abs(factor[0]), std::abs(factor[0]) };

    FilterSpec request;
    request.channel = channels[0];
    request.rate = params.getSamplingRate();
    request.integration = integrationSteps[0];
    // Two bands are in play here: the demodulation limits filter the raw signal, while the
    // spectrum's lower limit and the demodulation range filter its envelope. The transform sees
    // the envelope, so the sample period must come from the envelope's rate: 2560 samples per
    // second give 1 / 2560 s.
    if (params.dataType() == k6200::DataTypeDemodSpec) {
        request.highPass = *params.getDemodFmin();
        request.lowPass = *params.getDemodFmax();
        const float envelopeLow = *params.getSpectrumFmin();
        const float envelopeHigh = *params.getDemodRange();
        request.envelope = 1;
        request.envelopeRate = k6200::samplingRateForFmax(envelopeHigh);
        request.envelopeHighPass = envelopeLow;
        request.envelopeLowPass = envelopeHigh;
        // A negative setting counts as no zeroed lines.
        zeroLines_ = static_cast<uint32_t>(std::max(0, runInputs.settings.zeroEnvLines));
        samplePeriod_ = 1.0 / request.envelopeRate;
    } else {
        request = bandSignalSpec(params, channels[0], params.getSamplingRate(), integrationSteps[0]);
        zeroLines_ = 1;
        samplePeriod_ = params.getSamplePeriod();
    }
    // A short spectrum may have fewer lines than are to be zeroed: 5 requested for 3 lines become
    // 3.
    zeroLines_ = std::min(zeroLines_, lines_);
    if (!filterBank->request(request, nullptr, binding_)) {
        return false;
    }

    const uint8_t overlap = filterBank->settingWhenUntriggered(params.getOverlap());
    block_.init(blockLength_, overlap);
    const int32_t averages = averageCountOf(params);
    spectrum_.init(static_cast<int>(blockLength_), static_cast<int>(lines_), averages, spectrumAveragingOf(params));
    spectrum_.setZeroLines(static_cast<int>(zeroLines_));
    windowParam_ = windowOf(params);
    applyWindow(spectrum_.window(), &windowParam_, static_cast<int>(blockLength_), samplePeriod_);

    {
        // zoom and zoomDivisor belong to the shared buffer, so the weights are worked out under
        // its lock.
        std::lock_guard lock(*spec_);
        if (spec_->zoom != 0) {
            // 1 / omega weighting; line 0 has no frequency and is left at 0 (it is zeroed anyway).
            std::vector<double> weights(lines_, 0.0);
            for (uint32_t i = 1; i < lines_; ++i) {
                weights[i] = spec_->zoomDivisor / (i * 2.0 * std::numbers::pi * resolution_);
            }
            spectrum_.setWeights(std::move(weights));
        }
    }
    setupGate(blockLength_);
    return true;
}

void DataProcessorSpec::computeResult()
{
    applyChannelFlags();
    const int m = static_cast<int>(blockLength_);
    const int n = static_cast<int>(lines_);
    // A new window applies from this block on; the averages gathered so far are not restarted.
    if (takeChangedWindow(*spec_, windowParam_)) {
        applyWindow(spectrum_.window(), &windowParam_, m, samplePeriod_);
    }
    {
        // The returned lock is held to the end of this scope, so the spectrum, its header and the
        // online value change together for a reader that takes the same lock.
        const auto lock = transformBlock(spectrum_, block_.channel(0), handOver_, *spec_);
        const SpectrumAverager& averager = spectrum_.averager();
        header.averages = static_cast<uint8_t>(averager.count());
        done = averager.count() >= averager.averages();
        spec_->storeResult(header, done);
        if (done && onlineCell != nullptr && !spec_->processorData.empty()) {
            // The overall value of the finished spectrum: two lines of 3 and 4 give 5.
            spec_->processorData[0] = rootSumSquares(spec_->amplitude.data(), n);
        }
    }
    // Saving waits until the buffer's lock has been released, so readers are not held up by it.
    if (done && onlineCell != nullptr) {
        onlineCell->save();
    }
    afterResult(block_, true);
}

// ---- DataProcessorSpecZoom

void DataProcessorSpecZoom::releaseBuffers()
{
    CollectingProcessor::releaseBuffers();
    for (auto* array : { &windowedI_, &windowedQ_, &real_, &imag_, &magnitudes_, &phases_ }) {
        *array = {};
    }
    averager_.init(0, 1, SpectrumAverager::Linear, false);
    phaseAverager_.init(1, 0);
}

bool DataProcessorSpecZoom::initKind(
    k6200::DataBuffer* target, int32_t&, std::vector<std::wstring>&, std::vector<std::wstring>&)
{
    spec_ = dynamic_cast<k6200::DataBufferSpec*>(target);
    return spec_ != nullptr;
}

bool DataProcessorSpecZoom::setup(int)
{
    releaseBuffers();
    const k6200::MeasParams& params = definition();
    lines_ = dataLength;
    int32_t rate = 0;
    // The band step is looked up by the number of intervals, one less than the number of lines, so
    // at least two lines are needed.
    if (lines_ < 2 || !findBandStep(lines_ - 1, nullptr, &rate)) {
        return false;
    }
    // A complex block covers a band with half the samples of a real one, because its negative
    // frequencies carry signal of their own. A rate of 2048 gives a block of 1024.
    blockLength_ = static_cast<uint32_t>(rate / 2);
    // The lines are taken from both ends of the transform, so the block must be longer than the
    // line count or the two parts would overlap.
    if (blockLength_ <= lines_) {
        return false;
    }
    header.triggerPosition = pretriggerOffset(filterBank->pretrigger(), blockLength_);
    resolution_ = params.getResolution();
    zoomStart_ = params.getZoomStart();
    header.xStart = zoomStart_;
    amplitudeScale_ = rmsLineScale * std::abs(factor[0]);

    FilterSpec request;
    request.channel = channels[0];
    request.rate = params.getSamplingRate();
    request.highPass = 0.0f;
    // Integration waits for computeResult: after heterodyning, a component's frequency in the
    // signal is no longer its true one, which the integration must divide by.
    request.integration = 0;
    request.lowPass = static_cast<float>(params.getFmax());
    request.heterodyne = 1;
    request.centreFrequency = params.getZoomCenter();
    request.zoomRate = params.getSignalRate();
    samplePeriod_ = params.getSamplePeriod();
    // The second output carries Q, without which the two sides of the centre frequency cannot be
    // told apart.
    if (!filterBank->requestZoom(request, binding_) || binding_->secondOutput == nullptr) {
        return false;
    }

    for (auto* array : { &windowedI_, &windowedQ_, &real_, &imag_, &magnitudes_, &phases_ }) {
        // The arrays span the whole block, not just the lines, since averaging runs over all bins
        // before the lines are picked.
        array->assign(blockLength_, 0.0);
    }
    const uint8_t overlap = filterBank->settingWhenUntriggered(params.getOverlap());
    block_.init(blockLength_, overlap);
    windowParam_ = windowOf(params);
    applyWindow(window_, &windowParam_, static_cast<int>(blockLength_), samplePeriod_);
    fft_.setLength(static_cast<int>(blockLength_));
    const int32_t averages = averageCountOf(params);
    averager_.init(static_cast<int>(blockLength_), averages, spectrumAveragingOf(params), false);
    phaseAverager_.init(averages, static_cast<int>(blockLength_));
    setupGate(blockLength_);
    return true;
}

void DataProcessorSpecZoom::computeResult()
{
    applyChannelFlags();
    const int m = static_cast<int>(blockLength_);
    const int n = static_cast<int>(lines_);
    if (takeChangedWindow(*spec_, windowParam_)) {
        applyWindow(window_, &windowParam_, m, samplePeriod_);
    }
    window_.apply(block_.channel(0), windowedI_.data(), m);
    window_.apply(block_.channel(1), windowedQ_.data(), m);
    fft_.forward(windowedI_.data(), windowedQ_.data(), real_.data(), imag_.data(), m);
    for (int k = 0; k < m; ++k) {
        magnitudes_[k] = std::sqrt(real_[k] * real_[k] + imag_[k] * imag_[k]);
    }
    // The average is formed in the array itself, which is read back below as the result.
    averager_.averageMagnitude(magnitudes_.data());
    phaseAverager_.fromParts(real_.data(), imag_.data(), phases_.data());
    header.averages = static_cast<uint8_t>(averager_.count());
    done = averager_.count() >= averager_.averages();

    {
        std::lock_guard lock(*spec_);
        // The centre frequency lies on line N / 2: the upper half of the band comes from the
        // first bins, the lower half from the last ones.
        const int h = n / 2;
        // Vectors a plain spectrum left are worked out before these phases are written.
        double* phase = spec_->writablePhases();
        for (int k = 0; k < n; ++k) {
            const int bin = k >= h ? k - h : m - h + k;
            spec_->amplitude[k] = magnitudes_[bin];
            phase[k] = phases_[bin];
        }
        // Integration depends on each line's true frequency, counted from zoomStart_, so it must
        // follow the reordering.
        integrateSpectrum(spec_->amplitude.data(), n, zoomStart_, resolution_, integrationSteps[0]);
        shiftPhaseForIntegration(phase, n, zoomStart_, integrationSteps[0]);
        // Scaling comes after integration so that the maximum belongs to the values finally
        // stored.
        spec_->maximum = VectorKernels::scaledWithMaximum(spec_->amplitude.data(), spec_->amplitude.data(), n, amplitudeScale_);
        // The amplitudes are already in their final scale, hence the factor of 1 below. The
        // smaller of the two lengths keeps the fill inside the vector.
        std::fill_n(spec_->work.begin(), std::min<size_t>(spec_->workLength, spec_->work.size()), 0.0);
        spec_->scale = 1.0;
        spec_->storeResult(header, done);
        if (done && onlineCell != nullptr && !spec_->processorData.empty()) {
            spec_->processorData[0] = rootSumSquares(spec_->amplitude.data(), n);
        }
    }
    if (done && onlineCell != nullptr) {
        onlineCell->save();
    }
    afterResult(block_, true);
}
