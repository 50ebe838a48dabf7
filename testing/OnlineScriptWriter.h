#pragma once

// Writes online measurement scripts for tests: no program of the system writes them, an outside
// configuration program does. Every block size is the byte count of its record as written; the
// header's counts are the numbers of records given.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "online/script/OnlineScript.h"

namespace testing_support {

std::vector<uint8_t> onlineScriptBytes(const k6200::OnlineScript& script);
void writeOnlineScript(const std::filesystem::path& file, const k6200::OnlineScript& script);

// A script's measurement of `type` with its defaults, on input `channel`.
OnlineScriptMeasurement scriptMeasurement(uint32_t id, k6200::DataType type, uint8_t channel);

} // namespace testing_support
