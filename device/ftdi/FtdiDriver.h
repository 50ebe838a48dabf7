#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The USB bridges of the measuring units and the calibration station as the program uses them.
// The driver library stands behind this interface, and so can an emulated unit in tests. Every
// operation returns an FtStatus (0 = success).

struct FtdiDeviceInfo {
    std::string serialNumber;
    std::string description;
};

// One open bridge. Destroying it closes it.
class FtdiDevice {
public:
    // Bits of purge().
    static constexpr uint32_t PurgeRx = 1;
    static constexpr uint32_t PurgeTx = 2;

    virtual ~FtdiDevice() = default;

    virtual uint32_t close() = 0;
    // Waits until length bytes have come or the read time-out has run out; a time-out is not a
    // failure, count tells how many bytes came.
    virtual uint32_t read(void* buffer, uint32_t length, uint32_t& count) = 0;
    virtual uint32_t write(const void* buffer, uint32_t length, uint32_t& count) = 0;
    virtual uint32_t setTimeouts(uint32_t readMs, uint32_t writeMs) = 0;
    // USB transfer sizes in bytes, towards the program and towards the device.
    virtual uint32_t setUsbParameters(uint32_t inTransferSize, uint32_t outTransferSize) = 0;
    virtual uint32_t setLatencyTimer(uint8_t milliseconds) = 0;
    virtual uint32_t setBaudRate(uint32_t baudRate) = 0;
    // Word length 7 or 8, stop bits 0 (one) or 2 (two), parity 0 none, 1 odd, 2 even, 3 mark, 4 space.
    virtual uint32_t setDataCharacteristics(uint8_t wordLength, uint8_t stopBits, uint8_t parity) = 0;
    virtual uint32_t purge(uint32_t mask) = 0;
};

class FtdiDriver {
public:
    enum class OpenBy { SerialNumber, Description };

    virtual ~FtdiDriver() = default;

    // Whether bridges can be used at all; without the driver the program runs on records, demo
    // files and computed signals.
    virtual bool isLoaded() const = 0;
    // Why bridges cannot be used, for the log.
    virtual std::string notLoadedReason() const { return "USB bridge driver not loaded"; }
    virtual uint32_t listDevices(std::vector<FtdiDeviceInfo>& devices) = 0;
    virtual uint32_t open(const std::string& key, OpenBy by, std::unique_ptr<FtdiDevice>& device) = 0;
};
