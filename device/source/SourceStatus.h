#pragma once

#include <atomic>
#include <string>

// What a signal source reports about its unit: the first error code, whether the consumer runs
// behind real time, and that the data ended by themselves. Written by the source's reader thread
// and the device's loop thread, read by the user-interface thread.
class SourceStatus {
public:
    explicit SourceStatus(std::wstring name = L"Orv")
        : name_(std::move(name))
    {
    }

    const std::wstring& name() const { return name_; }

    // Keeps only the first code; logs "%s: error (%d)" once.
    void setError(int code);
    int errorCode() const { return error_.load(); }
    // Logs only changes ("%s: nonRT" / "%s: RT").
    void setNonRealTime(bool nonRealTime);
    bool nonRealTime() const { return nonRealTime_.load(); }
    void setEndOfData(bool ended) { endOfData_.store(ended); }
    bool endOfData() const { return endOfData_.load(); }

private:
    const std::wstring name_;
    std::atomic<int> error_ { 0 };
    std::atomic<bool> nonRealTime_ { false };
    std::atomic<bool> endOfData_ { false };
};
