/*
 * Runs whole balancing jobs in memory and checks the masses the project works out against the same
 * vector arithmetic done here with complex numbers. A job has an initial run, then a trial run per
 * plane that yields influence coefficients, the vibration change per kg, and then correction runs
 * that reuse them. Completing a run makes room for the next, so measurements go in run order, and
 * a trial mass must be set before its trial run is measured. Masses are exchanged in grams by
 * default while coefficients are per kg, hence the factors of 1000.
 */
#include "core/balancer/ProjectBalancer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

#include "core/balancer/PlaneRunVectors.h"

using namespace k6200;

namespace {

using Complex = std::complex<double>;

constexpr double rpm = 3000.0; // 50 Hz in the display speed unit

// The result lies between -180 and 180 degrees, the range of std::arg.
double degreesOf(Complex c)
{
    return std::arg(c) * 180.0 / std::numbers::pi;
}

// Takes degrees, unlike std::polar, to match the angles the project reads and returns.
Complex polar(double amplitude, double degrees)
{
    return std::polar(amplitude, degrees * std::numbers::pi / 180.0);
}

// A job in memory with the default display units (mm/s RMS, RPM, g) and an initial run to measure.
struct Job {
    ProjectBalancer project;

    // The settings go in before the first run is added, because a later change of the plane count
    // or of the trial mass option would drop runs. The check is an EXPECT since a constructor
    // cannot use ASSERT, which returns a value-less return.
    explicit Job(int32_t arrangement = UndefinedOnePlane, uint8_t trialMassKept = 0)
    {
        BalancerSettings settings;
        settings.rotorArrangement = arrangement;
        settings.trialMassKept = trialMassKept;
        project.setSettings(settings);
        EXPECT_TRUE(project.addRun());
    }

    // True means only that the measurement was stored. A run with a missing trial mass or a wrong
    // speed is stored as well, so tests look at the status for the verdict.
    bool measure(int32_t k, uint32_t plane, double amplitude, double phase, double speed = rpm)
    {
        return project.storeMeasurement(k, plane, fileTimeNow(), 0, amplitude, phase, speed);
    }
    // Takes a vibration vector as computed by the two-plane tests and splits it into the amplitude
    // and phase that the project stores.
    bool measure(int32_t k, uint32_t plane, Complex v, double speed = rpm)
    {
        return measure(k, plane, std::abs(v), degreesOf(v), speed);
    }
    // The flags start at 0, so a record the project has no flags for can look like one without
    // errors.
    uint8_t status(int32_t k, uint32_t plane = 0) const
    {
        uint8_t flags = 0;
        project.getRecordFlags(k, plane, flags);
        return flags;
    }
    uint8_t warnings(int32_t k, uint32_t plane = 0) const
    {
        uint8_t flags = 0;
        project.getRecordWarnings(k, plane, flags);
        return flags;
    }
    // Gives the correction as a vector in the job's mass unit. A failure is reported with run and
    // plane but does not end the test, as ASSERT cannot be used in a function that returns a
    // value.
    Complex correction(int32_t k, uint32_t plane) const
    {
        double mass = 0.0;
        double angle = 0.0;
        EXPECT_TRUE(project.getCorrectionMass(k, plane, mass, angle)) << "run " << k << " plane " << plane;
        return polar(mass, angle);
    }

    // The one-plane job of the worked example: 10 mm/s at 0 degrees, a 10 g trial mass, 20 mm/s
    // at 0 degrees with it.
    void measureTrialRun(double trialAmplitude = 20.0, double trialPhase = 0.0, double trialSpeed = rpm)
    {
        ASSERT_TRUE(measure(0, 0, 10.0, 0.0));
        // Has to stand between the two measurements: setting a trial mass clears the trial run
        // that belongs to it.
        project.setTrialMass(0, 10.0);
        ASSERT_TRUE(measure(1, 0, trialAmplitude, trialPhase, trialSpeed));
    }
};

// Compares real and imaginary parts, so that angles such as -180 and 180 degrees, or the
// meaningless angle of a vector near zero, cause no false differences.
void expectNear(Complex actual, Complex expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.real(), expected.real(), tolerance);
    EXPECT_NEAR(actual.imag(), expected.imag(), tolerance);
}

} // namespace

TEST(BalancingOnePlane, WorkedExample)
{
    Job job;
    job.measureTrialRun();
    // The nominal speed was not set by the job; it is taken from the initial run, 3000 RPM being
    // 50 Hz.
    EXPECT_DOUBLE_EQ(job.project.settings().nominalSpeed, 50.0);
    EXPECT_EQ(job.status(1), 0);

    double amplitude = 0.0;
    double phase = 0.0;
    // The 10 g trial mass changed the vibration from 10 to 20 mm/s, and 10 mm/s over 0.010 kg is
    // 1000 mm/s per kg.
    ASSERT_TRUE(job.project.getCoefficient(0, 0, amplitude, phase));
    EXPECT_NEAR(amplitude, 1000.0, 1e-9); // mm/s per kg
    EXPECT_NEAR(phase, 0.0, 1e-9);

    double mass = 0.0;
    double angle = 0.0;
    // The correction has to cancel the initial vector: -10 / 1000 is 0.010 kg on the opposite
    // side, that is 10 g at 180 degrees.
    ASSERT_TRUE(job.project.getCorrectionMass(1, 0, mass, angle));
    EXPECT_NEAR(mass, 10.0, 1e-9); // g
    EXPECT_NEAR(angle, 180.0, 1e-9);
    // With the trial mass left on, the correction must also cancel it.
    ASSERT_TRUE(job.project.getCorrectionMassTrialKept(1, 0, mass, angle));
    EXPECT_NEAR(mass, 20.0, 1e-9);
    EXPECT_NEAR(angle, 180.0, 1e-9);

    // The trial run is complete, so the first correction run waits to be measured.
    EXPECT_EQ(job.project.getRunCount(), 3);
    EXPECT_EQ(job.project.lastCompleteRun(), 1);
    EXPECT_TRUE(job.project.hasCorrectionResult(1));
    EXPECT_TRUE(job.project.hasTrialKeptResult(1));

    BalancerSettings removal = job.project.settings();
    // Removing material is shown as a negative mass at the heavy spot. It is the same vector as
    // before, since -10 g at 0 degrees equals 10 g at 180 degrees, and the change of option keeps
    // the measured runs.
    removal.massRemoval = 1;
    job.project.setSettings(removal);
    ASSERT_TRUE(job.project.getCorrectionMass(1, 0, mass, angle));
    EXPECT_NEAR(mass, -10.0, 1e-9);
    EXPECT_NEAR(angle, 0.0, 1e-9);
}

TEST(BalancingOnePlane, CorrectionAndTrimRunsUseTheTrialRunsCoefficient)
{
    Job job;
    job.measureTrialRun();
    ASSERT_TRUE(job.measure(2, 0, 2.0, 90.0));
    // W = -V / A with A = 1000 mm/s per kg at 0 degrees.
    expectNear(job.correction(2, 0), polar(2.0, -90.0));
    EXPECT_TRUE(job.project.isRunComplete(2));
    // Another correction run with the same coefficient: 0.5 mm/s at 180 degrees is cancelled by
    // 0.5 g at 0 degrees.
    ASSERT_TRUE(job.measure(3, 0, 0.5, 180.0));
    expectNear(job.correction(3, 0), polar(0.5, 0.0));
    uint32_t kind = 0;
    uint32_t trim = 0;
    job.project.getRunKind(3, kind, trim);
    EXPECT_EQ(kind, 1u);
    EXPECT_EQ(trim, 1u);

    double initial = 0.0;
    double reduction = 0.0;
    double grade = 0.0;
    // The reduction compares with the initial run: from 10 to 2 mm/s is 80 %. Without rotor mass
    // and radius the call still succeeds and only the grade stays without a value.
    ASSERT_TRUE(job.project.getBalancingResult(2, 0, initial, reduction, grade));
    EXPECT_DOUBLE_EQ(initial, 10.0);
    EXPECT_DOUBLE_EQ(reduction, 80.0);
    EXPECT_EQ(grade, kNoValue); // no rotor data
    EXPECT_FALSE(job.project.getBalancingResult(1, 0, initial, reduction, grade)); // a trial run

    BalancerSettings rotor = job.project.settings();
    rotor.rotorMass = 50.0;
    rotor.correctionRadius = 200.0;
    // Rotor data can be filled in after measuring. It drops no runs, and the grade of run 2
    // becomes available at once, about 2.51 here.
    job.project.setSettings(rotor);
    ASSERT_TRUE(job.project.getBalancingResult(2, 0, initial, reduction, grade));
    // Residual 0.002 kg at 200 mm on 50 kg: 0.008 mm eccentricity at 2 pi 50 Hz.
    EXPECT_NEAR(grade, 0.002 * 200.0 / 50.0 * 2.0 * std::numbers::pi * 50.0, 1e-12);

    // Sum of what was mounted: the corrections of runs 1, 2 and 3.
    double mass = 0.0;
    double angle = 0.0;
    // The trial mass was taken off again, so it is not in the sum. The parts add up to -10 - 2i +
    // 0.5, about 9.71 g at -168 degrees.
    job.project.sumCorrections(0, mass, angle);
    const Complex sum = polar(10.0, 180.0) + polar(2.0, -90.0) + polar(0.5, 0.0);
    EXPECT_NEAR(mass, std::abs(sum), 1e-9);
    EXPECT_NEAR(angle, degreesOf(sum), 1e-9);
}

// The same flag can appear as an error in the status or as a warning. No change at all is an
// error, a change of 1.5 on 10 mm/s only a warning. Speed is compared with the initial run in both
// directions, and the tolerance lies between 4 % and 6 %.
TEST(BalancingOnePlane, ChecksOfTheTrialRun)
{
    struct Case {
        const char* what;
        double trialAmplitude;
        double trialSpeed;
        uint8_t status;
        uint8_t warnings;
    };
    const Case cases[] = {
        { "no effect", 10.0, rpm, BalancerRun::SmallTrialEffect, 0 },
        { "effect of 15 %", 11.5, rpm, 0, BalancerRun::SmallTrialEffect },
        { "speed 6 % high", 20.0, rpm * 1.06, BalancerRun::SpeedOutOfTolerance, 0 },
        { "speed 4 % high", 20.0, rpm * 1.04, 0, 0 },
        { "speed 6 % low", 20.0, rpm * 0.94, BalancerRun::SpeedOutOfTolerance, 0 },
        { "amplitude 0", 0.0, rpm, BalancerRun::BadMeasurement, 0 },
    };
    for (const Case& c : cases) {
        Job job;
        job.measureTrialRun(c.trialAmplitude, 0.0, c.trialSpeed);
        EXPECT_EQ(job.status(1), c.status) << c.what;
        EXPECT_EQ(job.warnings(1), c.warnings) << c.what;
        // Only errors stop the calculation; a run with warnings still gets its coefficient and
        // counts as complete.
        const bool computed = c.status == 0;
        EXPECT_EQ(job.project.isRunComplete(1), computed) << c.what;
        // An incomplete run is the last: the trial run itself, or the correction run to measure.
        EXPECT_EQ(job.project.getRunCount(), computed ? 3 : 2) << c.what;
        // Adding is refused in all cases, because the last run is not complete yet.
        EXPECT_FALSE(job.project.addRun()) << c.what;
    }
}

// The warning moves into the status, which makes the trial run incomplete. The correction run that
// was already waiting is removed, and asking for the correction fails and sets the mass to
// kNoValue.
TEST(BalancingOnePlane, RejectedWarningsStopTheJobAtTheTrialRun)
{
    Job job;
    job.measureTrialRun(11.5);
    ASSERT_EQ(job.project.getRunCount(), 3);
    job.project.rejectWarnings(1);
    EXPECT_EQ(job.status(1), BalancerRun::SmallTrialEffect);
    EXPECT_EQ(job.warnings(1), 0);
    EXPECT_EQ(job.project.getRunCount(), 2);
    double mass = 0.0;
    double angle = 0.0;
    EXPECT_FALSE(job.project.getCorrectionMass(1, 0, mass, angle));
    EXPECT_EQ(mass, kNoValue);
}

TEST(BalancingOnePlane, MissingTrialMassAndMissingSpeed)
{
    Job job;
    ASSERT_TRUE(job.measure(0, 0, 10.0, 0.0));
    ASSERT_TRUE(job.measure(1, 0, 20.0, 0.0));
    EXPECT_EQ(job.status(1), BalancerRun::NoTrialMass);
    // The argument counts from 1, so 1 concerns plane 0. For 2 there is no plane, and the answer
    // is neither defined nor missing.
    EXPECT_TRUE(job.project.trialMassMissingFor(1));
    EXPECT_FALSE(job.project.trialMassDefinedFor(2)); // no such plane
    EXPECT_FALSE(job.project.trialMassMissingFor(2));

    // A measurement without speed keeps nothing of the measurement.
    ASSERT_TRUE(job.measure(1, 0, 20.0, 0.0, kNoValue));
    const BalancerRun* run = job.project.getRecord(1, 0);
    EXPECT_EQ(run->amplitude, kNoValue);
    EXPECT_EQ(run->phase, kNoValue);
    EXPECT_FALSE(job.project.isRunUsed(1));
}

TEST(BalancingOnePlane, UnconvertibleVectorIsMissingData)
{
    Job job;
    ASSERT_TRUE(job.measure(0, 0, 10.0, 0.0));
    job.project.setTrialMass(0, 10.0);
    // The user switches the amplitude to a unit the initial run cannot be shown in.
    BalancerSettings settings = job.project.settings();
    settings.vibrationUnit = Unit(UnitCelsius);
    job.project.setSettings(settings);
    ASSERT_TRUE(job.measure(1, 0, 20.0, 0.0));
    // The 10 mm/s of the initial run cannot be expressed in degrees Celsius, so there is no
    // initial vector to subtract and no coefficient. All four values are marked, the result
    // included.
    EXPECT_EQ(job.status(1), BalancerRun::MissingData);
    EXPECT_EQ(job.project.getRecordMarks(1, 0), (std::array<bool, 4> { true, true, true, true }));
}

// Coefficients and corrections were worked out with the old mass, so keeping them would be wrong.
// Run 1 stays as an empty trial run to measure again, and the correction runs after it are
// dropped.
TEST(BalancingOnePlane, SettingATrialMassClearsItsTrialRun)
{
    Job job;
    job.measureTrialRun();
    ASSERT_TRUE(job.measure(2, 0, 2.0, 90.0));
    job.project.setTrialMass(0, 20.0);
    double mass = 0.0;
    ASSERT_TRUE(job.project.getTrialMass(0, mass));
    EXPECT_DOUBLE_EQ(mass, 20.0);
    EXPECT_EQ(job.project.getRunCount(), 2);
    EXPECT_FALSE(job.project.isRunUsed(1));
}

TEST(BalancingOnePlane, KnownCoefficientBalancesWithoutTrialRun)
{
    Job job;
    ASSERT_TRUE(job.measure(0, 0, 10.0, 30.0));
    // The stored coefficient takes the place of the trial run: run 1 gets a correction from the
    // initial vector, and the next measurement goes straight to run 2.
    ASSERT_TRUE(job.project.storeManualCoefficient(0, 0, fileTimeNow(), 500.0, 90.0));
    EXPECT_TRUE(job.project.hasStoredCoefficients());
    // W = -V / A: 10 at 30 degrees over 500 per kg at 90 degrees, turned half way round.
    expectNear(job.correction(1, 0), polar(20.0, 30.0 - 90.0 + 180.0));
    ASSERT_TRUE(job.measure(2, 0, 1.0, 0.0));
    // The entered coefficient also serves later runs: -1 over 500 per kg at 90 degrees is 2 g at
    // 90 degrees.
    expectNear(job.correction(2, 0), polar(2.0, 90.0));
    EXPECT_FALSE(job.project.storeManualCoefficient(1, 0, fileTimeNow(), 1.0, 0.0)); // no second plane
    // Run numbers below 0 touch nothing.
    EXPECT_FALSE(job.project.storeManualCoefficient(-1, 0, fileTimeNow(), 1.0, 0.0));
    EXPECT_FALSE(job.measure(-1, 0, 1.0, 0.0));
    job.project.resetRun(-1);
    job.project.resetRecord(-1, 0);
    job.project.rejectWarnings(-1);
    // Run 0, the coefficient in run 1, run 2 and the empty run after it; the calls with negative
    // numbers added and removed nothing.
    EXPECT_EQ(job.project.getRunCount(), 4);
}

// Starts from a known unbalance, derives the vibrations it would cause and expects the project to
// find the masses again. The trial masses sit at 0 degrees, so in the sums they are plain real
// factors. Both trial mass options run through the same steps.
TEST(BalancingTwoPlanes, KnownInfluenceMatrixFindsTheUnbalance)
{
    // Effects per kg of a trial mass in plane t on plane j, and the unbalance to be found.
    const Complex a00 = polar(1000.0, 0.0);
    const Complex a01 = polar(200.0, 90.0);
    const Complex a10 = polar(300.0, -90.0);
    const Complex a11 = polar(800.0, 10.0);
    const Complex w0 = polar(0.015, 45.0);
    const Complex w1 = polar(0.008, -160.0);
    const double m0 = 0.020;
    const double m1 = 0.010;
    // The unbalance is what the correction must cancel: V = -A W.
    const Complex v0 = -(a00 * w0 + a10 * w1);
    const Complex v1 = -(a01 * w0 + a11 * w1);

    for (const uint8_t kept : { 0, 1 }) {
        Job job(InsideRotorTwoPlanes, kept);
        ASSERT_TRUE(job.measure(0, 0, v0));
        ASSERT_TRUE(job.measure(0, 1, v1));
        // The factors m0 and m1 are in kg for the equations, while the project expects grams.
        job.project.setTrialMass(0, m0 * 1000.0);
        job.project.setTrialMass(1, m1 * 1000.0);
        // A trial mass in one plane acts on both, so each trial run is measured in both planes.
        ASSERT_TRUE(job.measure(1, 0, v0 + m0 * a00));
        ASSERT_TRUE(job.measure(1, 1, v1 + m0 * a01));
        EXPECT_TRUE(job.project.isRunComplete(1));
        // With plane 0's trial mass kept on, plane 1's trial run measures both.
        const Complex base0 = kept ? v0 + m0 * a00 : v0;
        const Complex base1 = kept ? v1 + m0 * a01 : v1;
        ASSERT_TRUE(job.measure(2, 0, base0 + m1 * a10));
        ASSERT_TRUE(job.measure(2, 1, base1 + m1 * a11));
        ASSERT_EQ(job.status(2, 0), 0) << int(kept);
        ASSERT_EQ(job.status(2, 1), 0) << int(kept);

        const Complex trialMasses[] = { m0 * 1000.0, m1 * 1000.0 };
        const Complex unbalance[] = { w0 * 1000.0, w1 * 1000.0 };
        for (uint32_t plane = 0; plane < 2; ++plane) {
            // Kept trial masses are part of the correction already mounted.
            const Complex expected = kept ? unbalance[plane] - trialMasses[plane] : unbalance[plane];
            expectNear(job.correction(2, plane), expected);
            double mass = 0.0;
            double angle = 0.0;
            // Kept trial masses are added to the corrections, so the total is the full unbalance
            // with either option: for plane 0 the mounted 20 g plus the vector w0 - 20 g gives w0.
            job.project.sumCorrections(plane, mass, angle);
            expectNear(polar(mass, angle), unbalance[plane]);
        }
        double amplitude = 0.0;
        double phase = 0.0;
        ASSERT_TRUE(job.project.getCoefficient(1, 1, amplitude, phase));
        // The tolerance is wider than for masses because the coefficient is around 800 per kg, not
        // a few grams.
        expectNear(polar(amplitude, phase), a11, 1e-6);
        EXPECT_TRUE(job.project.hasStoredCoefficients());

        // A correction run: the residual is corrected with the stored coefficients.
        ASSERT_TRUE(job.measure(3, 0, v0 * 0.1));
        ASSERT_TRUE(job.measure(3, 1, v1 * 0.1));
        expectNear(job.correction(3, 0), unbalance[0] * 0.1);
        expectNear(job.correction(3, 1), unbalance[1] * 0.1);
    }
}

// Equal trial masses with equal effects make the two rows of the influence matrix the same, and
// the determinant a00 * a11 - a10 * a01 becomes 0. The measurements themselves are good, so only
// the result is marked, and no correction run is added.
TEST(BalancingTwoPlanes, IdenticalResponsesHaveNoSolution)
{
    Job job(InsideRotorTwoPlanes);
    ASSERT_TRUE(job.measure(0, 0, 10.0, 0.0));
    ASSERT_TRUE(job.measure(0, 1, 8.0, 90.0));
    job.project.setTrialMass(0, 10.0);
    job.project.setTrialMass(1, 10.0);
    ASSERT_TRUE(job.measure(1, 0, 20.0, 0.0));
    ASSERT_TRUE(job.measure(1, 1, 12.0, 60.0));
    // Plane 1's trial mass moves both planes exactly as plane 0's did.
    ASSERT_TRUE(job.measure(2, 0, 20.0, 0.0));
    ASSERT_TRUE(job.measure(2, 1, 12.0, 60.0));
    EXPECT_EQ(job.status(2, 0), BalancerRun::NoSolution);
    EXPECT_EQ(job.status(2, 1), BalancerRun::NoSolution);
    EXPECT_EQ(job.project.getRecordMarks(2, 0), (std::array<bool, 4> { false, false, false, true }));
    EXPECT_EQ(job.project.getRunCount(), 3);
}

// Ordered comparisons with a NaN are false, so a test that only asks whether the determinant is
// too small would let it pass. The flag must appear in both planes although the bad phase was
// measured in one, because they are solved together.
TEST(BalancingTwoPlanes, AnInfluenceThatIsNoNumberHasNoSolution)
{
    // A phase that is no number, read from a damaged file, makes the determinant none either.
    Job job(InsideRotorTwoPlanes);
    ASSERT_TRUE(job.measure(0, 0, 10.0, 0.0));
    ASSERT_TRUE(job.measure(0, 1, 8.0, 90.0));
    job.project.setTrialMass(0, 10.0);
    job.project.setTrialMass(1, 10.0);
    ASSERT_TRUE(job.measure(1, 0, 20.0, 0.0));
    ASSERT_TRUE(job.measure(1, 1, 12.0, 60.0));
    ASSERT_TRUE(job.measure(2, 0, 20.0, std::numeric_limits<double>::quiet_NaN()));
    ASSERT_TRUE(job.measure(2, 1, 9.0, 80.0));
    EXPECT_EQ(job.status(2, 0), BalancerRun::NoSolution);
    EXPECT_EQ(job.status(2, 1), BalancerRun::NoSolution);
    EXPECT_FALSE(job.project.isRunComplete(2));
    EXPECT_TRUE(job.project.isRunComplete(1)) << "the trial run keeps its coefficients";
    EXPECT_EQ(job.project.getRunCount(), 3);
}

// Nothing can be computed for a trial run until both initial vectors are there, so the second run
// appears only after plane 1 is measured. The first trial run needs the mass of plane 0 alone; the
// one for plane 1 may still be missing.
TEST(BalancingTwoPlanes, FirstTrialRunWaitsForBothPlanes)
{
    Job job(InsideRotorTwoPlanes);
    ASSERT_TRUE(job.measure(0, 0, 10.0, 0.0));
    EXPECT_EQ(job.project.getRunCount(), 1); // plane 1 not measured yet
    ASSERT_TRUE(job.measure(0, 1, 8.0, 90.0));
    ASSERT_EQ(job.project.getRunCount(), 2);
    ASSERT_TRUE(job.measure(1, 0, 20.0, 0.0)); // no trial mass in plane 0
    EXPECT_EQ(job.status(1, 0), BalancerRun::NoTrialMass);
    EXPECT_EQ(job.project.getRecordMarks(1, 0), (std::array<bool, 4> { true, true, true, true }));
    job.project.setTrialMass(0, 10.0);
    ASSERT_TRUE(job.measure(1, 0, 20.0, 0.0));
    ASSERT_TRUE(job.measure(1, 1, 8.0, 100.0));
    EXPECT_TRUE(job.project.isRunComplete(1));
    EXPECT_FALSE(job.project.isRunComplete(2));
    EXPECT_EQ(job.project.countChannels(), 2);
}

TEST(BalancerProject, RecordMarksByStatus)
{
    Job job;
    // The status is written straight into the project's own record, so that each flag can be tried
    // alone without a measurement that provokes it.
    BalancerRun* run = const_cast<BalancerRun*>(job.project.getRecord(0, 0));
    struct Case {
        uint8_t status;
        std::array<bool, 4> marks; // amplitude, phase, speed, result
    };
    const Case cases[] = {
        { 0, { false, false, false, false } },
        { 0x01, { true, true, true, true } },
        { 0x02, { false, false, true, false } },
        { 0x04, { true, true, true, true } },
        { 0x08, { true, true, true, false } },
        { 0x20, { false, false, false, true } },
        { 0x40, { true, true, false, false } },
    };
    for (const Case& c : cases) {
        run->status = c.status;
        EXPECT_EQ(job.project.getRecordMarks(0, 0), c.marks) << int(c.status);
    }
    // A run that does not exist is marked like one with all its values missing.
    EXPECT_EQ(job.project.getRecordMarks(5, 0), (std::array<bool, 4> { true, true, true, true }));
}

TEST(BalancerProject, TrialMassEstimate)
{
    Job job;
    double mass = 0.0;
    // Success does not mean there is an estimate: without rotor data the call returns true and the
    // mass is kNoValue.
    EXPECT_TRUE(job.project.estimateTrialMass(mass));
    EXPECT_EQ(mass, kNoValue); // no rotor data
    BalancerSettings settings = job.project.settings();
    settings.rotorMass = 100.0;
    settings.correctionRadius = 100.0;
    settings.qualityGrade = 6.3;
    settings.nominalSpeed = 50.0;
    job.project.setSettings(settings);
    EXPECT_TRUE(job.project.estimateTrialMass(mass));
    // A grade of 6.3 at 50 Hz allows 6.3 / (2 pi 50), about 0.020 mm of eccentricity. For 100 kg
    // at a radius of 100 mm that is about 20 g, and the estimate is roughly five times as much, in
    // whole grams.
    EXPECT_DOUBLE_EQ(mass, 100.0); // 0.1 kg in g
    settings.massUnit = Unit(UnitGram, PrefixKilo);
    job.project.setSettings(settings);
    job.project.estimateTrialMass(mass);
    EXPECT_DOUBLE_EQ(mass, 0.1);
    // Rotor data from a damaged file: far beyond any whole number of grams, still a plain value.
    settings.rotorMass = 1e300;
    job.project.setSettings(settings);
    job.project.estimateTrialMass(mass);
    EXPECT_GT(mass, 1e290);
}

// Blades are numbered from 1, with blade 1 at 0 degrees. For blades b degrees apart and a
// correction d degrees past the first, the shares are m sin(b - d) / sin b and m sin d / sin b. At
// 350 degrees with 4 blades, b is 90 and d is 80, so blade 4 gets 1.74 and blade 1 gets 9.85.
TEST(BalancerProject, SplitOnBlades)
{
    struct Case {
        double angle;
        double mass;
        int32_t blades;
        int32_t bladeA;
        int32_t bladeB;
        double massA;
        double massB;
    };
    const double half = 10.0 / std::sqrt(2.0);
    const Case cases[] = {
        { 45.0, 10.0, 4, 1, 2, half, half },
        { 90.0, 10.0, 4, 2, 3, 10.0, 0.0 },
        // Between blade 4 at 270 and blade 1 at 0 degrees, nearer blade 1.
        { 350.0, 10.0, 4, 4, 1, 10.0 * std::sin(10.0 * std::numbers::pi / 180.0),
            10.0 * std::sin(80.0 * std::numbers::pi / 180.0) },
        { -10.0, 10.0, 4, 4, 1, 10.0 * std::sin(10.0 * std::numbers::pi / 180.0),
            10.0 * std::sin(80.0 * std::numbers::pi / 180.0) },
        { 60.0, 3.0, 3, 1, 2,
            3.0 * std::sin(60.0 * std::numbers::pi / 180.0) / std::sin(120.0 * std::numbers::pi / 180.0),
            3.0 * std::sin(60.0 * std::numbers::pi / 180.0) / std::sin(120.0 * std::numbers::pi / 180.0) },
    };
    for (const Case& c : cases) {
        int32_t a = 0;
        int32_t b = 0;
        double massA = 0.0;
        double massB = 0.0;
        ASSERT_TRUE(splitOnBlades(c.angle, c.mass, c.blades, a, b, massA, massB)) << c.angle;
        EXPECT_EQ(a, c.bladeA) << c.angle;
        EXPECT_EQ(b, c.bladeB) << c.angle;
        EXPECT_NEAR(massA, c.massA, 1e-9) << c.angle;
        EXPECT_NEAR(massB, c.massB, 1e-9) << c.angle;
        // The two blade masses add up to the correction.
        const double bladeAngle = 360.0 / c.blades;
        // Checks the split without relying on the sine formulas in the table. When the pair wraps
        // round, blade 1 counts as 0 degrees, which is the same direction as 360.
        expectNear(polar(massA, (a - 1) * bladeAngle) + polar(massB, (b - 1) * bladeAngle), polar(c.mass, c.angle));
    }
    // Fewer than 3 blades, and values no correction has.
    const double infinite = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Refused {
        double angle;
        double mass;
        int32_t blades;
    };
    // Two blades lie 180 degrees apart, where sin b is 0 and the shares cannot be solved. Refusal
    // still sets all four outputs, so no caller is left with stale masses.
    const Refused refused[] = {
        { 45.0, 10.0, 0 },
        { 45.0, 10.0, 1 },
        { 45.0, 10.0, 2 },
        { nan, 10.0, 4 },
        { infinite, 10.0, 4 },
        { 45.0, -infinite, 4 },
        { 45.0, nan, 4 },
    };
    for (const Refused& c : refused) {
        int32_t a = 0;
        int32_t b = 0;
        double massA = 0.0;
        double massB = 0.0;
        EXPECT_FALSE(splitOnBlades(c.angle, c.mass, c.blades, a, b, massA, massB)) << c.angle << ' ' << c.mass;
        EXPECT_EQ(massA, kNoValue);
        EXPECT_EQ(massB, kNoValue);
        EXPECT_EQ(a, 1);
        EXPECT_EQ(b, 1);
    }
}

TEST(BalancerProject, CorrectionOnBladesOfTheJob)
{
    Job job;
    BalancerSettings settings = job.project.settings();
    settings.bladeCount = 4;
    job.project.setSettings(settings);
    job.measureTrialRun();
    double massA = 0.0;
    double massB = 0.0;
    int32_t bladeA = 0;
    int32_t bladeB = 0;
    // 10 g at 180 degrees sits on blade 3.
    ASSERT_TRUE(job.project.getCorrectionOnBlades(1, 0, massA, massB, bladeA, bladeB));
    EXPECT_EQ(bladeA, 3);
    EXPECT_NEAR(massA, 10.0, 1e-9);
    EXPECT_NEAR(massB, 0.0, 1e-9);
    EXPECT_FALSE(job.project.getCorrectionOnBlades(2, 0, massA, massB, bladeA, bladeB)); // not measured yet
    EXPECT_EQ(massA, kNoValue);
}

// Units and arrangements with the same number of planes leave the runs usable. The plane count,
// the nominal speed and the trial mass option enter into the measured runs or their evaluation, so
// changing them drops the runs.
TEST(BalancerProject, SettingsChangesThatDropRuns)
{
    Job job(InsideRotorTwoPlanes);
    ASSERT_TRUE(job.measure(0, 0, 10.0, 0.0));
    ASSERT_TRUE(job.measure(0, 1, 8.0, 90.0));
    // Taken after the initial run, which fills in the nominal speed; settings from before it would
    // differ in that field and distort the other cases.
    const BalancerSettings current = job.project.settings();
    struct Case {
        const char* what;
        void (*change)(BalancerSettings&);
        bool drops;
    };
    const Case cases[] = {
        { "units", [](BalancerSettings& s) { s.massUnit = Unit(UnitOunce); }, false },
        { "arrangement, same planes", [](BalancerSettings& s) { s.rotorArrangement = TwoOutsideRotors; }, false },
        { "one plane", [](BalancerSettings& s) { s.rotorArrangement = InsideRotorOnePlane; }, true },
        { "nominal speed", [](BalancerSettings& s) { s.nominalSpeed += 1.0; }, true },
        { "trial mass kept", [](BalancerSettings& s) { s.trialMassKept = 1; }, true },
    };
    for (const Case& c : cases) {
        BalancerSettings changed = current;
        c.change(changed);
        EXPECT_EQ(job.project.settingsChangeDropsRuns(changed), c.drops) << c.what;
    }
    BalancerSettings onePlane = current;
    onePlane.rotorArrangement = InsideRotorOnePlane;
    job.project.setSettings(onePlane);
    // Applying the settings really drops the runs, the initial one included, and the plane table
    // shrinks to the new plane count.
    EXPECT_EQ(job.project.getRunCount(), 0);
    EXPECT_EQ(job.project.getPlaneTable().size(), 1u);
    EXPECT_FALSE(job.project.settingsChangeDropsRuns(current)); // nothing left to drop
}

// With the default rotation, index -1 and the even ones are mirrored. The opposite rotation swaps
// the answer, checked here for one even and one odd index.
TEST(BalancerProject, MirroredIndexByDirection)
{
    Job job;
    for (const int32_t index : { -1, 0, 2, 4 }) {
        EXPECT_TRUE(job.project.isMirroredIndex(index)) << index;
    }
    for (const int32_t index : { 1, 3 }) {
        EXPECT_FALSE(job.project.isMirroredIndex(index)) << index;
    }
    BalancerSettings counterClockwise = job.project.settings();
    counterClockwise.rotation = 1;
    job.project.setSettings(counterClockwise);
    EXPECT_FALSE(job.project.isMirroredIndex(0));
    EXPECT_TRUE(job.project.isMirroredIndex(3));
}

// The trial run is left out, since its vibration includes the effect of the trial mass. Points are
// Cartesian, so 2 mm/s at 90 degrees becomes (0, 2).
TEST(BalancerProject, VectorPlotShowsInitialAndCorrectionRuns)
{
    Job job;
    job.measureTrialRun();
    ASSERT_TRUE(job.measure(2, 0, 2.0, 90.0));
    PlaneRunVectors plot;
    job.project.fillVectorPlot(plot);
    ASSERT_EQ(plot.planeCount, 1u);
    ASSERT_EQ(plot.points[0].size(), 2u); // run 0 and run 2; run 3 is not measured
    expectNear(plot.points[0][0], { 10.0, 0.0 });
    expectNear(plot.points[0][1], { 0.0, 2.0 });
}
