/*
 * Range checks whose limits are inclusive, except that an influence amplitude must exceed zero;
 * NaN fails them all.
 */
#include "module/balancer/model/BalancerEntryRanges.h"

#include <cmath>

#include "core/units/Unit.h"
#include "core/units/UnitConversion.h"

namespace k6200 {

bool amplitudeInRange(double amplitude)
{
    return amplitude >= 0.01 && amplitude <= 999999.0;
}

bool phaseInRange(double phase)
{
    return phase >= -360.0 && phase <= 360.0;
}

bool speedInRange(double speed, const Unit& speedUnit)
{
    const Unit hertz(UnitHertz);
    // The limits are converted, not the value: at 60 rpm per hertz they become 6 and 60000.
    const double k = unitConversionFactor(&hertz, &speedUnit);
    return speed >= 0.1 * k && speed <= 1000.0 * k;
}

bool influenceAmplitudeInRange(double amplitude)
{
    return amplitude > 0.0;
}

bool trialMassInRange(double mass, const Unit& massUnit)
{
    const Unit gram(UnitGram);
    const double k = unitConversionFactor(&gram, &massUnit);
    // The sign is dropped before comparing; zero still fails the lower limit.
    const double size = std::fabs(mass);
    return size >= 0.01 * k && size <= 1000000.0 * k;
}

} // namespace k6200
