/*
 * Keeps the port settings from setup, so that a selection can open the link again by itself, and
 * tracks the position asked for apart from the one acknowledged.
 */
#include "device/serial/Multiplexer.h"

#include <fmt/format.h>

namespace {

const std::wstring linkName = L"MULTIPLEXER";

} // namespace

Multiplexer::~Multiplexer()
{
    close();
}

bool Multiplexer::open(bool logFailure)
{
    return port_.device.empty() ? link_.open(linkName, port_.port, port_.baudRate, true, logFailure)
                                : link_.open(linkName, port_.port, port_.device, port_.baudRate, true, logFailure);
}

bool Multiplexer::setup(const Port& port)
{
    close();
    port_ = port;
    if (port.port < 0) {
        return false;
    }
    open(true);
    return true;
}

bool Multiplexer::select(int position)
{
    // Cleared before any early return, so a refused, unsent or unacknowledged selection leaves no
    // older confirmation standing.
    confirmed_ = -1;
    if (position < 0) {
        return false;
    }
    current_ = position;
    if (!link_.isOpen() && (port_.port < 0 || !open(false))) {
        return false;
    }
    // Lower-case hexadecimal without padding: position 10 goes out as "MPX:a;".
    const std::string command = fmt::format("MPX:{:x};", position);
    if (!link_.sendCommand(command.data(), command.size(), true)) {
        return false;
    }
    confirmed_ = position;
    return true;
}

void Multiplexer::close()
{
    link_.close();
    current_ = -1;
    confirmed_ = -1;
}
