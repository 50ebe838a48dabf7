/*
 * Checks how a KpResult becomes the texts of the value boxes and the values line, and how its
 * samples reach the time buffer. summarize works from the result and the config alone, while
 * KpMeasurements keeps buffers between calls, so show must both fill them and clear them again.
 */
#include "ui/model/KpDisplay.h"

#include <gtest/gtest.h>

#include "core/buffer/DataBufferTime.h"

namespace {

KpResult resultOf(std::vector<double> values, std::vector<double> frequencies)
{
    KpResult result;
    result.values = std::move(values);
    result.frequencies = std::move(frequencies);
    return result;
}

} // namespace

TEST(KpDisplay, ValueBoxesAndTheValuesLine)
{
    CalibProcedureConfig config;
    config.output.unit = L"mm/s";
    const auto boxes = kpDisplay::boxes(config);
    EXPECT_EQ(boxes[5].label, L"RMS:");
    EXPECT_EQ(boxes[6].unit, L"mm/s");
    EXPECT_EQ(boxes[3].unit, L"Hz");

    const auto summary = kpDisplay::summarize(resultOf({ 1.0, 2.0, 4.0 }, { 100.0, 100.0, 100.0 }), config);
    // The median of 1, 2 and 4 is 2 and the 4 lies 2 away from it, so the last box shows 2 / 2 as
    // 100 percent.
    const std::array<std::wstring, 8> expected = { L"3", L"-", L"100.000000", L"-", L"-", L"2.000000", L"2.000000",
        L"100.000000" };
    EXPECT_EQ(summary.values, expected);
    EXPECT_EQ(summary.valuesLine, L"1.000000; 2.000000; 4.000000; ");

    // Median 0 with a deviation: the percentage shows 0.
    const auto zero = kpDisplay::summarize(resultOf({ -1.0, 0.0, 1.0 }, { 1.0, 1.0, 1.0 }), config);
    // Dividing the deviation by this median would give infinity, which must not reach the box.
    EXPECT_EQ(zero.values[7], L"0.000000");

    // No values (settling): every box empty.
    const auto settling = kpDisplay::summarize(KpResult(), config);
    for (const std::wstring& text : settling.values) {
        EXPECT_TRUE(text.empty());
    }

    // The last ten of the main quantity: the frequencies when the view says so.
    std::vector<double> many;
    for (int i = 1; i <= 12; ++i) {
        many.push_back(i);
    }
    config.view.view = 1;
    // The values are all 5, so one of them in the line would show at once. Of the twelve
    // frequencies the first two drop out and the line starts at 3.
    const auto line = kpDisplay::summarize(resultOf(std::vector<double>(12, 5.0), many), config).valuesLine;
    EXPECT_EQ(line, L"3.000000; 4.000000; 5.000000; 6.000000; 7.000000; 8.000000; 9.000000; 10.000000; 11.000000; "
                    L"12.000000; ");
}

TEST(KpDisplay, TheTimeSignalTakesTheSamples)
{
    CalibProcedureConfig config;
    config.board.channel = 2;
    config.output.unit = L"a very long unit name indeed";
    KpMeasurements measurements(config);
    EXPECT_EQ(*measurements.time().nodeParams().getChannel(0), 2);

    KpResult result = resultOf({ 1.0 }, { 10.0, 30.0, 20.0 });
    result.samples = { 0.5, -1.5, 2.0 };
    measurements.show(result);
    // The cast is not checked at run time; it relies on time() being a DataBufferTime.
    auto& time = static_cast<k6200::DataBufferTime&>(measurements.time());
    ASSERT_TRUE(time.hasResult);
    // Compares just the first three entries, the number that header.dataLength gives below.
    EXPECT_EQ(std::vector<double>(time.samples.begin(), time.samples.begin() + 3), result.samples);
    EXPECT_EQ(time.minimum, -1.5);
    EXPECT_EQ(time.maximum, 2.0);
    EXPECT_EQ(time.header.speed, 20.0);
    EXPECT_EQ(time.header.dataLength, 3u);
    EXPECT_EQ(time.header.averages, 1);
    EXPECT_FALSE(measurements.spectrum().hasResult);
    EXPECT_FALSE(measurements.orders().hasResult);

    // A result without samples has to clear hasResult, or the previous signal would still count as
    // present.
    measurements.show(KpResult());
    EXPECT_FALSE(time.hasResult);
}
