/*
 * Checks that a pixel span is cut into the expected parts and that a grid built from such cuts
 * returns the right rectangle for a cell.
 */
#include <gtest/gtest.h>

#include "graph/model/CellGrid.h"

TEST(CellGridTest, SplitSpans)
{
    struct Case {
        int start, end, parts, gap;
        std::vector<CellSpan> out;
    };
    const Case cases[] = {
        { 0, 100, 3, 1, { { 0, 33 }, { 34, 66 }, { 67, 100 } } },
        { 0, 10, 3, 5, { { 0, 4 }, { 4, 7 }, { 7, 10 } } }, // a gap as large as a part is dropped
        { 20, 20, 2, 1, { { 20, 20 }, { 20, 20 } } },
        { 0, 7, 1, 3, { { 0, 7 } } },
    };
    for (const Case& c : cases) {
        std::vector<CellSpan> parts(static_cast<size_t>(c.parts));
        CellSpan::split(c.start, c.end, parts, c.gap);
        EXPECT_EQ(parts, c.out) << c.end << "/" << c.parts;
    }
}

TEST(CellGridTest, CellsAndTheWholeRectangle)
{
    CellGrid grid(10, 20, 110, 80);
    EXPECT_EQ(grid.cellRect(0, 0), (PixelRect { 10, 20, 110, 80 }));
    // Two rows and three columns: the width 10 to 110 is cut with gap 1 into 10-43, 44-76 and
    // 77-110, the height with gap 2 into 20-48 and 50-80.
    grid.split(2, 3, 1, 2);
    EXPECT_EQ(grid.cellRect(0, 0), (PixelRect { 10, 20, 43, 48 }));
    EXPECT_EQ(grid.cellRect(1, 2), (PixelRect { 77, 50, 110, 80 }));
    // An index one past the last row or column yields the whole rectangle.
    EXPECT_EQ(grid.cellRect(2, 0), (PixelRect { 10, 20, 110, 80 }));
    EXPECT_EQ(grid.cellRect(0, 3), (PixelRect { 10, 20, 110, 80 }));

    CellGrid empty(PixelRect { 5, 5, 5, 5 });
    empty.split(1, 2, 1, 1);
    EXPECT_EQ(empty.cellRect(0, 1), (PixelRect { 5, 5, 5, 5 }));
}
