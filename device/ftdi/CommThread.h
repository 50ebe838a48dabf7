#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "core/thread/Thread.h"
#include "device/ftdi/CommDev.h"

// A worker thread that serves one byte-stream line. Its I/O turns the device's failures into the
// thread's error text; only the first error of the thread's life is kept, and the thread stops
// serving once it has one.
class CommThread : public Thread {
public:
    // The device belongs to the caller and outlives the thread.
    explicit CommThread(CommDev& device) : device_(device) {}

    // No error recorded yet; read by the owner's timer while the thread runs.
    bool errorOpen() const { return errorOpen_.load(); }
    std::wstring lastErrorText() const;
    // Keeps the first error only, with the device's status text on a second line when the
    // device reports a fault.
    void setError(const std::wstring& text);

protected:
    void read(void* buffer, uint32_t length, uint32_t& count);
    void write(const void* buffer, uint32_t length, uint32_t& count);
    // A write that leaves bytes unwritten is an error too.
    void writeAll(const void* buffer, uint32_t length);
    void writeText(const std::string& text);

    CommDev& device_;

private:
    mutable std::mutex errorLock_;
    std::wstring lastError_;
    std::atomic<bool> errorOpen_{true};
};
