/*
 * Stores and restores a balancing job's records as blocks of fixed size, and keeps the fields of a
 * run consistent when it is emptied, rejected or given a coefficient. Each write and its read name
 * the same fields in the same order, and that order is the file format. The reads start from a
 * default object and stop at the first failure, so fields after that point hold defaults. An
 * absent value is kNoValue, and emptying a run relies on that to make it incomplete.
 */
#include "core/balancer/BalancerRun.h"

#include "core/project/FileTimeField.h"
#include "core/stream/Block.h"

namespace k6200 {

bool BalancerPlaneEntry::write(Stream& stream) const
{
    BlockWriter writer;
    return writer.begin(stream, blockSize()) && stream.writeU8(channel) && writer.end();
}

bool BalancerPlaneEntry::read(Stream& stream)
{
    *this = BalancerPlaneEntry();
    BlockReader reader;
    return reader.begin(stream) && reader.readU8(channel) && reader.end();
}

// The 24 bytes in blockBytes beside the unit are two doubles, the detector word and 4 more for the
// block itself, just as a plane entry takes 5 bytes for its one channel byte.
bool InfluenceCoefficient::write(Stream& stream) const
{
    BlockWriter writer;
    return writer.begin(stream, blockSize()) && stream.writeDouble(amplitude) && stream.writeDouble(phase)
        && unit.write(stream) && stream.writeU32(detector) && writer.end();
}

bool InfluenceCoefficient::read(Stream& stream)
{
    *this = InfluenceCoefficient();
    BlockReader reader;
    return reader.begin(stream) && reader.readDouble(amplitude) && reader.readDouble(phase) && reader.readRecord(unit)
        && reader.readU32(detector) && reader.end();
}

// A field added here must also be added to read and to blockBytes. The 109 there is 25 bytes up to
// channel, 56 for the seven doubles, 24 for the coefficient's own part and 4 for the block; the
// four units are counted apart.
bool BalancerRun::write(Stream& stream) const
{
    BlockWriter writer;
    return writer.begin(stream, blockSize()) && stream.writeU8(status) && stream.writeU8(warnings)
        && stream.writeU8(manual) && writeFileTime(stream, time) && stream.writeU32(trimFlag)
        && stream.writeU32(kindCode) && stream.writeU32(detector) && stream.writeU8(plane) && stream.writeU8(channel)
        && vibrationUnit.write(stream) && speedUnit.write(stream) && massUnit.write(stream)
        && stream.writeDouble(amplitude) && stream.writeDouble(phase) && stream.writeDouble(speed)
        && stream.writeDouble(mass) && stream.writeDouble(angle) && stream.writeDouble(massTrialKept)
        && stream.writeDouble(angleTrialKept) && coefficient.write(stream) && writer.end();
}

bool BalancerRun::read(Stream& stream)
{
    *this = BalancerRun();
    BlockReader reader;
    return reader.begin(stream) && reader.readU8(status) && reader.readU8(warnings) && reader.readU8(manual)
        && readFileTime(reader, time) && reader.readU32(trimFlag) && reader.readU32(kindCode)
        && reader.readU32(detector) && reader.readU8(plane) && reader.readU8(channel)
        && reader.readRecord(vibrationUnit) && reader.readRecord(speedUnit) && reader.readRecord(massUnit)
        && reader.readDouble(amplitude) && reader.readDouble(phase) && reader.readDouble(speed)
        && reader.readDouble(mass) && reader.readDouble(angle) && reader.readDouble(massTrialKept)
        && reader.readDouble(angleTrialKept) && reader.readRecord(coefficient) && reader.end();
}

// Units, detector, plane, channel, time, manual and kind stay. The status becomes 0, yet the run
// is not complete, since its values are missing.
void BalancerRun::clear()
{
    status = 0;
    warnings = 0;
    amplitude = kNoValue;
    phase = kNoValue;
    speed = kNoValue;
    clearResults();
    coefficient.amplitude = kNoValue;
    coefficient.phase = kNoValue;
}

// In run 0 this also drops the plane's trial mass, which is kept in mass.
void BalancerRun::clearResults()
{
    mass = kNoValue;
    angle = kNoValue;
    massTrialKept = kNoValue;
    angleTrialKept = kNoValue;
}

void BalancerRun::rejectWarnings()
{
    if (warnings == 0) {
        return;
    }
    // Warnings use the same bit values as the status, so 0x08 as a warning becomes
    // SmallTrialEffect as a status. The coefficient stays stored but is no longer used, because
    // users of it ask for status 0.
    status |= warnings;
    warnings = 0;
    clearResults();
}

void BalancerRun::setCoefficient(double coefficientAmplitude, double coefficientPhase)
{
    // Resetting the whole block first restores unit and detector to mm/s RMS; a record fresh from
    // addRun carries no unit there.
    coefficient = InfluenceCoefficient();
    coefficient.amplitude = coefficientAmplitude;
    coefficient.phase = coefficientPhase;
}

void BalancerRun::clearCoefficient()
{
    coefficient = InfluenceCoefficient();
}

void BalancerRun::getCoefficient(double& coefficientAmplitude, double& coefficientPhase) const
{
    coefficientAmplitude = coefficient.amplitude;
    coefficientPhase = coefficient.phase;
}

} // namespace k6200
