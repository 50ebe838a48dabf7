#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

// Stand-in for the unit status of the instrument state, with the operations the sources and the
// measuring loop use under the same names, until that status is available here.
class SourceStatus {
public:
    enum RunState : int32_t {
        RunEnded = 0,
        RunRunning = 1,
        RunIdle = 2,
        RunCounting = 3,
    };

    struct Run {
        int32_t state = RunIdle;
        int32_t current = 0;
        int32_t total = 0;
        int64_t startTime = 0;
    };

    void setUnitNumber(int32_t number);
    const std::wstring& name() const { return name_; }

    void setIcpError(int channel, bool flag);
    void setAcOverload(int channel, bool flag);
    void setDcOverload(int channel, bool flag);
    bool hasIcpError() const;
    bool icpError(int channel) const { return icp_[channel & 3].load(); }
    bool acOverload(int channel) const { return acOverload_[channel & 3].load(); }
    bool dcOverload(int channel) const { return dcOverload_[channel & 3].load(); }

    void setNonRealTime(bool flag);
    bool nonRealTime() const { return nonRealTime_.load(); }
    void setFurtherFlag(int index, bool flag) { further_[index & 3].store(flag); }
    bool furtherFlag(int index) const { return further_[index & 3].load(); }

    void start(int64_t time);
    void shiftStart(int64_t duration);
    void count(int32_t n);
    void setIdle();
    void end();
    Run getRun() const;

    // Keeps only the first code; logs "%s: error (%d)" once.
    void setError(int32_t code);
    void setOk();
    int32_t errorCode() const;

private:
    void setInputFlag(
        std::array<std::atomic<bool>, 4>& flags, int channel, bool flag, const wchar_t* on, const wchar_t* off);

    std::wstring name_ = L"Orv";
    mutable std::recursive_mutex lock_;
    int32_t error_ = 0;
    Run run_;
    std::atomic<bool> nonRealTime_ { false };
    std::array<std::atomic<bool>, 4> icp_ {};
    std::array<std::atomic<bool>, 4> acOverload_ {};
    std::array<std::atomic<bool>, 4> dcOverload_ {};
    std::array<std::atomic<bool>, 4> further_ {};
};

// The source's data ended by themselves (the end of a record): a further flag of the status,
// which keeps the measuring loop from starting another pass.
constexpr int EndOfDataFlag = 1;
inline void setEndOfData(SourceStatus& status, bool ended)
{
    status.setFurtherFlag(EndOfDataFlag, ended);
}
inline bool endOfData(const SourceStatus& status)
{
    return status.furtherFlag(EndOfDataFlag);
}
