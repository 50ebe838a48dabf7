#pragma once

#include <functional>

// Writes the settings sections that write puts out in one step of the settings store. When they
// could not be written the user is told "Settings not saved": the settings stay in use, but the
// next start has the ones before. False then.
bool saveSettings(const std::function<void()>& write);

// The global settings, both of their sections, told as above.
bool saveGlobalSettings();
