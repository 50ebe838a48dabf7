#pragma once

#include <string_view>

namespace k6200 {
class DataBuffer;
}

// Exports one result buffer as a new analyser project on the data disc, under the name the user
// gives (the base name with the first free number is proposed); an existing project is refused
// and the name asked again. False when nothing was exported.
bool exportBufferToAnalyser(k6200::DataBuffer& buffer, std::wstring_view baseName);
