/*
 * Turns self-test readings into calibration constants in a DeviceConfigBlock and builds the text
 * that reports them. Resetting reads each constant before overwriting it, so its text carries the
 * old values, while the evaluations report new results. Each evaluation checks its readings before
 * its first write, so an empty result means the block was left as it was. A range violation only
 * adds a warning to the text; the constant is stored regardless.
 */
#include "module/selftest/model/CalibConstants.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/util/AbsentValueText.h"
#include "core/util/Printf.h"
#include "frame/BlockHead.h"

namespace calibConstants {

namespace {

// Zero-based index of the last channel, which the texts number one higher.
constexpr int monitoredChannel = DeviceConfigBlock::channelCount - 1;

// Guards the division reference / value: a zero reading would give an infinite factor.
bool usableForFactor(const Reading& reading)
{
    return reading.complete && !isUnavailableNumber(reading.value) && reading.value != 0.0;
}

std::wstring line(std::wstring_view prefix, double shown, bool warning)
{
    return printfText(L"%s%g ", prefix, shown) + (warning ? L"WARNING" : L"") + L"\n";
}

std::wstring channelPrefix(std::wstring_view label, int channel) { return printfText(L"%s %d: ", label, channel + 1); }

} // namespace

std::optional<std::wstring> resetToDefaults(DeviceConfigBlock& block, ConstantSet set, std::wstring_view label)
{
    if (set == ConstantSet::Battery) {
        const float factor = block.batteryFactor();
        if (factor == 1.0f) {
            return std::nullopt;
        }
        block.setBatteryFactor(1.0f);
        return printfText(L"battery: cal = %g\n", factor);
    }
    // One differing channel is enough to return the lines of all channels, including those already
    // at default.
    bool differed = false;
    std::wstring lines;
    for (int channel = 0; channel < DeviceConfigBlock::channelCount; ++channel) {
        if (set == ConstantSet::Ac) {
            const float factor = block.acFactor(channel);
            differed |= factor != 1.0f;
            block.setAcFactor(channel, 1.0f);
            lines += printfText(L"%s %d: cal = %g\n", label, channel + 1, factor);
        } else {
            const float factor = block.dcFactor(channel);
            const int16_t offset = block.dcOffset(channel);
            differed |= factor != 1.0f || offset != 0;
            block.setDcFactor(channel, 1.0f);
            block.setDcOffset(channel, 0);
            // The stored offset is in counts, so it is multiplied back to millivolts here, whereas
            // evaluateOffsets reports volts.
            lines += printfText(
                L"%s %d: cal = %g, off = %g\n", label, channel + 1, factor, offset * DcMillivoltsPerCount);
        }
    }
    if (!differed) {
        return std::nullopt;
    }
    return lines;
}

std::optional<std::wstring> evaluateFactors(DeviceConfigBlock& block, FactorKind kind, std::wstring_view label,
    const Readings& readings, double reference, const Range& range, bool internalMonitoring)
{
    // Factors are collected first and written in a second loop. Writing them directly would leave
    // earlier channels changed when a later one turns out unusable.
    std::array<float, DeviceConfigBlock::channelCount> factors {};
    for (int channel = 0; channel < DeviceConfigBlock::channelCount; ++channel) {
        const Reading& reading = readings[channel];
        if (internalMonitoring && channel == monitoredChannel) {
            // The monitored channel's value is ignored, even if zero, but its run must still have
            // completed.
            if (!reading.complete) {
                return std::nullopt;
            }
            factors[channel] = 1.0f;
            continue;
        }
        if (!usableForFactor(reading)) {
            return std::nullopt;
        }
        // For example, reference 10 and reading 8 give 1.25, which the default range of 0.5 to 1.5
        // accepts without a warning.
        factors[channel] = static_cast<float>(reference / reading.value);
    }
    std::wstring lines;
    for (int channel = 0; channel < DeviceConfigBlock::channelCount; ++channel) {
        if (kind == FactorKind::Ac) {
            block.setAcFactor(channel, factors[channel]);
        } else {
            block.setDcFactor(channel, factors[channel]);
        }
        lines += line(channelPrefix(label, channel), factors[channel], !range.holds(factors[channel]));
    }
    return lines;
}

std::optional<std::wstring> evaluateOffsets(DeviceConfigBlock& block, std::wstring_view label,
    const Readings& readings, const Range& range, bool internalMonitoring)
{
    for (const Reading& reading : readings) {
        // Zero is accepted here, unlike for factors, because nothing is divided by the reading and
        // it simply yields offset 0.
        if (!reading.complete || isUnavailableNumber(reading.value)) {
            return std::nullopt;
        }
    }
    std::wstring lines;
    for (int channel = 0; channel < DeviceConfigBlock::channelCount; ++channel) {
        const double volts = readings[channel].value;
        // Kept as a double so that an oversized count can still be compared and clamped; 2.7
        // becomes 2 and -2.7 becomes -2.
        double counts = std::trunc(volts * 1000.0 / DcMillivoltsPerCount);
        if (internalMonitoring && channel == monitoredChannel) {
            counts = 0.0;
        }
        constexpr double low = std::numeric_limits<int16_t>::min();
        constexpr double high = std::numeric_limits<int16_t>::max();
        const bool held = counts < low || counts > high;
        // Clamping must come before the cast, since converting an out-of-range double to int16_t
        // is undefined. A count of 40000 is stored as 32767 and sets the warning through held.
        block.setDcOffset(channel, static_cast<int16_t>(std::clamp(counts, low, high)));
        // Shows the measured volts even for the monitored channel, whose stored offset is forced
        // to 0.
        lines += line(channelPrefix(label, channel), volts, held || !range.holds(volts));
    }
    return lines;
}

std::optional<std::wstring> evaluateBattery(
    DeviceConfigBlock& block, const Reading& voltage, double reference, const Range& range)
{
    if (!usableForFactor(voltage)) {
        return std::nullopt;
    }
    const auto factor = static_cast<float>(reference / voltage.value);
    block.setBatteryFactor(factor);
    return line(L"battery: ", factor, !range.holds(factor));
}

} // namespace calibConstants
