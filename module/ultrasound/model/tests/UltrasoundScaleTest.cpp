/*
 * Checks the level scale's limits around the point where they meet: a span of one is accepted,
 * while equal or reversed limits are refused.
 */
#include "module/ultrasound/model/UltrasoundScale.h"

#include <gtest/gtest.h>

namespace {

TEST(UltrasoundScale, MinimumMustBeBelowMaximum)
{
    struct Case {
        int32_t min;
        int32_t max;
        bool valid;
    };
    const Case cases[] = { { 0, 120, true }, { 119, 120, true }, { 120, 120, false }, { 121, 120, false } };
    for (const Case& c : cases) {
        UltrasoundSettings settings;
        settings.dbMin = c.min;
        settings.dbMax = c.max;
        EXPECT_EQ(ultrasoundScale::isValid(settings), c.valid) << c.min << ".." << c.max;
    }
}

} // namespace
