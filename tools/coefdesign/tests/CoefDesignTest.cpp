// Designing the filters anew must give the committed coefficient files and band tables, so the
// files the programs read are the ones the design in coefdesign says.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "testing/TempDir.h"

namespace {

// Where two files first differ, for the failure message.
std::string firstDifference(const std::filesystem::path& made, const std::filesystem::path& committed)
{
    const auto a = testing_support::readBytes(made);
    const auto b = testing_support::readBytes(committed);
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) {
        ++at;
    }
    if (at == a.size() && at == b.size()) {
        return {};
    }
    return committed.string() + " differs from the design at byte " + std::to_string(at);
}

TEST(CoefDesign, RegeneratesTheCommittedFiles)
{
    const char* sourceDir = std::getenv("ORV_SOURCE_DIR");
    ASSERT_NE(sourceDir, nullptr);
    const std::filesystem::path source = sourceDir;
    testing_support::TempDir dir;
    const std::string command = std::string("'") + COEFDESIGN_PROGRAM + "' '" + dir.path().string() + "' '"
        + (dir / "OctaveBandTables.cpp").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    for (const char* file : { "LP.txt", "HP.txt", "IHP.txt", "IIHP.txt" }) {
        EXPECT_EQ(firstDifference(dir / file, source / "resources" / "Orvcoef" / file), "");
    }
    EXPECT_EQ(firstDifference(dir / "OctaveBandTables.cpp", source / "core" / "measure" / "OctaveBandTables.cpp"), "");
}

} // namespace
