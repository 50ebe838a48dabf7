// A long check for the "slow" label: every fuzz target runs over thousands of variants of its
// saved inputs (bytes changed, cut, repeated), made by a fixed-seed generator, so a parser change
// that breaks on damaged files shows here without a fuzzing build.

#include <random>

#include <gtest/gtest.h>

#include "fuzz/FuzzTarget.h"
#include "fuzz/tests/FuzzInputs.h"
#include "testing/TempDir.h"

namespace {

constexpr int variantsPerInput = 2000;

std::vector<unsigned char> variantOf(std::vector<unsigned char> bytes, std::mt19937& random)
{
    const auto at = [&](size_t size) { return std::uniform_int_distribution<size_t>(0, size - 1)(random); };
    const int changes = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < changes && !bytes.empty(); ++i) {
        const size_t place = at(bytes.size());
        switch (random() % 5) {
        case 0:
            bytes[place] ^= static_cast<unsigned char>(1u << (random() % 8));
            break;
        case 1: {
            static const unsigned char edges[] = { 0x00, 0x01, 0x7F, 0x80, 0xFF };
            bytes[place] = edges[random() % std::size(edges)];
            break;
        }
        case 2:
            bytes.resize(place);
            break;
        case 3: {
            const size_t length = std::min<size_t>(1 + random() % 64, bytes.size() - place);
            bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(place), bytes.begin() + static_cast<std::ptrdiff_t>(place),
                bytes.begin() + static_cast<std::ptrdiff_t>(place + length));
            break;
        }
        default:
            bytes[place] = static_cast<unsigned char>(random());
            break;
        }
    }
    return bytes;
}

class MutationSweep : public ::testing::TestWithParam<std::string> { };

TEST_P(MutationSweep, VariantsOfTheSavedInputsRunWithoutFault)
{
    const fuzz::Target target = fuzz::targets().at(GetParam());
    std::mt19937 random(20240601);
    for (const auto& file : fuzz_testing::savedInputs(GetParam())) {
        const auto original = testing_support::readBytes(file);
        for (int i = 0; i < variantsPerInput; ++i) {
            const auto bytes = variantOf(original, random);
            target(fuzz::Input(bytes.data(), bytes.size()));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, MutationSweep, ::testing::ValuesIn(fuzz_testing::targetNames()),
    [](const auto& info) { return info.param; });

} // namespace
