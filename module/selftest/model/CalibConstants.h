#pragma once

// The evaluations of the calibration test pages: from the four channels' results to the constants
// written into the unit's configuration block and the lines the user confirms them by. A channel
// gives nothing to take a factor from when its run did not complete, or when it measured 0 or no
// value (a factor from those would be infinite or meaningless); then nothing is changed.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "module/selftest/model/DeviceConfigBlock.h"

namespace calibConstants {

struct Reading {
    bool complete = false; // the result holds all the averages its node asks for
    double value = 0.0; // in the reference's unit
};
using Readings = std::array<Reading, DeviceConfigBlock::channelCount>;

struct Range {
    double min = 0.5;
    double max = 1.5;
    bool holds(double value) const { return value >= min && value <= max; }
};

enum class FactorKind { Ac, Dc };

enum class ConstantSet { Ac, Dc, Battery };
// Before calibrating: the page's constants that differ from their defaults (factor 1.0, offset 0)
// are set to them, and the lines list every channel's constants as read ("<label> <n>: cal = .."),
// for the user to confirm writing the defaults. Nothing when all were default.
std::optional<std::wstring> resetToDefaults(DeviceConfigBlock& block, ConstantSet set, std::wstring_view label);

// Factors reference / measured into the block, each with its line "<label> <n>: <factor> " and
// "WARNING" outside the range. With the internal monitoring on, channel 4 keeps 1.0 (its value is
// not used). Nothing, and the block unchanged, when a channel is incomplete.
std::optional<std::wstring> evaluateFactors(DeviceConfigBlock& block, FactorKind kind, std::wstring_view label,
    const Readings& readings, double reference, const Range& range, bool internalMonitoring);

// The DC offsets from values in volts: counts truncated toward zero and held to the 16-bit range;
// the line shows the value, "WARNING" outside the range or when the count had to be held.
std::optional<std::wstring> evaluateOffsets(DeviceConfigBlock& block, std::wstring_view label,
    const Readings& readings, const Range& range, bool internalMonitoring);

// The battery factor from one reading of the battery voltage.
std::optional<std::wstring> evaluateBattery(
    DeviceConfigBlock& block, const Reading& voltage, double reference, const Range& range);

} // namespace calibConstants
