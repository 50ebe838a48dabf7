#pragma once

// The keys of a bearing's flags, geometry and fault frequencies, shared by the channels' bearing
// sections and the recently used bearings.

#include <filesystem>
#include <string_view>

#include "core/measure/BearingRecord.h"

// Keys that are missing read as 0.
void readBearingKeys(std::wstring_view section, k6200::BearingRecord& bearing, const std::filesystem::path& file);
void writeBearingKeys(std::wstring_view section, const k6200::BearingRecord& bearing, const std::filesystem::path& file);
