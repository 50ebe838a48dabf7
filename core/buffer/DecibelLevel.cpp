/*
 * Turns a level in dB into the linear value it stands for.
 */
#include "core/buffer/DecibelLevel.h"

#include <cmath>

#include "core/units/Unit.h"
#include "core/util/NoValue.h"

namespace k6200 {

double linearLevel(double level, const MeasParams& params)
{
    // The marker for no value must not go through the power.
    if (isNoValue(level)) {
        return level;
    }
    const Unit* unit = params.getUnit();
    // Without a unit the reference is 1.0, so 20 dB gives 10.
    const double reference = unit != nullptr ? unit->decibelReference() : 1.0;
    return reference * std::pow(10.0, level / 20.0);
}

} // namespace k6200
