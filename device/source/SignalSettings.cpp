#include "device/source/SignalSettings.h"

#include "core/stream/LittleEndian.h"

int32_t SignalSettings::sampleRate() const
{
    return static_cast<int32_t>(k6200::loadU32LE(&bytes[4]));
}

void SignalSettings::setSampleRate(int32_t rate)
{
    const auto raw = static_cast<uint32_t>(rate);
    for (int i = 0; i < 4; ++i) {
        bytes[4 + i] = static_cast<uint8_t>(raw >> (8 * i));
    }
}

void SignalSettings::copyTo(k6200::RecordSettings& settings) const
{
    settings.samplingRate = static_cast<uint32_t>(sampleRate());
    settings.flag = bytes[8];
    for (int c = 0; c < 4; ++c) {
        settings.acEnable[c] = bytes[21 + c];
        settings.dcEnable[c] = bytes[25 + c];
    }
    settings.tachoEnable = bytes[29];
    settings.word = bytes[30] | (uint32_t(bytes[31]) << 8) | (uint32_t(extra) << 16);
}
