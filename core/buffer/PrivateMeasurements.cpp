/*
 * Builds and owns pairs of a measurement node and its buffer, kept at the same index in two
 * vectors.
 */
#include "core/buffer/PrivateMeasurements.h"

namespace k6200 {

PrivateMeasurements::~PrivateMeasurements()
{
    // Buffers point at their nodes: they go first.
    buffers_.clear();
    nodes_.clear();
}

void PrivateMeasurements::add(const MeasParams& params)
{
    auto node = std::make_unique<TreeNode>();
    node->initDefaultMeasurement();
    node->content.measurement()->params = params;
    // The node has its definition by now. The buffer keeps pointing at it after the move below,
    // which hands over ownership but leaves the node in place.
    buffers_.push_back(CreateDataBuffer(node.get()));
    nodes_.push_back(std::move(node));
}

void PrivateMeasurements::reset()
{
    for (auto& buffer : buffers_) {
        buffer->reset();
    }
}

} // namespace k6200
