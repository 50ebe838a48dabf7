/*
 * Judges a measurement's current value against its limits and reports whether the relay assignment
 * wants an alarm there. evaluate() keeps the buffer locked while it checks the status, gets the
 * value from the subclass and looks up its zone in the assignment.
 */
#include "online/board/OnlineRelayAlarm.h"

#include <mutex>

#include "core/buffer/DataBuffer.h"
#include "core/buffer/DataBufferBinary.h"
#include "core/result/ResultStatus.h"
#include "core/util/NoValue.h"

namespace k6200 {

uint32_t alarmZone(double value, const AlarmLimits& limits)
{
    const auto& l = limits.limits;
    // The outer limits come first: with limit 2 at 5 and limit 4 at 8, a value of 9 meets both and
    // has to give zone 4.
    if (!isNoValue(l[3]) && value >= l[3]) {
        return 4;
    }
    if (!isNoValue(l[2]) && value <= l[2]) {
        return 3;
    }
    if (!isNoValue(l[1]) && value >= l[1]) {
        return 2;
    }
    if (!isNoValue(l[0]) && value <= l[0]) {
        return 1;
    }
    return 0;
}

OnlineRelayAlarm::OnlineRelayAlarm(DataBuffer* buffer, const AlarmLimits& limits, const RelayAssignment& assignment)
    : buffer_(buffer)
    , limits_(limits)
    , assignment_(assignment)
{
}

OnlineRelayAlarm::Verdict OnlineRelayAlarm::evaluate() const
{
    std::lock_guard guard(*buffer_);
    if (!buffer_->hasResult || hasIcpOrSpeedFault(buffer_->header.status)) {
        return NoVerdict;
    }
    return assignment_.zones[alarmZone(currentValue(), limits_)] != 0 ? Active : Inactive;
}

double OnlineRelayAlarmStatic::currentValue() const
{
    return buffer_->arrayCount() == 0 ? kNoValue : *buffer_->array(0);
}

double OnlineRelayAlarmBinary::currentValue() const
{
    const auto* binary = dynamic_cast<const DataBufferBinary*>(buffer_);
    // A buffer of another type counts as an input that is off.
    return binary != nullptr ? binary->value : 0.0;
}

} // namespace k6200
