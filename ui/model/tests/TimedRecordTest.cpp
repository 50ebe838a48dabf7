/*
 * Pins the arithmetic of timed records: 0 megabytes count as 1, 20000 are cut to 10000, and 90
 * minutes become 90 * 600000000 = 54000000000 units.
 */
#include "ui/model/TimedRecord.h"

#include <gtest/gtest.h>

TEST(TimedRecord, BytesPerRecordAreCappedAndIntervalsCountIn100NsUnits)
{
    EXPECT_EQ(timedRecordBytes({ 0, 0, 0 }), 1048576);
    EXPECT_EQ(timedRecordBytes({ 3, 0, 0 }), 3 * 1048576);
    EXPECT_EQ(timedRecordBytes({ 20000, 0, 0 }), 10485760000);
    EXPECT_EQ(timedRecordInterval({ 0, 90, 2 }), 54000000000);
    EXPECT_EQ(timedRecordInterval({ 0, 2, 1 }), 72000000000);
    EXPECT_EQ(timedRecordInterval({ 0, 30, 0 }), 30 * 864000000000);
    EXPECT_EQ(timedRecordInterval({ 0, 30, 7 }), 30 * 864000000000);
}
