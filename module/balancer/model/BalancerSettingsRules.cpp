/*
 * Pure functions that turn dialog choices and typed text into values the balancer settings can
 * hold. They keep no state; the two typed counts share one parser and differ in their lower limit.
 */
#include "module/balancer/model/BalancerSettingsRules.h"

#include <cmath>

#include "core/balancer/BalancerSettings.h"
#include "ui/model/EnteredNumber.h"

namespace k6200 {

namespace {

constexpr double byteLimit = 255.0;

double typedCount(std::wstring_view text)
{
    // Text that is not a number counts as 0, and fractions are cut: "2.9" gives 2.
    return std::trunc(parseEnteredNumber(text).value_or(0.0));
}

bool validChannel(int channel, int channelCount)
{
    return channel >= 0 && channel < channelCount && channel <= 255;
}

} // namespace

int32_t arrangementForPlanes(int32_t arrangement, uint32_t planes)
{
    if (planes == 1) {
        switch (arrangement) {
        case InsideRotorOnePlane:
        case OverhungRotorOnePlane:
        case UndefinedOnePlane:
            return arrangement;
        case InsideRotorTwoPlanes:
            return InsideRotorOnePlane;
        case TwoOutsideRotors:
            return OverhungRotorOnePlane;
        default:
            return UndefinedOnePlane;
        }
    }
    // Any plane count but 1 is treated as two. An overhung rotor with two planes has no one-plane
    // partner, so switching to one plane and back leaves it undefined.
    switch (arrangement) {
    case InsideRotorOnePlane:
        return InsideRotorTwoPlanes;
    case OverhungRotorOnePlane:
        return TwoOutsideRotors;
    case InsideRotorTwoPlanes:
    case TwoOutsideRotors:
    case UndefinedTwoPlanes:
    case OverhungRotorTwoPlanes:
        return arrangement;
    default:
        return UndefinedTwoPlanes;
    }
}

void keepChannelsApart(uint8_t& channelA, uint8_t& channelB, bool singleInput, bool choseB, int channelCount)
{
    if (singleInput) {
        if (choseB) {
            channelA = channelB;
        } else {
            channelB = channelA;
        }
        return;
    }
    if (channelA != channelB) {
        return;
    }
    uint8_t& moved = choseB ? channelA : channelB;
    const int kept = choseB ? channelB : channelA;
    const int other = choseB ? kept - 1 : kept + 1;
    const int fallback = choseB ? kept + 1 : kept - 1;
    // With four channels, choosing 2 for A moves B to 3; choosing 3 finds no channel 4, so B falls
    // back to 2. With a single channel neither neighbour exists and both stay equal.
    if (validChannel(other, channelCount)) {
        moved = static_cast<uint8_t>(other);
    } else if (validChannel(fallback, channelCount)) {
        moved = static_cast<uint8_t>(fallback);
    }
}

uint8_t typedBladeCount(std::wstring_view text)
{
    const double blades = typedCount(text);
    if (blades < 3.0) {
        return 0;
    }
    // Limited before the cast: 300 becomes 255.
    return static_cast<uint8_t>(std::fmin(blades, byteLimit));
}

uint8_t typedAverageCount(std::wstring_view text)
{
    const double averages = typedCount(text);
    if (averages < 1.0) {
        return 1;
    }
    return static_cast<uint8_t>(std::fmin(averages, byteLimit));
}

uint32_t unitStopModeFor(uint32_t measMode)
{
    return measMode == measModeSingle ? 0 : 1;
}

} // namespace k6200
