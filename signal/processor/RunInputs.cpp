/*
 * Gathers the process-wide instrument, store trigger and trend clock by address and copies the
 * live settings.
 */
#include "signal/processor/RunInputs.h"

#include "core/instrument/InstrumentState.h"
#include "core/result/StoreTrigger.h"
#include "core/result/TrendClock.h"

RunInputs RunInputs::current()
{
    return { &k6200::InstrumentState::instance(), GlobalSettings::live(), ModuleSettings::live(),
        &StoreTrigger::instance(), &TrendClock::instance() };
}
