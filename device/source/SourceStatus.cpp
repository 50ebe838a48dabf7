/*
 * Records a unit's run state, its first error and its input flags, and logs changes of errors and
 * flags. Run and error are guarded by a mutex, so their fields change together. The flags are
 * atomics that can be set and read without it.
 */
#include "device/source/SourceStatus.h"

#include <algorithm>

#include "core/log/Log.h"

void SourceStatus::setUnitNumber(int32_t number)
{
    // Starts the unit afresh: 0 gives the plain name "Orv", 3 gives "Orv_3". The flags are cleared
    // directly, so no "ok" lines are logged for them.
    std::lock_guard guard(lock_);
    name_ = number == 0 ? std::wstring(L"Orv") : fmt::sprintf(std::wstring_view(L"Orv_%d"), number);
    error_ = 0;
    run_ = Run {};
    nonRealTime_ = false;
    for (int c = 0; c < 4; ++c) {
        icp_[c] = false;
        acOverload_[c] = false;
        dcOverload_[c] = false;
        further_[c] = false;
    }
}

void SourceStatus::setInputFlag(
    std::array<std::atomic<bool>, 4>& flags, int channel, bool flag, const wchar_t* on, const wchar_t* off)
{
    // A channel outside 0 to 3 is ignored here, whereas the getters wrap it with & 3.
    if (channel < 0 || channel > 3) {
        return;
    }
    // The exchange returns the old value in one step, so repeating a state logs nothing, even when
    // two threads set it at once.
    if (flags[channel].exchange(flag) != flag) {
        Log::instance().print(0, flag ? on : off, name_, channel);
    }
}

void SourceStatus::setIcpError(int channel, bool flag)
{
    setInputFlag(icp_, channel, flag, L"%s: icp err %d", L"%s: icp ok %d");
}

void SourceStatus::setAcOverload(int channel, bool flag)
{
    setInputFlag(acOverload_, channel, flag, L"%s: overload ac %d", L"%s: overload ac ok %d");
}

void SourceStatus::setDcOverload(int channel, bool flag)
{
    setInputFlag(dcOverload_, channel, flag, L"%s: overload dc %d", L"%s: overload dc ok %d");
}

bool SourceStatus::hasIcpError() const
{
    return std::any_of(icp_.begin(), icp_.end(), [](const std::atomic<bool>& f) { return f.load(); });
}

void SourceStatus::setNonRealTime(bool flag)
{
    if (nonRealTime_.exchange(flag) != flag) {
        Log::instance().print(0, flag ? L"%s: nonRT" : L"%s: RT", name_);
    }
}

void SourceStatus::start(int64_t time)
{
    std::lock_guard guard(lock_);
    // A repeated start keeps the first time: start(1000) followed by start(2000) leaves 1000.
    if (run_.state != RunRunning) {
        run_.state = RunRunning;
        run_.startTime = time;
    }
}

void SourceStatus::shiftStart(int64_t duration)
{
    // Moves the start back, which lengthens the elapsed time, and marks the run as running from
    // whatever state it was in.
    std::lock_guard guard(lock_);
    run_.state = RunRunning;
    run_.startTime -= duration;
}

void SourceStatus::count(int32_t n)
{
    std::lock_guard guard(lock_);
    // The first call fixes the total: count(5) then count(4) gives 4 of 5. A later count(9) is
    // capped at 5 until the state has left counting.
    if (run_.state != RunCounting) {
        run_.state = RunCounting;
        run_.total = n;
        run_.current = n;
    } else {
        run_.current = std::min(n, run_.total);
    }
}

void SourceStatus::setIdle()
{
    // Changes the state alone; start time and counts stay readable.
    std::lock_guard guard(lock_);
    run_.state = RunIdle;
}

void SourceStatus::end()
{
    std::lock_guard guard(lock_);
    run_.state = RunEnded;
}

SourceStatus::Run SourceStatus::getRun() const
{
    std::lock_guard guard(lock_);
    // Returns a copy made under the lock, so its fields belong to the same moment.
    return run_;
}

void SourceStatus::setError(int32_t code)
{
    std::lock_guard guard(lock_);
    // A code of 0 does not clear the error; that is left to setOk(), after which the next code is
    // accepted.
    if (code != 0 && error_ == 0) {
        error_ = code;
        Log::instance().print(0, L"%s: error (%d)", name_, code);
    }
}

void SourceStatus::setOk()
{
    std::lock_guard guard(lock_);
    if (error_ != 0) {
        error_ = 0;
        Log::instance().print(0, L"%s: ok", name_);
    }
}

int32_t SourceStatus::errorCode() const
{
    std::lock_guard guard(lock_);
    return error_;
}
