#pragma once

#include <cstdint>

// What the measuring module knows at a block when it decides whether its processors begin their
// next results.
struct StopState {
    int32_t stopMode = 0;
    // The first decision of a run waits only for every processor.
    bool firstDecision = false;
    // Every (some) processor that counts for the decision is done.
    bool allDone = false;
    bool anyDone = false;
    bool intervalPassed = false;
    bool speedMoved = false;
    bool saveDue = false;
};

// Stop modes: 0 one result each; 1 any processor done; 2 all done; 3 all done and the store
// interval passed; 4 all done and the speed moved by the speed step; 5 all done and a save was
// asked for; 6 any done and a save was asked for; 7 all done and the interval passed or the speed
// moved.
bool resultsBegin(const StopState& s);
