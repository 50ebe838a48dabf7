/*
 * Checks the strip titles and the overload text of the view of running record channels. The test
 * fills a record buffer set by hand, draws, and then marks the set as not valid and draws again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/records/RecordBufferSet.h"
#include "graph/CGraphRecActual.h"
#include "graph/tests/GraphTestApplication.h"

TEST(CGraphRecActualTest, StripsOfValidChannelsShowTheirRangeTheOthersOff)
{
    graphTestApplication();
    k6200::RecordBufferSet set;
    set.valid = true;
    set.ac[0].enabled = true;
    for (int i = 0; i < 100; ++i)
        set.ac[0].values.push_back(2.0 * std::sin(i * 0.2));
    set.ac[0].count = 100;
    set.ac[0].minimum = -2.0;
    set.ac[0].maximum = 2.0;
    set.dc[0].enabled = true;
    set.dc[0].flagA = 1;
    set.dc[1].enabled = true;
    set.dc[1].factor = 0.0; // a sensitivity of 0 shows "-"
    // The view is given the address of the set, so the later change to set.valid shows at the next
    // redraw.
    CGraphRecActual view(&set, 2, 2);
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(600, 400);
    view.show();
    view.redraw();
    ASSERT_EQ(view.stripTitles().size(), 2u);
    EXPECT_EQ(view.stripTitles()[0].substr(0, 5), L"AC1 (");
    EXPECT_EQ(view.stripTitles()[1], L"AC2");
    EXPECT_EQ(view.dcOverload(), L"overload 1");
    set.valid = false;
    view.redraw();
    // The channel is still enabled, but without a valid set its title loses the range.
    EXPECT_EQ(view.stripTitles()[0], L"AC1") << "not recording";
}
