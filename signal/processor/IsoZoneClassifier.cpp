/*
 * Grades a value by comparing its magnitude with three zone limits. setup decides whether grading
 * applies and converts the limits to the definition's unit once, so classify needs no conversion
 * per value.
 */
#include "signal/processor/IsoZoneClassifier.h"

#include "core/measure/MeasParams.h"
#include "core/project/IsoMachineClass.h"
#include "core/units/UnitConversion.h"
#include "core/util/NoValue.h"

#include <cmath>

void IsoZoneClassifier::setup(const k6200::MeasParams* definition, const k6200::IsoMachineClass* machineClass)
{
    // Cleared first, so that every early return below also ends the validity of an earlier set-up.
    valid_ = false;
    if (definition == nullptr || machineClass == nullptr || !machineClass->hasGroup()
        || definition->dataType() != k6200::DataTypeWideband) {
        return;
    }
    const uint32_t* detector = definition->getDetectType();
    if (detector == nullptr
        || (*detector != k6200::DetectorRms && *detector != k6200::DetectorScaledPeak
            && *detector != k6200::DetectorScaledPeakPeak)) {
        return;
    }
    const float* fmin = definition->getBandFmin();
    const float* fmax = definition->getBandFmax();
    if (fmin == nullptr || fmax == nullptr || *fmin != 10.0f || *fmax != 1000.0f) {
        return;
    }
    const k6200::Unit millimetresPerSecond(k6200::UnitMetrePerSecond, k6200::PrefixMilli);
    double factor = 0.0;
    double offset = 0.0;
    int steps = 0;
    // A conversion that needs integration steps means the unit is not a velocity, and such values
    // are not graded.
    if (!k6200::unitConversion(&millimetresPerSecond, definition->getUnit(), factor, offset, steps) || steps != 0) {
        return;
    }
    valid_ = true;
    // One factor covers detector and unit: with k at 1.414 and no offset, a limit of 4.5 becomes
    // 6.36.
    const double k = k6200::scaledDetectorFactor(k6200::DetectorRms, *detector) * factor;
    limitAB_ = machineClass->zoneLimitAB() * k + offset;
    limitBC_ = machineClass->zoneLimitBC() * k + offset;
    limitCD_ = machineClass->zoneLimitCD() * k + offset;
}

void IsoZoneClassifier::classify(double value, int32_t& zone, float& limit) const
{
    limit = 0.0f;
    if (!valid_ || isNoValue(value) || std::isnan(value)) {
        return;
    }
    const double a = std::abs(value);
    // Tested from the highest limit down, and a value equal to a limit stays in the lower zone:
    // with limits 1.8, 4.5 and 11.2, a value of 4.5 gets zone 2 and limit 1.8.
    if (a > limitCD_) {
        zone = 4;
        limit = static_cast<float>(limitCD_);
    } else if (a > limitBC_) {
        zone = 3;
        limit = static_cast<float>(limitBC_);
    } else if (a > limitAB_) {
        zone = 2;
        limit = static_cast<float>(limitAB_);
    } else {
        zone = 1;
    }
}
