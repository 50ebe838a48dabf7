#include <gtest/gtest.h>

#include "graph/model/GraphPageLayout.h"

namespace {

const std::array<int, 5> heights { 60, 100, 150, 200, 300 };

} // namespace

TEST(GraphPageLayoutTest, TheRestIsSharedByTheMiddleClasses)
{
    // Three of class 1 in 310 pixels below a 10-pixel strip: 3 more each, the pixel over to the first.
    GraphPlacement p = placeGraphs({ 1, 1, 1, 1 }, heights, 0, -1, 10, 320);
    EXPECT_EQ(p.first, 0);
    EXPECT_EQ(p.last, 2);
    EXPECT_EQ(p.tops, (std::vector<int> { 10, 114, 217 }));
    EXPECT_EQ(p.bottoms, (std::vector<int> { 114, 217, 320 }));

    // A class-0 graph does not grow while a middle one is shown, but takes its pixel of the carry.
    p = placeGraphs({ 0, 1, 1 }, heights, 0, -1, 0, 265);
    EXPECT_EQ(p.last, 2);
    EXPECT_EQ(p.bottoms, (std::vector<int> { 61, 163, 265 }));
}

TEST(GraphPageLayoutTest, ThePageSlidesWithTheSelection)
{
    const std::vector<int> classes { 1, 1, 1, 1, 1, 1 };
    // Inside the shown range the page stays.
    GraphPlacement p = placeGraphs(classes, heights, 3, 2, 0, 300);
    EXPECT_EQ(p.first, 2);
    EXPECT_EQ(p.last, 4);
    // Below it the selected graph becomes the bottom one.
    p = placeGraphs(classes, heights, 5, 2, 0, 300);
    EXPECT_EQ(p.first, 3);
    EXPECT_EQ(p.last, 5);
    // Above it the page starts at the selected graph.
    p = placeGraphs(classes, heights, 1, 3, 0, 300);
    EXPECT_EQ(p.first, 1);
    EXPECT_EQ(p.last, 3);
}

TEST(GraphPageLayoutTest, ATallSelectedGraphIsShownEvenWhenItDoesNotFit)
{
    GraphPlacement p = placeGraphs({ 1, 4 }, heights, 1, 0, 0, 250);
    EXPECT_EQ(p.first, 2);
    EXPECT_EQ(p.last, 1);
    EXPECT_TRUE(p.tops.empty());
}
