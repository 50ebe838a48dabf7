#pragma once

#include <cstdint>
#include <string>

struct BearingConversion;

// The user's-language text of a bearing database error code (core/bearing/BearingDatabaseError.h);
// a code the section does not know gives that of Unknown.
std::wstring bearingDatabaseErrorText(int32_t code);

// The report of a text table's conversion into the catalogue file.
std::wstring bearingConversionText(const BearingConversion& conversion);
