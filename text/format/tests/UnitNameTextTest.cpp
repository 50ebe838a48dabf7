/*
 * Checks that the displayed unit name follows the kind of units the shared instrument state is
 * using, with demo units named by the configured demo file.
 */
#include "text/format/UnitNameText.h"

#include <gtest/gtest.h>

#include "core/instrument/InstrumentState.h"
#include "text/format/tests/ValueTextTest.h"

using UnitNameTextTest = text_testing::ValueTextTest;
using k6200::InstrumentState;

TEST_F(UnitNameTextTest, FollowsTheFirstUnitsKind)
{
    InstrumentState& state = InstrumentState::instance();
    state.createUnits(2, 3);
    state.useSoundCardUnits();
    EXPECT_EQ(unitNameText(state), L"Sound Card");
    state.useComputedUnits();
    EXPECT_EQ(unitNameText(state), L"Math");
    state.useHardwareUnits();
    EXPECT_EQ(unitNameText(state), L"Live");
    state.useDemoUnits();
    settings().demoFile = L"demo1.txt";
    EXPECT_EQ(unitNameText(state), L"demo1.txt");
    // The fixture restores only the settings, so the units are replaced here.
    state.createUnits(1, 1);
}
