#pragma once

// The unit keys of a sensor section: type, prefix and the user text with its code page.

#include <filesystem>
#include <string_view>

#include "core/units/Unit.h"

// The user text is attached first, also when empty; type and prefix then fall back to the unit's
// own, so a section holding only a user text keeps the default unit with that text.
void readUnitKeys(std::wstring_view section, k6200::Unit& unit, const std::filesystem::path& file);
void writeUnitKeys(std::wstring_view section, const k6200::Unit& unit, const std::filesystem::path& file);
