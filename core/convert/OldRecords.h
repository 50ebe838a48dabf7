#pragma once

// The records of projects written by older versions, read as far as their converters need them:
// the 1024-byte node records of an analyser "script", and the settings and run records of a
// balancer file. Codes that changed meaning are mapped to today's.

#include <cstdint>
#include <span>

#include "core/measure/WindowParam.h"
#include "core/units/Unit.h"

namespace k6200 {

class TreeNode;
struct BalancerSettings;
struct BalancerRun;

inline constexpr uint32_t oldNodeRecordBytes = 1024;
inline constexpr uint32_t oldBalancerSettingsBytes = 155;
inline constexpr uint32_t oldBalancerRunBytes = 128;

// The old type and prefix index; with a text (20 bytes, as stored), at most 19 characters of it.
Unit convertOldUnit(uint32_t type, uint32_t prefix, const uint8_t* text = nullptr);
uint32_t convertOldMeasurementDetector(uint32_t code);
uint32_t convertOldBalancerDetector(uint32_t code);
WindowParam convertOldWindow(uint32_t code);
uint32_t convertOldModeWord(uint32_t mode);

// 0 root, 1 machine, 2 measuring place, 3 measurement: the kind the record states.
uint32_t oldNodeKind(std::span<const uint8_t, oldNodeRecordBytes> record);
// The node as far as it converts: false for an unknown kind (the node stays a root) and for a
// measurement of a type that no longer exists (5, 8, anything above 16).
bool convertOldNode(std::span<const uint8_t, oldNodeRecordBytes> record, TreeNode& node);

// False for a rotor arrangement above 3.
bool convertOldBalancerSettings(std::span<const uint8_t, oldBalancerSettingsBytes> record, BalancerSettings& settings);
BalancerRun convertOldBalancerRun(std::span<const uint8_t, oldBalancerRunBytes> record);

} // namespace k6200
