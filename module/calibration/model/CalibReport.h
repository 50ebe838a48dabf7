#pragma once

// The calibration page's CSV report: one line of numbers per run, appended to the report file.

#include <filesystem>
#include <string>

#include "device/calibration/CalibProcedureConfig.h"
#include "device/calibration/KpResult.h"

namespace calibReport {

// Numbers in six significant digits, each followed by ";", and a line feed. The frequency view
// writes every frequency; the level view the median of the frequencies, then every value.
std::string line(const CalibProcedureConfig& config, const KpResult& result);

// Appends the line in one write at the file's end and waits until it is on the disc; false when
// the file could not be opened, written or synced, the file then left as it was.
bool append(const std::filesystem::path& file, const std::string& line);

} // namespace calibReport
