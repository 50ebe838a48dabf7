#pragma once

// What the bump test page decides without its windows: whether a level stage leads on to the
// spectrum stage, the trigger level that stage arms, and the hits still to make.

#include "core/settings/ModuleSettings.h"
#include "core/util/DisplayValue.h"

namespace bumpTest {

// The level stage leads on when it ended without a problem and its peak is usable: neither
// overloaded nor from a faulty sensor, and a measured value above 0. A trigger armed at a share of
// 0 or of no value would never fire or fire on noise, so without such a peak the page stays in the
// level stage and asks for hits again.
bool spectrumStageMayStart(const DisplayValue& peak, bool problem);

// The trigger level for the spectrum stage: the settings' percentage, clamped to 10..90 and kept
// clamped in the settings, of the peak.
double armTriggerLevel(BumpTestSettings& settings, double peak);

// The hits still to make after the given number of averaged spectra; never below 0.
int hitsLeft(const BumpTestSettings& settings, int averaged);

} // namespace bumpTest
