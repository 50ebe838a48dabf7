/*
 * Checks how ToneProgram turns text lines of duration in milliseconds, frequency and amplitude
 * into a glide that is read one sample at a time. The tests parse text or a file at a given sample
 * rate, then look at the stored entries or call next(). Each next() moves on by one sample, so the
 * number of calls made before a check decides which value is expected. At 1000 Hz one millisecond
 * is one sample.
 */
#include "device/source/ToneProgram.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/TempDir.h"

namespace {

// Frequencies of the first count samples.
std::vector<double> frequencies(ToneProgram& program, size_t count)
{
    std::vector<double> values;
    for (size_t i = 0; i < count; ++i) {
        values.push_back(program.next().first);
    }
    return values;
}

} // namespace

TEST(ToneProgram, ParsesLinesOfThreeNumbers)
{
    struct Case {
        const char* text;
        size_t entries;
        const char* error;
    };
    for (const Case& c : {
             Case { "1000 100 1", 1, "" },
             Case { "1000 100 1\n", 1, "" },
             Case { "1000\t100.5  0.25 anything after\r\n500 200 1\r\n", 2, "" },
             Case { "1000 100 1\n\n500 200 1\n", 0, "error reading line 2" },
             Case { "1000 100\n", 0, "error reading line 1" },
             Case { "x 100 1\n", 0, "error reading line 1" },
             Case { "", 0, "error reading line 1" },
             Case { "1000 100 1\n500 200 1\n\n", 0, "error reading line 3" },
         }) {
        ToneProgram program;
        std::string error;
        EXPECT_EQ(program.parseText(c.text, 1000.0, error), c.entries > 0) << c.text;
        EXPECT_EQ(program.entries().size(), c.entries) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(ToneProgram, ReadsFilesAndKeepsItsEntriesWhenOneFails)
{
    testing_support::TempDir dir;
    const std::string good = "1000 100 1\n";
    testing_support::writeBytes(dir / "good.txt", { good.begin(), good.end() });
    ToneProgram program;
    std::string error;
    ASSERT_TRUE(program.parse(dir / "good.txt", 1000.0, error));
    EXPECT_EQ(program.entries()[0].frequency, 100.0);

    // A missing file gives the same message as empty text, and the entry of the earlier parse
    // stays.
    EXPECT_FALSE(program.parse(dir / "missing.txt", 1000.0, error));
    EXPECT_EQ(error, "error reading line 1");
    EXPECT_EQ(program.entries().size(), 1u);
}

TEST(ToneProgram, OneLineGlidesFromSilenceAndStays)
{
    ToneProgram program;
    std::string error;
    ASSERT_TRUE(program.parseText("1000 100 2\n", 1000.0, error));
    const std::pair<double, double> first = program.next();
    EXPECT_EQ(first, std::make_pair(0.0, 0.0));
    // Sample 0 was taken above and 1 to 499 go here, so the next call returns sample 500, half of
    // the 1000-sample glide: 100 / 2 = 50 Hz.
    for (int i = 1; i < 500; ++i) {
        program.next();
    }
    const auto [halfway, halfAmplitude] = program.next();
    EXPECT_DOUBLE_EQ(halfway, 50.0);
    EXPECT_DOUBLE_EQ(halfAmplitude, 1.0);
    for (int i = 501; i < 1000; ++i) {
        program.next();
    }
    for (const double f : frequencies(program, 3000)) {
        ASSERT_DOUBLE_EQ(f, 100.0);
    }
}

TEST(ToneProgram, TwoLinesGlideBackAndForth)
{
    ToneProgram program;
    std::string error;
    ASSERT_TRUE(program.parseText("500 100 1\n500 200 1\n", 1000.0, error));
    // Index 2000 needs 2001 samples. Each leg takes 500: silence to 100 Hz, up to 200 at 1000,
    // back to 100 at 1500 and up again at 2000, without returning to silence.
    const std::vector<double> f = frequencies(program, 2001);
    EXPECT_DOUBLE_EQ(f[250], 50.0);
    EXPECT_DOUBLE_EQ(f[500], 100.0);
    EXPECT_DOUBLE_EQ(f[750], 150.0);
    EXPECT_DOUBLE_EQ(f[1000], 200.0);
    EXPECT_DOUBLE_EQ(f[1250], 150.0);
    EXPECT_DOUBLE_EQ(f[1500], 100.0);
    EXPECT_DOUBLE_EQ(f[2000], 200.0);
}

TEST(ToneProgram, EntriesShorterThanASampleTakeEffectAtOnce)
{
    ToneProgram program;
    std::string error;
    ASSERT_TRUE(program.parseText("0 300 1\n1000 100 1\n", 1000.0, error));
    EXPECT_DOUBLE_EQ(program.next().first, 300.0) << "the glide to the second entry starts from the first";

    ToneProgram instant;
    ASSERT_TRUE(instant.parseText("0 300 1\n0 400 2\n", 1000.0, error));
    const auto [frequency, amplitude] = instant.next();
    EXPECT_DOUBLE_EQ(frequency, 400.0) << "a file of instant entries holds its last values";
    EXPECT_DOUBLE_EQ(amplitude, 2.0);
    EXPECT_DOUBLE_EQ(instant.next().first, 400.0);

    // Durations whose sample counts lie far outside any integer are clamped, not converted.
    ToneProgram extreme;
    ASSERT_TRUE(extreme.parseText("-2147483648 300 1\n2147483647 400 2\n", 196608.0, error));
    EXPECT_NEAR(extreme.next().first, 300.0, 1e-3);
    // Moving less than 0.001 Hz in one sample over a span of 100 Hz takes a glide of more than
    // 100000 samples.
    EXPECT_NEAR(extreme.next().first, 300.0, 1e-3) << "the glide to 400 Hz lasts the longest segment";
}
