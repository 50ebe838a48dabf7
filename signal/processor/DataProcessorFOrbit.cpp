/*
 * Builds a two-probe result from two order analyses that run on private measurements. initKind
 * derives those measurements from the orbit's own definition and attaches one inner processor to
 * each, and setup starts them. processBlock drives both and watches the first buffer for an unread
 * result, which merge then copies, together with the second buffer's, into the orbit buffer.
 */
#include "signal/processor/DataProcessorFOrbit.h"

#include "core/buffer/DataBufferOrders.h"
#include "core/util/Polar.h"
#include "signal/filter/FilterBank.h"
#include "signal/processor/DataProcessorOrda.h"
#include "signal/processor/OnlineCellProvider.h"

#include <algorithm>
#include <mutex>

bool DataProcessorFOrbit::initKind(
    k6200::DataBuffer* target, int32_t& status, std::vector<std::wstring>& errors, std::vector<std::wstring>& warnings)
{
    // The inner processors were given pointers to the buffers of temporary_, so they are destroyed
    // before temporary_ is replaced below.
    inners_.clear();
    orbit_ = dynamic_cast<k6200::DataBufferFOrbit*>(target);
    if (orbit_ == nullptr) {
        return false;
    }
    const k6200::MeasParams& own = orbit_->nodeParams();
    temporary_ = std::make_unique<k6200::PrivateMeasurements>();
    for (int c = 0; c < 2; ++c) {
        k6200::MeasParams orders(k6200::DataTypeOrda);
        orders.setAverageCount(own.getAverageCount());
        orders.setOrders(own.getOrders());
        orders.setUnit(own.getUnit());
        orders.setSpectrumAveragingType(own.getSpectrumAveragingType());
        orders.setChannel1(own.getChannel(c));
        temporary_->add(orders);
    }
    for (uint32_t c = 0; c < 2; ++c) {
        auto inner = std::make_unique<DataProcessorOrda>();
        if (!inner->Init(&temporary_->buffer(c), runInputs, status, errors, warnings)) {
            // Dropping an analysis that did start leaves no half-built pair; setup refuses to run
            // unless there are exactly two.
            inners_.clear();
            return false;
        }
        inners_.push_back(std::move(inner));
    }
    return true;
}

bool DataProcessorFOrbit::setup(int argument)
{
    if (inners_.size() != 2 || !startInners(argument)) {
        return false;
    }
    trigger.setup(filterBank->freeRun(), 0, 0);
    newResult = false;
    done = true;
    return true;
}

void DataProcessorFOrbit::processBlock()
{
    if (setupFailed() || done || newResult) {
        return;
    }
    inners_[0]->processBlock();
    inners_[1]->processBlock();
    k6200::DataBuffer& first = temporary_->buffer(0);
    bool unread = false;
    {
        std::lock_guard lock(first);
        // The first probe's buffer alone decides when to merge, so changed serves as the unread
        // mark and is cleared once merge has run.
        unread = first.hasResult && first.changed;
    }
    if (unread) {
        merge();
        std::lock_guard lock(first);
        first.changed = false;
    }
}

void DataProcessorFOrbit::merge()
{
    applyChannelFlags();
    done = inners_[0]->isDone() && inners_[1]->isDone();
    // Intermediate averages leave newResult clear, so the following blocks still reach the inner
    // analyses.
    newResult = done;
    double values[4] = {};
    {
        // The orbit buffer is locked first and an inner buffer inside it; processBlock gives up
        // its own lock on the first buffer before it calls merge.
        std::lock_guard lock(*orbit_);
        orbit_->maximum = 0.0;
        for (uint32_t c = 0; c < 2; ++c) {
            auto& inner = static_cast<k6200::DataBufferOrda&>(temporary_->buffer(c));
            std::lock_guard innerLock(inner);
            if (c == 0) {
                header.speed = inner.header.speed;
                header.averages = inner.header.averages;
            }
            header.status |= inner.header.status;
            orbit_->amplitudes[c] = inner.amplitudes[0];
            orbit_->phases[c] = inner.phases[0];
            orbit_->maximum = std::max(orbit_->maximum, inner.maximum);
            // Each probe fills two neighbouring places, the first 0 and 1, the second 2 and 3,
            // which makes the four values that valueCount reports.
            polarToRect(inner.amplitudes[0][1], inner.phases[0][1], values[2 * c], values[2 * c + 1]);
        }
        orbit_->storeResult(header, done);
        if (done && onlineCell != nullptr && orbit_->processorData.size() >= 4) {
            std::copy_n(values, 4, orbit_->processorData.begin());
        }
    }
    if (done && onlineCell != nullptr) {
        onlineCell->save();
    }
    rearmInners();
}
