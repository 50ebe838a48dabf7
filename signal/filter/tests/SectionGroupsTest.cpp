#include "signal/filter/SectionGroups.h"

#include "signal/filter/SectionLists.h"
#include "signal/filter/tests/FilterTestSupport.h"

#include <gtest/gtest.h>

#include <array>

namespace {

constexpr uint32_t blockLength = 4096;

// Sections filtered as groups give what they give filtered one by one, high-pass before low-pass,
// also when low-pass sections read a high-pass group other than the first of their length:
// five high-pass sections make two groups, four low-pass sections read the fifth, one the first.
TEST(SectionGroups, GroupsEqualSectionBySection)
{
    const FilterEnvironment environment = filter_test::committedEnvironment();
    std::vector<double> samples(blockLength, 0.0);
    FilterSpec spec;
    spec.rate = 65536;
    spec.lowPass = 65536.0f;
    FilterStage root;
    root.setHeader(nullptr, spec, 0, 0, samples.data(), blockLength);

    std::array<SectionLists, 2> lists; // grouped, one by one
    for (SectionLists& sections : lists) {
        std::vector<const FilterStage*> highPasses;
        for (float cutoff : { 1.0f, 2.0f, 5.0f, 10.0f, 20.0f }) {
            highPasses.push_back(sections.highPass(root, cutoff, 0, {}, environment));
        }
        for (float cutoff : { 1000.0f, 2000.0f, 5000.0f, 10000.0f }) {
            sections.lowPass(*highPasses[4], cutoff, environment);
        }
        sections.lowPass(*highPasses[0], 1000.0f, environment);
        ASSERT_EQ(sections.highPasses().size(), 5u);
        ASSERT_EQ(sections.lowPasses().size(), 5u);
    }
    SectionGroups groups;
    groups.add(lists[0]);

    for (size_t block = 0; block < 3; ++block) {
        const auto x = filter_test::sine(blockLength, 3000.0, 65536.0, 1.0, block * blockLength);
        const auto z = filter_test::sine(blockLength, 7.0, 65536.0, 0.5, block * blockLength);
        for (uint32_t i = 0; i < blockLength; ++i) {
            samples[i] = x[i] + z[i];
        }
        groups.process();
        for (const auto* kind : { &lists[1].highPasses(), &lists[1].lowPasses() }) {
            for (const auto& section : *kind) {
                section->process();
            }
        }
        const auto expectSame = [&](const SectionLists::Sections& grouped, const SectionLists::Sections& alone) {
            for (size_t s = 0; s < grouped.size(); ++s) {
                for (uint32_t i = 0; i < blockLength; ++i) {
                    ASSERT_NEAR(grouped[s]->output()[i], alone[s]->output()[i], 1e-12)
                        << "block " << block << " section " << s << " sample " << i;
                }
            }
        };
        expectSame(lists[0].highPasses(), lists[1].highPasses());
        expectSame(lists[0].lowPasses(), lists[1].lowPasses());
    }
}

} // namespace
