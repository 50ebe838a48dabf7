#pragma once

// Texts of enumerated settings: trigger and run-up, recorder start, global settings, run-up and
// trend settings, flags and the names of the modules and basic measurements. A missing variable or
// a code without a text gives "???" unless noted.

#include <cstdint>
#include <string>
#include <string_view>

#include "text/format/BoundCode.h"

// Trigger settings.
void writeTriggerModeText(std::wstring& out, BoundCode mode);
void writeTriggerSourceText(std::wstring& out, BoundCode source);
std::wstring triggerSourceText(BoundCode source);
void writeRunupModeText(std::wstring& out, BoundCode mode);
void writeTrigEdgeText(std::wstring& out, BoundCode edge);
// How a record starts.
void writeRecTriggerText(std::wstring& out, BoundCode mode);

// Global settings.
std::wstring routeStartButtonText(BoundCode button);
void writeUnitsSystemText(std::wstring& out, BoundCode system);
// Black, white, or (2) the user's scheme under its own name.
void writeColorSchemeText(std::wstring& out, BoundCode scheme, std::wstring_view customName);
std::wstring colorSchemeText(BoundCode scheme, std::wstring_view customName);
void writeRecAnalysisStartText(std::wstring& out, BoundCode start);
// Black (0) or white (0xFFFFFF); any other colour "???".
std::wstring buttonTextColorText(uint32_t colour);
// "-180°;180°" or "0°;360°".
std::wstring phaseRangeText(BoundCode range);

// Run-up and trend settings.
// The trend length in minutes; 0 is automatic.
std::wstring trendLengthText(BoundCode minutes);
// 0 is undefined.
std::wstring lengthOrUndefText(BoundCode length);
void writeTimeUnitText(std::wstring& out, BoundCode unit);
std::wstring trendTimeAxisText(BoundCode axis);

// Flags: any non-zero value is set.
void writeOnOffText(std::wstring& out, BoundCode flag);
std::wstring onOffText(BoundCode flag);
void writeYesNoText(std::wstring& out, BoundCode flag);
std::wstring yesNoText(BoundCode flag);
// A count from 2 on; 0 and 1 are "off".
void writeCountOrOffText(std::wstring& out, BoundCode count);

// The name of a basic measurement (0 GENERAL to 15 OVERALL SPECTRUM).
std::wstring subtypeText(int32_t subtype);
// A module's title and its fixed name (0 the launcher, 1 analyser to 14 ultrasound) with line
// breaks and blanks made '_' ("Octave_Analysis"); empty for any other number.
std::wstring moduleTitleText(int32_t module);
std::wstring moduleNameText(int32_t module);
// "(N)" when a node has notices, from the first letter of "Notices"; empty when it has none.
std::wstring noticesMarkText(bool hasNotices);
