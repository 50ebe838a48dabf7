#pragma once

// The records of a balancing job's file: the measuring channel of each correction plane, and one
// record per plane and run with the measured vector, the computed correction and, in the trial
// runs, the influence coefficient of the trial mass.

#include <cstdint>

#include "core/units/Unit.h"
#include "core/util/FileTime.h"
#include "core/util/NoValue.h"

namespace k6200 {

class Stream;

struct BalancerPlaneEntry {
    static constexpr uint32_t blockBytes = 5;

    uint8_t channel = 0;

    uint32_t blockSize() const { return blockBytes; }
    bool write(Stream& stream) const;
    bool read(Stream& stream);
    bool equals(const BalancerPlaneEntry& other) const { return channel == other.channel; }
};

// The effect of a trial mass on one plane, in mm/s per kg (RMS).
struct InfluenceCoefficient {
    static constexpr uint32_t blockBytes = Unit::blockBytes + 24;

    double amplitude = kNoValue;
    double phase = kNoValue; // degrees
    Unit unit { UnitMetrePerSecond, PrefixMilli };
    uint32_t detector = 0;

    uint32_t blockSize() const { return blockBytes; }
    bool write(Stream& stream) const;
    bool read(Stream& stream);
};

struct BalancerRun {
    static constexpr uint32_t blockBytes = 4 * Unit::blockBytes + 109;

    // Status bits: a record with any of them is neither complete nor used for computing.
    enum Status : uint8_t {
        MissingData = 0x01,
        SpeedOutOfTolerance = 0x02,
        NoTrialMass = 0x04,
        SmallTrialEffect = 0x08, // also the one warning bit, for an effect below 20 %
        NoSolution = 0x20,
        BadMeasurement = 0x40,
    };

    uint8_t status = 0;
    uint8_t warnings = 0;
    uint8_t manual = 0; // 1: the values were typed in
    FILETIME time {};
    uint32_t trimFlag = 0;
    uint32_t kindCode = 0; // 1 initial, 2 trial, 3 first correction run; a trim run's number
    uint32_t detector = 0;
    uint8_t plane = 0;
    uint8_t channel = 0;
    Unit vibrationUnit { UnitMetrePerSecond, PrefixMilli };
    Unit speedUnit { UnitRpm };
    Unit massUnit { UnitGram };
    double amplitude = kNoValue;
    double phase = kNoValue; // degrees
    double speed = kNoValue;
    // The correction of this plane after this run; in run 0 the plane's trial mass.
    double mass = kNoValue;
    double angle = kNoValue;
    // The correction when the trial mass stays mounted.
    double massTrialKept = kNoValue;
    double angleTrialKept = kNoValue;
    InfluenceCoefficient coefficient;

    uint32_t blockSize() const { return blockBytes; }
    bool write(Stream& stream) const;
    bool read(Stream& stream);

    // Status, warnings and every measured and computed value.
    void clear();
    void clearResults();
    // Turns the warnings into status bits and drops the results.
    void rejectWarnings();

    // Stored in mm/s per kg, RMS.
    void setCoefficient(double coefficientAmplitude, double coefficientPhase);
    void clearCoefficient();
    void getCoefficient(double& coefficientAmplitude, double& coefficientPhase) const;
};

} // namespace k6200
