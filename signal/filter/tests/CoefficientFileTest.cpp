#include "signal/filter/CoefficientFile.h"

#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// A record whose first tap tells which record it is.
std::string record(const std::string& cutoff, int id)
{
    // Appended piece by piece: GCC 12 at -O3 takes a string + a literal for a write out of bounds.
    std::string text = cutoff;
    text += "\n";
    text += std::to_string(id);
    text += "; 0; 0; 1; 0; 0\n";
    for (int s = 1; s < 5; ++s) {
        text += "1 0 0 1 0 0\n";
    }
    text += "scale:\n1.5\n-0.25\n";
    return text;
}

class CoefficientFileTest : public ::testing::Test {
protected:
    std::filesystem::path write(const std::string& text)
    {
        const auto path = dir / "HP.txt";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    int chosen(const std::filesystem::path& file, float cutoff, bool clamp = true)
    {
        const auto found = CoefficientFile::lookup(file, cutoff, clamp);
        return found ? static_cast<int>(found->taps[0]) : -1;
    }

    testing_support::TempDir dir;
};

} // namespace

TEST_F(CoefficientFileTest, ChoosesTheNearestRecord)
{
    const auto file = write(record("10", 1) + record("20", 2) + record("40", 3));
    struct Case {
        float wanted;
        int record;
    };
    for (const Case& c : {
             Case { 10.0f, 1 }, // exact
             Case { 20.0f, 2 }, Case { 1.0f, 1 }, // below the first
             Case { 14.9f, 1 }, // nearer the lower
             Case { 15.0f, 2 }, // midway: the higher
             Case { 16.0f, 2 }, Case { 30.0f, 3 }, Case { 1000.0f, 3 }, // above all: the last
         }) {
        EXPECT_EQ(chosen(file, c.wanted), c.record) << c.wanted;
    }
    EXPECT_EQ(chosen(file, 1000.0f, false), -1);
    const auto found = CoefficientFile::lookup(file, 16.0f, true);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->cutoff, 20.0f);
    EXPECT_EQ(found->inputGain, 1.5);
    EXPECT_EQ(found->outputGain, -0.25);
    EXPECT_EQ(found->taps[3], 1.0);
    EXPECT_EQ(found->taps[29], 0.0);
}

TEST_F(CoefficientFileTest, SkipsBlankAndIndentedLinesAndReadsAnySeparators)
{
    const std::string text = "\n 5 a note\n10\r\n"
                             "+0.5;-1.25;  2.;\t3.0 x 4 5e7\n"
                             "\tcomment\n"
                             "1 0 0 1 0 0\n1 0 0 1 0 0\n\n1 0 0 1 0 0\n1 0 0 1 0 0\nscale:\n2\n3\n";
    const auto found = CoefficientFile::lookup(write(text), 10.0f, true);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->taps[0], 0.5);
    EXPECT_EQ(found->taps[1], -1.25);
    EXPECT_EQ(found->taps[2], 2.0);
    EXPECT_EQ(found->taps[3], 3.0);
    EXPECT_EQ(found->taps[4], 4.0);
    EXPECT_EQ(found->taps[5], 5.0); // no exponent: "e7" is skipped and 7 would be a seventh number
    EXPECT_EQ(found->outputGain, 3.0);
}

TEST_F(CoefficientFileTest, GivesNothingForMissingOrBrokenRecords)
{
    EXPECT_FALSE(CoefficientFile::lookup(dir / "absent.txt", 10.0f, true));

    const std::string cut = record("10", 1) + "20\n1 0 0 1 0 0\n";
    EXPECT_EQ(chosen(write(cut), 20.0f), -1); // the chosen record ends early
    EXPECT_EQ(chosen(write(cut), 1000.0f), 1); // clamping takes the last complete record

    std::string shortLine = record("10", 1);
    shortLine.replace(shortLine.find("1; 0; 0; 1; 0; 0"), 16, "1; 0; 0; 1");
    EXPECT_EQ(chosen(write(shortLine), 10.0f), -1);
    EXPECT_EQ(chosen(write("10\n20\n"), 10.0f), -1);
}

TEST_F(CoefficientFileTest, ReadsAFileAgainWhenItsTextChanged)
{
    // Same length, same moment: only the text tells the two files apart.
    EXPECT_EQ(chosen(write(record("10", 1) + record("20", 2)), 20.0f), 2);
    EXPECT_EQ(chosen(write(record("10", 1) + record("20", 3)), 20.0f), 3);
    const CoefficientFile::LookupRules fine { true, true, true };
    EXPECT_EQ(static_cast<int>(CoefficientFile::lookup(dir / "HP.txt", 20.0, fine)->taps[0]), 3);
    EXPECT_EQ(chosen(write(record("10", 4) + record("20", 3)), 10.0f), 4);
}

TEST(CoefficientFile, DumpsAsTheLogShowsIt)
{
    CoefficientRecord record;
    record.taps[0] = 0.5;
    record.taps[3] = 1.0;
    record.outputGain = 0.25;
    const std::string dump = CoefficientFile::dump(record);
    EXPECT_EQ(dump.substr(0, 13), "coeficients:\n");
    EXPECT_NE(dump.find("0.50000000000000000000; 0.00000000000000000000; 0.00000000000000000000; "
                        "1.00000000000000000000; 0.00000000000000000000; 0.00000000000000000000\n"),
        std::string::npos);
    EXPECT_EQ(dump.substr(dump.size() - 14), "scale:\n1\n0.25\n");
}

TEST_F(CoefficientFileTest, DoubleRulesCompareFinerAndSkipEveryWhiteSpaceLine)
{
    // 100 and 100.000001 are one float but two doubles.
    const auto file = write(record("100", 1) + record("100.000001", 2) + "\f form feed\n\v tab\n" + record("200", 3));
    const CoefficientFile::LookupRules fine { true, true, true };
    EXPECT_EQ(static_cast<int>(CoefficientFile::lookup(file, 100.000001, fine)->taps[0]), 2);
    EXPECT_EQ(chosen(file, 100.000001f), 1);
    EXPECT_EQ(static_cast<int>(CoefficientFile::lookup(file, 199.0, fine)->taps[0]), 3);
    // Counted as lines by the filter bank's rule, the two lines break the last record.
    EXPECT_NE(chosen(file, 199.0f), 3);
}

// Before a run the files are checked whole: any record a design could choose must be sound.
TEST_F(CoefficientFileTest, IsSoundOnlyWithEveryRecordComplete)
{
    EXPECT_FALSE(CoefficientFile::isSound(dir / "absent.txt"));
    std::string shortLine = record("20", 2);
    shortLine.replace(shortLine.find("2; 0; 0; 1; 0; 0"), 16, "2; 0; 0; 1");
    std::string zeroLead = record("20", 2);
    zeroLead.replace(zeroLead.find("1 0 0 1 0 0"), 11, "1 0 0 0 0 0");
    struct Case {
        const char* what;
        std::string text;
        bool sound;
    };
    const Case cases[] = {
        { "records in order", record("10", 1) + record("20", 2), true },
        { "empty", "", false },
        { "the last record cut short", record("10", 1) + "20\n1 0 0 1 0 0\n", false },
        { "a section line short of numbers", record("10", 1) + shortLine, false },
        { "a section a filter cannot take", record("10", 1) + zeroLead, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CoefficientFile::isSound(write(c.text)), c.sound) << c.what;
    }
}
