#pragma once

// The ultrasound level's dB scale, as its settings dialog checks it before taking it over.

#include "core/settings/ModuleSettings.h"

namespace ultrasoundScale {

// A scale whose minimum is not below its maximum has no span to draw the level in: refused.
inline bool isValid(const UltrasoundSettings& settings) { return settings.dbMin < settings.dbMax; }

} // namespace ultrasoundScale
