#pragma once

// A measurement definition in one short line, for graph titles, tree rows and lists: the type
// word, the channel, the band and the sample or line count ("time ch:1 B:0-1000Hz NS:2048"). The
// words are fixed English; only the detector and "Manual Entry" follow the language.

#include <cstddef>
#include <string>

namespace k6200 {
class MeasParams;
}

inline constexpr size_t MeasDescriptionLength = 49;

void writeMeasDescription(std::wstring& out, const k6200::MeasParams& params);
std::wstring measDescriptionText(const k6200::MeasParams& params);
