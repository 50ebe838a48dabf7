#pragma once

// Numbers of input channels as the user sees them: counted from 1, and shifted by the setting
// "modul offset" so that an instrument that is a later unit of a group shows its own numbers.
// A missing channel (null) gives "???". The plain numbers are core/settings/ChannelNumberText.h.

#include <cstdint>
#include <string>

#include "core/settings/ChannelNumberText.h"

// Names of inputs. With one measuring unit in use they are numbered ("AC 3"); with several, the
// unit's letter comes first ("AC B6").
// A global AC or DC channel (counted over all units from 0).
void writeAcChannelText(std::wstring& out, int32_t channel);
std::wstring acChannelText(int32_t channel);
void writeDcChannelText(std::wstring& out, int32_t channel);
std::wstring dcChannelText(int32_t channel);
// The tacho input of a unit.
void writeTachoChannelText(std::wstring& out, int32_t unit);
std::wstring tachoChannelText(int32_t unit);
// Channel c of unit n: "AC3" with one unit, "AC B6" with several.
void writeAcChannelTextOfUnit(std::wstring& out, int32_t channel, int32_t unit);
std::wstring acChannelTextOfUnit(int32_t channel, int32_t unit);
void writeDcChannelTextOfUnit(std::wstring& out, int32_t channel, int32_t unit);
std::wstring dcChannelTextOfUnit(int32_t channel, int32_t unit);
// "3", or "B6" with several units.
void writeChannelNumberOfUnitText(std::wstring& out, int32_t channel, int32_t unit);

// The returning forms of the channel numbers.
std::wstring channelNumberText(const uint8_t* channel, int width);
std::wstring measChannelNumberText(const uint8_t* channel, uint32_t type, int width);

// The DC channel carrying a probe's gap voltage; 255 is none ("undef").
std::wstring dcGapChannelText(const uint8_t* channel);
// The letter of a measuring unit, shifted by the module offset.
void writeUnitLetterText(std::wstring& out, const int32_t* unit);
std::wstring unitLetterText(const int32_t* unit);
