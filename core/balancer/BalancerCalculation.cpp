// The balancing calculation of ProjectBalancer: the checks of a measured run and the
// influence-coefficient method for one and two planes. Vectors are complex numbers in the display
// units; influence coefficients are display units per kg of trial mass; corrections are stored in kg.

#include <cmath>

#include "core/balancer/BalancerValues.h"
#include "core/balancer/ProjectBalancer.h"
#include "core/units/UnitConversion.h"
#include "core/util/Polar.h"

namespace k6200 {

namespace {

// Deviation allowed on either side of the nominal speed: at a nominal 50 Hz, runs from 47.5 to
// 52.5 Hz pass.
constexpr double speedTolerancePercent = 5.0;
// Fractions of the reference run's largest amplitude that the trial mass must move a plane by.
constexpr double trialEffectWarningLimit = 0.2;
// Below this the run gets a status bit, which stops the calculation; between the two limits it
// only gets a warning. If the reference run's largest amplitude is 10, a change of 0.05 (0.5 %) is
// an error and a change of 1 (10 %) a warning.
constexpr double trialEffectErrorLimit = 0.01;
// Below this an influence coefficient or determinant has no inverse worth the name.
constexpr double singularityLimit = 1e-40;

using Coefficients = std::array<std::array<std::complex<double>, 2>, 2>; // [trial plane][plane]

// No inverse: too small, or not a number at all (values read from a damaged file).
bool isSingular(std::complex<double> value)
{
    const double size = std::abs(value);
    // A comparison with NaN is false, so the size test alone would let NaN through as a usable
    // divisor.
    return !std::isfinite(size) || size < singularityLimit;
}

} // namespace

// Only adds status bits, so the caller clears the status first. Any bit set here makes the compute
// methods stop before they store a correction from this run.
void ProjectBalancer::checkMeasurement(BalancerRun& run) const
{
    if (!isPositive(run.amplitude) || isNoValue(run.phase)) {
        run.status |= BalancerRun::BadMeasurement;
    }
    // The run carries its own speed unit, while the nominal speed is compared in hertz.
    const Unit hertz(UnitHertz);
    double speed = kNoValue;
    convertUnitValue(run.speed, speed, &run.speedUnit, &hertz);
    const double nominal = settings_.nominalSpeed;
    if (speed > nominal * (1.0 + speedTolerancePercent / 100.0)
        || speed < nominal * (1.0 - speedTolerancePercent / 100.0)) {
        run.status |= BalancerRun::SpeedOutOfTolerance;
    }
}

void ProjectBalancer::checkTrialMass(BalancerRun& run, uint32_t plane) const
{
    if (!trialMassDefined(plane)) {
        run.status |= BalancerRun::NoTrialMass;
    }
}

// When no percentage can be formed, as for a run that is not a trial run, the run is left
// unmarked; a missing vector or mass is reported by the other checks.
void ProjectBalancer::checkTrialEffect(BalancerRun& run, int32_t k, uint32_t plane) const
{
    double percent = kNoValue;
    if (!trialEffectPercent(k, plane, percent)) {
        return;
    }
    // The stricter limit comes first, since a value below it is below the warning limit too.
    if (percent < trialEffectErrorLimit * 100.0) {
        run.status |= BalancerRun::SmallTrialEffect;
    } else if (percent < trialEffectWarningLimit * 100.0) {
        run.warnings |= BalancerRun::SmallTrialEffect;
    }
}

// Trial run k carries the trial mass of plane k - 1, whereas plane is where the effect is
// observed. The two differ when a mass on one plane is judged by the response of the other.
bool ProjectBalancer::trialEffectPercent(int32_t k, uint32_t plane, double& percent) const
{
    percent = kNoValue;
    if (!isTrialRunIndex(k) || !trialMassDefined(static_cast<uint32_t>(k - 1))) {
        return false;
    }
    // With trial masses left on, run 2 also contains the first mass, so only the difference from
    // run 1 shows what the second one did. For run 1 both choices give run 0.
    const int32_t reference = settings_.trialMassKept == 1 ? k - 1 : 0;
    double amplitude = 0.0;
    double phase = 0.0;
    double speed = 0.0;
    double referenceAmplitude = 0.0;
    double referencePhase = 0.0;
    double largest = 0.0;
    if (!getDisplayVector(k, plane, amplitude, phase, speed)
        || !getDisplayVector(reference, plane, referenceAmplitude, referencePhase, speed)
        || !getMaxAmplitude(reference, largest) || isNoValue(amplitude) || isNoValue(phase)
        || isNoValue(referenceAmplitude) || isNoValue(referencePhase) || largest <= 0.0) {
        return false;
    }
    // The difference is taken between vectors, as a mass may turn the phase without changing the
    // amplitude: 10 at 0 degrees against 10 at 60 degrees is a change of 10, not 0.
    const std::complex<double> change
        = polarToComplex(amplitude, phase) - polarToComplex(referenceAmplitude, referencePhase);
    percent = std::abs(change) / largest * 100.0;
    return true;
}

// Reads run r on behalf of run k, so a missing vector is marked on run k, the one whose
// calculation fails. The record of run k and this plane must exist; the compute methods check that
// before they call.
bool ProjectBalancer::neededVector(int32_t r, uint32_t plane, int32_t k, std::complex<double>& vector, double* speed)
{
    double vectorSpeed = 0.0;
    if (getComplexVectorWithSpeed(r, plane, vector, vectorSpeed)) {
        if (speed != nullptr) {
            *speed = vectorSpeed;
        }
        return true;
    }
    record(k, plane)->status |= BalancerRun::MissingData;
    return false;
}

bool ProjectBalancer::neededTrialMassKg(uint32_t plane, int32_t k, double& mass)
{
    // Zero is refused because influence() divides by the mass.
    if (trialMassDefined(plane) && getTrialMassKg(plane, mass) && !isNoValue(mass) && mass != 0.0) {
        return true;
    }
    record(k, plane)->status |= BalancerRun::NoTrialMass;
    return false;
}

// A(t, plane): what the trial mass of plane t changed on the plane, against the reference run.
bool ProjectBalancer::influence(int32_t t, uint32_t plane, int32_t reference, int32_t k, std::complex<double>& a)
{
    std::complex<double> withTrial;
    std::complex<double> without;
    double mass = 0.0;
    // The trial mass of plane t was on in run t + 1. Evaluation stops at the first missing input,
    // so only that one is marked.
    if (!neededVector(t + 1, plane, k, withTrial) || !neededVector(reference, plane, k, without)
        || !neededTrialMassKg(static_cast<uint32_t>(t), k, mass)) {
        return false;
    }
    // Only the size of the mass is divided out, not its position, so corrections come out as
    // angles relative to the trial mass. Example: 10 at 0 degrees falling to 6 at 0 degrees with
    // 0.02 kg gives (6 - 10) / 0.02 = -200 per kg.
    a = (withTrial - without) / mass;
    return true;
}

void ProjectBalancer::storeCorrection(BalancerRun& run, std::complex<double> correction, bool trialKept)
{
    const double mass = std::abs(correction);
    const double angle = phaseDegrees(correction.real(), correction.imag());
    if (trialKept) {
        run.massTrialKept = mass;
        run.angleTrialKept = angle;
    } else {
        run.mass = mass;
        run.angle = angle;
    }
    run.massUnit = Unit(UnitGram, PrefixKilo);
}

// Run 0 is only checked, run 1 is the trial run and later runs are corrected from their own
// vibration. Coefficients freshly measured in this project take precedence; stored ones serve when
// the trial data is incomplete.
void ProjectBalancer::computeOnePlane(int32_t k)
{
    BalancerRun* run = record(k, 0);
    if (run == nullptr) {
        return;
    }
    run->status = 0;
    run->warnings = 0;
    if (k == 0) {
        if (hasMeasurement(*run)) {
            checkMeasurement(*run);
        }
        return;
    }
    run->clearResults();
    const int32_t correctedRun = k == 1 ? 0 : k; // the trial run corrects the initial state

    if (hasMeasurement(*run) && (k == 1 || allTrialRunsMeasured())) {
        run->clearCoefficient();
        checkMeasurement(*run);
        checkTrialMass(*run, 0);
        checkTrialEffect(*run, k, 0);
        std::complex<double> a;
        std::complex<double> v;
        // The status is tested first, so a run that failed its checks is not used; the helpers
        // then add their own bits for whatever is missing.
        if (run->status != 0 || !influence(0, 0, 0, k, a) || !neededVector(correctedRun, 0, k, v)) {
            return;
        }
        if (isSingular(a)) {
            run->status |= BalancerRun::NoSolution;
            return;
        }
        // Solves v + a * w = 0 for the mass w. With v = 10 and a = -200 this is 0.05 kg at 0
        // degrees.
        storeCorrection(*run, -v / a);
        setCoefficientComplex(0, 0, a);
        std::complex<double> withTrial;
        // If the trial mass stays on, what remains to be cancelled is the vibration of run 1. In
        // the same example 6 / 200 = 0.03 kg, which together with the 0.02 kg already fitted makes
        // the 0.05 kg above.
        if (k == 1 && neededVector(1, 0, k, withTrial)) {
            storeCorrection(*run, -withTrial / a, true);
        }
        return;
    }

    // Run 1 needs no measurement here, since known coefficients can correct run 0 directly; that
    // is also why its checks are skipped.
    if (hasStoredCoefficients() && (k == 1 || hasMeasurement(*run))) {
        if (k != 1) {
            checkMeasurement(*run);
            if (run->status != 0) {
                return;
            }
        }
        std::complex<double> v;
        double speed = 0.0;
        if (!neededVector(correctedRun, 0, k, v, &speed)) {
            return;
        }
        std::complex<double> a;
        // Stored coefficients are looked up at the speed of the run being corrected.
        if (!getCoefficientComplex(0, 0, speed, a)) {
            run->status |= BalancerRun::MissingData;
            return;
        }
        if (isSingular(a)) {
            run->status |= BalancerRun::NoSolution;
            return;
        }
        storeCorrection(*run, -v / a);
        if (k == 1) {
            storeCorrection(*run, -v / a, true);
        }
    }
}

// Cramer's rule for the two masses. The determinant vanishes when both trial masses act on the
// planes in the same proportion, as with rows (2, 1) and (4, 2); then neither plane gets a
// correction and both are marked.
void ProjectBalancer::solveTwoPlanes(int32_t k, std::complex<double> v0, std::complex<double> v1, const Coefficients& a)
{
    // V0 + A(0,0) W0 + A(1,0) W1 = 0 and V1 + A(0,1) W0 + A(1,1) W1 = 0.
    const std::complex<double> d = a[0][0] * a[1][1] - a[1][0] * a[0][1];
    BalancerRun* r0 = record(k, 0);
    BalancerRun* r1 = record(k, 1);
    if (isSingular(d)) {
        r0->status |= BalancerRun::NoSolution;
        r1->status |= BalancerRun::NoSolution;
        return;
    }
    // Example: a(0,0) = a(1,1) = 2, a(0,1) = a(1,0) = 1, v0 = 5, v1 = 4 give d = 3, W0 = -2 and W1
    // = -1, and indeed 5 - 4 - 1 = 0 and 4 - 2 - 2 = 0.
    storeCorrection(*r0, -(a[1][1] * v0 - a[1][0] * v1) / d);
    storeCorrection(*r1, -(a[0][0] * v1 - a[0][1] * v0) / d);
}

// Each mass moves both planes, so four coefficients from two trial runs are needed and corrections
// start at run 2. Both records must exist, as the helpers mark either of them without checking.
void ProjectBalancer::computeTwoPlanes(int32_t k)
{
    BalancerRun* r0 = record(k, 0);
    BalancerRun* r1 = record(k, 1);
    if (r0 == nullptr || r1 == nullptr) {
        return;
    }
    for (BalancerRun* run : { r0, r1 }) {
        run->status = 0;
        run->warnings = 0;
    }
    if (k == 0) {
        for (BalancerRun* run : { r0, r1 }) {
            if (hasMeasurement(*run)) {
                checkMeasurement(*run);
            }
        }
        return;
    }
    r0->clearResults();
    r1->clearResults();
    // The trial mass check is optional because in run 1 the mass of plane 1 is not yet needed.
    const auto checkPlane = [&](BalancerRun& run, uint32_t plane, bool withTrialMass) {
        checkMeasurement(run);
        if (withTrialMass) {
            checkTrialMass(run, plane);
        }
        checkTrialEffect(run, k, plane);
    };
    const bool bothMeasured = hasMeasurement(*r0) && hasMeasurement(*r1);

    if (k == 1) {
        // The first trial run only yields the coefficients of plane 0's trial mass.
        if (!bothMeasured) {
            // An incomplete run still has its measured plane checked, so the user sees its status
            // before the other plane is measured.
            if (hasMeasurement(*r0)) {
                checkPlane(*r0, 0, true);
            }
            if (hasMeasurement(*r1)) {
                checkPlane(*r1, 1, false);
            }
            return;
        }
        r0->clearCoefficient();
        r1->clearCoefficient();
        checkPlane(*r0, 0, true);
        checkPlane(*r1, 1, false);
        std::complex<double> a00;
        std::complex<double> a01;
        if (r0->status != 0 || r1->status != 0 || !influence(0, 0, 0, k, a00) || !influence(0, 1, 0, k, a01)) {
            return;
        }
        setCoefficientComplex(0, 0, a00);
        setCoefficientComplex(0, 1, a01);
        return;
    }

    if (bothMeasured && (k == 2 || allTrialRunsMeasured())) {
        r0->clearCoefficient();
        r1->clearCoefficient();
        checkPlane(*r0, 0, true);
        checkPlane(*r1, 1, true);
        if (r0->status != 0 || r1->status != 0) {
            return;
        }
        const bool kept = settings_.trialMassKept == 1;
        // With plane 0's trial mass kept on, plane 1's trial run is measured against run 1.
        const int32_t secondReference = kept ? 1 : 0;
        // Run 2 with the masses kept is corrected as it stands, so the result comes on top of both
        // trial masses; with them removed the initial state is corrected. Later runs correct
        // themselves.
        const int32_t correctedRun = k == 2 ? (kept ? 2 : 0) : k;
        Coefficients a;
        std::complex<double> v0;
        std::complex<double> v1;
        if (!influence(0, 0, 0, k, a[0][0]) || !influence(0, 1, 0, k, a[0][1])
            || !influence(1, 0, secondReference, k, a[1][0]) || !influence(1, 1, secondReference, k, a[1][1])
            || !neededVector(correctedRun, 0, k, v0) || !neededVector(correctedRun, 1, k, v1)) {
            return;
        }
        solveTwoPlanes(k, v0, v1, a);
        // A singular system marks both planes, so testing one is enough to keep unusable
        // coefficients from being stored.
        if (r0->status == 0) {
            for (int32_t t = 0; t < 2; ++t) {
                for (uint32_t plane = 0; plane < 2; ++plane) {
                    setCoefficientComplex(t, plane, a[t][plane]);
                }
            }
        }
        return;
    }

    if (hasStoredCoefficients() && (k == 2 || bothMeasured)) {
        if (k != 2) {
            checkMeasurement(*r0);
            checkMeasurement(*r1);
            if (r0->status != 0 || r1->status != 0) {
                return;
            }
        }
        const int32_t correctedRun = k == 2 ? 0 : k;
        std::complex<double> v0;
        std::complex<double> v1;
        double speed = 0.0;
        if (!neededVector(correctedRun, 0, k, v0, &speed) || !neededVector(correctedRun, 1, k, v1, &speed)) {
            return;
        }
        Coefficients a;
        for (int32_t t = 0; t < 2; ++t) {
            for (uint32_t plane = 0; plane < 2; ++plane) {
                if (!getCoefficientComplex(t, plane, speed, a[t][plane])) {
                    record(k, plane)->status |= BalancerRun::MissingData;
                    return;
                }
            }
        }
        solveTwoPlanes(k, v0, v1, a);
        return;
    }

    // Reached when neither fresh nor stored coefficients can be used: the measured planes get
    // their checks, and the corrections stay cleared.
    for (uint32_t plane = 0; plane < 2; ++plane) {
        BalancerRun* run = record(k, plane);
        if (hasMeasurement(*run)) {
            checkPlane(*run, plane, true);
        }
    }
}

} // namespace k6200
