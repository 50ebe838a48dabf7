#pragma once

// Tests of a result header's status word. A result with a measurement fault (overload, sensor
// supply error or speed out of range) is a faulty result: restarting trends drop it and its node
// is marked faulty.

#include <cstdint>

namespace ResultStatus {
enum : uint32_t {
    Overload1 = 0x1,
    Overload2 = 0x2,
    IcpError1 = 0x4,
    IcpError2 = 0x8,
    LowSpeed = 0x80,
    HighSpeed = 0x100,
    UnstableAmplitude = 0x200,
    UnstablePhase = 0x400,
    UnstableSpeed = 0x800,
};
} // namespace ResultStatus

constexpr bool hasOverload1(uint32_t status) { return (status & ResultStatus::Overload1) != 0; }
constexpr bool hasOverload2(uint32_t status) { return (status & ResultStatus::Overload2) != 0; }
constexpr bool hasIcpError1(uint32_t status) { return (status & ResultStatus::IcpError1) != 0; }
constexpr bool hasIcpError2(uint32_t status) { return (status & ResultStatus::IcpError2) != 0; }
constexpr bool hasLowSpeed(uint32_t status) { return (status & ResultStatus::LowSpeed) != 0; }
constexpr bool hasHighSpeed(uint32_t status) { return (status & ResultStatus::HighSpeed) != 0; }
constexpr bool hasUnstableAmplitude(uint32_t status) { return (status & ResultStatus::UnstableAmplitude) != 0; }
constexpr bool hasUnstablePhase(uint32_t status) { return (status & ResultStatus::UnstablePhase) != 0; }
constexpr bool hasUnstableSpeed(uint32_t status) { return (status & ResultStatus::UnstableSpeed) != 0; }

constexpr bool hasOverload(uint32_t status) { return hasOverload1(status) || hasOverload2(status); }
constexpr bool hasIcpError(uint32_t status) { return hasIcpError1(status) || hasIcpError2(status); }
constexpr bool hasIcpOrSpeedFault(uint32_t status)
{
    return hasIcpError(status) || hasLowSpeed(status) || hasHighSpeed(status);
}
constexpr bool hasMeasurementFault(uint32_t status) { return hasOverload(status) || hasIcpOrSpeedFault(status); }
