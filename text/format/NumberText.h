#pragma once

// Number texts of axis labels.

#include <string>

// The value rounded to n significant digits (half away from zero), printed "%f" without trailing
// zeros and point: 0.0123, 123, 100. Zero gives "0".
void roundedSignificantText(std::wstring& out, double value, int digits);
// Three significant digits; two when the text would begin with a digit from 5 to 9.
void writeShortAxisValueText(std::wstring& out, double value);
// The label of a value on an axis of 1/mode-octave bands: an odd mode gives the nearest preferred
// number, an even mode the short axis value text.
void writeAxisLabelText(std::wstring& out, double value, int mode);
