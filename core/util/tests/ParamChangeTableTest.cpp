/*
 * Checks a table that keeps one state per parameter while several comparisons are merged into it.
 * A difference outlasts later matches, and a changed mark outlasts both.
 */
#include "core/util/ParamChangeTable.h"

#include <gtest/gtest.h>

TEST(ParamChangeTable, MergeKeepsADifference)
{
    ParamChangeTable table;
    table.reset(3);
    table.merge(0, true);
    table.merge(0, true);
    // False reports a difference; the match merged next must not cancel it.
    table.merge(1, false);
    table.merge(1, true);
    EXPECT_FALSE(table.differs(0));
    EXPECT_TRUE(table.differs(1));
    EXPECT_FALSE(table.differs(2));
    EXPECT_FALSE(table.anyChanged());

    table.markChanged(1);
    EXPECT_TRUE(table.isChanged(1));
    EXPECT_FALSE(table.differs(1));
    table.merge(1, true);
    EXPECT_TRUE(table.isChanged(1));
    EXPECT_TRUE(table.anyChanged());
}

TEST(ParamChangeTable, OutsideTheTable)
{
    ParamChangeTable table;
    table.reset(2);
    // Writes outside the table are ignored. Reading there reports a difference but no change.
    table.setState(-1, ParamChangeTable::Changed);
    table.setState(2, ParamChangeTable::Changed);
    table.markChanged(5);
    table.merge(7, true);
    EXPECT_FALSE(table.anyChanged());
    EXPECT_TRUE(table.differs(-1));
    EXPECT_TRUE(table.differs(2));
    EXPECT_FALSE(table.isChanged(2));
}

TEST(ParamChangeTable, ResetClearsEveryState)
{
    ParamChangeTable table;
    table.reset(2);
    table.markChanged(0);
    // The new size must not carry over the mark from the old table.
    table.reset(4);
    EXPECT_EQ(table.count(), 4);
    EXPECT_FALSE(table.anyChanged());
    table.setState(3, ParamChangeTable::Differs);
    EXPECT_TRUE(table.differs(3));
}
