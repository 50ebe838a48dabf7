#pragma once

// The settings of one balancing job: rotor arrangement, direction, display detector and units,
// nominal speed, blades, rotor data for the trial-mass estimate and the quality grade, and
// whether corrections are added or removed.

#include <cstdint>

#include "core/units/Unit.h"
#include "core/util/FileTime.h"

namespace k6200 {

class Stream;

// Rotor arrangements: the picture of the rotor and the number of correction planes.
enum RotorArrangement : int32_t {
    InsideRotorOnePlane = 0,
    OverhungRotorOnePlane = 1,
    InsideRotorTwoPlanes = 2,
    TwoOutsideRotors = 3,
    UndefinedOnePlane = 4,
    UndefinedTwoPlanes = 5,
    OverhungRotorTwoPlanes = 6,
};

// The speed unit that new and short settings blocks start with; it follows the display speed unit.
Unit& balancerDefaultSpeedUnit();

struct BalancerSettings {
    static constexpr uint32_t blockBytes = 3 * Unit::blockBytes + 69;

    int32_t rotorArrangement = UndefinedOnePlane;
    int32_t rotation = 0; // 0 clockwise, 1 counter-clockwise
    int32_t viewSide = 0; // 0 from the right, 1 from the left; only where needsViewSide holds
    uint32_t measMode = 1; // 0 online meter, 1 single
    uint32_t detector = 0; // of the displayed values: 0 RMS, 1 0-P, 2 P-P
    uint8_t rateCode = 0; // resolution: the code of rateDivisorFromCode
    double nominalSpeed = 0.0; // Hz
    uint8_t bladeCount = 0; // 0: no blades
    uint8_t averageCount = 1; // 0 and 1: no averaging
    Unit vibrationUnit { UnitMetrePerSecond, PrefixMilli };
    Unit speedUnit { UnitRpm };
    Unit massUnit { UnitGram };
    double rotorMass = 0.0; // kg
    double correctionRadius = 0.0; // mm
    uint8_t trialMassKept = 0; // 1: plane 1's trial mass stays on during plane 2's trial run
    double qualityGrade = 0.0; // mm/s
    uint8_t massRemoval = 0; // 1: corrections are made by removing material
    FILETIME time {}; // local time of the last write

    uint32_t blockSize() const { return blockBytes; }
    // Stamps the time, then writes the block.
    bool write(Stream& stream);
    // Over the defaults with the current display speed unit.
    bool read(Stream& stream);
    bool equals(const BalancerSettings& other) const;

    // 1 for the one-plane arrangements (0, 1, 4), 2 for every other code.
    uint32_t getPlaneCount() const;
    bool needsViewSide() const;
};

} // namespace k6200
