// Every fuzz target runs over the inputs that once made it fail and over its seeds; a fault shows
// as a sanitizer report or an abort of the target's own checks.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "fuzz/FuzzTarget.h"
#include "fuzz/tests/FuzzInputs.h"
#include "testing/SourceDir.h"
#include "testing/TempDir.h"

namespace {

class SavedInputs : public ::testing::TestWithParam<std::string> { };

TEST_P(SavedInputs, RunWithoutFault)
{
    const fuzz::Target target = fuzz::targets().at(GetParam());
    const auto files = fuzz_testing::savedInputs(GetParam());
    ASSERT_FALSE(files.empty()) << "a target comes with at least one seed";
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        const auto bytes = testing_support::readBytes(file);
        target(fuzz::Input(bytes.data(), bytes.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, SavedInputs, ::testing::ValuesIn(fuzz_testing::targetNames()),
    [](const auto& info) { return info.param; });

// An input that once made a target fail is replayed by every target that reads the same format:
// the deep JSON that the notices' reader was mended for reaches the mesh reader too.
TEST(SavedInputs, EveryTargetReplaysTheFailingInputsOfEveryTargetOfItsFormat)
{
    const auto names = fuzz_testing::targetNames();
    const std::filesystem::path regressions = testing_support::sourceDir() / "fuzz" / "regressions";
    for (const auto& folder : std::filesystem::directory_iterator(regressions)) {
        const std::string owner = folder.path().filename().string();
        ASSERT_TRUE(fuzz::targets().contains(owner)) << "regressions of no target: " << owner;
        for (const auto& file : std::filesystem::directory_iterator(folder)) {
            for (const std::string& target : names) {
                if (fuzz_testing::formatOf(target) != fuzz_testing::formatOf(owner)) {
                    continue;
                }
                const auto inputs = fuzz_testing::savedInputs(target);
                EXPECT_NE(std::find(inputs.begin(), inputs.end(), file.path()), inputs.end())
                    << target << " does not replay " << file.path();
            }
        }
    }
    EXPECT_EQ(fuzz_testing::formatOf("WexMesh"), fuzz_testing::formatOf("Notices"));
    EXPECT_EQ(fuzz_testing::formatOf("SkinFile"), fuzz_testing::formatOf("Profile"));
    const auto mesh = fuzz_testing::savedInputs("WexMesh");
    EXPECT_NE(std::find(mesh.begin(), mesh.end(), regressions / "Notices" / "json-nested-a-thousand-deep"), mesh.end());
}

TEST(SplitParts, CutsAtTheSeparatorAndFillsMissingPartsWithNothing)
{
    const std::string text = "one" + std::string(fuzz::partSeparator) + "two" + std::string(fuzz::partSeparator)
        + "three";
    const fuzz::Input input(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    const auto asText = [](fuzz::Input part) { return std::string(part.begin(), part.end()); };

    const auto two = fuzz::splitParts(input, 2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(asText(two[0]), "one");
    EXPECT_EQ(asText(two[1]), "two" + std::string(fuzz::partSeparator) + "three");

    const auto four = fuzz::splitParts(input, 4);
    ASSERT_EQ(four.size(), 4u);
    EXPECT_EQ(asText(four[2]), "three");
    EXPECT_TRUE(four[3].empty());
}

} // namespace
