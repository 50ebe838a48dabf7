#pragma once

#include <memory>

#include "device/ftdi/CommDev.h"
#include "device/ftdi/FtdiDriver.h"

// A CommDev over a USB bridge opened by its description. The status is sticky: after the first
// failed call every further read, write or set-up fails without touching the device.
class CommDevFtdi : public CommDev {
public:
    explicit CommDevFtdi(FtdiDriver& driver) : driver_(driver) {}
    ~CommDevFtdi() override;

    bool isOk() const override { return ftStatus_ == 0; }
    uint32_t status() const override { return ftStatus_; }
    std::string statusText() const override;
    bool open(const std::string& description) override;
    bool close() override;
    bool read(void* buffer, uint32_t length, uint32_t& count) override;
    bool write(const void* buffer, uint32_t length, uint32_t& count) override;

    // Values as the bridge driver takes them (see FtdiDevice).
    bool SetTimeouts(uint32_t readMs, uint32_t writeMs);
    bool SetBaudRate(uint32_t baudRate);
    bool SetDataCharacteristics(uint8_t wordLength, uint8_t stopBits, uint8_t parity);

private:
    template <typename Call>
    bool onDevice(Call call);

    FtdiDriver& driver_;
    std::unique_ptr<FtdiDevice> ftHandle_;
    uint32_t ftStatus_ = 0;
};
