/*
 * Implements the byte-stream device on top of an FTDI driver handle. Transfers and settings go
 * through onDevice, which runs the call only while the stored status is zero and then stores the
 * new result. Opening and closing take the shared open lock; transfers do not.
 */
#include "device/ftdi/CommDevFtdi.h"

#include <mutex>

#include "device/DeviceOpenLock.h"
#include "device/ftdi/FtdiStatus.h"

CommDevFtdi::~CommDevFtdi()
{
    close();
}

std::string CommDevFtdi::statusText() const
{
    return ftdiStatusName(ftStatus_);
}

bool CommDevFtdi::open(const std::string& description)
{
    description_ = description;
    std::lock_guard guard(deviceOpenLock());
    ftStatus_ = driver_.open(description, FtdiDriver::OpenBy::Description, ftHandle_);
    if (ftStatus_ != 0) {
        ftHandle_.reset();
    }
    return ftStatus_ == 0;
}

bool CommDevFtdi::close()
{
    if (ftHandle_) {
        std::lock_guard guard(deviceOpenLock());
        // The result of closing replaces an earlier error, so a successful close makes isOk true
        // again. With no handle the old status stays.
        ftStatus_ = ftHandle_->close();
        ftHandle_.reset();
    }
    return isOk();
}

template <typename Call>
bool CommDevFtdi::onDevice(Call call)
{
    if (ftStatus_ != 0) {
        return false;
    }
    // Using the device before a successful open records an invalid handle, which sticks until the
    // next open.
    ftStatus_ = ftHandle_ ? call(*ftHandle_) : uint32_t(FtInvalidHandle);
    return ftStatus_ == 0;
}

bool CommDevFtdi::read(void* buffer, uint32_t length, uint32_t& count)
{
    // Cleared first, so a call refused because of an earlier error reports zero bytes.
    count = 0;
    return onDevice([&](FtdiDevice& device) { return device.read(buffer, length, count); });
}

bool CommDevFtdi::write(const void* buffer, uint32_t length, uint32_t& count)
{
    count = 0;
    return onDevice([&](FtdiDevice& device) { return device.write(buffer, length, count); });
}

bool CommDevFtdi::SetTimeouts(uint32_t readMs, uint32_t writeMs)
{
    return onDevice([&](FtdiDevice& device) { return device.setTimeouts(readMs, writeMs); });
}

bool CommDevFtdi::SetBaudRate(uint32_t baudRate)
{
    return onDevice([&](FtdiDevice& device) { return device.setBaudRate(baudRate); });
}

bool CommDevFtdi::SetDataCharacteristics(uint8_t wordLength, uint8_t stopBits, uint8_t parity)
{
    return onDevice([&](FtdiDevice& device) { return device.setDataCharacteristics(wordLength, stopBits, parity); });
}
