/*
 * Feeds each result back in as the next input, as successive runs do, and then checks a pattern of
 * two supplies apart from that chain.
 */
#include "module/selftest/model/IcpPattern.h"

#include <gtest/gtest.h>

namespace {

TEST(IcpPattern, RunsFromAllOffTestEachChannelThenAll)
{
    using S = icpPattern::Supplies;
    // All four stands twice because the last step starts from it and must keep it.
    const S expected[] = {
        { true, false, false, false },
        { false, true, false, false },
        { false, false, true, false },
        { false, false, false, true },
        { true, true, true, true },
        { true, true, true, true },
    };
    S supplies {};
    for (const S& step : expected) {
        supplies = icpPattern::next(supplies);
        EXPECT_EQ(supplies, step);
    }
    // Two on, as the user may set them: kept.
    EXPECT_EQ(icpPattern::next(S { true, false, true, false }), (S { true, false, true, false }));
}

} // namespace
