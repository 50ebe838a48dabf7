/*
 * Converts the result between its fields and a packed byte image, and derives its bars. write and
 * read spell out the same offsets separately, so a change to one needs the same change in the
 * other. computeBars works on the fields alone, so it has to run before write if the image is to
 * hold current bars.
 */
#include "signal/morav/MoravRecord.h"

#include "core/util/NoValue.h"
#include "signal/morav/MoravRules.h"

#include <bit>
#include <cstddef>

namespace {

void putDouble(MoravRecord::Bytes& out, size_t offset, double value)
{
    const auto bits = std::bit_cast<uint64_t>(value);
    // Shifts work on the value, not on memory, so the lowest byte comes first whatever the host's
    // byte order, and offsets such as 22 need no alignment.
    for (size_t b = 0; b < 8; ++b) {
        out[offset + b] = static_cast<uint8_t>(bits >> (8 * b));
    }
}

double getDouble(const MoravRecord::Bytes& in, size_t offset)
{
    uint64_t bits = 0;
    for (size_t b = 0; b < 8; ++b) {
        bits |= uint64_t { in[offset + b] } << (8 * b);
    }
    return std::bit_cast<double>(bits);
}

} // namespace

MoravRecord::MoravRecord()
    : reserved(kNoValue)
{
}

void MoravRecord::write(Bytes& out) const
{
    putDouble(out, 0, value2);
    putDouble(out, 8, value1);
    out[16] = barValue1;
    out[17] = barValue2;
    out[18] = barUnbalance;
    // Looseness precedes misalignment among the bars, unlike among the doubles from offset 38 on.
    out[19] = barLooseness;
    out[20] = barMisalignment;
    out[21] = barOther;
    putDouble(out, 22, limit1);
    putDouble(out, 30, limit2);
    putDouble(out, 38, unbalance);
    putDouble(out, 46, misalignment);
    putDouble(out, 54, looseness);
    putDouble(out, 62, other);
    putDouble(out, 70, reserved);
    out[78] = reservedByte;
}

MoravRecord MoravRecord::read(const Bytes& in)
{
    MoravRecord record;
    record.value2 = getDouble(in, 0);
    record.value1 = getDouble(in, 8);
    record.barValue1 = in[16];
    record.barValue2 = in[17];
    record.barUnbalance = in[18];
    record.barLooseness = in[19];
    record.barMisalignment = in[20];
    record.barOther = in[21];
    record.limit1 = getDouble(in, 22);
    record.limit2 = getDouble(in, 30);
    record.unbalance = getDouble(in, 38);
    record.misalignment = getDouble(in, 46);
    record.looseness = getDouble(in, 54);
    record.other = getDouble(in, 62);
    record.reserved = getDouble(in, 70);
    record.reservedByte = in[78];
    return record;
}

void MoravRecord::computeBars()
{
    // Both limits must be set beforehand. With limit1 = 1.0 the full scale is 3.0, and an
    // unbalance of 0.5 gives 42.
    const double fullVelocity = 3.0 * limit1;
    const double fullAcceleration = 3.0 * limit2;
    barValue1 = moravBar(value1, fullVelocity);
    barValue2 = moravBar(value2, fullAcceleration);
    barUnbalance = moravBar(unbalance, fullVelocity);
    barMisalignment = moravBar(misalignment, fullVelocity);
    barLooseness = moravBar(looseness, fullVelocity);
    barOther = moravBar(other, fullVelocity);
}
