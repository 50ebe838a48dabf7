#pragma once

// A relay definition of the online measurement script. Only the online link gives its words a
// meaning; here it is read and kept.

#include <cstdint>
#include <string>

namespace k6200 {

class Stream;

struct RelayAlarmRecord {
    uint32_t word1 = 0;
    uint32_t word2 = 0;
    uint32_t word3 = 0;
    uint8_t flag = 0;
    uint32_t word4 = 1;
    uint32_t word5 = 1;
    std::wstring name;

    bool read(Stream& stream);
};

} // namespace k6200
