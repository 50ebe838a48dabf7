/*
 * Reads and changes the calibration constants in place in the raw byte array, so a block read from
 * the unit can go back with its other bytes intact. Each accessor works out a byte position from a
 * field's base and the channel, and the float ones share one big-endian load and store pair. The
 * setters leave the check byte stale; writeVerified() seals its own copy before it passes the
 * bytes to the callbacks.
 */
#include "module/selftest/model/DeviceConfigBlock.h"

#include <bit>

namespace {

constexpr size_t acFactorAt = 10;
constexpr size_t dcFactorAt = 50;
constexpr size_t dcOffsetAt = 66;
constexpr size_t batteryFactorAt = 75;
// Serves both as the index of the check byte and as the number of bytes it covers.
constexpr size_t checkAt = 527;

float loadFloatBE(const uint8_t* at)
{
    const uint32_t word = (uint32_t(at[0]) << 24) | (uint32_t(at[1]) << 16) | (uint32_t(at[2]) << 8) | at[3];
    return std::bit_cast<float>(word);
}

void storeFloatBE(uint8_t* at, float value)
{
    const auto word = std::bit_cast<uint32_t>(value);
    at[0] = static_cast<uint8_t>(word >> 24);
    at[1] = static_cast<uint8_t>(word >> 16);
    at[2] = static_cast<uint8_t>(word >> 8);
    at[3] = static_cast<uint8_t>(word);
}

} // namespace

// The channel is not checked, so it must be 0 to 3: channel 3 takes bytes 22 to 25.
float DeviceConfigBlock::acFactor(int channel) const { return loadFloatBE(bytes.data() + acFactorAt + 4 * channel); }
void DeviceConfigBlock::setAcFactor(int channel, float factor) { storeFloatBE(bytes.data() + acFactorAt + 4 * channel, factor); }
float DeviceConfigBlock::dcFactor(int channel) const { return loadFloatBE(bytes.data() + dcFactorAt + 4 * channel); }
void DeviceConfigBlock::setDcFactor(int channel, float factor) { storeFloatBE(bytes.data() + dcFactorAt + 4 * channel, factor); }

int16_t DeviceConfigBlock::dcOffset(int channel) const
{
    const uint8_t* at = bytes.data() + dcOffsetAt + 2 * channel;
    // The cast restores the sign: bytes FD 59 make 64857, which becomes -679.
    return static_cast<int16_t>((at[0] << 8) | at[1]);
}

void DeviceConfigBlock::setDcOffset(int channel, int16_t counts)
{
    uint8_t* at = bytes.data() + dcOffsetAt + 2 * channel;
    const auto word = static_cast<uint16_t>(counts);
    at[0] = static_cast<uint8_t>(word >> 8);
    at[1] = static_cast<uint8_t>(word);
}

float DeviceConfigBlock::batteryFactor() const { return loadFloatBE(bytes.data() + batteryFactorAt); }
void DeviceConfigBlock::setBatteryFactor(float factor) { storeFloatBE(bytes.data() + batteryFactorAt, factor); }

void DeviceConfigBlock::seal()
{
    uint8_t check = 0;
    for (size_t i = 0; i < checkAt; ++i) {
        check ^= bytes[i];
    }
    bytes[checkAt] = check;
}

ConfigWrite writeVerified(DeviceConfigBlock block, const std::function<bool(const uint8_t*)>& write,
    const std::function<bool(uint8_t*)>& read)
{
    // Seals the copy taken by value; the caller's block keeps its old check byte.
    block.seal();
    if (!write(block.bytes.data())) {
        return ConfigWrite::WriteFailed;
    }
    DeviceConfigBlock back;
    if (!read(back.bytes.data())) {
        return ConfigWrite::ReadBackFailed;
    }
    return back.bytes == block.bytes ? ConfigWrite::Written : ConfigWrite::VerifyFailed;
}
