/*
 * Checks which row gets selected once a list has been refilled: a row past the end moves to the
 * last one, and -1 means no row.
 */
#include "module/common/model/ProjectMenu.h"

#include <gtest/gtest.h>

TEST(ProjectMenu, TheRowAfterAChangeStaysInTheList)
{
    struct Case {
        int first;
        int count;
        int row;
    };
    const Case cases[] = {
        { 1, 3, 1 },
        { 3, 3, 2 }, // the last row was deleted
        { 0, 0, -1 },
        { -1, 3, -1 }, // nothing was selected
    };
    for (const Case& c : cases) {
        EXPECT_EQ(projectmenu::rowAfterChange(c.first, c.count), c.row) << c.first << " of " << c.count;
    }
}
