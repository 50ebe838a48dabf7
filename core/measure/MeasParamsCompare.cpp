// Equality and compatibility of measurement definitions, the type change and default units; the
// fields each type compares and carries over are its rules in the types' table.

#include "core/measure/MeasParams.h"
#include "core/measure/MeasValidation.h"
#include "core/measure/MeasurementRules.h"

namespace k6200 {

namespace {

const Unit unitInchPerS { UnitInchPerSecond };

} // namespace

bool MeasParams::equals(const MeasParams& other) const
{
    // The type test comes first, so sameFields() only sees two definitions of the type whose rules
    // it uses.
    return type_ == other.type_ && mode_ == other.mode_ && measurementRules(type_).sameFields(*this, other, true);
}

bool MeasParams::equalsExceptWindows(const MeasParams& other) const
{
    if (type_ != other.type_ || mode_ != other.mode_) {
        return false;
    }
    return measurementRules(type_).sameFields(*this, other, false);
}

bool MeasParams::isDataCompatible(const MeasParams& other) const
{
    // The second alternative leaves out the mode word: definitions with different modes can still
    // be compatible.
    return equals(other) || (type_ == other.type_ && measurementRules(type_).sameCompatibilityFields(*this, other));
}

void MeasParams::changeType(uint32_t newType, int32_t system)
{
    if (newType == type_) {
        return;
    }
    // Copied before type_ and params_ change, because carryOver() reads the shared fields from it.
    const MeasParams old = *this;
    type_ = static_cast<DataType>(newType);
    // params_ keeps the previous record here, but params() returns null for such a type, so it
    // can't be reached.
    if (!hasTypeRecord(newType)) {
        return;
    }
    const MeasurementRules& rules = measurementRules(newType);
    params_ = rules.record();
    rules.carryOver(*this, old, system);
}

const Unit* defaultUnitFor(uint32_t type, const Unit* sensorUnit1, const Unit* sensorUnit2, int32_t system)
{
    const MeasurementRules& rules = measurementRules(type);
    const bool imperial = system == SystemImperial;
    const Unit* candidate = imperial ? rules.imperialUnit : rules.metricUnit;
    // Without a unit of its own the type starts from in/s or mm/s, and unitFixed is not consulted.
    if (candidate == nullptr) {
        candidate = imperial ? &unitInchPerS : &unitMmPerS;
    } else if (rules.unitFixed) {
        return candidate;
    }
    auto producible = [&](const Unit* unit) {
        for (const Unit* sensor : { sensorUnit1, sensorUnit2 }) {
            // A null sensor rules nothing out, so with both null the candidate is returned at
            // once.
            if (sensor != nullptr && !unitFromSensor(type, unit, sensor, false)) {
                return false;
            }
        }
        return true;
    };
    if (producible(candidate)) {
        return candidate;
    }
    // Sensor 1's unit must suit sensor 2 as well. The result may be the caller's own pointer, but
    // is never null.
    if (sensorUnit1 != nullptr && producible(sensorUnit1)) {
        return sensorUnit1;
    }
    if (producible(&unitMillivolt)) {
        return &unitMillivolt;
    }
    return candidate;
}

} // namespace k6200
