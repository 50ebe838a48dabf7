#pragma once

#include <atomic>
#include <cstdint>

namespace k6200 {

// Watches a long disc operation: the operation adds the bytes it handles to the counters and calls
// onProgress() on its own thread; the owner sets cancel from another thread and the operation
// then ends early.
class ILongProcessListener {
public:
    virtual ~ILongProcessListener() = default;
    virtual void onProgress() = 0;

    void begin(uint64_t totalBytes)
    {
        total = totalBytes;
        done = 0;
        current = 0;
        cancel = false;
    }

    std::atomic<bool> cancel { false };
    std::atomic<uint64_t> done { 0 };
    std::atomic<uint64_t> total { 0 };
    // Bytes of the file being copied so far.
    std::atomic<uint64_t> current { 0 };
};

// True when there is a listener and its owner asked the operation to stop.
inline bool isCancelled(const ILongProcessListener* listener)
{
    return listener != nullptr && listener->cancel;
}

} // namespace k6200
