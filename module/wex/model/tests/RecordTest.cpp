/*
 * Pins down the shape of the two record kinds and what the module's exception carries. The caller
 * gives the value count, and the kind fixes the rest: two channels and three arrays for
 * RecordFresp, one channel and two arrays for RecordOrda. The values start at zero, and an index
 * outside the shape throws instead of reading past the arrays.
 */
#include "module/wex/model/Record.h"

#include <algorithm>
#include <stdexcept>

#include <gtest/gtest.h>

#include "module/wex/model/WexException.h"

namespace {

bool allZero(const wex::Record& record)
{
    for (int i = 0; i < record.arrayCount(); ++i) {
        const double* values = record.array(i);
        if (!std::all_of(values, values + record.valueCount(), [](double v) { return v == 0; })) {
            return false;
        }
    }
    return true;
}

TEST(WexRecord, KindsHaveTheirShapeAndStartZero)
{
    const wex::RecordFresp fresp(401);
    EXPECT_EQ(fresp.channelCount(), 2);
    EXPECT_EQ(fresp.arrayCount(), 3);
    EXPECT_EQ(fresp.valueCount(), 401);
    EXPECT_TRUE(allZero(fresp));
    EXPECT_EQ(fresp.header(), ResultHeader{});
    EXPECT_EQ(fresp.sensor(1).sensitivity, 0);

    wex::RecordOrda aps(1);
    EXPECT_EQ(aps.channelCount(), 1);
    EXPECT_EQ(aps.valueCount(), 1);
    aps.array(0)[0] = 2.5;
    aps.array(1)[0] = -30;
    const wex::IRecord& shown = aps;
    EXPECT_EQ(shown.array(0)[0], 2.5);
    EXPECT_EQ(shown.array(1)[0], -30);
}

TEST(WexRecord, IndexesOutsideTheShapeThrow)
{
    wex::RecordOrda orders(11);
    EXPECT_THROW(orders.sensor(1), std::out_of_range);
    EXPECT_THROW(orders.array(2), std::out_of_range);
    EXPECT_THROW(orders.array(-1), std::out_of_range);
    // Without arrays there is no length to report, so asking for it throws rather than giving 0.
    const wex::Record empty(0, 0, 0);
    EXPECT_THROW(empty.valueCount(), std::out_of_range);
}

TEST(WexException, CarriesCodeSourceAndLine)
{
    try {
        wex::fail(27, __LINE__);
        FAIL() << "no exception";
    } catch (const wex::Exception& failure) {
        EXPECT_EQ(failure.code(), 27);
        EXPECT_EQ(failure.sourceName(), "wex_project");
        // The call to fail stands five lines above this check, so adding or removing a line
        // between the two means changing the 5.
        EXPECT_EQ(failure.line(), __LINE__ - 5);
        EXPECT_STREQ(failure.what(), "");
        const wex::Exception copy = failure;
        EXPECT_EQ(copy.line(), failure.line());
        EXPECT_EQ(copy.code(), 27);
    }
}

} // namespace
