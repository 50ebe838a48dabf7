/*
 * Turns tracked revolutions of a signal into one amplitude and phase vector. setup takes the
 * revolution count from the definition's rate code and prepares the tracking, processBlock passes
 * on the tacho marks at positions where the cursor has a sample, and computeResult writes the
 * vector and its header under the buffer's lock. The gate is reset after a finished result, once
 * the base's own follow-up has run.
 */
#include "signal/processor/DataProcessorAps.h"

#include "core/buffer/DataBufferAps.h"
#include "core/util/BandTable.h"
#include "core/util/Polar.h"
#include "signal/filter/FilterBank.h"
#include "signal/processor/OnlineCellProvider.h"

#include <mutex>
#include <numbers>

bool DataProcessorAps::initKind(
    k6200::DataBuffer* target, int32_t&, std::vector<std::wstring>&, std::vector<std::wstring>&)
{
    aps_ = dynamic_cast<k6200::DataBufferAps*>(target);
    target_ = aps_;
    return aps_ != nullptr;
}

bool DataProcessorAps::setup(int)
{
    releaseBuffers();
    const k6200::MeasParams& params = definition();
    const uint8_t* code = params.getRateCode();
    revolutions_ = rateDivisorFromCode(code != nullptr ? *code : 0);
    const uint32_t* averaging = params.getSpectrumAveragingType();
    return setupTracking(revolutions_, frequency_, 1, averaging != nullptr ? *averaging : 0);
}

void DataProcessorAps::processBlock()
{
    // binding_ is dereferenced last, so a processor whose set-up failed never reaches it.
    if (setupFailed() || newResult || done || !binding_->cursor->hasSample()) {
        return;
    }
    // The tacho is the phase reference: every mark may start the tracker.
    track(binding_->tachoMarks[binding_->cursor->outputIndex()] != 0);
}

void DataProcessorAps::computeResult()
{
    applyChannelFlags();
    double real = 0.0;
    double imaginary = 0.0;
    {
        std::lock_guard lock(*aps_);
        const double omega = 2.0 * std::numbers::pi * tracker_.speed();
        orderAt(0, revolutions_, omega, aps_->amplitude, aps_->phase);
        averageSpeed();
        aps_->storeResult(header, done);
        polarToRect(aps_->amplitude, aps_->phase, real, imaginary);
        // The online cell takes the vector as real and imaginary parts, and only from a finished
        // result; the size test covers both slots written here.
        if (done && onlineCell != nullptr && aps_->processorData.size() >= 2) {
            aps_->processorData[0] = real;
            aps_->processorData[1] = imaginary;
        }
    }
    if (done && onlineCell != nullptr) {
        onlineCell->save();
    }
    afterTrackedResult();
    // A finished 1x vector re-arms the gate: the next one waits for its own trigger.
    if (done) {
        trigger.reset();
    }
}
