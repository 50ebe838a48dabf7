#include "module/calibration/model/CalibReport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "testing/FileSizeLimit.h"
#include "testing/TempDir.h"

namespace {

TEST(CalibReport, LineByView)
{
    KpResult result;
    result.values = { 4.0, 5.0 };
    result.frequencies = { 1.0, 2.0, 3.0 };
    CalibProcedureConfig config;
    config.view.view = 1;
    EXPECT_EQ(calibReport::line(config, result), "1;2;3;\n");
    config.view.view = 0;
    EXPECT_EQ(calibReport::line(config, result), "2;4;5;\n");
    result.frequencies = { 1.0, 2.0, 3.0, 10.0 };
    result.values = { 1234567.0 };
    EXPECT_EQ(calibReport::line(config, result), "2.5;1.23457e+06;\n");
    EXPECT_EQ(calibReport::line(config, KpResult {}), "0;\n");
}

std::string content(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(CalibReport, AppendsAndSaysWhenItCannot)
{
    testing_support::TempDir dir;
    const auto file = dir / "report.csv";
    ASSERT_TRUE(calibReport::append(file, "1;\n"));
    ASSERT_TRUE(calibReport::append(file, "2;\n"));
    EXPECT_EQ(content(file), "1;\n2;\n");
    EXPECT_FALSE(calibReport::append(dir / "missing" / "report.csv", "1;\n"));
}

// A disc that fills in the middle of a line leaves no part of it behind the lines before.
TEST(CalibReport, LineThatDoesNotFitLeavesTheEarlierLines)
{
    testing_support::TempDir dir;
    const auto file = dir / "report.csv";
    ASSERT_TRUE(calibReport::append(file, "1;\n"));
    {
        testing_support::FileSizeLimit full(5);
        EXPECT_FALSE(calibReport::append(file, "22222;\n"));
    }
    EXPECT_EQ(content(file), "1;\n");
}

} // namespace
