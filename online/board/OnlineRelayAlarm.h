#pragma once

// The alarms that switch the relays of the online relay board: a measurement node's four limits
// divide its values into zones, and each of the node's relay assignments says in which zones its
// relay is to be in alarm.

#include <cstdint>

#include "core/project/RelayAlarmList.h"

namespace k6200 {

class DataBuffer;

// The zone of a value, tested in this order (unset limits are skipped): at or above limit 4 (4),
// at or below limit 3 (3), at or above limit 2 (2), at or below limit 1 (1), else normal (0).
uint32_t alarmZone(double value, const AlarmLimits& limits);

class OnlineRelayAlarm {
public:
    enum Verdict : int32_t { NoVerdict = 0, Active = 1, Inactive = 2 };

    OnlineRelayAlarm(DataBuffer* buffer, const AlarmLimits& limits, const RelayAssignment& assignment);
    virtual ~OnlineRelayAlarm() = default;

    // No verdict without a result or with a sensor or speed fault; else whether the value's zone
    // is one of the assignment's. Takes the buffer's lock.
    Verdict evaluate() const;

protected:
    // The value tested, read under the buffer's lock.
    virtual double currentValue() const = 0;

    DataBuffer* buffer_;

private:
    AlarmLimits limits_;
    RelayAssignment assignment_;
};

// For value buffers: the buffer's current value.
class OnlineRelayAlarmStatic : public OnlineRelayAlarm {
public:
    using OnlineRelayAlarm::OnlineRelayAlarm;

protected:
    double currentValue() const override;
};

// For binary-input buffers: the input's state, 0 or 1.
class OnlineRelayAlarmBinary : public OnlineRelayAlarm {
public:
    using OnlineRelayAlarm::OnlineRelayAlarm;

protected:
    double currentValue() const override;
};

} // namespace k6200
