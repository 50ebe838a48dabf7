#include "signal/processor/RunInputs.h"

#include "core/instrument/InstrumentState.h"

RunInputs RunInputs::current()
{
    return { &k6200::InstrumentState::instance(), GlobalSettings::live() };
}
