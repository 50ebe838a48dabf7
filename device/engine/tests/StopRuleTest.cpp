/*
 * Checks resultsBegin against a truth table for stop modes 0 to 7 and against the special rule for
 * a first decision. Each table row fills a fresh StopState, so firstDecision keeps its default
 * there and only the second test sets it. Modes 0, 1 and 6 need one finished processor and the
 * others need all of them; modes 3 to 7 add a further condition.
 */
#include "device/engine/StopRule.h"

#include <gtest/gtest.h>

TEST(StopRule, EveryStopModeAsATable)
{
    // Columns: all done, any done, interval passed, speed moved, save due.
    struct Case {
        int32_t mode;
        bool all, any, interval, speed, save;
        bool begins;
    };
    // Each mode has passing and failing rows, and a failing row often sets flags the mode must
    // ignore. Mode 7, for example, accepts either the interval or the speed step, but a due save
    // alone does not start it.
    const Case cases[] = {
        { 0, false, true, false, false, false, true },
        { 0, false, false, true, true, true, false },
        { 1, false, true, false, false, false, true },
        { 1, false, false, true, true, true, false },
        { 2, true, true, false, false, false, true },
        { 2, false, true, true, true, true, false },
        { 3, true, true, true, false, false, true },
        { 3, true, true, false, true, true, false },
        { 4, true, true, false, true, false, true },
        { 4, true, true, true, false, true, false },
        { 5, true, true, false, false, true, true },
        { 5, true, true, true, true, false, false },
        { 5, false, true, false, false, true, false },
        { 6, false, true, false, false, true, true },
        { 6, false, true, true, true, false, false },
        { 7, true, true, true, false, false, true },
        { 7, true, true, false, true, false, true },
        { 7, true, true, false, false, true, false },
        { 7, false, true, true, true, false, false },
    };
    for (const Case& c : cases) {
        StopState state;
        state.stopMode = c.mode;
        state.allDone = c.all;
        state.anyDone = c.any;
        state.intervalPassed = c.interval;
        state.speedMoved = c.speed;
        state.saveDue = c.save;
        EXPECT_EQ(resultsBegin(state), c.begins) << "mode " << c.mode << " all " << c.all << " any " << c.any;
    }
}

TEST(StopRule, TheFirstDecisionWaitsOnlyForEveryProcessor)
{
    for (int32_t mode = 0; mode <= 7; ++mode) {
        StopState state;
        state.stopMode = mode;
        state.firstDecision = true;
        state.anyDone = true;
        EXPECT_FALSE(resultsBegin(state)) << mode;
        state.allDone = true;
        EXPECT_TRUE(resultsBegin(state)) << mode << ": no interval, speed step or save is awaited";
    }
}
