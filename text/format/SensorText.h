#pragma once

// Texts of sensors: a sensor's name with its measuring axis, one-line summaries of AC and DC
// sensors, and the message about probe positions that allow no orbit.

#include <string>
#include <string_view>

namespace k6200 {
struct SensorAC;
struct SensorDC;
} // namespace k6200

// The name (UTF-8) with its axis: 1 and 2 the probes "A" and "B", 3 to 5 the directions "X" to
// "Z" of a triaxial sensor ("Pump triax X"); any other axis the name alone.
void writeSensorAxisText(std::wstring& out, std::string_view utf8Name, int axis);
// "triax " unless the name says so already (in any case).
std::wstring withoutTriaxText(std::wstring_view name);
// Append "100 mV / g, ICP on, 45°" and "10 mV / V, 0.5 mV, 45°" (the angle only when defined).
void acSensorSummaryText(std::wstring& out, const k6200::SensorAC& sensor);
void dcSensorSummaryText(std::wstring& out, const k6200::SensorDC& sensor);
void appendBlankIfNotEmpty(std::wstring& text);
// The probe angles, in whole degrees, that allow no orbit.
std::wstring sensorPositionsErrorText(float angleA, float angleB);
