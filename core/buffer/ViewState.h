#pragma once

// The display state a graph keeps per measurement (44 bytes). Its meaning is the graphs'; a
// buffer only initialises and copies it.

#include <array>
#include <cstdint>

namespace k6200 {

struct ViewState {
    std::array<int32_t, 4> words {};
    std::array<double, 2> reals {};
    int32_t word4 = 0;
    int32_t word5 = -1;
    int32_t word6 = 0;

    bool operator==(const ViewState&) const = default;
};

} // namespace k6200
