/*
 * These rules work only on the values passed in and keep no state; the trigger level alone writes
 * back, into the settings it is given.
 */
#include "module/bumptest/model/BumpTest.h"

#include <algorithm>

#include "core/util/AbsentValueText.h"

namespace bumpTest {

bool spectrumStageMayStart(const DisplayValue& peak, bool problem)
{
    return !problem && !peak.overload && !peak.sensorError && !isUnavailableNumber(peak.value) && peak.value > 0.0;
}

double armTriggerLevel(BumpTestSettings& settings, double peak)
{
    settings.trigLevelPercent = std::clamp(settings.trigLevelPercent, 10, 90);
    // A setting of 25 and a peak of 2.0 give 0.5.
    return settings.trigLevelPercent * peak / 100.0;
}

int hitsLeft(const BumpTestSettings& settings, int averaged) { return std::max(0, settings.hits - averaged); }

} // namespace bumpTest
