#pragma once

// What the tests' stand-in for the measuring engine publishes, so a test knows the bytes to expect.
// The engine reads "fake_engine.ini" beside itself on every step: cards=<n>, silent=1 (the
// heartbeat stops), stubborn=1 (a stop request is ignored), cell=<description name> (one online
// cell with a 131-byte header and 400 data bytes).

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fake_engine {

std::array<uint8_t, 33> cardRecord(int32_t card);
std::array<uint8_t, 16> multiplexerRecord();
std::vector<uint8_t> onlineBoardRecord();
std::array<uint8_t, 131> cellHeader();
std::vector<uint8_t> cellData();

} // namespace fake_engine
