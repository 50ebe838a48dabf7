#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/model/MenuItem.h"

// The items of the global menu (F8) of every page: what each does is its id.
namespace globalmenu {
inline constexpr int32_t GlobalSettings = 1;
inline constexpr int32_t SignalSource = 5;
inline constexpr int32_t TriggerSettings = 6;
inline constexpr int32_t DateTime = 7;
inline constexpr int32_t About = 8;
inline constexpr int32_t Profiles = 10;
inline constexpr int32_t SpecSettings = 11;
inline constexpr int32_t UserNotices = 12;
inline constexpr int32_t Brightness = 14;
inline constexpr int32_t Screenshot = 15;
inline constexpr int32_t Runup = 16;
inline constexpr int32_t Help = 17;
inline constexpr int32_t SpeedCheck = 18;
inline constexpr int32_t Appearance = 19;
} // namespace globalmenu

// What the page and the instrument allow; each flag shows (or for the signal source enables) its item.
struct GlobalMenuState {
    bool triggerSettings = true;
    bool specSettings = true;
    bool speedCheck = false;
    bool profilesAndNotices = true;
    bool brightness = false;
    // The clock can be set from the program (the system's time service answers).
    bool clockSettable = true;
    bool signalSourceSelectable = true;
    std::wstring signalSourceName;
};

std::vector<MenuItem> globalMenuItems(const GlobalMenuState& state);
