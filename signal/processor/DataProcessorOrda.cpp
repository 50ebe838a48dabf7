/*
 * Computes amplitude and phase of the orders of the running speed from spectra taken over a whole
 * number of revolutions. Setup fixes the revolutions and the number of orders, and each sample
 * then feeds the tacho mark to a divider, whose output lets the tracker start. When a result is
 * due, the orders are read from the spectrum and stored under the buffer's lock.
 */
#include "signal/processor/DataProcessorOrda.h"

#include "core/buffer/DataBufferOrders.h"
#include "core/util/OrdersParam.h"
#include "core/util/Polar.h"
#include "signal/filter/FilterBank.h"
#include "signal/processor/OnlineCellProvider.h"

#include <algorithm>
#include <mutex>
#include <numbers>

bool DataProcessorOrda::initKind(
    k6200::DataBuffer* target, int32_t&, std::vector<std::wstring>&, std::vector<std::wstring>&)
{
    orda_ = dynamic_cast<k6200::DataBufferOrda*>(target);
    // The base class works with its own target pointer, so both pointers must refer to the same
    // buffer.
    target_ = orda_;
    return orda_ != nullptr;
}

bool DataProcessorOrda::setup(int)
{
    releaseBuffers();
    const k6200::MeasParams& params = definition();
    const OrdersParam* orders = params.getOrders();
    halfOrders_ = orders != nullptr && orders->halfOrder != 0;
    // Entries 1 .. K of the 11 stored ones: a larger count is clamped.
    orders_ = std::min<uint32_t>(orders != nullptr ? orders->orderCount : 0, k6200::DataBufferOrders::orderCount - 1);
    revolutions_ = halfOrders_ ? 8 : 4;
    const uint32_t* averaging = params.getSpectrumAveragingType();
    // One entry more than the orders is requested, because index 0 is reserved for order 0.5.
    if (!setupTracking(revolutions_, 0.0, orders_ + 1, averaging != nullptr ? *averaging : 0)) {
        return false;
    }
    startDivider_.init(halfOrders_ ? 2 : 1);
    return true;
}

void DataProcessorOrda::processBlock()
{
    if (setupFailed() || !binding_->cursor->hasSample()) {
        return;
    }
    // The divider counts every mark, also between results, so its phase never slips.
    startDivider_.tick(binding_->tachoMarks[binding_->cursor->outputIndex()] != 0);
    if (newResult || done) {
        return;
    }
    track(startDivider_.fired());
}

void DataProcessorOrda::computeResult()
{
    applyChannelFlags();
    double real = 0.0;
    double imaginary = 0.0;
    {
        std::lock_guard lock(*orda_);
        const double omega = 2.0 * std::numbers::pi * tracker_.speed();
        auto& amplitudes = orda_->amplitudes[0];
        auto& phases = orda_->phases[0];
        if (halfOrders_) {
            orderAt(0, revolutions_ / 2, omega * 0.5, amplitudes[0], phases[0]);
        }
        for (uint32_t i = 1; i <= orders_; ++i) {
            orderAt(i, static_cast<int32_t>(i) * revolutions_, omega * i, amplitudes[i], phases[i]);
        }
        averageSpeed();
        orda_->updateDerived();
        orda_->storeResult(header, done);
        // The online values are the rectangular parts of order 1, the running speed itself.
        polarToRect(amplitudes[1], phases[1], real, imaginary);
        if (done && onlineCell != nullptr && orda_->processorData.size() >= 2) {
            orda_->processorData[0] = real;
            orda_->processorData[1] = imaginary;
        }
    }
    if (done && onlineCell != nullptr) {
        onlineCell->save();
    }
    afterTrackedResult();
}
