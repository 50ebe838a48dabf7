// The values ProjectBalancer answers in the user's display units: vectors, trial masses,
// corrections, coefficients and the results of a balancing job.

#include <cmath>
#include <limits>
#include <numbers>

#include "core/balancer/BalancerValues.h"
#include "core/balancer/PlaneRunVectors.h"
#include "core/balancer/ProjectBalancer.h"
#include "core/units/UnitConversion.h"
#include "core/util/NoValueMath.h"
#include "core/util/Polar.h"

namespace k6200 {

namespace {

// These targets are named objects because the conversions take the units by address.
const Unit kilogram(UnitGram, PrefixKilo);
const Unit millimetresPerSecond(UnitMetrePerSecond, PrefixMilli);
const uint32_t coefficientDetector = DetectorRms;

void setNoValues(double& a, double& b)
{
    a = kNoValue;
    b = kNoValue;
}

} // namespace

// Converts the record's vector from the units and detector it was stored with to those of the
// settings, so a record stays right after the display units change. The status is not looked at: a
// flagged run still shows its values. Without a record all three outputs are kNoValue.
bool ProjectBalancer::getDisplayVector(int32_t k, uint32_t plane, double& amplitude, double& phase, double& speed) const
{
    const BalancerRun* run = getRecord(k, plane);
    if (run == nullptr) {
        setNoValues(amplitude, phase);
        speed = kNoValue;
        return false;
    }
    const AmplitudePhaseUnits units { &run->vibrationUnit, &settings_.vibrationUnit, &run->speedUnit,
        &settings_.speedUnit, &run->detector, &settings_.detector };
    AmplitudePhase shown {};
    const bool converted = convertAmplitudePhase({ run->amplitude, run->phase, run->speed }, shown, units);
    amplitude = shown.amplitude;
    phase = shown.phase;
    speed = shown.frequency;
    return converted;
}

bool ProjectBalancer::getValidDisplayVector(
    int32_t k, uint32_t plane, double& amplitude, double& phase, double& speed) const
{
    const bool converted = getDisplayVector(k, plane, amplitude, phase, speed);
    // getDisplayVector answers true only when the record exists, so the dereference after &&
    // cannot meet a null pointer.
    return converted && isMeasurementValid(*getRecord(k, plane));
}

// On failure this answers zeros, not kNoValue: a caller that needs to tell "no vector" from a
// vector of length 0 must check the return value.
bool ProjectBalancer::getComplexVectorWithSpeed(
    int32_t k, uint32_t plane, std::complex<double>& vector, double& speed) const
{
    double amplitude = 0.0;
    double phase = 0.0;
    if (!getValidDisplayVector(k, plane, amplitude, phase, speed)) {
        vector = 0.0;
        speed = 0.0;
        return false;
    }
    vector = polarToComplex(amplitude, phase);
    return true;
}

// The first plane that cannot be converted ends the search with false; amplitude then holds the
// maximum of the planes before it only.
bool ProjectBalancer::getMaxAmplitude(int32_t k, double& amplitude) const
{
    amplitude = 0.0;
    for (uint32_t plane = 0; plane < planeCount(); ++plane) {
        double shown = 0.0;
        double phase = 0.0;
        double speed = 0.0;
        if (!getDisplayVector(k, plane, shown, phase, speed)) {
            return false;
        }
        maxIgnoringNoValue(amplitude, shown);
    }
    return true;
}

// Run 0 has no correction of its own, so its mass field carries the plane's trial mass.
bool ProjectBalancer::getTrialMass(uint32_t plane, double& mass) const
{
    const BalancerRun* run = getRecord(0, plane);
    mass = kNoValue;
    return run != nullptr && convertUnitValue(run->mass, mass, &run->massUnit, &settings_.massUnit);
}

bool ProjectBalancer::getTrialMassKg(uint32_t plane, double& mass) const
{
    const BalancerRun* run = getRecord(0, plane);
    mass = kNoValue;
    return run != nullptr && convertUnitValue(run->mass, mass, &run->massUnit, &kilogram);
}

// Answers true in either case; missing rotor data shows only in mass, which then stays kNoValue.
bool ProjectBalancer::estimateTrialMass(double& mass) const
{
    mass = kNoValue;
    const double rotorMass = settings_.rotorMass;
    const double radius = settings_.correctionRadius;
    const double grade = settings_.qualityGrade;
    const double speed = settings_.nominalSpeed;
    if (isPositive(rotorMass) && isPositive(radius) && isPositive(grade) && isPositive(speed)) {
        // The residual unbalance the grade permits (g mm per kg of rotor: G / omega, G in mm/s),
        // five times over, at the correction radius.
        const double grams = std::round(grade * 1000.0 / (2.0 * std::numbers::pi * speed) * rotorMass / radius * 5.0);
        convertUnitValue(grams / 1000.0, mass, &kilogram, &settings_.massUnit);
    }
    return true;
}

// Takes a correction in kg and degrees. Removing material on one side acts like adding it on the
// opposite side, so with massRemoval set 0.01 kg at 30 degrees becomes -10 g at 210 degrees,
// before the angle is normalized. Sign and half turn cancel, so both forms are the same vector and
// sumCorrections may add either.
bool ProjectBalancer::correctionInDisplayUnits(double massKg, double angle, double& mass, double& shownAngle) const
{
    if (!convertUnitValue(massKg, mass, &kilogram, &settings_.massUnit)) {
        setNoValues(mass, shownAngle);
        return false;
    }
    shownAngle = angle;
    if (settings_.massRemoval != 0) {
        mass = -mass;
        shownAngle = normalizeAngle180(angle + 180.0);
    }
    return true;
}

bool ProjectBalancer::getCorrectionMass(int32_t k, uint32_t plane, double& mass, double& angle) const
{
    const BalancerRun* run = getRecord(k, plane);
    // A mass of exactly 0 counts as no correction, and a record with any status bit shows none,
    // even if values are stored in it.
    if (run == nullptr || run->status != 0 || !hasCorrection(*run)) {
        setNoValues(mass, angle);
        return false;
    }
    return correctionInDisplayUnits(run->mass, run->angle, mass, angle);
}

bool ProjectBalancer::getCorrectionMassTrialKept(int32_t k, uint32_t plane, double& mass, double& angle) const
{
    const BalancerRun* run = getRecord(k, plane);
    if (run == nullptr || run->status != 0 || !hasTrialKeptCorrection(*run)) {
        setNoValues(mass, angle);
        return false;
    }
    return correctionInDisplayUnits(run->massTrialKept, run->angleTrialKept, mass, angle);
}

// Resolves the correction into two masses on the blades either side of its angle, blade 1 being at
// 0 degrees and the numbers rising with the angle. With 4 blades, 10 g at 30 degrees falls between
// blades 1 (0 degrees) and 2 (90 degrees): massA = 10 * sin(-60) / sin(-90) = 8.66 g and massB =
// -10 * sin(30) / sin(-90) = 5 g. A negative mass from material removal keeps its sign in both
// parts.
bool splitOnBlades(
    double angle, double mass, int32_t bladeCount, int32_t& bladeA, int32_t& bladeB, double& massA, double& massB)
{
    // The outputs are set before the checks, so a refused split still leaves valid blade numbers
    // and empty masses.
    bladeA = 1;
    bladeB = 1;
    setNoValues(massA, massB);
    // A damaged file can hold infinite or NaN values, which have no blade to fall between.
    if (bladeCount < 3 || isNoValue(angle) || isNoValue(mass) || !std::isfinite(angle) || !std::isfinite(mass)) {
        return false;
    }
    constexpr double radiansPerDegree = std::numbers::pi / 180.0;
    const double d = normalizeAngle360(angle);
    const double e = 360.0 / bladeCount;
    auto f = static_cast<int32_t>(d / e);
    // A quotient that reaches bladeCount, at a full turn, belongs to the first sector again.
    if (f >= bladeCount) {
        f = 0;
    }
    bladeA = f + 1;
    // The last sector closes the circle: with 4 blades, 300 degrees gives f = 3, so blades 4 and
    // 1. t2 stays 360 there rather than 0, which keeps the differences below right.
    bladeB = f + 1 == bladeCount ? 1 : f + 2;
    const double t1 = e * f;
    const double t2 = e * (f + 1);
    // The sine of minus one blade spacing, hence negative; that is why massB carries a minus sign
    // and massA does not.
    const double between = std::sin((t1 - t2) * radiansPerDegree);
    massA = mass * std::sin((d - t2) * radiansPerDegree) / between;
    massB = -mass * std::sin((d - t1) * radiansPerDegree) / between;
    return true;
}

bool ProjectBalancer::getCorrectionOnBlades(
    int32_t k, uint32_t plane, double& massA, double& massB, int32_t& bladeA, int32_t& bladeB) const
{
    double mass = 0.0;
    double angle = 0.0;
    // The result can be ignored: on failure mass and angle are kNoValue, which splitOnBlades
    // refuses.
    getCorrectionMass(k, plane, mass, angle);
    return splitOnBlades(angle, mass, settings_.bladeCount, bladeA, bladeB, massA, massB);
}

bool ProjectBalancer::getCorrectionOnBladesTrialKept(
    int32_t k, uint32_t plane, double& massA, double& massB, int32_t& bladeA, int32_t& bladeB) const
{
    double mass = 0.0;
    double angle = 0.0;
    getCorrectionMassTrialKept(k, plane, mass, angle);
    return splitOnBlades(angle, mass, settings_.bladeCount, bladeA, bladeB, massA, massB);
}

// Does not check the status; getBalancingResult calls it only after isRunComplete has held for the
// run.
bool ProjectBalancer::getCorrectionMassKg(int32_t k, uint32_t plane, double& mass) const
{
    const BalancerRun* run = getRecord(k, plane);
    mass = kNoValue;
    return run != nullptr && convertUnitValue(run->mass, mass, &run->massUnit, &kilogram);
}

// Adds the corrections as vectors, from the last trial run, the first one that yields a
// correction, up to the first run without one. With two planes these are runs 2, 3, 4 and so on.
// Without any correction the sum is 0, not kNoValue.
void ProjectBalancer::sumCorrections(uint32_t plane, double& mass, double& angle) const
{
    std::complex<double> sum;
    double correction = 0.0;
    double correctionAngle = 0.0;
    for (auto k = static_cast<int32_t>(planeCount()); getCorrectionMass(k, plane, correction, correctionAngle); ++k) {
        sum += polarToComplex(correction, correctionAngle);
    }
    double trialMass = 0.0;
    // A trial mass that stayed mounted is part of what the rotor carries. It counts at 0 degrees,
    // the zero of the correction angles, so it is added as a real number; getTrialMass gives it in
    // the same display unit as the corrections.
    if (planeCount() == 2 && settings_.trialMassKept == 1 && getTrialMass(plane, trialMass) && !isNoValue(trialMass)) {
        sum += trialMass;
    }
    mass = std::abs(sum);
    angle = phaseDegrees(sum.real(), sum.imag());
}

bool ProjectBalancer::getCoefficient(int32_t t, uint32_t plane, double& amplitude, double& phase) const
{
    // Set first, so that each early return leaves the outputs empty.
    setNoValues(amplitude, phase);
    // Trial plane t has its trial run t + 1, which no run index reaches beyond the largest.
    if (t < 0 || t == std::numeric_limits<int32_t>::max()) {
        return false;
    }
    const BalancerRun* run = getRecord(t + 1, plane);
    if (run == nullptr || run->status != 0 || !hasCoefficient(*run)) {
        return false;
    }
    run->getCoefficient(amplitude, phase);
    return true;
}

// The coefficient is stored in mm/s RMS, and turning a velocity into a displacement or
// acceleration depends on the frequency, so the caller supplies the speed, in the display speed
// unit. That unit stands on both sides because only the vibration is to be converted.
bool ProjectBalancer::getCoefficientDisplay(
    int32_t t, uint32_t plane, double speed, double& amplitude, double& phase) const
{
    double stored = 0.0;
    double storedPhase = 0.0;
    if (!getCoefficient(t, plane, stored, storedPhase)) {
        setNoValues(amplitude, phase);
        return false;
    }
    const AmplitudePhaseUnits units { &millimetresPerSecond, &settings_.vibrationUnit, &settings_.speedUnit,
        &settings_.speedUnit, &coefficientDetector, &settings_.detector };
    AmplitudePhase shown {};
    const bool converted = convertAmplitudePhase({ stored, storedPhase, speed }, shown, units);
    amplitude = shown.amplitude;
    phase = shown.phase;
    return converted;
}

bool ProjectBalancer::getCoefficientComplex(
    int32_t t, uint32_t plane, double speed, std::complex<double>& coefficient) const
{
    double amplitude = 0.0;
    double phase = 0.0;
    if (!getCoefficientDisplay(t, plane, speed, amplitude, phase)) {
        coefficient = 0.0;
        return false;
    }
    coefficient = polarToComplex(amplitude, phase);
    return true;
}

// The reverse of getCoefficientDisplay, but at the speed stored in the trial run itself. True
// means that the record exists; if the conversion fails, the coefficient stored before stays as it
// is.
bool ProjectBalancer::setCoefficientDisplay(int32_t t, uint32_t plane, double amplitude, double phase)
{
    BalancerRun* run = record(t + 1, plane);
    if (run == nullptr) {
        return false;
    }
    const AmplitudePhaseUnits units { &settings_.vibrationUnit, &millimetresPerSecond, &run->speedUnit, &run->speedUnit,
        &settings_.detector, &coefficientDetector };
    AmplitudePhase stored {};
    if (convertAmplitudePhase({ amplitude, phase, run->speed }, stored, units)) {
        run->setCoefficient(stored.amplitude, stored.phase);
    }
    return true;
}

bool ProjectBalancer::setCoefficientComplex(int32_t t, uint32_t plane, std::complex<double> coefficient)
{
    return setCoefficientDisplay(t, plane, std::abs(coefficient), phaseDegrees(coefficient.real(), coefficient.imag()));
}

bool ProjectBalancer::getBalancingResult(
    int32_t k, uint32_t plane, double& initialAmplitude, double& reduction, double& achievedGrade) const
{
    initialAmplitude = kNoValue;
    setNoValues(reduction, achievedGrade);
    // Only runs after the trial runs show a result, with two planes from run 3 on. Completeness
    // also guarantees a record in every plane.
    if (k <= static_cast<int32_t>(planeCount()) || !isRunComplete(k)) {
        return false;
    }
    double phase = 0.0;
    double speed = 0.0;
    getDisplayVector(0, plane, initialAmplitude, phase, speed);
    // A plane outside the job leaves kNoValue here and returns, so the record fetched further down
    // is not null. The check also keeps the division by the initial amplitude from meeting zero.
    if (!isPositive(initialAmplitude)) {
        return false;
    }
    double amplitude = 0.0;
    getDisplayVector(k, plane, amplitude, phase, speed);
    if (isNoValue(amplitude) || isNoValue(phase) || isNoValue(speed)) {
        return false;
    }
    // In percent of run 0: from 8 to 2 mm/s is 75, while a rise from 8 to 10 mm/s gives -25.
    reduction = 100.0 - amplitude * 100.0 / initialAmplitude;

    const BalancerRun* run = getRecord(k, plane);
    const Unit hertz(UnitHertz);
    double hz = kNoValue;
    double residual = kNoValue;
    convertUnitValue(run->speed, hz, &run->speedUnit, &hertz);
    // Without rotor data only achievedGrade stays kNoValue; the reduction still counts as a
    // result.
    if (isPositive(settings_.rotorMass) && isPositive(settings_.correctionRadius) && isPositive(hz)
        && getCorrectionMassKg(k, plane, residual) && !isNoValue(residual)) {
        // kg * mm / kg * rad/s gives mm/s: 0.01 kg at 200 mm on a 100 kg rotor turning at 50 Hz is
        // 0.02 * 314.16 = 6.28 mm/s.
        achievedGrade = residual * settings_.correctionRadius / settings_.rotorMass * 2.0 * std::numbers::pi * hz;
    }
    return true;
}

bool ProjectBalancer::hasRotorData() const
{
    return isPositive(settings_.rotorMass) && !isNoValue(settings_.correctionRadius)
        && settings_.correctionRadius != 0.0;
}

// The trial runs are left out because their vectors include the trial mass: with two planes the
// indexes go 0, 3, 4 and on. The plot gets the settings' unit and detector, the same ones
// getDisplayVector converts to.
void ProjectBalancer::fillVectorPlot(PlaneRunVectors& plot) const
{
    const uint32_t planes = planeCount();
    plot.setup(planes, settings_.vibrationUnit, settings_.detector);
    for (uint32_t plane = 0; plane < planes; ++plane) {
        // Run 0, then the runs after the trial runs.
        for (int32_t k = 0; k <= getLastRunIndex(); k = k == 0 ? static_cast<int32_t>(planes) + 1 : k + 1) {
            double amplitude = 0.0;
            double phase = 0.0;
            double speed = 0.0;
            // The first run without a full vector ends this plane's list, so position n in it
            // stays tied to the n-th plotted run. The next plane starts afresh.
            if (!getDisplayVector(k, plane, amplitude, phase, speed) || isNoValue(amplitude) || isNoValue(phase)
                || isNoValue(speed)) {
                break;
            }
            plot.addPoint(plane, polarToComplex(amplitude, phase));
        }
    }
}

} // namespace k6200
