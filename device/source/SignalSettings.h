#pragma once

#include <array>
#include <cstdint>

#include "core/measure/RecordSettings.h"

// The signal settings given to a source (32 bytes, then a 16-bit value kept beside them). Only the
// fields below are read; every other byte is carried along unchanged.
struct SignalSettings {
    std::array<uint8_t, 32> bytes {};
    uint16_t extra = 0;

    int32_t sampleRate() const;
    void setSampleRate(int32_t rate);
    // The configuration key "turn off codec hipass".
    bool codecHighPassOff() const { return bytes[8] != 0; }
    void setCodecHighPassOff(bool off) { bytes[8] = off ? 1 : 0; }
    // Channels 0..3.
    bool acChannel(int channel) const { return bytes[21 + channel] != 0; }
    void setAcChannel(int channel, bool on) { bytes[21 + channel] = on ? 1 : 0; }
    bool dcChannel(int channel) const { return bytes[25 + channel] != 0; }
    void setDcChannel(int channel, bool on) { bytes[25 + channel] = on ? 1 : 0; }
    bool speedChannel() const { return bytes[29] != 0; }
    void setSpeedChannel(bool on) { bytes[29] = on ? 1 : 0; }

    // The same settings as the record format keeps them: rate, the codec byte, the channel
    // enables and the trailing word (bytes 30 and 31 and the 16-bit value).
    void copyTo(k6200::RecordSettings& settings) const;
    // The settings a record format keeps, as a source takes them.
    static SignalSettings from(const k6200::RecordSettings& settings);
};
