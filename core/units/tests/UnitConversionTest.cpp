/*
 * Checks conversion between units, between detectors and of whole amplitude, phase and frequency
 * readings. A unit conversion yields a factor, an offset and a number of integration steps. Plain
 * value conversion can use only the first two, while steps also need a frequency, which
 * integrateByOmega and convertAmplitudePhase take. The tests also fix what each function leaves in
 * its outputs on failure, which differs from one to the next.
 */
#include "core/units/UnitConversion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/util/NoValue.h"
#include "core/units/tests/UserUnit.h"

using namespace k6200;

namespace {

using testing_support::userUnit;

const Unit micrometre(UnitMetre, PrefixMicro);
const Unit millimetrePerSecond(UnitMetrePerSecond, PrefixMilli);
const Unit hertz(UnitHertz);

} // namespace

TEST(UnitConversion, Table)
{
    struct Case {
        Unit from;
        Unit to;
        bool ok;
        double factor;
        double offset;
        int steps;
    };
    // A converted value is value x factor + offset, with the offset in the target unit: 212 F /
    // 1.8 - 32 / 1.8 = 100 C. Positive steps integrate, as from acceleration to velocity, and
    // negative steps differentiate. A "not unit" on either side converts with factor 1, while two
    // different quantities or user texts fail.
    const Case cases[] = {
        { micrometre, millimetrePerSecond, true, 0.001, 0, -1 },
        { millimetrePerSecond, micrometre, true, 1000, 0, 1 },
        { Unit(UnitCelsius), Unit(UnitFahrenheit), true, 1.8, 32, 0 },
        { Unit(UnitFahrenheit), Unit(UnitCelsius), true, 1 / 1.8, -32 / 1.8, 0 },
        { Unit(UnitKelvin), Unit(UnitCelsius), true, 1, -273.15, 0 },
        { Unit(UnitCelsius, PrefixMilli), Unit(UnitKelvin), true, 0.001, 273.15, 0 },
        { Unit(UnitInchPerSecond), millimetrePerSecond, true, 25.4, 0, 0 },
        { Unit(UnitG), Unit(UnitMetrePerSecond2), true, 9.81, 0, 0 },
        { Unit(UnitMetrePerSecond2), Unit(UnitMetre), true, 1, 0, 2 },
        { Unit(UnitMil), Unit(UnitInchPerSecond2), true, 0.001, 0, -2 },
        { Unit(UnitG), Unit(UnitInchPerSecond), true, 9.81 / 0.0254, 0, 1 },
        { Unit(UnitRpm), hertz, true, 1 / 60.0, 0, 0 },
        { hertz, Unit(UnitCpm), true, 60, 0, 0 },
        { Unit(UnitSecond, PrefixMilli), Unit(UnitHour), true, 1 / 3600e3, 0, 0 },
        { Unit(UnitBar), Unit(UnitPsi), true, 1e5 / 6894.757, 0, 0 },
        { Unit(UnitPascal, PrefixKilo), Unit(UnitAtmosphere), true, 1000 / 101325.0, 0, 0 },
        { Unit(UnitGram, PrefixKilo), Unit(UnitOunce), true, 35.27399072294044, 0, 0 },
        { Unit(), Unit(UnitMetrePerSecond), true, 1, 0, 0 },
        { Unit(UnitVolt, PrefixMilli), Unit(static_cast<UnitTypeIdEnum>(99)), true, 1, 0, 0 },
        { userUnit("rev", 1252), userUnit("rev", 1250), true, 1, 0, 0 },
        { userUnit("rev", 1252), userUnit("turn", 1252), false, 1, 0, 0 },
        { userUnit("rev", 1252), Unit(UnitHertz), false, 1, 0, 0 },
        { hertz, Unit(UnitVolt), false, 1, 0, 0 },
        { Unit(UnitMetre), Unit(UnitSecond), false, 1, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.text() + " -> " + c.to.text());
        // Start values that no case expects, so an output left unwritten shows up. Failed
        // conversions must write them too, as factor 1, offset 0 and no steps.
        double factor = -1;
        double offset = -1;
        int steps = 99;
        EXPECT_EQ(unitConversion(&c.from, &c.to, factor, offset, steps), c.ok);
        // The tolerance is relative because the factors span many magnitudes; the offset takes an
        // absolute one because most are zero.
        EXPECT_NEAR(factor, c.factor, std::fabs(c.factor) * 1e-12);
        EXPECT_NEAR(offset, c.offset, 1e-9);
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(integrationSteps(&c.from, &c.to), c.steps);
        EXPECT_DOUBLE_EQ(unitConversionFactor(&c.from, &c.to), c.factor);

        double linearFactor = 0;
        double linearOffset = 0;
        bool linear = unitLinearConversion(&c.from, &c.to, linearFactor, linearOffset);
        // The linear form is stricter than unitConversion: it refuses integration steps and "not
        // unit" on either side, even where the table says ok.
        EXPECT_EQ(linear, c.ok && c.steps == 0 && !c.from.isNone() && !c.to.isNone());
        if (linear) {
            EXPECT_DOUBLE_EQ(linearFactor, c.factor);
            EXPECT_NEAR(linearOffset, c.offset, 1e-9);
        }
    }
}

TEST(UnitConversion, ConvertibleRespectsAllowedDirections)
{
    const Unit acceleration(UnitG);
    const Unit velocity(UnitMetrePerSecond);
    const Unit displacement(UnitMil);
    // The first flag permits integration, the second differentiation. From g to m/s is one
    // integration, so only the first matters here.
    EXPECT_TRUE(unitsConvertible(&acceleration, &velocity, true, false));
    EXPECT_FALSE(unitsConvertible(&acceleration, &velocity, false, true));
    EXPECT_TRUE(unitsConvertible(&acceleration, &displacement, true, false));
    EXPECT_TRUE(unitsConvertible(&displacement, &acceleration, false, true));
    EXPECT_FALSE(unitsConvertible(&displacement, &acceleration, true, false));
    // Equal units need no steps and so neither permission, while different quantities fail even
    // with both.
    EXPECT_TRUE(unitsConvertible(&velocity, &velocity, false, false));
    EXPECT_FALSE(unitsConvertible(&hertz, &velocity, true, true));
    Unit none;
    // Here "not unit" is refused, although unitConversion accepts it with factor 1.
    EXPECT_FALSE(unitsConvertible(&none, &none, true, true));
    EXPECT_FALSE(unitsConvertible(nullptr, &velocity, true, true));

    Unit a = userUnit("rev", 1252);
    Unit b = userUnit("rev", 1250);
    // Conversion compares user texts without their code pages, while equality includes the code
    // page.
    EXPECT_TRUE(unitsConvertible(&a, &b, false, false));
    EXPECT_FALSE(a == b);

    // A unit with no integral never counts as one step away from "not unit".
    EXPECT_EQ(integrationSteps(&displacement, &none), 0);
    EXPECT_EQ(integrationSteps(nullptr, &none), 0);
}

TEST(UnitConversion, Detectors)
{
    struct Case {
        uint32_t from;
        uint32_t to;
        double factor;
    };
    // Factors are those of a sine: peak = sqrt(2) x RMS and peak-peak = 2 x peak. Only RMS, peak
    // and peak-peak convert among each other here; a pair with a scaled or crest detector gives 1.
    const Case cases[] = {
        { DetectorRms, DetectorPeak, 1.4142135623730951 },
        { DetectorRms, DetectorPeakPeak, 2.8284271247461903 },
        { DetectorPeak, DetectorRms, 0.7071067811865475 },
        { DetectorPeak, DetectorPeakPeak, 2 },
        { DetectorPeakPeak, DetectorRms, 1 / 2.8284271247461903 },
        { DetectorPeakPeak, DetectorPeak, 0.5 },
        { DetectorRms, DetectorRms, 1 },
        { DetectorRms, DetectorScaledPeak, 1 },
        { DetectorCrest, DetectorPeak, 1 },
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(detectorFactor(c.from, c.to), c.factor) << c.from << " -> " << c.to;
    }
    // The scaled variant takes RMS as a source next to the scaled detectors, but a plain peak
    // target leaves the factor at 1.
    EXPECT_DOUBLE_EQ(scaledDetectorFactor(DetectorRms, DetectorScaledPeakPeak), 2.8284271247461903);
    EXPECT_DOUBLE_EQ(scaledDetectorFactor(DetectorScaledPeakPeak, DetectorScaledPeak), 0.5);
    EXPECT_DOUBLE_EQ(scaledDetectorFactor(DetectorRms, DetectorPeak), 1);

    const uint32_t rms = DetectorRms;
    const uint32_t peakPeak = DetectorPeakPeak;
    double value = 1.0;
    EXPECT_TRUE(applyDetector(value, &rms, &peakPeak));
    EXPECT_DOUBLE_EQ(value, 2.8284271247461903);
    // A missing detector returns false and must leave the value as it was.
    EXPECT_FALSE(applyDetector(value, nullptr, &peakPeak));
    EXPECT_DOUBLE_EQ(value, 2.8284271247461903);
    value = kNoValue;
    // The marker for no value must pass through unscaled, or later checks would no longer
    // recognize it.
    applyDetector(value, &rms, &peakPeak);
    EXPECT_EQ(value, kNoValue);
}

TEST(UnitConversion, ConvertValue)
{
    const Unit celsius(UnitCelsius);
    const Unit fahrenheit(UnitFahrenheit);
    const Unit velocity(UnitMetrePerSecond);
    const uint32_t peak = DetectorPeak;
    const uint32_t peakPeak = DetectorPeakPeak;
    double out = 0;

    EXPECT_TRUE(convertUnitValue(100, out, &celsius, &fahrenheit));
    EXPECT_DOUBLE_EQ(out, 212);
    // 3 mm/s = 0.003 m/s, and peak-peak to peak halves it to 0.0015.
    EXPECT_TRUE(convertUnitValue(3, out, &millimetrePerSecond, &velocity, &peakPeak, &peak));
    EXPECT_DOUBLE_EQ(out, 0.0015);
    // Converting a missing value counts as success, and the output is the marker itself, not the
    // marker scaled and offset.
    EXPECT_TRUE(convertUnitValue(kNoValue, out, &celsius, &fahrenheit));
    EXPECT_EQ(out, kNoValue);
    // Displacement to velocity is one differentiation, which is impossible without a frequency, so
    // the output is blanked.
    EXPECT_FALSE(convertUnitValue(5, out, &micrometre, &millimetrePerSecond));
    EXPECT_EQ(out, kNoValue);
    // A null unit also fails, but here the input value is passed on unchanged instead of being
    // blanked.
    EXPECT_FALSE(convertUnitValue(5, out, nullptr, &velocity));
    EXPECT_EQ(out, 5);

    double value = 100;
    EXPECT_TRUE(convertUnitValueInPlace(value, &celsius, &fahrenheit));
    EXPECT_DOUBLE_EQ(value, 212);
    value = 2;
    // Only the unit part fails here. The detector factor 0.5 is still applied, so 2 becomes 1, and
    // the 0.001 between the units is not.
    EXPECT_FALSE(convertUnitValueInPlace(value, &micrometre, &millimetrePerSecond, &peakPeak, &peak));
    EXPECT_DOUBLE_EQ(value, 1);
    value = std::numeric_limits<double>::infinity();
    // Infinity is left as it is and reported as success.
    EXPECT_TRUE(convertUnitValueInPlace(value, &celsius, &fahrenheit));
    EXPECT_TRUE(std::isinf(value));
    EXPECT_FALSE(convertUnitValueInPlace(value, &celsius, nullptr));
}

TEST(UnitConversion, IntegrateByOmega)
{
    struct Case {
        int steps;
        double phase;
        double expectedAmplitude;
        double expectedPhase;
    };
    // Each integration divides the amplitude by omega and turns the phase by -90 degrees; each
    // differentiation does the opposite. The phase is wrapped into the range above -180 up to and
    // including 180: -100 - 90 = -190 becomes 170, and two steps from 0 give 180 in either
    // direction, not -180.
    const Case cases[] = {
        { 1, 0, 0.5, -90 },
        { 1, -90, 0.5, 180 },
        { 1, -100, 0.5, 170 },
        { 2, 0, 0.25, 180 },
        { 2, 10, 0.25, -170 },
        { -1, 90, 2, 180 },
        { -1, 100, 2, -170 },
        { -1, -10, 2, 80 },
        { -2, 0, 4, 180 },
        { -2, 180, 4, 0 },
        { 0, 33, 1, 33 },
    };
    for (const Case& c : cases) {
        double amplitude = 1;
        double phase = c.phase;
        EXPECT_TRUE(integrateByOmega(amplitude, phase, 2.0, c.steps));
        EXPECT_DOUBLE_EQ(amplitude, c.expectedAmplitude) << c.steps << " " << c.phase;
        EXPECT_DOUBLE_EQ(phase, c.expectedPhase) << c.steps << " " << c.phase;
    }

    double amplitude = 1;
    double phase = 0;
    // Three steps are refused with the amplitude untouched, unlike a bad omega below, which blanks
    // both outputs.
    EXPECT_FALSE(integrateByOmega(amplitude, phase, 3.0, 3));
    EXPECT_EQ(amplitude, 1);
    // Zero, a subnormal and the largest double are all unusable as omega.
    for (double omega : { 0.0, -1e-310, std::numeric_limits<double>::max() }) {
        // Both are set again on each pass because the failing call overwrites them.
        amplitude = 1;
        phase = 0;
        EXPECT_FALSE(integrateByOmega(amplitude, phase, omega, 1));
        EXPECT_EQ(amplitude, kNoValue);
        EXPECT_EQ(phase, kNoValue);
    }
    amplitude = kNoValue;
    phase = 45;
    // A missing amplitude stays missing, but the phase is still turned, 45 - 90 = -45, and the
    // call succeeds.
    EXPECT_TRUE(integrateByOmega(amplitude, phase, 2.0, 1));
    EXPECT_EQ(amplitude, kNoValue);
    EXPECT_EQ(phase, -45);
}

TEST(UnitConversion, AmplitudePhase)
{
    const uint32_t rms = DetectorRms;
    const uint32_t peak = DetectorPeak;
    const Unit rpm(UnitRpm);
    AmplitudePhase out {};

    AmplitudePhaseUnits units { &micrometre, &millimetrePerSecond, &hertz, &hertz, &rms, &rms };
    EXPECT_TRUE(convertAmplitudePhase({ 10, 0, 10 }, out, units));
    // Differentiating 10 um at 10 Hz: 10 x 0.001 x 2 pi x 10 = 0.628 mm/s, with the phase leading
    // by 90 degrees.
    EXPECT_DOUBLE_EQ(out.amplitude, 0.6283185307179586);
    EXPECT_DOUBLE_EQ(out.phase, 90);
    EXPECT_DOUBLE_EQ(out.frequency, 10);

    // The frequency is given in RPM, the integration still runs at its value in Hz.
    units = { &millimetrePerSecond, &micrometre, &rpm, &hertz, &rms, &peak };
    EXPECT_TRUE(convertAmplitudePhase({ 1, 0, 600 }, out, units));
    // 600 RPM is 10 Hz, so omega = 2 pi x 10. The factor 1000 turns mm into um, and sqrt(2) turns
    // RMS into peak.
    EXPECT_DOUBLE_EQ(out.amplitude, 1000 / (2 * M_PI * 10) * 1.4142135623730951);
    EXPECT_DOUBLE_EQ(out.phase, -90);
    EXPECT_DOUBLE_EQ(out.frequency, 10);

    units = { &millimetrePerSecond, &millimetrePerSecond, &hertz, &rpm, &rms, &peak };
    // No integration is needed, so the phase stays at 30; only the detector and the frequency unit
    // change, 1 Hz to 60 RPM.
    EXPECT_TRUE(convertAmplitudePhase({ 2, 30, 1 }, out, units));
    EXPECT_DOUBLE_EQ(out.amplitude, 2 * 1.4142135623730951);
    EXPECT_DOUBLE_EQ(out.phase, 30);
    EXPECT_DOUBLE_EQ(out.frequency, 60);

    units = { &hertz, &hertz, &hertz, &hertz, &rms, &rms };
    EXPECT_TRUE(convertAmplitudePhase({ 7, 8, 9 }, out, units));
    EXPECT_EQ(out.amplitude, 7);

    units.detectorTo = nullptr;
    // With a missing detector the call fails, but the outputs are not blanked.
    EXPECT_FALSE(convertAmplitudePhase({ 7, 8, 9 }, out, units));
    EXPECT_EQ(out.phase, 8);

    // Failures leave every output without a value.
    const Unit volt(UnitVolt);
    // One set fails on the amplitude units, the other on the frequency units; either way all three
    // outputs are blanked.
    for (AmplitudePhaseUnits failing : { AmplitudePhaseUnits { &micrometre, &volt, &hertz, &hertz, &rms, &rms },
             AmplitudePhaseUnits { &micrometre, &millimetrePerSecond, &hertz, &volt, &rms, &rms } }) {
        EXPECT_FALSE(convertAmplitudePhase({ 1, 2, 3 }, out, failing));
        EXPECT_EQ(out.amplitude, kNoValue);
        EXPECT_EQ(out.phase, kNoValue);
        EXPECT_EQ(out.frequency, kNoValue);
    }
    units = { &micrometre, &millimetrePerSecond, &hertz, &hertz, &rms, &rms };
    // Differentiation needs a usable frequency, so a missing one and zero both fail although the
    // units fit.
    EXPECT_FALSE(convertAmplitudePhase({ 1, 2, kNoValue }, out, units));
    EXPECT_EQ(out.amplitude, kNoValue);
    EXPECT_FALSE(convertAmplitudePhase({ 1, 2, 0 }, out, units));
    EXPECT_EQ(out.frequency, kNoValue);
}
