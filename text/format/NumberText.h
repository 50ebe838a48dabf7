#pragma once

// Texts of numbers: a value with a number of significant digits, switching to an engineering
// exponent outside a fixed window, and the forms bound to the precision settings and display
// units. Every form writes into out (names beginning with write) or returns the text; both give
// the same text. A value that is not available (the no-value markers, NaN, infinity) shows as "-";
// a missing bound variable (null) as "???". Numbers never depend on the process locale.

#include <string>

// The core formatter. Decimals follow the value's decade so that about `digits` significant digits
// show (digits outside 0 to 17 are clamped); from 10^7 on, and below 10^-3 with smallExponent, an
// exponent that is a multiple of 3 is written ("12.3e+06"). trim drops trailing zeros and point;
// extraDecimals shows one or two more decimals for values from 0.001 to 0.1.
void writeNumberText(std::wstring& out, double value, int digits, bool trim, bool smallExponent, bool extraDecimals);
std::wstring numberText(double value, int digits, bool trim, bool smallExponent, bool extraDecimals);

// Status lines and cursor values ("precision status", exponent as "small num visible" asks).
void writeStatusValueText(std::wstring& out, double value);
std::wstring statusValueText(double value);
// Graph values ("precision graph"), the same way; graphNumberText always with exponent, extra decimals.
std::wstring graphValueText(double value);
std::wstring graphNumberText(double value);

// A frequency or speed in Hz or the base speed unit, shown in the display unit.
std::wstring frequencyText(double value, int digits, bool trim);
void writeSpeedText(std::wstring& out, double value, int digits, bool trim);
std::wstring speedText(double value, int digits, bool trim);

// Values of the settings dialogs' rows ("precision params"; floats and doubles with 5 digits).
void writeParamValueText(std::wstring& out, const double* value);
std::wstring paramValueText(const double* value);
void writeParamFloatText(std::wstring& out, const float* value);
std::wstring paramFloatText(const float* value);
void writeFloatText(std::wstring& out, const float* value);
std::wstring floatText(const float* value);
void writeDoubleText(std::wstring& out, const double* value);
std::wstring doubleText(const double* value);

// "-" for zero and negative values (and anything below the smallest normal double).
std::wstring positiveNumberText(double value);
void writePositiveNumberText(std::wstring& out, const double* value);
std::wstring positiveNumberPtrText(const double* value);

// The analysis frequency of a phase shift; 0 measures at the running speed and shows "speed".
void writePhaseShiftFrequencyText(std::wstring& out, const double* value);
std::wstring phaseShiftFrequencyText(const double* value);
// A recording time in minutes; 0 records until stopped by hand.
void writeRequiredTimeText(std::wstring& out, const float* minutes);
std::wstring requiredTimeText(const float* minutes);
// A mounting angle in degrees; one outside -360..360 is undefined.
void writeAngleOrUndefText(std::wstring& out, const float* degrees);
std::wstring angleOrUndefText(const float* degrees);
// A run-up speed change, in the speed display unit.
void writeSpeedChangeText(std::wstring& out, const float* value);
// "over 12.5 mm/s": the "over" word, the value and the unit text; empty when the value is not
// above 0 or there is no unit text.
void writeOverLimitText(std::wstring& out, double value, const wchar_t* unitText);
std::wstring overLimitText(double value, const wchar_t* unitText);
