#pragma once

#include <string>

#include "device/ftdi/FtdiDriver.h"

namespace testing_support {

// A USB-serial bridge driver for tests with one bridge, whose line is a serial terminal (the
// terminal side of a PtyPeer): the program opens it by its description and sets it up as it would
// a real bridge (time-outs, word length, stop bits, parity, baud rate on the terminal), while the
// test speaks for the far end of the line.
class TerminalBridgeDriver : public FtdiDriver {
public:
    TerminalBridgeDriver(std::string description, std::string terminalPath);

    bool isLoaded() const override { return true; }
    uint32_t listDevices(std::vector<FtdiDeviceInfo>& devices) override;
    uint32_t open(const std::string& key, OpenBy by, std::unique_ptr<FtdiDevice>& device) override;

private:
    std::string description_;
    std::string terminalPath_;
};

} // namespace testing_support
