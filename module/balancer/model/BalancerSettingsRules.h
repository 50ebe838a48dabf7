#pragma once

// The rules of the balancer's basic settings that outlive the dialog: how the rotor arrangement
// follows a change of the plane count, how the two planes' channels are kept apart or together,
// what a typed blade or average count becomes, and which stop mode each measurement mode gives
// the measuring units.

#include <cstdint>
#include <string_view>

namespace k6200 {

// The arrangement of the other plane count that shows the same rotor: inside stays inside,
// overhung and two outside rotors become each other; anything else is undefined.
int32_t arrangementForPlanes(int32_t arrangement, uint32_t planes);

// After a channel was chosen: with one input both planes take the channel just chosen; with two
// inputs equal channels are parted by moving the other plane's channel to a neighbour that
// exists (channelCount of them).
void keepChannelsApart(uint8_t& channelA, uint8_t& channelB, bool singleInput, bool choseB, int channelCount);

// A typed count, truncated; counts above 255 are held at 255, never wrapped into a byte.
// Blades below 3 are "not used" (0); averages below 1 are "off" (1).
uint8_t typedBladeCount(std::wstring_view text);
uint8_t typedAverageCount(std::wstring_view text);

// Measurement modes: 1 single (the run ends with one result of each plane), 0 online meter (the
// results go on until the user stops). The units' stop mode 0 ends the run once every processor
// has its result; stop mode 1 begins the next results as soon as one is done.
inline constexpr uint32_t measModeOnlineMeter = 0;
inline constexpr uint32_t measModeSingle = 1;
uint32_t unitStopModeFor(uint32_t measMode);

} // namespace k6200
