/*
 * Keeps the state of one measuring unit for writers and readers on different threads. Flag setters
 * compare with the stored value and raise the changed mark only on a real difference, so repeated
 * reports cost no redraw; takeChanged reads and clears that mark. A run goes from idle through
 * running or counting to ended, and reset returns it to idle. Input flags are atomics, while
 * errors, run and the other flags are guarded by a recursive lock.
 */
#include "core/instrument/ModuleStatus.h"

#include <algorithm>

#include "core/log/Log.h"
#include "core/util/Printf.h"

namespace k6200 {

namespace {

bool isInput(int channel)
{
    return channel >= 0 && channel < ModuleStatus::inputCount;
}

// Atomics cannot be copied as an array, so each flag is loaded on its own. A data thread writing
// meanwhile can leave old and new flags side by side in the result.
template <typename Flags> std::array<uint8_t, ModuleStatus::inputCount> snapshot(const Flags& flags)
{
    std::array<uint8_t, ModuleStatus::inputCount> bytes {};
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = flags[i].load();
    }
    return bytes;
}

} // namespace

ModuleStatus::ModuleStatus()
{
    reset();
}

void ModuleStatus::setUnitNumber(int32_t number)
{
    std::lock_guard guard(lock_);
    unitNumber_ = number;
    name_ = number == 0 ? std::wstring(L"Orv") : printfText(std::wstring_view(L"Orv_%d"), number);
    // reset locks again on the same thread, which works only because the mutex is recursive.
    reset();
}

int32_t ModuleStatus::unitNumber() const
{
    std::lock_guard guard(lock_);
    return unitNumber_;
}

void ModuleStatus::reset()
{
    std::lock_guard guard(lock_);
    finished_ = false;
    errorCode_ = 0;
    noUnit_ = false;
    flagWord_ = 0;
    nonRealTime_ = false;
    for (InputFlags* flags : { &icpErrors_, &acOverloads_, &dcOverloads_ }) {
        for (std::atomic<uint8_t>& flag : *flags) {
            flag.store(0);
        }
    }
    furtherFlags_.fill(0);
    value_ = 0;
    run_ = Run();
    changed_.store(true);
}

void ModuleStatus::setInputFlag(
    InputFlags& flags, int channel, bool flag, const wchar_t* setFormat, const wchar_t* clearFormat)
{
    if (!isInput(channel)) {
        return;
    }
    const uint8_t value = flag ? 1 : 0;
    // exchange stores the new value and yields the old one in a single step, so a flag reported
    // for block after block is logged and marked changed once, when it flips. An overload reported
    // as 1, 1, 0 gives two log lines if the flag was 0 before.
    if (flags[static_cast<size_t>(channel)].exchange(value) != value) {
        Log::instance().print(0, flag ? setFormat : clearFormat, name_, channel);
        changed_.store(true);
    }
}

void ModuleStatus::setIcpError(int channel, bool flag)
{
    setInputFlag(icpErrors_, channel, flag, L"%s: icp err %d", L"%s: icp ok %d");
}

void ModuleStatus::setAcOverload(int channel, bool flag)
{
    setInputFlag(acOverloads_, channel, flag, L"%s: overload ac %d", L"%s: overload ac ok %d");
}

void ModuleStatus::setDcOverload(int channel, bool flag)
{
    setInputFlag(dcOverloads_, channel, flag, L"%s: overload dc %d", L"%s: overload dc ok %d");
}

void ModuleStatus::setNonRealTime(bool flag)
{
    std::lock_guard guard(lock_);
    if (nonRealTime_ != flag) {
        nonRealTime_ = flag;
        Log::instance().print(0, flag ? L"%s: nonRT" : L"%s: RT", name_);
        changed_.store(true);
    }
}

void ModuleStatus::setWaitingForTrigger(bool flag)
{
    std::lock_guard guard(lock_);
    const uint32_t word
        = flag ? flagWord_ | CardStatus::waitingForTriggerBit : flagWord_ & ~CardStatus::waitingForTriggerBit;
    if (word != flagWord_) {
        flagWord_ = word;
        changed_.store(true);
    }
}

void ModuleStatus::setFurtherFlag(int index, bool flag)
{
    if (index < 0 || index >= furtherFlagCount) {
        return;
    }
    std::lock_guard guard(lock_);
    uint8_t& stored = furtherFlags_[static_cast<size_t>(index)];
    if (stored != (flag ? 1 : 0)) {
        stored = flag ? 1 : 0;
        changed_.store(true);
    }
}

void ModuleStatus::setValue(int32_t value)
{
    std::lock_guard guard(lock_);
    value_ = value;
}

// Callers hold the lock already, as this method reads and writes run_ without taking it.
void ModuleStatus::enterState(int32_t state)
{
    if (run_.state != state) {
        run_.state = state;
        changed_.store(true);
    }
}

void ModuleStatus::start(int64_t time)
{
    std::lock_guard guard(lock_);
    // A second start during a running state keeps the first start time, so the elapsed time does
    // not begin again.
    if (run_.state != RunRunning) {
        run_.startTime = time;
        enterState(RunRunning);
    }
}

void ModuleStatus::shiftStart(int64_t duration)
{
    std::lock_guard guard(lock_);
    run_.state = RunRunning;
    // Moving the start back makes the elapsed time longer: a start of 1000 shifted by 300 becomes
    // 700. The run state becomes running whatever it was before.
    run_.startTime -= duration;
    changed_.store(true);
}

void ModuleStatus::count(int32_t n)
{
    std::lock_guard guard(lock_);
    // The state tells a first call from later ones. Calls with 5, 3 and 7 leave a total of 5 and a
    // current count of 3, then 5. After any other state the next call sets a new total.
    if (run_.state != RunCounting) {
        run_.state = RunCounting;
        run_.total = n;
        run_.current = n;
    } else {
        run_.current = std::min(n, run_.total);
    }
    changed_.store(true);
}

void ModuleStatus::setIdle()
{
    std::lock_guard guard(lock_);
    enterState(RunIdle);
}

void ModuleStatus::end()
{
    std::lock_guard guard(lock_);
    // finished_ is set only on the change to ended and stays set through a later start; reset is
    // what clears it.
    if (run_.state != RunEnded) {
        finished_ = true;
        enterState(RunEnded);
    }
}

void ModuleStatus::setError(int32_t code)
{
    std::lock_guard guard(lock_);
    if (errorCode_ == 0 && code != 0) {
        errorCode_ = code;
        Log::instance().print(0, L"%s: error (%d)", name_, code);
        changed_.store(true);
    }
}

void ModuleStatus::setOk()
{
    std::lock_guard guard(lock_);
    noUnit_ = false;
    if (errorCode_ != 0) {
        errorCode_ = 0;
        Log::instance().print(0, L"%s: ok", name_);
        changed_.store(true);
    }
}

void ModuleStatus::setNoUnit()
{
    std::lock_guard guard(lock_);
    if (!noUnit_) {
        noUnit_ = true;
        changed_.store(true);
    }
}

bool ModuleStatus::noUnit() const
{
    std::lock_guard guard(lock_);
    return noUnit_;
}

bool ModuleStatus::hasIcpError() const
{
    return std::any_of(
        icpErrors_.begin(), icpErrors_.end(), [](const std::atomic<uint8_t>& flag) { return flag.load() != 0; });
}

bool ModuleStatus::icpError(int channel) const
{
    return isInput(channel) && icpErrors_[static_cast<size_t>(channel)].load() != 0;
}

bool ModuleStatus::acOverload(int channel) const
{
    return isInput(channel) && acOverloads_[static_cast<size_t>(channel)].load() != 0;
}

bool ModuleStatus::dcOverload(int channel) const
{
    return isInput(channel) && dcOverloads_[static_cast<size_t>(channel)].load() != 0;
}

bool ModuleStatus::nonRealTime() const
{
    std::lock_guard guard(lock_);
    return nonRealTime_;
}

bool ModuleStatus::waitingForTrigger() const
{
    std::lock_guard guard(lock_);
    return (flagWord_ & CardStatus::waitingForTriggerBit) != 0;
}

bool ModuleStatus::furtherFlag(int index) const
{
    std::lock_guard guard(lock_);
    return index >= 0 && index < furtherFlagCount && furtherFlags_[static_cast<size_t>(index)] != 0;
}

int32_t ModuleStatus::errorCode() const
{
    std::lock_guard guard(lock_);
    return errorCode_;
}

int32_t ModuleStatus::value() const
{
    std::lock_guard guard(lock_);
    return value_;
}

bool ModuleStatus::finished() const
{
    std::lock_guard guard(lock_);
    return finished_;
}

ModuleStatus::Run ModuleStatus::getRun() const
{
    std::lock_guard guard(lock_);
    // The copy is made under the lock, so state, counts and start time belong together.
    return run_;
}

// The lock keeps the locked fields consistent with each other, but the input flags can still
// change while they are copied, because their writers take no lock.
CardStatus ModuleStatus::cardStatus() const
{
    std::lock_guard guard(lock_);
    CardStatus status;
    status.errorCode = errorCode_;
    status.icpErrors = snapshot(icpErrors_);
    status.flagWord = flagWord_;
    status.acOverloads = snapshot(acOverloads_);
    status.dcOverloads = snapshot(dcOverloads_);
    status.nonRealTime = nonRealTime_ ? 1 : 0;
    return status;
}

} // namespace k6200
