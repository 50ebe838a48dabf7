/*
 * Checks the pieces of a live recorder display: a DC reading, the list of overloaded DC channels,
 * the speed text, and the conversion of a buffer set into the LiveRecord that such texts are made
 * from. The tests fill their channels, records and sets by hand and share no state.
 */
#include <gtest/gtest.h>

#include "core/records/RecordBufferSet.h"
#include "core/units/DisplayUnits.h"
#include "graph/model/RecorderLive.h"
#include "platform/WideText.h"
#include "text/format/NumberText.h"

TEST(RecorderLiveTest, DcValuesAndTheOverloadLine)
{
    LiveDcChannel dc;
    dc.valid = true;
    // The offset comes off before the division: (5.0 - 1.0) / 2.0 gives 2.00, while dividing first
    // would give 1.50.
    dc.raw = 5.0;
    dc.offset = 1.0;
    dc.sensitivity = 2.0;
    EXPECT_EQ(dcValueText(dc), L"2.00");
    dc.sensitivity = 0.0;
    EXPECT_EQ(dcValueText(dc), L"-") << "no division by a sensitivity of 0";
    dc.sensitivity = 2.0;
    dc.overload = true;
    EXPECT_EQ(dcValueText(dc), L"-");

    LiveRecord record;
    for (LiveDcChannel& c : record.dc)
        c.valid = true;
    record.dc[0].overload = true;
    record.dc[2].overload = true;
    // Positions 0 and 2 are shown as channels 1 and 3, since the text counts from 1. The second
    // argument limits how many channels are looked at, so a limit of 1 drops channel 3 from the
    // line.
    EXPECT_EQ(dcOverloadLine(record, 4), L"overload 1,3");
    EXPECT_EQ(dcOverloadLine(record, 1), L"overload 1");
    record.dc[0].overload = record.dc[2].overload = false;
    EXPECT_TRUE(dcOverloadLine(record, 4).empty());
}

TEST(RecorderLiveTest, TakesTheSetsFlags)
{
    k6200::RecordBufferSet set;
    set.valid = true;
    set.ac[1].enabled = true;
    set.ac[1].values = { 1.0, -2.0, 3.0 };
    set.ac[1].count = 3;
    // flagA must arrive as overload and flagB as icpError. Setting them on different channels
    // shows up a swap of the two.
    set.ac[1].flagA = 1;
    set.ac[2].enabled = true;
    set.ac[2].values = { 0.5 };
    set.ac[2].count = 1;
    set.ac[2].flagB = 1;
    set.tacho.enabled = true;
    set.tacho.value = 25.0;
    const LiveRecord record = liveRecordOf(set);
    EXPECT_TRUE(record.recording);
    EXPECT_FALSE(record.ac[0].valid);
    EXPECT_TRUE(record.ac[1].valid);
    EXPECT_TRUE(record.ac[1].overload);
    EXPECT_FALSE(record.ac[1].icpError);
    EXPECT_TRUE(record.ac[2].icpError);
    EXPECT_EQ(record.ac[1].count, 3);
    EXPECT_TRUE(record.speedValid);
    EXPECT_EQ(record.speed, 25.0);
}

TEST(RecorderLiveTest, TheSpeedReadsNumberThenUnit)
{
    LiveRecord record;
    record.speedValid = true;
    record.speed = 24.7;
    const std::wstring text = liveSpeedText(record, 3);
    const std::wstring unit = L" " + k6200::speedUnitName();
    EXPECT_TRUE(text.starts_with(speedText(24.7, 3, true))) << platform::toUtf8(text);
    EXPECT_TRUE(text.ends_with(unit)) << platform::toUtf8(text);
    // A matching start and end would still allow extra text in between; the equal length rules
    // that out.
    EXPECT_EQ(text.size(), speedText(24.7, 3, true).size() + unit.size());
}
