#pragma once

// One relay of the online relay board: it combines the verdicts of its alarms, applies its on and
// off delays and its hold flag, and sends its state to the board when that changes.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/project/RelayAlarmRecord.h"
#include "online/board/OnlineRelayAlarm.h"

namespace k6200 {

// How a relay is configured: the settings in the shape of the script's relay record (number, on
// delay and off delay in seconds, hold flag, combination, polarity, name) and the board's command
// that switches it, with the position of the character that carries the state ('1' energised,
// '0' de-energised).
struct OnlineRelayConfig {
    RelayAlarmRecord settings;
    std::string command;
    size_t statePosition = 0;
};

class OnlineRelay {
public:
    using Clock = std::chrono::steady_clock;
    // Sends a command to the board; true when the board acknowledged it.
    using Send = std::function<bool(const std::string&)>;
    enum State : int32_t { Unknown = 0, Energised = 1, DeEnergised = 2 };

    explicit OnlineRelay(OnlineRelayConfig config);

    uint32_t number() const { return config_.settings.word1; }
    bool hasAlarms() const { return !alarms_.empty(); }
    void addAlarm(std::unique_ptr<OnlineRelayAlarm> alarm) { alarms_.push_back(std::move(alarm)); }

    // One poll of the board: combines the alarms, times the change and sends the state when it
    // differs from the board's. A refused command is sent again at the next poll.
    void update(Clock::time_point now, const Send& send);
    // The board's state is unknown again, so the next update sends it. With keepLatched a relay
    // that holds its alarm keeps it: a reconnection or a reset of the board is no reason to let go.
    void reset(bool keepLatched);

    State state() const { return state_; }
    bool isActive() const { return active_; }

private:
    OnlineRelayAlarm::Verdict combine() const;
    State activeState() const { return config_.settings.word5 == 1 ? Energised : DeEnergised; }
    State idleState() const { return config_.settings.word5 == 1 ? DeEnergised : Energised; }
    State stateOr(State fallback) const { return state_ != Unknown ? state_ : fallback; }
    void startTimer(Clock::time_point now, uint32_t seconds);

    OnlineRelayConfig config_;
    std::vector<std::unique_ptr<OnlineRelayAlarm>> alarms_;
    bool active_ = false;
    State state_ = Unknown;
    State target_ = Unknown;
    bool timerRunning_ = false;
    Clock::time_point timerStart_;
    std::chrono::milliseconds timerLength_ { 0 };
};

} // namespace k6200
