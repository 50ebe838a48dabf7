#pragma once

// What the viewer's window shows of a status reply: the boards list (a text and a dot per row),
// the multiplexer line and the loops-and-relays rows. Every part of the reply is read only as far
// as the reply holds it; a part it does not hold whole is not shown.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace monitor {

enum class Dot : int { Black = 0, Red = 1, Green = 2, Yellow = 3, Grey = 4 };

struct BoardRow {
    std::wstring text;
    Dot dot = Dot::Black;
    bool operator==(const BoardRow&) const = default;
};

struct LoopRelayRow {
    std::wstring id, loop, relay, bin, reset;
    bool operator==(const LoopRelayRow&) const = default;
};

struct StatusView {
    std::vector<BoardRow> boards;
    // Unset: the line and the loops and relays keep what they showed.
    std::optional<std::wstring> multiplexer;
    std::optional<std::vector<LoopRelayRow>> loopsAndRelays;
};

// The view of a successful status reply.
StatusView decodeStatus(const std::vector<uint8_t>& reply);
// The view when the server does not answer: both lists and the line emptied, one red row.
StatusView serverNotRunning();

// The name of a card error code, empty for codes without one.
std::wstring cardErrorName(int32_t code);

} // namespace monitor
