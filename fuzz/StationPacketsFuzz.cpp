// Bytes from the calibration station's serial line: cut into packets as the line thread does, and
// every settings packet read into a procedure. Each packet taken must end at its first ";", the
// bytes must come out whole and in order, and the files a packet names must stay bare names.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "device/calibration/KpThread.h"
#include "fuzz/FuzzTarget.h"

namespace {

// Hands the input out a few bytes per read, then nothing.
class InputLine : public CommDev {
public:
    explicit InputLine(fuzz::Input input) : input_(input) {}
    bool isOk() const override { return true; }
    uint32_t status() const override { return 0; }
    std::string statusText() const override { return {}; }
    bool open(const std::string&) override { return true; }
    bool close() override { return true; }
    bool read(void* buffer, uint32_t length, uint32_t& count) override
    {
        count = static_cast<uint32_t>(std::min<size_t>({ size_t(length), input_.size() - position_, size_t(3) }));
        std::copy_n(input_.begin() + static_cast<std::ptrdiff_t>(position_), count, static_cast<uint8_t*>(buffer));
        position_ += count;
        return true;
    }
    bool write(const void*, uint32_t length, uint32_t& count) override
    {
        count = length;
        return true;
    }

private:
    fuzz::Input input_;
    size_t position_ = 0;
};

class PacketReader : public CommThreadStreamed {
public:
    using CommThreadStreamed::CommThreadStreamed;
    using CommThreadStreamed::readPacket;
    using CommThreadStreamed::takePacket;

protected:
    void run() override { }
};

void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void run(fuzz::Input input)
{
    InputLine line(input);
    PacketReader reader(line);
    std::string taken;
    CalibProcedureConfig config;
    for (size_t rounds = 0; rounds <= input.size() && reader.errorOpen(); ++rounds) {
        reader.readPacket(';');
        std::string packet;
        while (reader.takePacket(';', packet)) {
            if (packet.empty() || packet.find(';') != packet.size() - 1) {
                fail("a packet does not end at its first terminator");
            }
            taken += packet;
            if (packet[0] == 's') {
                kpProtocol::parseSettingsText(kpProtocol::settingsText(packet), config);
                if (!kpProtocol::isBareFileName(config.sensor.file) || !kpProtocol::isBareFileName(config.view.csvPath)) {
                    fail("a settings packet placed a file");
                }
            }
        }
    }
    const std::string bytes(input.begin(), input.end());
    if (reader.errorOpen() && bytes.compare(0, taken.size(), taken) != 0) {
        fail("the packets are not the line's bytes in order");
    }
}

const fuzz::Registration registration("StationPackets", run);

} // namespace
