/*
 * Checks the display's texts, the unit stored with the measurements, the filling of the three
 * buffers and the pixel positions of the layout. The texts and buffers are compared for small
 * hand-made results whose medians and deviations can be worked out in the head. The layout is
 * given a measuring function with simple made-up font sizes, so the expected rectangles follow
 * from plain arithmetic and not from installed fonts.
 */
#include "module/calibration/model/KpDisplay.h"

#include <gtest/gtest.h>

#include "core/buffer/DataBufferOrders.h"
#include "core/buffer/DataBufferSpec.h"
#include "core/buffer/DataBufferTime.h"

namespace {

// Fills just the two series the value boxes use; the samples and the fourth and fifth series stay
// empty unless a test sets them.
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
    // The level's median is 2 and its largest deviation 4 - 2 = 2, which is 100 percent. The equal
    // frequencies have no deviation, so both of their deviation boxes show "-".
    const std::array<std::wstring, 8> expected = { L"3", L"-", L"100.000", L"-", L"-", L"2.00000", L"2.00000",
        L"100.000" };
    EXPECT_EQ(summary.values, expected);
    EXPECT_EQ(summary.valuesLine, L"1.00000; 2.00000; 4.00000; ");

    // A station's reading shows six significant digits, a small deviation at most six decimals.
    const auto reading = kpDisplay::summarize(resultOf({ 707.106747, 707.106747, 707.106870 },
                                                  { 999.953033, 999.953033, 999.953156 }),
        config);
    EXPECT_EQ(reading.values[2], L"999.953");
    EXPECT_EQ(reading.values[3], L"0.000123");
    EXPECT_EQ(reading.values[5], L"707.107");
    // The deviation of 0.000123 is about 0.0000174 percent of 707.107, which six decimals cut to
    // 0.000017.
    EXPECT_EQ(reading.values[7], L"0.000017");

    // Median 0 with a deviation: the percentage shows 0.
    const auto zero = kpDisplay::summarize(resultOf({ -1.0, 0.0, 1.0 }, { 1.0, 1.0, 1.0 }), config);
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
    // Twelve frequencies leave 3 to 12 on the line. The level values are all 5, so a line taken
    // from the wrong series would show at once.
    const auto line = kpDisplay::summarize(resultOf(std::vector<double>(12, 5.0), many), config).valuesLine;
    EXPECT_EQ(line, L"3.00000; 4.00000; 5.00000; 6.00000; 7.00000; 8.00000; 9.00000; 10.0000; 11.0000; 12.0000; ");
}

TEST(KpDisplay, TheUnitKeepsWholeCharactersThatFitItsText)
{
    // The stored text holds at most 19 bytes. The superscript two takes two bytes in UTF-8: after
    // 18 letters it would need 20 and is dropped whole, after 17 it just fits.
    const struct {
        const wchar_t* unit;
        const char* stored;
    } cases[] = {
        { L"m/s\u00b2", "m/s\xc2\xb2" },
        { L"a very long unit name indeed", "a very long unit na" },
        { L"abcdefghijklmnopqr\u00b2", "abcdefghijklmnopqr" },
        { L"abcdefghijklmnopq\u00b2", "abcdefghijklmnopq\xc2\xb2" },
    };
    for (const auto& c : cases) {
        CalibProcedureConfig config;
        config.output.unit = c.unit;
        KpMeasurements measurements(config);
        EXPECT_EQ(measurements.time().nodeParams().getUnit()->userChars(), c.stored) << c.stored;
    }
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
    auto& time = static_cast<k6200::DataBufferTime&>(measurements.time());
    ASSERT_TRUE(time.hasResult);
    EXPECT_EQ(std::vector<double>(time.samples.begin(), time.samples.begin() + 3), result.samples);
    EXPECT_EQ(time.minimum, -1.5);
    EXPECT_EQ(time.maximum, 2.0);
    EXPECT_EQ(time.header.speed, 20.0);
    EXPECT_EQ(time.header.dataLength, 3u);
    EXPECT_EQ(time.header.averages, 1);
    EXPECT_FALSE(measurements.spectrum().hasResult);
    EXPECT_FALSE(measurements.orders().hasResult);

    // An empty result must withdraw the one shown before. The reference taken above still names
    // the same buffer, as show() refills the buffers in place.
    measurements.show(KpResult());
    EXPECT_FALSE(time.hasResult);
}

TEST(KpDisplay, SpectrumAndOrdersTakeTheirSeriesWhenThereAreAny)
{
    KpMeasurements measurements(CalibProcedureConfig {});
    KpResult result = resultOf({ 2.0, 2.0 }, { 50.0, 50.0 });
    result.series4 = { 1.0, 3.0, 2.0 };
    // The orders run from 0 to 14; the first eleven end at 10, so a maximum of 14 would mean that
    // the cut came too late.
    for (int i = 0; i < 15; ++i) {
        result.series5.push_back(i);
    }
    measurements.show(result);
    auto& spectrum = static_cast<k6200::DataBufferSpec&>(measurements.spectrum());
    ASSERT_TRUE(spectrum.hasResult);
    EXPECT_EQ(spectrum.maximum, 3.0);
    EXPECT_EQ(spectrum.header.dataLength, 3u);
    EXPECT_EQ(spectrum.header.speed, 50.0);
    auto& orders = static_cast<k6200::DataBufferOrda&>(measurements.orders());
    ASSERT_TRUE(orders.hasResult);
    EXPECT_EQ(orders.header.dataLength, 11u) << "the first eleven orders";
    EXPECT_EQ(orders.maximum, 10.0);
    EXPECT_FALSE(measurements.time().hasResult) << "no samples";

    // All values equal: no deviation.
    const auto summary = kpDisplay::summarize(result, CalibProcedureConfig {});
    EXPECT_EQ(summary.values[5], L"2.00000");
    EXPECT_EQ(summary.values[6], L"-");
    EXPECT_EQ(summary.values[7], L"-");
}

TEST(KpDisplay, LayoutPutsTheMainQuantityLargeBetweenTheRows)
{
    // Characters (font + 1) pixels wide, lines 10 + 2 x font high.
    const kpDisplay::MeasureText measure = [](int font, std::wstring_view text) {
        return kpDisplay::TextSize { static_cast<int>(text.size()) * (font + 1), 10 + 2 * font };
    };
    CalibProcedureConfig config;
    config.output.unit = L"mm/s";
    EXPECT_FALSE(kpDisplay::layout(0, 600, config, measure));

    // The level is the main quantity: in the largest font; the frequencies form the second row.
    const auto wide = kpDisplay::layout(800, 600, config, measure);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->boxes[0].rect, (PixelRect { 230, 2, 330, 20 }));
    EXPECT_EQ(wide->boxes[0].font, 4);
    EXPECT_EQ(wide->boxes[1].rect, (PixelRect { 350, 2, 450, 20 }));
    EXPECT_EQ(wide->boxes[2].rect, (PixelRect { 230, 20, 330, 38 }));
    EXPECT_EQ(wide->boxes[4].rect, (PixelRect { 470, 20, 570, 38 }));
    // Label, value and unit have 20 characters, at 30 pixels each 600, which centred in 800 starts
    // at 100. The row is 10 + 2 x 29 = 68 high and ends at 106.
    EXPECT_EQ(wide->boxes[5].rect, (PixelRect { 100, 38, 700, 106 }));
    EXPECT_EQ(wide->boxes[5].font, 29);
    EXPECT_EQ(wide->boxes[5].labelWidth, 120);
    EXPECT_EQ(wide->boxes[5].valueWidth, 360);
    EXPECT_EQ(wide->boxes[6].rect, (PixelRect { 350, 106, 450, 124 }));
    EXPECT_EQ(wide->boxes[7].rect, (PixelRect { 470, 106, 570, 124 }));
    EXPECT_EQ(wide->boxes[7].labelWidth, 20);
    // Two lines of font 2, each 14 high, lead from 124 to 152.
    EXPECT_EQ(wide->valuesLine, (PixelRect { 10, 124, 798, 152 }));
    // The 447 pixels between 152 and 599 divide evenly into three bands of 149.
    const std::array<PixelRect, 3> wideGraphs = { PixelRect { 1, 152, 798, 301 }, PixelRect { 1, 301, 798, 450 },
        PixelRect { 1, 450, 798, 599 } };
    EXPECT_EQ(wide->graphs, wideGraphs);

    // The frequency view swaps the groups; a small window takes smaller fonts.
    config.view.view = 1;
    // Font 4 would need 300 pixels for three columns where 256 are allowed; font 3 needs 240. The
    // block then starts at 10.
    const auto small = kpDisplay::layout(300, 200, config, measure);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->boxes[0].font, 3);
    EXPECT_EQ(small->boxes[5].rect, (PixelRect { 10, 18, 90, 34 }));
    EXPECT_EQ(small->boxes[7].rect, (PixelRect { 210, 18, 290, 34 }));
    // "f:", the value and "Hz" have 16 characters, at 12 pixels each 192, so the box starts at
    // (300 - 192) / 2 = 54. Font 11 is 32 high and fits below 200 / 6 = 33; font 12 would be 34.
    EXPECT_EQ(small->boxes[2].rect, (PixelRect { 54, 34, 246, 66 }));
    EXPECT_EQ(small->boxes[2].font, 11) << "limited by a sixth of the height";
    EXPECT_EQ(small->boxes[3].rect, (PixelRect { 110, 66, 190, 82 }));
    EXPECT_EQ(small->boxes[4].rect, (PixelRect { 210, 66, 290, 82 }));
    EXPECT_EQ(small->valuesLine, (PixelRect { 10, 82, 298, 110 }));
    EXPECT_EQ(small->graphs[0], (PixelRect { 1, 110, 298, 139 }));
    // From 110 to 199 there are 89 pixels: two bands of 29, and the last takes the remaining 31.
    EXPECT_EQ(small->graphs[2], (PixelRect { 1, 168, 298, 199 }));
}
