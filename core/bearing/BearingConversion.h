#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// How a text table's conversion into the catalogue file went; the user's report is worded from it
// (text/format/BearingDatabaseErrorText.h).
struct BearingConversion {
    enum class Stage {
        Converted,
        Reading, // the table could not be read
        Writing, // the catalogue could not be written
        Loading, // the written catalogue could not be read back
    };

    Stage stage = Stage::Converted;
    int32_t error = 0; // BearingDatabaseError code of a failed stage
    size_t count = 0; // the bearings converted, or read before the failure
    std::wstring line; // the table line that could not be read
};
