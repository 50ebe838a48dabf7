/*
 * Pins down rules that take plain values and give plain answers: the notes gathered from a run's
 * results, the limits of continuous saving, the refusal and full scale checks, and the text of
 * trend entries. No project is opened and the tests share no state. RunResultNotes is the one
 * object with an order of use: results go in through add() before its overload flag and speed
 * message are read.
 */
#include <gtest/gtest.h>

#include "core/result/ResultStatus.h"
#include "core/settings/ModuleSettings.h"
#include "module/analyser/model/AnalyserRunRules.h"
#include "module/analyser/model/TrendEntryText.h"
#include "text/lang/LocalizedText.h"

using namespace k6200;

TEST(RunResultNotes, NoSpeedBeforeLowBeforeHighAndOverloadApart)
{
    struct Case {
        const char* name;
        std::vector<std::pair<uint32_t, double>> results;
        bool overload;
        const wchar_t* speed;
    };
    // The status is a set of bits, so one result can carry HighSpeed and Overload1 together. Low
    // wins over high even when it is added second, and LowSpeed at a speed of 0.0 becomes "No
    // speed".
    const Case cases[] = {
        { "clean", { { 0, 25.0 } }, false, nullptr },
        { "overload alone", { { ResultStatus::Overload2, 25.0 } }, true, nullptr },
        { "low speed without a speed", { { ResultStatus::LowSpeed, 0.0 } }, false, L"No speed" },
        { "low speed", { { ResultStatus::LowSpeed, 3.0 } }, false, L"Low speed" },
        { "high and low", { { ResultStatus::HighSpeed, 90.0 }, { ResultStatus::LowSpeed, 3.0 } }, false, L"Low speed" },
        { "high", { { ResultStatus::HighSpeed | ResultStatus::Overload1, 90.0 } }, true, L"High speed" },
    };
    for (const Case& c : cases) {
        RunResultNotes notes;
        for (const auto& [status, speed] : c.results) {
            notes.add(status, speed);
        }
        EXPECT_EQ(notes.overload, c.overload) << c.name;
        const LocalizedText* message = notes.speedMessage();
        if (c.speed == nullptr) {
            EXPECT_EQ(message, nullptr) << c.name;
        } else {
            ASSERT_NE(message, nullptr) << c.name;
            EXPECT_EQ(message->str(), c.speed) << c.name;
        }
    }
}

TEST(ContinuousSavingLimits, FromTheRunupSettings)
{
    RunupGlobals settings;
    settings.maxMemorySize = 0;
    settings.timeUnit = 2;
    settings.length = 5;
    ContinuousSavingLimits limits = continuousSavingLimits(settings);
    EXPECT_EQ(limits.byteLimit, 1024u * 1024u);
    EXPECT_EQ(limits.interval, 5u * 600000000u);
    // The size is held between 1 and 10000 MiB: 0 came out as 1 above, and 20000 comes out as
    // 10000.
    settings.maxMemorySize = 20000;
    settings.timeUnit = 1;
    limits = continuousSavingLimits(settings);
    EXPECT_EQ(limits.byteLimit, 10000ull * 1024 * 1024);
    // The product needs 64 bits, unlike 5 * 600000000 = 3000000000 above, which still fits an
    // unsigned 32-bit value.
    EXPECT_EQ(limits.interval, 5ull * 36000000000ull);
    settings.timeUnit = 7;
    EXPECT_EQ(continuousSavingLimits(settings).interval, 5ull * 864000000000ull);
}

TEST(RunChecks, RefusalsThatOnlyShowInTheGraph)
{
    EXPECT_TRUE(refusalShownOnlyInGraph(3, 2));
    EXPECT_FALSE(refusalShownOnlyInGraph(3, 1));
    EXPECT_TRUE(refusalShownOnlyInGraph(0, 1));
    EXPECT_FALSE(refusalShownOnlyInGraph(2, 2));
}

TEST(WavFullScale, ZeroAndTextAreRefusedNegativesTakeTheirMagnitude)
{
    EXPECT_EQ(parseWavFullScale(L"-2.5"), 2.5);
    EXPECT_EQ(parseWavFullScale(L" 4 "), 4.0);
    EXPECT_EQ(parseWavFullScale(L"0"), std::nullopt);
    // Negative zero compares equal to zero, so taking the magnitude must not let it through as a
    // scale of 0.
    EXPECT_EQ(parseWavFullScale(L"-0.0"), std::nullopt);
    EXPECT_EQ(parseWavFullScale(L"abc"), std::nullopt);
    EXPECT_EQ(parseWavFullScale(L""), std::nullopt);
}

TEST(TrendEntryText, SixOrTwelveNumbersOnly)
{
    std::wstring text;
    ASSERT_TRUE(trendEntryText(L"2026_03_04_05_06_07", text));
    const std::wstring start = text;
    // The second six numbers are the period start: 05:06:07 leads the text although 06:00:00 comes
    // first in the name.
    ASSERT_TRUE(trendEntryText(L"2026_03_04_06_00_00_2026_03_04_05_06_07", text));
    EXPECT_EQ(text.substr(0, start.size()), start) << "the period start comes first";
    EXPECT_NE(text.find(L" ("), std::wstring::npos);
    ASSERT_TRUE(trendEntryText(L"2026_03_04_05_06_07_1", text));
    EXPECT_EQ(text, start + L" [1]") << "the second entry of the same second";
    // Five and eight numbers, plain text, a digit group with a letter, an empty group and an empty
    // name.
    for (const wchar_t* other : { L"2026_03_04_05_06", L"2026_03_04_05_06_07_1_2", L"notes", L"2026_03_04_05_06_0x", L"2026__03_04_05_06_07", L"" }) {
        EXPECT_FALSE(trendEntryText(other, text)) << other;
    }
}
