#pragma once

// Number texts of axis labels, which the spreadsheet export writes into its files as well, and the
// trimming of fixed-point texts that the screens' number texts share. Never dependent on the
// process locale.

#include <string>

// Trailing '0' characters and then a trailing '.' removed from a fixed-point text: "12.50" -> "12.5".
void trimFixedText(std::wstring& text);

// The value rounded to n significant digits (half away from zero), printed "%f" without trailing
// zeros and point: 0.0123, 123, 100. Zero gives "0".
void roundedSignificantText(std::wstring& out, double value, int digits);
// Three significant digits; two when the text would begin with a digit from 5 to 9.
void writeShortAxisValueText(std::wstring& out, double value);
// The label of a value on an axis of 1/mode-octave bands: an odd mode gives the nearest preferred
// number, an even mode the short axis value text.
void writeAxisLabelText(std::wstring& out, double value, int mode);
