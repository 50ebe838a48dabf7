/*
 * Turns a measurement's current result into a loop current and sends it as a text command. The
 * constructor derives slope and offset, output() picks the current under the buffer's lock, and
 * update() formats it and remembers the command only after an acknowledgement, so a refused one
 * goes out again at the next update.
 */
#include "online/board/OnlineLoop.h"

#include <mutex>
#include <stdexcept>

#include "core/buffer/DataBuffer.h"
#include "core/result/ResultStatus.h"
#include "core/util/Printf.h"

namespace k6200 {

OnlineLoop::OnlineLoop(OnlineLoopConfig config)
    : config_(std::move(config))
{
    const ScriptRangeItem& s = config_.settings;
    const double span = s.value2 - s.value1;
    // Equal limits give slope 0 instead of a division by zero. Mapping 0 to 10 onto 4 to 20 gives
    // slope 1.6 and offset 4, so 2.5 becomes 8 mA.
    gain_ = span != 0.0 ? (s.value4 - s.value3) / span : 0.0;
    offset_ = s.value3 - s.value1 * gain_;
}

bool OnlineLoop::output(double& milliamps) const
{
    const ScriptRangeItem& s = config_.settings;
    std::lock_guard guard(*buffer_);
    if (!buffer_->hasResult) {
        return false;
    }
    const uint32_t status = buffer_->header.status;
    if (hasIcpOrSpeedFault(status)) {
        milliamps = s.value5;
    } else if (hasOverload(status)) {
        milliamps = s.value6;
    } else {
        const double v = buffer_->arrayCount() == 0 ? 0.0 : *buffer_->array(0);
        milliamps = v > s.value2 ? s.value4 : v < s.value1 ? s.value3 : v * gain_ + offset_;
    }
    // The board takes nothing outside its range.
    if (milliamps < lowestOutput) {
        milliamps = 3.75;
    } else if (milliamps > highestOutput) {
        milliamps = 22.0;
    }
    return true;
}

void OnlineLoop::update(const Send& send)
{
    double milliamps = 0.0;
    if (buffer_ == nullptr || !output(milliamps)) {
        return;
    }
    // Set before sending, so current() shows the calculated output even if the board refuses it.
    current_ = milliamps;
    std::string command;
    try {
        command = printfText(config_.format, milliamps);
    } catch (const std::runtime_error&) {
        // A format that does not take one number sends nothing.
        return;
    }
    // Comparing texts means that a change smaller than the format's precision sends nothing.
    if (command != acknowledged_ && send(command)) {
        acknowledged_ = command;
    }
}

} // namespace k6200
