#pragma once

// Numbers of input channels as the user sees them and the spreadsheet export writes them: counted
// from 1, and shifted by the setting "modul offset" so that an instrument that is a later unit of a
// group shows its own numbers. A missing channel (null) gives "???".

#include <cstdint>
#include <string>
#include <string_view>

namespace k6200 {
class MeasParams;
}

// The AC (and DC) channels of one measuring unit.
inline constexpr int AcChannelsPerUnit = 4;

// AC and DC channels: "%0*d" of the width and c + 4 x offset + 1.
void writeChannelNumberText(std::wstring& out, const uint8_t* channel, int width);
// Speed inputs, one per unit: c + offset + 1.
void writeSpeedChannelNumberText(std::wstring& out, const uint8_t* channel, int width);
// Binary inputs, eight per unit: c + 8 x offset + 1.
void writeBinaryChannelNumberText(std::wstring& out, const uint8_t* channel, int width);
// The channel numbered as the measurement type's kind of input.
void writeMeasChannelNumberText(std::wstring& out, const uint8_t* channel, uint32_t type, int width);
// Appends the definition's input channel, and for a two-channel type the separator and the
// second channel; nothing for a type without input channel.
void measChannelsText(std::wstring& out, const k6200::MeasParams& params, int width, std::wstring_view separator);
