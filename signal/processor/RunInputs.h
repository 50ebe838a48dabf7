#pragma once

#include "core/settings/GlobalSettings.h"
#include "core/settings/ModuleSettings.h"

class StoreTrigger;
class TrendClock;

namespace k6200 {
class InstrumentState;
}

// What a run hands to its engine and processors besides the definitions and the samples: the
// instrument whose units, channels and sensors they measure with, and the instrument-wide and
// module settings as they were when the run was set up. Nothing below the run reads the
// process-wide records, so a processor's results depend only on what it was given, and a settings
// change during a run reaches only the next run.
struct RunInputs {
    k6200::InstrumentState* instrument = nullptr;
    GlobalSettings settings;
    ModuleSettings modules {};
    // The store trigger and trend clock the run's result files and live trends share; a measuring
    // engine needs both.
    StoreTrigger* storeTrigger = nullptr;
    TrendClock* trendClock = nullptr;

    // The process's instrument, its live settings as they are now, and the store trigger and trend
    // clock every result buffer of the process writes to.
    static RunInputs current();
};
