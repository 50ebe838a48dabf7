// The unit's configuration block as the calibration pages take it: the unit's answers (the access
// answer, then the 528-byte block) are the first part of the input, the channels' readings that the
// pages evaluate into the block's constants the second (a flag byte and a double each). What the
// pages store must be written and read back whole.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "device/usb/SignalSourceHw.h"
#include "fuzz/FuzzBridge.h"
#include "fuzz/FuzzTarget.h"
#include "module/selftest/model/CalibConstants.h"
#include "module/selftest/model/DeviceConfigBlock.h"

namespace {

using namespace calibConstants;

// Readings of the four channels from the bytes at offset, as many as there are.
Readings readingsAt(fuzz::Input bytes, size_t& offset)
{
    Readings readings {};
    for (Reading& reading : readings) {
        if (offset + 1 + sizeof(double) > bytes.size()) {
            break;
        }
        reading.complete = (bytes[offset] & 1) != 0;
        std::memcpy(&reading.value, bytes.data() + offset + 1, sizeof(double));
        offset += 1 + sizeof(double);
    }
    return readings;
}

void run(fuzz::Input input)
{
    const auto parts = fuzz::splitParts(input, 2);
    fuzz::FuzzBridge bridge(parts[0]);
    DeviceConfigBlock block;
    {
        SignalSourceHw source(bridge, bridge.units());
        const bool read = source.readConfigBlock(block.bytes.data());
        source.closeDevice();
        if (!read) {
            return;
        }
    }
    size_t offset = 0;
    const bool monitoring = !parts[1].empty() && (parts[1][0] & 1) != 0;
    offset += parts[1].empty() ? 0 : 1;
    for (const ConstantSet set : { ConstantSet::Ac, ConstantSet::Dc, ConstantSet::Battery }) {
        resetToDefaults(block, set, L"AC");
    }
    const Range range;
    evaluateFactors(block, FactorKind::Ac, L"AC", readingsAt(parts[1], offset), 1.0, range, monitoring);
    evaluateFactors(block, FactorKind::Dc, L"DC", readingsAt(parts[1], offset), 10.0, range, monitoring);
    evaluateOffsets(block, L"DC", readingsAt(parts[1], offset), range, monitoring);
    evaluateBattery(block, readingsAt(parts[1], offset)[0], 12.0, range);

    DeviceConfigBlock unit;
    const auto write = [&unit](const uint8_t* bytes) {
        std::memcpy(unit.bytes.data(), bytes, DeviceConfigBlock::byteCount);
        return true;
    };
    const auto readBack = [&unit](uint8_t* bytes) {
        std::memcpy(bytes, unit.bytes.data(), DeviceConfigBlock::byteCount);
        return true;
    };
    if (writeVerified(block, write, readBack) != ConfigWrite::Written) {
        std::fprintf(stderr, "a configuration block does not read back as it was written\n");
        std::abort();
    }
}

const fuzz::Registration registration("UnitConfig", run);

} // namespace
