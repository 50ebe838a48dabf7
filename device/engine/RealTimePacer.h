#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>

// Holds a simulated source to the pace of a real unit: at most one block per block duration.
class RealTimePacer {
public:
    // blockDuration in 100-ns units.
    void init(uint64_t blockDuration, bool enabled);
    // Once per block: waits, in steps of at most 10 ms, until a block duration has passed since
    // the last block.
    void tick();

private:
    std::mutex lock_;
    bool enabled_ = false;
    std::chrono::steady_clock::duration period_ {};
    std::chrono::steady_clock::time_point last_;
};
