/*
 * Converts values between units through the table's factors and offsets relative to a base unit,
 * and between amplitude detectors through fixed ratios. Units of different quantities can still be
 * related when the table's integral or derivative links lead from one to the other within two
 * steps; unitConversion then reports the factor together with the signed steps. A plain value
 * cannot take such steps, so the convertUnitValue functions refuse them, while
 * convertAmplitudePhase carries them out with integrateByOmega at the given frequency. No function
 * keeps state between calls.
 */
#include "core/units/UnitConversion.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include "core/util/NoValue.h"

namespace k6200 {

namespace {

UnitQuantity quantityOf(UnitTypeIdEnum type)
{
    return unitTableEntry(type).quantity;
}

// The signed steps along the integral (+) or derivative (-) columns from `from` to a unit of
// the quantity `target`, in the order one integration, one differentiation, two, two.
std::optional<int> stepsTo(const Unit& from, UnitQuantity target, bool allowIntegration, bool allowDifferentiation)
{
    const UnitTableEntry& entry = unitTableEntry(from.type);
    const UnitTableEntry& integral = unitTableEntry(entry.integral);
    const UnitTableEntry& derivative = unitTableEntry(entry.derivative);
    // The UnitNotUnit tests matter: that entry has QuantityNone and would otherwise match a target
    // without a quantity. Coming from g, the integral is m/s, so a velocity target gives 1.
    if (allowIntegration && entry.integral != UnitNotUnit && integral.quantity == target) {
        return 1;
    }
    if (allowDifferentiation && entry.derivative != UnitNotUnit && derivative.quantity == target) {
        return -1;
    }
    // With no first integral, `integral` is the "not unit" entry, whose own link is UnitNotUnit,
    // so this test fails by itself. From g the path over m/s to m gives 2 for a length.
    if (allowIntegration && integral.integral != UnitNotUnit && quantityOf(integral.integral) == target) {
        return 2;
    }
    if (allowDifferentiation && derivative.derivative != UnitNotUnit && quantityOf(derivative.derivative) == target) {
        return -2;
    }
    return std::nullopt;
}

void linearFormula(const Unit& from, const Unit& to, double& factor, double& offset)
{
    const UnitTableEntry& f = unitTableEntry(from.type);
    const UnitTableEntry& t = unitTableEntry(to.type);
    double fromPrefix = prefixFactor(from.prefix);
    double toPrefix = prefixFactor(to.prefix);
    // Undoes the source's factor and offset to reach the base value, then applies the target's;
    // the prefixes scale the value as written. From Celsius to Fahrenheit the factor is 1.8 / 1
    // and the offset -459.67 + 1.8 x 273.15 = 32. From mm/s to in/s the factor is 39.37 x 0.001 =
    // 0.03937.
    factor = (t.factor / f.factor) * (fromPrefix / toPrefix);
    offset = t.offset / toPrefix - factor * f.offset / fromPrefix;
}

// Both user units: they relate only through equal texts, with factor 1.
bool userConversion(const Unit& from, const Unit& to, double& factor, double& offset)
{
    factor = 1.0;
    offset = 0.0;
    // The code page is not compared here, whereas Unit::operator== does compare it.
    return from.userChars() == to.userChars();
}

double threeDetectorFactor(uint32_t from, uint32_t to, uint32_t peak, uint32_t peakPeak)
{
    // The ratios hold for a sine: 10 RMS is 14.14 peak and 28.28 peak-peak. The peak codes are
    // parameters so that true and scaled detectors share the chain without mixing; pairs that
    // match no test keep the factor 1.
    constexpr double sqrt2 = std::numbers::sqrt2;
    if (from == DetectorRms && to == peak) {
        return sqrt2;
    }
    if (from == DetectorRms && to == peakPeak) {
        return 2 * sqrt2;
    }
    if (from == peak && to == DetectorRms) {
        return 1 / sqrt2;
    }
    if (from == peak && to == peakPeak) {
        return 2;
    }
    if (from == peakPeak && to == DetectorRms) {
        return 1 / (2 * sqrt2);
    }
    if (from == peakPeak && to == peak) {
        return 0.5;
    }
    return 1;
}

} // namespace

bool unitsConvertible(const Unit* from, const Unit* to, bool allowIntegration, bool allowDifferentiation)
{
    if (!from || !to || from->quantity() == QuantityNone || to->quantity() == QuantityNone) {
        return false;
    }
    if (from->isUser() && to->isUser()) {
        return from->userChars() == to->userChars();
    }
    if (from->quantity() == to->quantity()) {
        return true;
    }
    return stepsTo(*from, to->quantity(), allowIntegration, allowDifferentiation).has_value();
}

int integrationSteps(const Unit* from, const Unit* to)
{
    if (!from || !to || from->quantity() == to->quantity()) {
        return 0;
    }
    return stepsTo(*from, to->quantity(), true, true).value_or(0);
}

bool unitLinearConversion(const Unit* from, const Unit* to, double& factor, double& offset)
{
    factor = 1.0;
    offset = 0.0;
    if (!from || !to) {
        return false;
    }
    UnitQuantity quantity = from->quantity();
    if (quantity == QuantityNone || quantity != to->quantity()) {
        return false;
    }
    if (quantity == QuantityUser) {
        return userConversion(*from, *to, factor, offset);
    }
    linearFormula(*from, *to, factor, offset);
    return true;
}

bool unitConversion(const Unit* from, const Unit* to, double& factor, double& offset, int& steps)
{
    factor = 1.0;
    offset = 0.0;
    steps = 0;
    if (!from || !to) {
        return false;
    }
    // Units without a quantity count as convertible with factor 1 here, though unitsConvertible
    // and unitLinearConversion return false for them.
    if (from->quantity() == QuantityNone || to->quantity() == QuantityNone) {
        return true;
    }
    if (from->quantity() == to->quantity()) {
        return unitLinearConversion(from, to, factor, offset);
    }
    std::optional<int> found = stepsTo(*from, to->quantity(), true, true);
    if (!found) {
        return false;
    }
    steps = *found;
    // The factor covers only the change of scale; the caller must still divide or multiply by
    // omega for each step. From g to mm/s it is 9.81 x 1000 = 9810, with steps 1.
    linearFormula(*from, *to, factor, offset);
    return true;
}

double unitConversionFactor(const Unit* from, const Unit* to)
{
    double factor = 1.0;
    double offset = 0.0;
    int steps = 0;
    // Offset and steps are dropped: Celsius to Fahrenheit gives 1.8 without the 32.
    return unitConversion(from, to, factor, offset, steps) ? factor : 1.0;
}

double detectorFactor(uint32_t from, uint32_t to)
{
    return threeDetectorFactor(from, to, DetectorPeak, DetectorPeakPeak);
}

double scaledDetectorFactor(uint32_t from, uint32_t to)
{
    return threeDetectorFactor(from, to, DetectorScaledPeak, DetectorScaledPeakPeak);
}

bool applyDetector(double& value, const uint32_t* fromDetector, const uint32_t* toDetector)
{
    if (isNoValue(value)) {
        return true;
    }
    if (!fromDetector || !toDetector) {
        return false;
    }
    value *= detectorFactor(*fromDetector, *toDetector);
    return true;
}

bool convertUnitValue(double value, double& out, const Unit* from, const Unit* to, const uint32_t* fromDetector,
    const uint32_t* toDetector)
{
    if (!from || !to) {
        out = value;
        return false;
    }
    if (isNoValue(value)) {
        out = kNoValue;
        return true;
    }
    if (*from == *to) {
        out = value;
    } else {
        double factor = 1.0;
        double offset = 0.0;
        int steps = 0;
        // Integration needs a frequency, which a plain value does not have.
        if (!unitConversion(from, to, factor, offset, steps) || steps != 0) {
            out = kNoValue;
            return false;
        }
        out = factor * value + offset;
    }
    // The result is ignored because detectors are optional: null ones leave the value as it is.
    applyDetector(out, fromDetector, toDetector);
    return true;
}

bool convertUnitValueInPlace(
    double& value, const Unit* from, const Unit* to, const uint32_t* fromDetector, const uint32_t* toDetector)
{
    if (!from || !to) {
        return false;
    }
    if (isNoValue(value)) {
        return true;
    }
    bool converted = true;
    if (!(*from == *to)) {
        double factor = 1.0;
        double offset = 0.0;
        int steps = 0;
        if (unitConversion(from, to, factor, offset, steps) && steps == 0) {
            value = value * factor + offset;
        } else {
            converted = false;
        }
    }
    applyDetector(value, fromDetector, toDetector);
    return converted;
}

bool integrateByOmega(double& amplitude, double& phase, double omega, int steps)
{
    if (steps == 0) {
        return true;
    }
    if (steps < -2 || steps > 2) {
        return false;
    }
    // An omega near zero or infinite gives no usable amplitude, so both outputs are marked; steps
    // 0 has already returned and needs no omega.
    if (std::fabs(omega) <= std::numeric_limits<double>::min() || omega >= std::numeric_limits<double>::max()) {
        amplitude = kNoValue;
        phase = kNoValue;
        return false;
    }
    if (!isNoValue(amplitude)) {
        double power = steps == 1 || steps == -1 ? omega : omega * omega;
        amplitude = steps > 0 ? amplitude / power : amplitude * power;
    }
    if (!isNoValue(phase)) {
        switch (steps) {
        case 1:
            // A single correction suffices only for a phase already within (-180, 180]: 45 becomes
            // -45, and -120 becomes 150 instead of -210.
            phase += phase <= -90 ? 270 : -90;
            break;
        case 2:
            phase += phase <= 0 ? 180 : -180;
            break;
        case -1:
            phase += phase > 90 ? -270 : 90;
            break;
        case -2:
            phase += phase <= 0 ? 180 : -180;
            break;
        }
    }
    return true;
}

bool convertAmplitudePhase(const AmplitudePhase& in, AmplitudePhase& out, const AmplitudePhaseUnits& units)
{
    // `in` and `out` must be different objects, since in.frequency is read again after
    // out.frequency has been converted.
    out = in;
    if (!units.amplitudeFrom || !units.amplitudeTo || !units.frequencyFrom || !units.frequencyTo || !units.detectorFrom
        || !units.detectorTo) {
        return false;
    }
    bool sameAmplitudeUnit = *units.amplitudeFrom == *units.amplitudeTo;
    if (sameAmplitudeUnit && *units.frequencyFrom == *units.frequencyTo && *units.detectorFrom == *units.detectorTo) {
        return true;
    }
    auto fail = [&out] {
        out = { kNoValue, kNoValue, kNoValue };
        return false;
    };
    if (!convertUnitValue(in.frequency, out.frequency, units.frequencyFrom, units.frequencyTo)) {
        return fail();
    }
    if (sameAmplitudeUnit) {
        applyDetector(out.amplitude, units.detectorFrom, units.detectorTo);
        return true;
    }
    double factor = 1.0;
    double offset = 0.0;
    int steps = 0;
    if (!unitConversion(units.amplitudeFrom, units.amplitudeTo, factor, offset, steps)) {
        return fail();
    }
    if (!isNoValue(out.amplitude)) {
        out.amplitude *= factor;
    }
    applyDetector(out.amplitude, units.detectorFrom, units.detectorTo);
    if (steps == 0) {
        return true;
    }
    const Unit hertz(UnitHertz);
    double hertzValue = 0.0;
    // Omega needs hertz whatever the source unit: 3000 RPM is 50 Hz and omega 314.16, so 1 g
    // becomes 9810 / 314.16 = 31.2 mm/s and its phase 0 becomes -90. Without a frequency value
    // there is no integration.
    if (!isNoValue(in.frequency) && convertUnitValue(in.frequency, hertzValue, units.frequencyFrom, &hertz)
        && integrateByOmega(out.amplitude, out.phase, 2 * std::numbers::pi * hertzValue, steps)) {
        return true;
    }
    return fail();
}

} // namespace k6200
