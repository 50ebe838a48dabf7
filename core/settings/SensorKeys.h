#pragma once

// The keys of an AC sensor section, shared by the channels' sections and the ultrasound sensor.

#include <filesystem>
#include <string_view>

#include "core/measure/SensorAC.h"

// Reads into the record with its own values as fallbacks.
void readSensorKeys(std::wstring_view section, k6200::SensorAC& sensor, const std::filesystem::path& file);
void writeSensorKeys(std::wstring_view section, const k6200::SensorAC& sensor, const std::filesystem::path& file);
