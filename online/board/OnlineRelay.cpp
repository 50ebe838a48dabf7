/*
 * Turns the verdicts of a relay's alarms into one wanted state and gets the board to take it. With
 * alarms present, update() combines the verdicts, lets a change set the wanted state at once or
 * start a delay, and then sends the wanted state if it differs from the acknowledged one. The
 * alarm flag, the wanted state and the acknowledged state are kept apart, so neither a delay nor a
 * refused command loses the decision.
 */
#include "online/board/OnlineRelay.h"

namespace k6200 {

OnlineRelay::OnlineRelay(OnlineRelayConfig config)
    : config_(std::move(config))
{
}

// Needs at least one alarm, which update() checks first. If no verdict is decisive, the first
// alarm's verdict stands for the whole relay.
OnlineRelayAlarm::Verdict OnlineRelay::combine() const
{
    // Any active alarm makes the relay active, or (combination 0) any inactive one inactive.
    const auto decisive = config_.settings.word4 != 0 ? OnlineRelayAlarm::Active : OnlineRelayAlarm::Inactive;
    const OnlineRelayAlarm::Verdict first = alarms_.front()->evaluate();
    if (first == decisive) {
        return first;
    }
    for (size_t i = 1; i < alarms_.size(); ++i) {
        if (alarms_[i]->evaluate() == decisive) {
            return decisive;
        }
    }
    return first;
}

void OnlineRelay::startTimer(Clock::time_point now, uint32_t seconds)
{
    timerRunning_ = true;
    timerStart_ = now;
    timerLength_ = std::chrono::seconds(seconds);
}

void OnlineRelay::update(Clock::time_point now, const Send& send)
{
    if (alarms_.empty()) {
        return;
    }
    const OnlineRelayAlarm::Verdict verdict = combine();
    const bool verdictGiven = verdict != OnlineRelayAlarm::NoVerdict;
    // Measured against active_, not the board's state: a first inactive verdict is no edge, and
    // the Unknown branch below picks the state to send.
    const bool edge = verdictGiven && (verdict == OnlineRelayAlarm::Active) != active_;
    const bool hold = config_.settings.flag != 0;
    if (edge && verdict == OnlineRelayAlarm::Active) {
        active_ = true;
        timerRunning_ = false;
        if (config_.settings.word2 < 1) {
            target_ = activeState();
        } else {
            startTimer(now, config_.settings.word2);
            // During the delay the relay stays as the board last acknowledged it, or goes idle if
            // that is unknown.
            target_ = stateOr(idleState());
        }
    } else if (edge && !hold) {
        active_ = false;
        timerRunning_ = false;
        if (config_.settings.word3 < 1) {
            target_ = idleState();
        } else {
            startTimer(now, config_.settings.word3);
            target_ = stateOr(idleState());
        }
    } else if (!verdictGiven) {
        // Without a usable result nothing changes; only a decided state not yet acknowledged is sent.
    } else if (timerRunning_ && now - timerStart_ > timerLength_) {
        // The delay must be exceeded: at exactly 5 s a 5 s timer still runs.
        timerRunning_ = false;
        target_ = active_ ? activeState() : idleState();
    } else if (target_ == Unknown) {
        target_ = stateOr(active_ ? activeState() : idleState());
    }
    // A held relay stays active: an inactive verdict is no edge for it.
    if (target_ != Unknown && target_ != state_) {
        std::string command = config_.command;
        if (config_.statePosition < command.size()) {
            command[config_.statePosition] = target_ == Energised ? '1' : '0';
        }
        if (send(command)) {
            // Left unchanged on a refusal, so the difference from target_ triggers the next
            // attempt.
            state_ = target_;
        }
    }
}

void OnlineRelay::reset(bool keepLatched)
{
    const bool latched = keepLatched && active_ && config_.settings.flag != 0;
    state_ = Unknown;
    timerRunning_ = false;
    active_ = latched;
    // A latched relay aims straight for its active state, without a new on delay.
    target_ = latched ? activeState() : Unknown;
}

} // namespace k6200
