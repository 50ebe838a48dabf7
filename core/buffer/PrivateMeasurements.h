#pragma once

// The private measurement nodes of a composite buffer kind and one buffer per node; the kind's
// data processor fills them and derives the kind's own values from them.

#include <memory>
#include <vector>

#include "core/buffer/DataBuffer.h"
#include "core/project/TreeNode.h"

namespace k6200 {

class PrivateMeasurements {
public:
    PrivateMeasurements() = default;
    PrivateMeasurements(const PrivateMeasurements&) = delete;
    PrivateMeasurements& operator=(const PrivateMeasurements&) = delete;
    ~PrivateMeasurements();

    // A node in the route with the definition, and its buffer.
    void add(const MeasParams& params);
    // Resets every buffer without taking its lock: the owner's lock covers them.
    void reset();

    uint32_t size() const { return static_cast<uint32_t>(buffers_.size()); }
    TreeNode& node(uint32_t i) { return *nodes_[i]; }
    DataBuffer& buffer(uint32_t i) { return *buffers_[i]; }
    const DataBuffer& buffer(uint32_t i) const { return *buffers_[i]; }

private:
    std::vector<std::unique_ptr<TreeNode>> nodes_;
    std::vector<std::unique_ptr<DataBuffer>> buffers_;
};

} // namespace k6200
