/*
 * Stores a channel's bearing as a block and derives its defect factors. The setters choose the
 * source and fill the bearing record; the factor methods return the entered values when the
 * record's flag says so, and otherwise compute them from its geometry.
 */
#include "core/project/BearingSetting.h"

#include <cmath>
#include <cwchar>

#include "core/stream/Block.h"
#include "core/util/Polar.h"

namespace k6200 {

bool BearingSetting::write(Stream& stream) const
{
    BlockWriter writer;
    return writer.begin(stream, blockSize()) && stream.writeU8(source) && stream.writeU8(outerRingRotates)
        && bearing.write(stream) && writer.end();
}

// Starts from the defaults, so a read that fails midway leaves them in the fields not reached. The
// order must match write.
bool BearingSetting::read(Stream& stream)
{
    *this = BearingSetting();
    BlockReader reader;
    return reader.begin(stream) && reader.readU8(source) && reader.readU8(outerRingRotates)
        && reader.readRecord(bearing) && reader.end();
}

bool BearingSetting::equals(const BearingSetting& other) const
{
    return source == other.source && outerRingRotates == other.outerRingRotates && bearing.equals(other.bearing);
}

void BearingSetting::setNone()
{
    source = NoBearing;
    bearing = BearingRecord::emptyRecord();
}

void BearingSetting::setRecord(const BearingRecord* record)
{
    if (!record || record->name[0] == L'\0') {
        setNone();
        return;
    }
    bearing = *record;
    source = FromDatabase;
}

void BearingSetting::setGeometry(const BearingRecord* record)
{
    if (!record) {
        setNone();
        return;
    }
    source = GeometryOnly;
    bearing.number = 0;
    // Clearing the flags drops the entered-factors mark, so the factors are computed from the
    // copied geometry and the zeros below are not returned.
    bearing.flags = 0;
    bearing.elements = record->elements;
    bearing.ballDiameter = record->ballDiameter;
    bearing.pitchDiameter = record->pitchDiameter;
    bearing.contactAngle = record->contactAngle;
    bearing.ftf = 0.0;
    bearing.bsf = 0.0;
    bearing.bpfo = 0.0;
    bearing.bpfi = 0.0;
}

bool BearingSetting::sameBearing(const BearingSetting& other) const
{
    if (source != other.source) {
        return false;
    }
    // Database bearings are told apart by name alone; for the other sources an equal source is
    // enough.
    return source != FromDatabase || std::wcscmp(bearing.name, other.bearing.name) == 0;
}

bool BearingSetting::usesEnteredFactors() const
{
    return (bearing.flags & BearingRecord::flagEnteredFactors) != 0;
}

double BearingSetting::geometryRatio() const
{
    return bearing.ballDiameter / bearing.pitchDiameter * std::cos(bearing.contactAngle / degreesPerRadian);
}

double BearingSetting::ftf() const
{
    if (usesEnteredFactors()) {
        return bearing.ftf;
    }
    double k = geometryRatio();
    // With a ball of 10, a pitch of 50 and angle 0, k is 0.2: the cage factor is 0.4, or 0.6 when
    // the outer ring rotates.
    return outerRingRotates == 1 ? 0.5 * (1.0 + k) : 0.5 * (1.0 - k);
}

double BearingSetting::bsf() const
{
    if (usesEnteredFactors()) {
        return bearing.bsf;
    }
    double k = geometryRatio();
    // The same sizes give 0.96 x 25 / 10 = 2.4.
    return (1.0 - k * k) * (bearing.pitchDiameter * 0.5) / bearing.ballDiameter;
}

double BearingSetting::bpfo() const
{
    if (usesEnteredFactors()) {
        return bearing.bpfo;
    }
    // Eight elements at a ratio of 0.2 give 3.2 here and 4.8 in bpfi; the two add up to the
    // element count.
    return bearing.elements * 0.5 * (1.0 - geometryRatio());
}

double BearingSetting::bpfi() const
{
    if (usesEnteredFactors()) {
        return bearing.bpfi;
    }
    return bearing.elements * 0.5 * (1.0 + geometryRatio());
}

} // namespace k6200
