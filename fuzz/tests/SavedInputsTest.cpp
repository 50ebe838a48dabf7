// Every fuzz target runs over the inputs that once made it fail and over its seeds; a fault shows
// as a sanitizer report or an abort of the target's own checks.

#include <gtest/gtest.h>

#include "fuzz/FuzzTarget.h"
#include "fuzz/tests/FuzzInputs.h"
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
