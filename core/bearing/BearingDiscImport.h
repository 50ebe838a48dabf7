#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct BearingConversion;

// New bearing catalogues that the PC leaves on the data disc, taken in at start-up.

// Converts a text table into the catalogue file at databasePath and removes the table once that
// succeeded. A table that fails stays on the disc, so the user can mend it, and the catalogue
// keeps its old contents; report tells how it went either way.
bool importBearingTable(std::wstring_view csvPath, std::wstring_view databasePath, BearingConversion& report);

// Puts a finished catalogue file over the one at databasePath and removes it from the disc; false
// with the code in error when it could not. A file that is no sound catalogue is removed as well,
// but one that could not be written locally (code 3) stays for another try at the next start.
bool importBearingDatabaseFile(std::wstring_view sourcePath, std::wstring_view databasePath, int32_t& error);
