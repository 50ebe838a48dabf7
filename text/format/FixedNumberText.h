#pragma once

// Numbers in fixed printf forms, and integers. As all number texts: "-" for a value that is not
// available, "???" for a missing bound variable (null), never dependent on the process locale.

#include <cstdint>
#include <string>

// "%.2f"; "-" from FLT_MAX on.
std::wstring fixed2Text(double value);
// "%.3f" untrimmed.
std::wstring fixed3Text(double value);
// "%.3f" and "%.4f" trimmed; "-" from FLT_MAX on.
void writeFixed3TrimmedText(std::wstring& out, double value);
std::wstring fixed3TrimmedText(double value);
void writeFixed4TrimmedText(std::wstring& out, double value);
std::wstring fixed4TrimmedText(double value);
// "%.2f" below 1, else "%.0f".
std::wstring coarseNumberText(double value);
// A playback speed: the absolute value, three decimals trimmed, and 'x' ("0.5x", "2x").
std::wstring ratioText(double value);
// A phase in degrees, "%+.1f"; with the setting "phase range" 1 from 0 to 360 degrees.
void writePhaseText(std::wstring& out, double degrees);
std::wstring phaseText(double degrees);

// A band edge in Hz, shown in the frequency display unit with one decimal trimmed; 0 without
// allowZero means no edge ("none").
void writeBandFrequencyValueText(std::wstring& out, double value, bool allowZero);
void writeBandFrequencyText(std::wstring& out, const float* value, bool allowZero);
std::wstring bandFrequencyText(const float* value, bool allowZero);
// The same followed directly by the unit's name ("25Hz"); "???Hz" without a value.
void writeBandFrequencyUnitText(std::wstring& out, const float* value);
std::wstring bandFrequencyUnitText(const float* value);
// A whole frequency in Hz in the display unit: the integer while the unit is Hz.
void writeFrequencyIntText(std::wstring& out, const uint32_t* value);
std::wstring frequencyIntText(const uint32_t* value);
// The power-line frequency times the factor, five decimals trimmed; "undef" when not above 0.
void writePowerFrequencyText(std::wstring& out, const double* value, double factor);
std::wstring powerFrequencyText(const double* value, double factor);

std::wstring intText(int32_t value);
void writeIntOrUnknownText(std::wstring& out, const int32_t* value);
std::wstring intOrUnknownText(const int32_t* value);
void writeUintOrUnknownText(std::wstring& out, const uint32_t* value);
std::wstring uintOrUnknownText(const uint32_t* value);
// "50%".
void writePercentText(std::wstring& out, const uint8_t* value);
