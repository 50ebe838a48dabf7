#pragma once

#include "core/settings/GlobalSettings.h"

namespace k6200 {
class InstrumentState;
}

// What a run hands to its engine and processors besides the definitions and the samples: the
// instrument whose units, channels and sensors they measure with, and the instrument-wide settings
// as they were when the run was set up. Nothing below the run reads the process-wide records, so a
// processor's results depend only on what it was given, and a settings change during a run reaches
// only the next run.
struct RunInputs {
    k6200::InstrumentState* instrument = nullptr;
    GlobalSettings settings;

    // The process's instrument and its live settings as they are now.
    static RunInputs current();
};
