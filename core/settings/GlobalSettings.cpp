/*
 * Creates the process's factory and live settings on first use, ties the display units to the live
 * ones and brings loaded values back into range.
 */
#include "core/settings/GlobalSettings.h"

#include <algorithm>

#include "core/balancer/BalancerSettings.h"
#include "core/measure/TypeParams.h"
#include "core/units/DisplayUnits.h"

namespace {

constexpr size_t updatePathLength = 259;

bool isFrequencyUnit(int32_t type)
{
    return (type >= k6200::UnitHertz && type <= k6200::UnitRevolutionsPerMinute) || type == k6200::UnitCpm
        || type == k6200::UnitCps;
}

// Hands out addresses inside the settings, which therefore must be static. live() keeps the result
// in a static of its own, so the binding happens once.
GlobalSettings& makeLive()
{
    static GlobalSettings settings;
    k6200::bindDisplayUnitSettings(&settings.frequencyUnit, &settings.speedUnit);
    k6200::bindSpeedUnitDefaults(&k6200::speedMeasurementDefaultUnit(), &k6200::balancerDefaultSpeedUnit());
    return settings;
}

} // namespace

const GlobalSettings& GlobalSettings::factory()
{
    static const GlobalSettings settings;
    return settings;
}

GlobalSettings& GlobalSettings::live()
{
    static GlobalSettings& settings = makeLive();
    return settings;
}

void GlobalSettings::prepareForCommandLine()
{
    recPlaySpeed = 0;
    alwaysAllChannels = false;
    fastMultipleChannels = true;
}

// Out-of-range values are either clamped or replaced: a project space of 95 becomes 90, while a
// cascade count of -1 becomes 32 and 0 is kept.
void GlobalSettings::repair()
{
    obsoleteProjectSpace = std::clamp(obsoleteProjectSpace, 10, 90);
    obsoleteProjectDays = std::max(obsoleteProjectDays, 5);
    if (cascadeSpectra < 0) {
        cascadeSpectra = 32;
    }
    if (!isFrequencyUnit(frequencyUnit)) {
        frequencyUnit = k6200::UnitHertz;
    }
    if (!isFrequencyUnit(speedUnit)) {
        speedUnit = k6200::UnitHertz;
    }
    if (updatePath.size() > updatePathLength) {
        updatePath.resize(updatePathLength);
    }
}
