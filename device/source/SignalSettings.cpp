/*
 * Translates between the packed settings bytes of a source and the settings a record keeps.
 * Numbers wider than a byte lie little-endian in the array, some at odd offsets, so they are
 * stored and loaded bytewise by position instead of through a struct.
 */
#include "device/source/SignalSettings.h"

#include "core/stream/LittleEndian.h"

int32_t SignalSettings::sampleRate() const
{
    return static_cast<int32_t>(k6200::loadU32LE(&bytes[4]));
}

void SignalSettings::setSampleRate(int32_t rate)
{
    k6200::storeU32LE(&bytes[4], static_cast<uint32_t>(rate));
}

// The block size and channel counts that from stores at bytes 0, 9, 13 and 17 are not copied back
// here.
void SignalSettings::copyTo(k6200::RecordSettings& settings) const
{
    settings.samplingRate = static_cast<uint32_t>(sampleRate());
    settings.flag = bytes[8];
    for (int c = 0; c < 4; ++c) {
        settings.acEnable[c] = bytes[21 + c];
        settings.dcEnable[c] = bytes[25 + c];
    }
    settings.tachoEnable = bytes[29];
    // Bytes 30 and 31 are the low half and extra the high half: 1, 2 and 3 give 0x00030201.
    settings.group = bytes[30] | (uint32_t(bytes[31]) << 8) | (uint32_t(extra) << 16);
}

SignalSettings SignalSettings::from(const k6200::RecordSettings& settings)
{
    SignalSettings result;
    k6200::storeU32LE(&result.bytes[0], settings.blockSize());
    result.setSampleRate(static_cast<int32_t>(settings.samplingRate));
    result.bytes[8] = settings.flag;
    k6200::storeU32LE(&result.bytes[9], settings.acChannelCount);
    k6200::storeU32LE(&result.bytes[13], settings.dcChannelCount);
    k6200::storeU32LE(&result.bytes[17], settings.tachoChannelCount);
    for (int c = 0; c < 4; ++c) {
        result.bytes[21 + c] = settings.acEnable[c];
        result.bytes[25 + c] = settings.dcEnable[c];
    }
    result.bytes[29] = settings.tachoEnable;
    result.bytes[30] = static_cast<uint8_t>(settings.group);
    result.bytes[31] = static_cast<uint8_t>(settings.group >> 8);
    result.extra = static_cast<uint16_t>(settings.group >> 16);
    return result;
}
