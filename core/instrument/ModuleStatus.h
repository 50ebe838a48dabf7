#pragma once

// What one measuring unit is doing during a run: errors, per-input ICP and overload flags, the run
// state and its progress. The unit's device and the measuring engine write it, the status panel
// reads it back. The per-input flags are written by the device's data thread for every block, so
// they are atomics and take no lock; everything else is guarded by the status's own lock.

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "core/instrument/CardStatus.h"

namespace k6200 {

class ModuleStatus {
public:
    static constexpr int inputCount = 4;
    static constexpr int furtherFlagCount = 4;

    enum RunState : int32_t {
        RunEnded = 0,
        RunRunning = 1, // since the start time
        RunIdle = 2,
        RunCounting = 3, // current of total
    };

    struct Run {
        int32_t state = RunIdle;
        int32_t current = 0;
        int32_t total = 0;
        int64_t startTime = 0; // FILETIME ticks
    };

    ModuleStatus();
    ModuleStatus(const ModuleStatus&) = delete;
    ModuleStatus& operator=(const ModuleStatus&) = delete;

    // Names the unit in the log ("Orv" for unit 0, "Orv_%d" otherwise) and resets the status.
    // Only while no run uses the unit: the data thread reads the name without the lock.
    void setUnitNumber(int32_t number);
    int32_t unitNumber() const;
    const std::wstring& name() const { return name_; }
    // Idle, no error, no flags, counters cleared; marked changed so the panel redraws.
    void reset();

    // Data thread, no lock. Channels outside 0..3 are ignored.
    void setIcpError(int channel, bool flag);
    void setAcOverload(int channel, bool flag);
    void setDcOverload(int channel, bool flag);

    void setNonRealTime(bool flag);
    void setWaitingForTrigger(bool flag);
    void setFlag1(bool flag) { setFurtherFlag(0, flag); }
    void setFlag4(bool flag) { setFurtherFlag(3, flag); }
    // The device layer gives the further flags their meaning; the status only keeps them.
    void setFurtherFlag(int index, bool flag);
    // The count of processed blocks; too frequent to redraw the panel for.
    void setValue(int32_t value);

    void start(int64_t time);
    void shiftStart(int64_t duration);
    // The first call sets the total; later calls never count beyond it.
    void count(int32_t n);
    void setIdle();
    void end();

    // Only the first error is kept until setOk clears it.
    void setError(int32_t code);
    void setOk();
    // The source found no measuring unit at all (none answered the probe), so waiting for one to
    // connect is in vain; setOk and reset clear it.
    void setNoUnit();
    bool noUnit() const;

    bool hasIcpError() const;
    bool icpError(int channel) const;
    bool acOverload(int channel) const;
    bool dcOverload(int channel) const;
    bool nonRealTime() const;
    bool waitingForTrigger() const;
    bool furtherFlag(int index) const;
    int32_t errorCode() const;
    int32_t value() const;
    bool finished() const;
    Run getRun() const;
    // Whether anything changed since the last call.
    bool takeChanged() { return changed_.exchange(false); }
    CardStatus cardStatus() const;

private:
    using InputFlags = std::array<std::atomic<uint8_t>, inputCount>;

    void setInputFlag(InputFlags& flags, int channel, bool flag, const wchar_t* setFormat, const wchar_t* clearFormat);
    void enterState(int32_t state);

    mutable std::recursive_mutex lock_;
    std::atomic<bool> changed_ { true };
    int32_t unitNumber_ = 0;
    std::wstring name_ = L"Orv";
    bool finished_ = false;
    int32_t errorCode_ = 0;
    bool noUnit_ = false;
    uint32_t flagWord_ = 0;
    bool nonRealTime_ = false;
    InputFlags icpErrors_ {};
    InputFlags acOverloads_ {};
    InputFlags dcOverloads_ {};
    std::array<uint8_t, furtherFlagCount> furtherFlags_ {};
    int32_t value_ = 0;
    Run run_;
};

} // namespace k6200
