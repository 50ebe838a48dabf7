#pragma once

// A project in an older layout is converted beside itself under a work name; only a complete copy
// takes the project's name, and the old project stays under a backup name.

#include <cstdint>
#include <string>
#include <string_view>

namespace k6200 {

// The first free "<name>_tmpNN" of the folder (a name that ends in "_tmp..." already is cut
// there first); empty when all 99 are taken.
std::wstring conversionWorkPath(std::wstring_view folder, std::wstring_view name);

// Moves the project to the first free "<name>_backNN" and the converted copy at work, synced
// first, to the project's name. 22, with the project back under its name, when the sync or either
// move fails; 24 when the names could not be synced after the moves.
int32_t replaceByConverted(std::wstring_view folder, std::wstring_view name, std::wstring_view work);

} // namespace k6200
