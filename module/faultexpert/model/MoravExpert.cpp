/*
 * Keeps the expert's node and result buffer together: setup() makes both and has to come before
 * reset() and speedHz(), which lock the buffer.
 */
#include "module/faultexpert/model/MoravExpert.h"

#include <mutex>

MoravExpert::MoravExpert() = default;

MoravExpert::~MoravExpert() = default;

void MoravExpert::setup(uint8_t channel)
{
    // The old buffer goes before the node it was made from is replaced.
    buffer_.reset();
    channel_ = channel;
    node_ = k6200::TreeNode();
    node_.initDefaultMeasurement();
    node_.id = 1;
    k6200::MeasParams& params = node_.content.measurement()->params;
    params = k6200::MeasParams(k6200::DataTypeMorav);
    params.setChannel1(&channel);
    std::unique_ptr<k6200::DataBuffer> made = k6200::CreateDataBuffer(&node_);
    buffer_.reset(dynamic_cast<k6200::DataBufferMorav*>(made.release()));
    reset();
}

void MoravExpert::reset()
{
    std::lock_guard guard(*buffer_);
    buffer_->reset();
}

double MoravExpert::speedHz() const
{
    // The engine's threads may be writing the result meanwhile.
    std::lock_guard guard(*buffer_);
    return buffer_->hasResult ? buffer_->header.speed : 0.0;
}
