/*
 * Gathers single bytes in one buffer and cuts packets off its front at a terminator.
 */
#include "device/ftdi/CommThreadStreamed.h"

void CommThreadStreamed::readPacket(char terminator)
{
    while (errorOpen()) {
        char byte = 0;
        uint32_t count = 0;
        read(&byte, 1, count);
        if (count == 0) {
            return;
        }
        // With 65536 bytes waiting and no terminator among them, the byte just read is dropped and
        // the thread fails, even if that byte is the terminator.
        if (lineBuffer_.size() >= maximumPacket && lineBuffer_.find(terminator) == std::string::npos) {
            setError(L"Error packet too long");
            return;
        }
        lineBuffer_.push_back(byte);
        if (byte == terminator) {
            return;
        }
    }
}

bool CommThreadStreamed::takePacket(char terminator, std::string& packet)
{
    const size_t end = lineBuffer_.find(terminator);
    if (end == std::string::npos) {
        packet.clear();
        return false;
    }
    packet = lineBuffer_.substr(0, end + 1);
    lineBuffer_.erase(0, end + 1);
    return true;
}
