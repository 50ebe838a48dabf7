#pragma once

// The ICP separation page's supply pattern, advanced after each run so that successive runs from
// all off test no supply, channels 1 to 4 alone, and then all four.

#include <array>

namespace icpPattern {

using Supplies = std::array<bool, 4>;

// None on: channel 1 on. One on: the next one instead, after channel 4 all four. Several on: kept.
Supplies next(const Supplies& supplies);

} // namespace icpPattern
