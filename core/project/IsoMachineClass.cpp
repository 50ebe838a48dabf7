/*
 * Picks vibration zone limits from a channel's machine group and foundation, and stores the two as
 * a block or packed into one byte. The limits are not stored but looked up at each call.
 */
#include "core/project/IsoMachineClass.h"

#include "core/stream/Block.h"

namespace k6200 {

namespace {

struct ZoneLimits {
    double ab;
    double bc;
    double cd;
};

// Groups 1 and 3 are the large machines; every other group, the undefined one included,
// takes the stricter limits of groups 2 and 4.
ZoneLimits zoneLimits(const IsoMachineClass& iso)
{
    bool large = iso.group == 1 || iso.group == 3;
    // Any foundation value other than 0 counts as flexible.
    bool flexible = iso.foundation != 0;
    if (large) {
        return flexible ? ZoneLimits { 3.5, 7.1, 11.0 } : ZoneLimits { 2.3, 4.5, 7.1 };
    }
    return flexible ? ZoneLimits { 2.3, 4.5, 7.1 } : ZoneLimits { 1.4, 2.8, 4.5 };
}

} // namespace

bool IsoMachineClass::write(Stream& stream) const
{
    BlockWriter writer;
    return writer.begin(stream, blockSize()) && stream.writeU8(group) && stream.writeU8(foundation) && writer.end();
}

bool IsoMachineClass::read(Stream& stream)
{
    *this = IsoMachineClass();
    BlockReader reader;
    return reader.begin(stream) && reader.readU8(group) && reader.readU8(foundation) && reader.end();
}

uint8_t IsoMachineClass::pack() const
{
    // Group 2 on a flexible foundation gives 2 + 64 = 66, and unpack turns 66 back into 2 and 1.
    return static_cast<uint8_t>(group | (foundation << 6));
}

void IsoMachineClass::unpack(uint8_t packed)
{
    group = packed & 63;
    // Six bits can hold up to 63, so numbers above 4 become the undefined group.
    if (group > 4) {
        group = 0;
    }
    foundation = (packed >> 6) & 1;
}

double IsoMachineClass::zoneLimitAB() const
{
    return zoneLimits(*this).ab;
}

double IsoMachineClass::zoneLimitBC() const
{
    return zoneLimits(*this).bc;
}

double IsoMachineClass::zoneLimitCD() const
{
    return zoneLimits(*this).cd;
}

} // namespace k6200
