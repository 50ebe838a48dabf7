#pragma once

// Texts of the enumerated settings of a measurement definition: its type, detector, averaging,
// window, octave settings and orders. Each shows the text of the settings dialog's choice; a
// missing variable or a code the choice list does not have gives "???".

#include <cstdint>
#include <string>

#include "text/format/BoundCode.h"

struct OrdersParam;

// The measurement type (1 to 28; 5, 8 and 26 have no choice text).
void writeDataTypeText(std::wstring& out, BoundCode type);
std::wstring dataTypeText(BoundCode type);
// The detector of an overall value shown in a graph: RMS, 0-P, P-P.
void writeDetectionText(std::wstring& out, BoundCode detector);
std::wstring detectionText(BoundCode detector);
// The detector of a measurement definition (0 RMS to 7 scaled P-P).
void writeDetectionKindText(std::wstring& out, BoundCode detector);
std::wstring detectionKindText(BoundCode detector);
// Spectrum averaging (linear, peak hold, exponential) and value averaging (linear, maximum,
// minimum, median).
void writeAveragingText(std::wstring& out, BoundCode averaging);
std::wstring averagingText(BoundCode averaging);
void writeAveragingKindText(std::wstring& out, BoundCode averaging);
std::wstring averagingKindText(BoundCode averaging);
void writeFrespResultTypeText(std::wstring& out, BoundCode resultType);
void writeWindowText(std::wstring& out, BoundCode window);
void writeOctaveRangeText(std::wstring& out, BoundCode range);
std::wstring octaveRangeText(BoundCode range);
// "1/1", "1/3", "1/12", "1/24".
void writeOctaveFractionText(std::wstring& out, BoundCode fraction);
std::wstring octaveFractionText(BoundCode fraction);
// None, or the weightings A to D.
void writeFrequencyWeightingText(std::wstring& out, BoundCode weighting);
std::wstring frequencyWeightingText(BoundCode weighting);
// "1-10", or "1/2,1-10" with the half order.
void writeOrderRangeText(std::wstring& out, const OrdersParam* orders);
std::wstring orderRangeText(const OrdersParam* orders);
// An order; order 0 is the half order "1/2".
std::wstring orderText(int32_t order);
// The 1x rate: "speed / 16" or "frequency / 16", the divisor of the rate code.
void writeRateDivisorText(std::wstring& out, const uint8_t* code, bool speed);
std::wstring rateDivisorText(const uint8_t* code, bool speed);
// How a speed is detected without a tacho: "amplitude" or "frequency".
std::wstring speedDetectionText(BoundCode method);
