#pragma once

#include <cstdint>
#include <vector>

#include "ui/model/MenuItem.h"

// The items of the sensors menu (F6) of every page. The low byte of an id is the action, the high
// byte the global channel (AC, DC) or the unit (tacho) it acts on.
namespace sensorsmenu {
inline constexpr int32_t AcChannel = 1;
inline constexpr int32_t AllAcSensors = 2;
inline constexpr int32_t AllBearings = 3;
inline constexpr int32_t AllIso = 4;
inline constexpr int32_t DcChannel = 5;
inline constexpr int32_t AllDcSensors = 6;
inline constexpr int32_t Tacho = 7;
inline constexpr int32_t AllTachoSensors = 8;
inline constexpr int32_t SettlingProlongation = 9;

inline constexpr int32_t action(int32_t id)
{
    return id & 255;
}
inline constexpr int32_t target(int32_t id)
{
    return id >> 8;
}
inline constexpr int32_t itemId(int32_t action, int32_t target)
{
    return target * 256 + action;
}
} // namespace sensorsmenu

// Which inputs have a sensor record: one flag per global AC and DC channel and per unit's tacho.
struct SensorsMenuState {
    std::vector<bool> acSensors;
    std::vector<bool> dcSensors;
    std::vector<bool> tachoSensors;
};

// Labels come from the channel names of the instrument state as it is now.
std::vector<MenuItem> sensorsMenuItems(const SensorsMenuState& state);
