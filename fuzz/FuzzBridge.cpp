/*
 * Plays a unit on the USB driver interface from a fixed run of bytes. The bridge and the devices
 * it opens share one BridgeAnswers, so a device opened later reads on from where the last one
 * stopped, and two open at once divide the bytes between them. Running dry shows only in a read's
 * count, as the status stays FtOk.
 */
#include "fuzz/FuzzBridge.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "device/ftdi/FtdiStatus.h"

namespace fuzz {

// Shared by the bridge and the devices opened on it, which may live on other threads.
struct BridgeAnswers {
    std::mutex lock;
    // A view, not a copy: the input's memory must outlive the bridge and its devices.
    Input bytes;
};

namespace {

class FuzzDevice : public FtdiDevice {
public:
    explicit FuzzDevice(std::shared_ptr<BridgeAnswers> answers)
        : answers_(std::move(answers))
    {
    }
    uint32_t close() override { return FtOk; }
    uint32_t read(void* buffer, uint32_t length, uint32_t& count) override
    {
        // Held over both the copy and the advance, so two readers cannot get the same bytes.
        std::lock_guard guard(answers_->lock);
        // With 5 bytes left, a read of 8 counts 5 and the next counts 0.
        count = static_cast<uint32_t>(std::min<size_t>(length, answers_->bytes.size()));
        if (count > 0) {
            std::memcpy(buffer, answers_->bytes.data(), count);
        }
        answers_->bytes = answers_->bytes.subspan(count);
        return FtOk;
    }
    uint32_t write(const void*, uint32_t length, uint32_t& count) override
    {
        count = length;
        return FtOk;
    }
    uint32_t setTimeouts(uint32_t, uint32_t) override { return FtOk; }
    uint32_t setUsbParameters(uint32_t, uint32_t) override { return FtOk; }
    uint32_t setLatencyTimer(uint8_t) override { return FtOk; }
    uint32_t setBaudRate(uint32_t) override { return FtOk; }
    uint32_t setDataCharacteristics(uint8_t, uint8_t, uint8_t) override { return FtOk; }
    uint32_t purge(uint32_t) override { return FtOk; }

private:
    std::shared_ptr<BridgeAnswers> answers_;
};

} // namespace

FuzzBridge::FuzzBridge(Input answers)
    : answers_(std::make_shared<BridgeAnswers>())
{
    answers_->bytes = answers;
    units_.set(0, serial);
}

uint32_t FuzzBridge::listDevices(std::vector<FtdiDeviceInfo>& devices)
{
    devices = { { serial, "measuring unit" } };
    return FtOk;
}

uint32_t FuzzBridge::open(const std::string& key, OpenBy, std::unique_ptr<FtdiDevice>& device)
{
    if (key != serial) {
        return FtDeviceNotFound;
    }
    device = std::make_unique<FuzzDevice>(answers_);
    return FtOk;
}

} // namespace fuzz
