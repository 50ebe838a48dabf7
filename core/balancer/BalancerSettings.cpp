/*
 * Saves, loads and compares the settings of a balancing job and derives the number of correction
 * planes from the rotor arrangement. Writing and reading list the fields in one shared order, and
 * both pass the two direction words through the same filter, so a loaded job holds what a saved
 * one would. Saving changes the object, as it stamps the current time into it.
 */
#include "core/balancer/BalancerSettings.h"

#include "core/project/FileTimeField.h"
#include "core/stream/Block.h"

namespace k6200 {

namespace {

// Direction words of 2 and more are not directions: they are stored and read as 0.
int32_t storedDirection(int32_t value)
{
    // 2 becomes 0, while 0, 1 and negative values pass unchanged.
    return value >= 2 ? 0 : value;
}

} // namespace

// Returns a reference to one shared object, so an assignment through it changes the start value of
// every later read. Being local to the function, it is constructed at the first call, whatever the
// order of static initialization.
Unit& balancerDefaultSpeedUnit()
{
    static Unit unit { UnitRpm };
    return unit;
}

bool BalancerSettings::write(Stream& stream)
{
    time = fileTimeNow();
    BlockWriter writer;
    return writer.begin(stream, blockSize()) && stream.writeI32(rotorArrangement)
        && stream.writeI32(storedDirection(rotation)) && stream.writeI32(storedDirection(viewSide))
        && stream.writeU32(measMode) && stream.writeU32(detector) && stream.writeU8(rateCode)
        && stream.writeDouble(nominalSpeed) && stream.writeU8(bladeCount) && stream.writeU8(averageCount)
        && vibrationUnit.write(stream) && speedUnit.write(stream) && massUnit.write(stream)
        && stream.writeDouble(rotorMass) && stream.writeDouble(correctionRadius) && stream.writeU8(trialMassKept)
        && stream.writeDouble(qualityGrade) && stream.writeU8(massRemoval) && writeFileTime(stream, time)
        && writer.end();
}

bool BalancerSettings::read(Stream& stream)
{
    *this = BalancerSettings();
    // Must follow the reset, which sets rpm, and precede the reading, so that a block that ends
    // before its speed unit keeps this one.
    speedUnit = balancerDefaultSpeedUnit();
    BlockReader reader;
    const bool ok = reader.begin(stream) && reader.readI32(rotorArrangement) && reader.readI32(rotation)
        && reader.readI32(viewSide) && reader.readU32(measMode) && reader.readU32(detector) && reader.readU8(rateCode)
        && reader.readDouble(nominalSpeed) && reader.readU8(bladeCount) && reader.readU8(averageCount)
        && reader.readRecord(vibrationUnit) && reader.readRecord(speedUnit) && reader.readRecord(massUnit)
        && reader.readDouble(rotorMass) && reader.readDouble(correctionRadius) && reader.readU8(trialMassKept)
        && reader.readDouble(qualityGrade) && reader.readU8(massRemoval) && readFileTime(reader, time) && reader.end();
    // Done even after a failed read, so the directions in memory are filtered in either case.
    rotation = storedDirection(rotation);
    viewSide = storedDirection(viewSide);
    return ok;
}

// The time of the last write counts too: equal settings saved at different moments differ. The
// doubles are compared exactly, without tolerance.
bool BalancerSettings::equals(const BalancerSettings& other) const
{
    return rotorArrangement == other.rotorArrangement && rotation == other.rotation && viewSide == other.viewSide
        && measMode == other.measMode && detector == other.detector && rateCode == other.rateCode
        && nominalSpeed == other.nominalSpeed && bladeCount == other.bladeCount && averageCount == other.averageCount
        && vibrationUnit == other.vibrationUnit && speedUnit == other.speedUnit && massUnit == other.massUnit
        && rotorMass == other.rotorMass && correctionRadius == other.correctionRadius
        && trialMassKept == other.trialMassKept && qualityGrade == other.qualityGrade
        && massRemoval == other.massRemoval && fileTimeEqual(time, other.time);
}

uint32_t BalancerSettings::getPlaneCount() const
{
    // Unknown codes from a file fall to the default, so the answer is never 0 and may serve as a
    // divisor and as the row length of the run table.
    switch (rotorArrangement) {
    case InsideRotorOnePlane:
    case OverhungRotorOnePlane:
    case UndefinedOnePlane:
        return 1;
    default:
        return 2;
    }
}

bool BalancerSettings::needsViewSide() const
{
    return rotorArrangement == InsideRotorOnePlane || rotorArrangement == OverhungRotorOnePlane
        || rotorArrangement == OverhungRotorTwoPlanes;
}

} // namespace k6200
