/*
 * Decides from the given state alone and keeps nothing between calls.
 */
#include "device/engine/StopRule.h"

bool resultsBegin(const StopState& s)
{
    // Overrides the mode: in mode 1 with only anyDone set, the first decision is still false.
    if (s.firstDecision) {
        return s.allDone;
    }
    const bool anyOrAll = s.anyDone || s.allDone;
    switch (s.stopMode) {
    case 1: return anyOrAll;
    case 2: return s.allDone;
    case 3: return s.allDone && s.intervalPassed;
    case 4: return s.allDone && s.speedMoved;
    case 5: return s.allDone && s.saveDue;
    case 6: return anyOrAll && s.saveDue;
    case 7: return s.allDone && (s.intervalPassed || s.speedMoved);
    // Mode 0 and unlisted numbers act like mode 1.
    default: return anyOrAll;
    }
}
