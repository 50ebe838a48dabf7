/*
 * Estimates a frequency response from pairs of sample blocks taken from two channels. setup asks
 * the filter bank for both channels with matching filters, then sizes the response, the block
 * store and the gate to one common length. computeResult adds a collected pair to the averages,
 * writes the chosen estimate with its time blocks and spectra into the result buffer, and hands
 * the block store on for the next pair.
 */
#include "signal/processor/DataProcessorFresp.h"

#include "core/buffer/DataBufferFresp.h"
#include "core/measure/TypeParams.h"
#include "core/util/BandTable.h"
#include "signal/filter/FilterBank.h"
#include "signal/processor/DefinitionValues.h"
#include "signal/processor/OnlineCellProvider.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// The larger of |minimum| and |maximum|.
double peakOf(const double* x, uint32_t n)
{
    double peak = 0.0;
    for (uint32_t i = 0; i < n; ++i) {
        peak = std::max(peak, std::abs(x[i]));
    }
    return peak;
}

double largestOf(const double* x, uint32_t n)
{
    // max_element returns the end pointer for an empty range, which must not be read, hence the
    // 0.0.
    return n > 0 ? *std::max_element(x, x + n) : 0.0;
}

} // namespace

void DataProcessorFresp::releaseBuffers()
{
    response_.release();
    CollectingProcessor::releaseBuffers();
}

bool DataProcessorFresp::initKind(
    k6200::DataBuffer* target, int32_t&, std::vector<std::wstring>&, std::vector<std::wstring>&)
{
    fresp_ = dynamic_cast<k6200::DataBufferFresp*>(target);
    return fresp_ != nullptr;
}

bool DataProcessorFresp::setup(int)
{
    releaseBuffers();
    const k6200::MeasParams& params = definition();
    uint32_t length = 0;
    {
        std::lock_guard lock(*fresp_);
        // bandRate is the block length in samples, and everything set up below has to agree with
        // it.
        length = fresp_->bandRate;
    }
    if (length == 0 || channelCount < 2) {
        return false;
    }
    header.triggerPosition = pretriggerOffset(filterBank->pretrigger(), length);
    FilterSpec input;
    input.channel = channels[0];
    input.rate = params.getSamplingRate();
    input.highPass = static_cast<float>(params.getFmin());
    input.lowPass = static_cast<float>(input.rate);
    input.integration = integrationSteps[0];
    // The second channel copies the first one's rate and filter limits and differs only in channel
    // and integration, so the two blocks can be compared sample by sample.
    FilterSpec output = input;
    output.channel = channels[1];
    output.integration = integrationSteps[1];
    if (!filterBank->request(input, &output, binding_) || binding_->secondOutput == nullptr) {
        return false;
    }
    const k6200::WindowParam inputWindow = windowOf(params);
    // triggerPosition has to be in the header already, because the response takes it here. The
    // length check makes sure that the blocks passed to add are as long as the response expects.
    if (!response_.init(params.getAverageCount(), params.getLineCount(), inputWindow, params.getOutputWindow(),
            params.getSamplePeriod(), header.triggerPosition)
        || static_cast<uint32_t>(response_.length()) != length) {
        return false;
    }
    const uint32_t* resultType = params.getFrespResultType();
    // H1 is used when no type is given, and the switch in computeResult also falls back to it for
    // a value it does not list.
    resultType_ = resultType != nullptr ? *resultType : k6200::FrespH1;
    minimalCoherence_ = runInputs.settings.minimalCoherence;
    block_.init(length, filterBank->settingWhenUntriggered(params.getOverlap()));
    setupGate(length);
    return true;
}

void DataProcessorFresp::computeResult()
{
    applyChannelFlags();
    {
        std::lock_guard lock(*fresp_);
        const k6200::MeasParams& params = fresp_->nodeParams();
        // The windows are taken from the buffer's parameters for every pair, so a change made
        // there during a run applies from the next pair on.
        response_.updateWindows(windowOf(params), params.getOutputWindow());
        response_.add(block_.channel(0), block_.channel(1));
        const FrequencyResponse::Estimate estimate { fresp_->real.data(), fresp_->imaginary.data(),
            fresp_->coherence.data(), fresp_->amplitude.data(), fresp_->phase.data() };
        int32_t count = 0;
        switch (resultType_) {
        case k6200::FrespH2:
            count = response_.h2(estimate);
            break;
        case k6200::FrespH3:
            count = response_.hv(estimate);
            break;
        default:
            count = response_.h1(estimate);
            break;
        }
        const uint32_t n = block_.capacity();
        // The line at zero adds one to lines(): with 800 lines and a dataLength of 801, 801 values
        // are scanned. A smaller dataLength limits the scan.
        const uint32_t lines = std::min<uint32_t>(dataLength, static_cast<uint32_t>(response_.lines()) + 1);
        std::copy_n(block_.channel(0), n, fresp_->processorSamples[0].begin());
        std::copy_n(block_.channel(1), n, fresp_->processorSamples[1].begin());
        response_.inputSpectrum(fresp_->processorLines[0].data());
        response_.outputSpectrum(fresp_->processorLines[1].data());
        // The maximum is taken before weak lines are blanked, so it may belong to a line that is
        // then set to zero.
        fresp_->maximum = largestOf(fresp_->amplitude.data(), lines);
        // The order is fixed: peaks of both time blocks, then the largest line of both spectra,
        // input before output each time.
        fresp_->scales = { peakOf(block_.channel(0), n), peakOf(block_.channel(1), n),
            largestOf(fresp_->processorLines[0].data(), lines), largestOf(fresp_->processorLines[1].data(), lines) };
        header.averages = static_cast<uint8_t>(count);
        done = count >= response_.averages();
        fresp_->storeResult(header, done);
        // Weakly coherent lines are blanked on the display only: the stored result keeps them.
        if (minimalCoherence_ > 0.0) {
            for (uint32_t i = 0; i < lines; ++i) {
                // With a minimum of 0.5, a line of coherence 0.4 is zeroed and one of exactly 0.5
                // stays. The coherence itself is left as it is, and a minimum of 0 turns the
                // blanking off.
                if (fresp_->coherence[i] < minimalCoherence_) {
                    fresp_->amplitude[i] = fresp_->phase[i] = fresp_->real[i] = fresp_->imaginary[i] = 0.0;
                }
            }
        }
    }
    if (done && onlineCell != nullptr) {
        onlineCell->save();
    }
    // block_ is passed on last, since the copies and peaks above still read its samples.
    afterResult(block_, true);
}
