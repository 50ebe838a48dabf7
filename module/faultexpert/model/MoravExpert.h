#pragma once

// The fault-source expert's measurement as its page holds it: one expert node on the chosen
// channel with its result buffer, and the machine speed the speed detection found.

#include <memory>

#include "core/buffer/DataBufferMorav.h"
#include "core/project/TreeNode.h"

class MoravExpert {
public:
    MoravExpert();
    ~MoravExpert();

    // A new node on the channel and an empty buffer.
    void setup(uint8_t channel);
    // Empties the buffer for a new run.
    void reset();

    k6200::DataBufferMorav& buffer() const { return *buffer_; }
    const k6200::TreeNode& node() const { return node_; }
    uint8_t channel() const { return channel_; }
    // The running speed of the buffer's result in Hz; 0 without a result.
    double speedHz() const;

    bool tachoSpeed = false;
    double speed = 0.0; // Hz

private:
    uint8_t channel_ = 0;
    k6200::TreeNode node_;
    std::unique_ptr<k6200::DataBufferMorav> buffer_;
};
