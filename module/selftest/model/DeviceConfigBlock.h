#pragma once

// The measuring unit's 528-byte configuration block as the test pages change its calibration
// constants. Multi-byte fields are big-endian; every byte the pages do not change stays as read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

class DeviceConfigBlock {
public:
    static constexpr size_t byteCount = 528;
    static constexpr int channelCount = 4;

    std::array<uint8_t, byteCount> bytes {};

    // Channels 0 to 3.
    float acFactor(int channel) const;
    void setAcFactor(int channel, float factor);
    float dcFactor(int channel) const;
    void setDcFactor(int channel, float factor);
    // In counts of DcMillivoltsPerCount.
    int16_t dcOffset(int channel) const;
    void setDcOffset(int channel, int16_t counts);
    float batteryFactor() const;
    void setBatteryFactor(float factor);

    // Byte 527 := the XOR of bytes 0 to 526.
    void seal();
};

enum class ConfigWrite {
    Written,
    WriteFailed,
    ReadBackFailed,
    VerifyFailed, // the unit gave back other bytes than were written
};

// Writes the sealed block and reads it back; written only when the unit gives back every byte.
ConfigWrite writeVerified(DeviceConfigBlock block, const std::function<bool(const uint8_t*)>& write,
    const std::function<bool(uint8_t*)>& read);
