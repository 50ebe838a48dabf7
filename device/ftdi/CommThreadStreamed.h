#pragma once

#include <cstddef>
#include <string>

#include "device/ftdi/CommThread.h"

// A line thread that receives packets ending in a terminator byte. Bytes that have not yet formed
// a packet wait in a bounded buffer; a peer that sends more than that without a terminator ends
// the connection.
class CommThreadStreamed : public CommThread {
public:
    static constexpr size_t maximumPacket = 64 * 1024;

    using CommThread::CommThread;

protected:
    // Reads byte by byte, each read waiting at most the line's read time-out, until a read gives
    // nothing or the terminator arrives.
    void readPacket(char terminator);
    // The first whole packet (with its terminator), taken out of the buffer; false (and an empty
    // packet) when none is complete.
    bool takePacket(char terminator, std::string& packet);

private:
    std::string lineBuffer_;
};
