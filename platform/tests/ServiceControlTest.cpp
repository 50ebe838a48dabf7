#include "platform/ServiceControl.h"

#include <gtest/gtest.h>

// A unit that is not installed reads as not installed, whether or not the machine has a system bus.
TEST(ServiceControl, AnUnknownUnitHasNoStates)
{
    const auto state = platform::queryServiceUnit("orv-test-no-such-unit.service");
    EXPECT_EQ(state.unitFileState, "");
    EXPECT_EQ(state.activeState, "");
}
