/*
 * Checks the biquad cascade against a direct form written out in the plainest way, and its ways of
 * running several cascades together against running them one after another. Cascades that are
 * compared get the same taps but are separate objects, since each carries its state from block to
 * block. Block lengths are chosen so that whole vectors, leftover samples and blocks shorter than
 * a vector occur.
 */
#include "signal/filter/BiquadCascade.h"

#include "signal/filter/tests/FilterTestSupport.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Direct form I, section by section over the whole signal.
std::vector<double> directForm(std::vector<double> x, const double* taps, int sections)
{
    for (int s = 0; s < sections; ++s) {
        // Six values per section: b0, b1, b2, then a0, a1, a2. The taps need not be normalised, as
        // each output is divided by a0.
        const double* t = taps + 6 * s;
        std::vector<double> y(x.size());
        for (size_t i = 0; i < x.size(); ++i) {
            // Samples before the start count as 0, which matches a cascade with cleared state.
            const double x1 = i >= 1 ? x[i - 1] : 0.0;
            const double x2 = i >= 2 ? x[i - 2] : 0.0;
            const double y1 = i >= 1 ? y[i - 1] : 0.0;
            const double y2 = i >= 2 ? y[i - 2] : 0.0;
            y[i] = (t[0] * x[i] + t[1] * x1 + t[2] * x2 - t[4] * y1 - t[5] * y2) / t[3];
        }
        // The output of one section is the input of the next.
        x = y;
    }
    return x;
}

// Three real sections, one of them with a0 = 2, and two that pass the signal.
constexpr std::array<double, 30> taps = {
    0.2, 0.4, 0.2, 1.0, -0.6, 0.25, //
    1.0, 0.0, 0.0, 1.0, 0.0, 0.0, //
    2.0, -4.0, 2.0, 2.0, -1.8, 0.9, //
    0.3, 0.0, -0.3, 1.0, 0.1, 0.5, //
    1.0, 0.0, 0.0, 1.0, 0.0, 0.0, //
};

} // namespace

TEST(BiquadCascade, MatchesDirectFormAcrossBlocksWithGains)
{
    const auto x = filter_test::sine(1500, 440.0, 8000.0);
    const auto expected = directForm(x, taps.data(), 5);
    BiquadCascade cascade;
    ASSERT_TRUE(cascade.setTaps(taps.data(), 5));
    // The second and fifth sections pass the signal unchanged and are not counted, which leaves 3
    // of 5.
    EXPECT_EQ(cascade.activeSections(), 3);
    std::vector<double> y(x.size());
    cascade.process(x.data(), y.data(), 700, 2.0, 0.25);
    // The second block continues at sample 700 with the state the first one left.
    cascade.process(x.data() + 700, y.data() + 700, 800, 2.0, 0.25);
    for (size_t i = 0; i < x.size(); ++i) {
        // The input gain 2 and the output gain 0.25 multiply to 0.5, while the reference runs
        // without gains.
        ASSERT_NEAR(y[i], 0.5 * expected[i], 1e-12) << i;
    }
}

TEST(BiquadCascade, RefusesSectionsWithoutA0)
{
    auto broken = taps;
    // Index 21 is the a0 of the fourth section, by which the output would be divided.
    broken[6 * 3 + 3] = 0.0;
    BiquadCascade cascade;
    EXPECT_FALSE(cascade.setTaps(broken.data(), 5));
    // A refused table leaves no section active, not even the three valid ones before the broken
    // one.
    EXPECT_EQ(cascade.activeSections(), 0);
    // Six sections would need 36 values and the table holds 30, so the count alone must cause the
    // refusal, before the taps are read.
    EXPECT_FALSE(cascade.setTaps(taps.data(), 6));
}

TEST(BiquadCascade, SideBySideEqualsOneByOne)
{
    const auto x = filter_test::sine(900, 440.0, 8000.0);
    const auto z = filter_test::sine(900, 1234.0, 8000.0, 0.5);
    std::array<BiquadCascade, 3> alone;
    std::array<BiquadCascade, 3> together;
    // Each cascade takes the last sections of the table: 5 start at value 0, 4 at value 6, and 1
    // at value 24, which is a section that merely passes the signal. The lanes thus differ in
    // depth.
    const int sections[] = { 5, 1, 4 };
    for (int c = 0; c < 3; ++c) {
        ASSERT_TRUE(alone[c].setTaps(taps.data() + 6 * (5 - sections[c]), sections[c]));
        ASSERT_TRUE(together[c].setTaps(taps.data() + 6 * (5 - sections[c]), sections[c]));
    }
    std::array<std::vector<double>, 3> expected;
    std::array<std::vector<double>, 3> actual;
    const std::vector<double>* inputs[] = { &x, &z, &x };
    const double inputGains[] = { 1.0, 2.0, -1.0 };
    const double outputGains[] = { 0.5, 1.0, 3.0 };
    for (int c = 0; c < 3; ++c) {
        expected[c].resize(900);
        actual[c].resize(900);
        alone[c].process(inputs[c]->data(), expected[c].data(), 900, inputGains[c], outputGains[c]);
    }
    // Two blocks, so the states carry over through the lanes; lengths that are no multiple of
    // four also run the samples after the last whole vector.
    for (uint32_t start : { 0u, 403u }) {
        // 403 is 100 vectors of four and 3 samples, 497 is 124 vectors and 1 sample.
        const uint32_t n = start == 0 ? 403 : 497;
        BiquadCascade::Lane lanes[3];
        for (int c = 0; c < 3; ++c) {
            lanes[c]
                = { &together[c], inputs[c]->data() + start, actual[c].data() + start, inputGains[c], outputGains[c] };
        }
        BiquadCascade::processSideBySide(lanes, 3, n);
    }
    for (int c = 0; c < 3; ++c) {
        for (size_t i = 0; i < 900; ++i) {
            ASSERT_NEAR(actual[c][i], expected[c][i], 1e-12) << c << " " << i;
        }
    }
}

// The second tier reads two outputs of the first, which it sees four samples late inside the pass;
// blocks shorter than one vector and with samples past the last whole vector included.
TEST(BiquadCascade, TiersEqualGroupAfterGroup)
{
    const auto x = filter_test::sine(900, 440.0, 8000.0);
    const auto z = filter_test::sine(900, 1234.0, 8000.0, 0.5);
    const int sections[] = { 5, 1, 4, 3, 5 };
    const double inputGains[] = { 1.0, 2.0, -1.0, 0.5, 1.5 };
    const double outputGains[] = { 0.5, 1.0, 3.0, 2.0, -1.0 };
    constexpr int firstCount = 3;
    constexpr int count = 5;
    std::array<BiquadCascade, count> grouped;
    std::array<BiquadCascade, count> tiered;
    std::array<std::vector<double>, count> groupedOut;
    std::array<std::vector<double>, count> tieredOut;
    for (int c = 0; c < count; ++c) {
        ASSERT_TRUE(grouped[c].setTaps(taps.data() + 6 * (5 - sections[c]), sections[c]));
        ASSERT_TRUE(tiered[c].setTaps(taps.data() + 6 * (5 - sections[c]), sections[c]));
        // The outputs get their full size before any lane points into them, because a later resize
        // could move the data.
        groupedOut[c].assign(900, 0.0);
        tieredOut[c].assign(900, 0.0);
    }
    const auto lanesOf = [&](std::array<BiquadCascade, count>& cascades, std::array<std::vector<double>, count>& out,
                             uint32_t start) {
        // Cascades 3 and 4 read the outputs of cascades 0 and 2 from the same set, so the grouped
        // and the tiered run each feed on their own results.
        const double* inputs[] = { x.data(), z.data(), x.data(), out[0].data(), out[2].data() };
        std::array<BiquadCascade::Lane, count> lanes;
        for (int c = 0; c < count; ++c) {
            lanes[c] = { &cascades[c], inputs[c] + start, out[c].data() + start, inputGains[c], outputGains[c] };
        }
        return lanes;
    };
    uint32_t start = 0;
    // The blocks add up to 900. The one of 3 samples fits no whole vector, and 494 leaves 2
    // samples over.
    for (uint32_t n : { 403u, 3u, 494u }) {
        auto lanes = lanesOf(grouped, groupedOut, start);
        // The first group must finish the block before the second starts, as the second reads what
        // it wrote.
        BiquadCascade::processSideBySide(lanes.data(), firstCount, n);
        BiquadCascade::processSideBySide(lanes.data() + firstCount, count - firstCount, n);
        lanes = lanesOf(tiered, tieredOut, start);
        BiquadCascade::processInTiers(lanes.data(), firstCount, lanes.data() + firstCount, count - firstCount, n);
        start += n;
    }
    for (int c = 0; c < count; ++c) {
        for (size_t i = 0; i < 900; ++i) {
            // Equality is exact here: running in tiers may change the order of the work but not a
            // single result.
            ASSERT_EQ(tieredOut[c][i], groupedOut[c][i]) << c << " " << i;
        }
    }
    // The states carried on: one sample more agrees too.
    for (int c = 0; c < count; ++c) {
        double one = 1.0;
        double a = 0.0;
        double b = 0.0;
        grouped[c].process(&one, &a, 1);
        tiered[c].process(&one, &b, 1);
        // This output depends on the state left by the three blocks, so a state stored wrongly at
        // the end of a pass would show here.
        EXPECT_EQ(a, b) << c;
    }
}

// b0 is taken out of the sections into one gain, except where it is 0; a cascade with such a
// section runs the full multiplications, alone, side by side and in tiers with cascades without.
TEST(BiquadCascade, SectionWithoutB0MatchesDirectFormOnEveryPath)
{
    constexpr std::array<double, 12> delayed = {
        0.0, 0.5, 0.25, 2.0, -0.6, 0.2, //
        0.3, 0.0, -0.3, 1.0, 0.1, 0.5, //
    };
    const auto x = filter_test::sine(600, 440.0, 8000.0);
    const auto expectedDelayed = directForm(x, delayed.data(), 2);
    const auto expectedPlain = directForm(x, taps.data(), 5);
    std::array<BiquadCascade, 5> cascades;
    for (int c = 0; c < 5; ++c) {
        // Cascades 0, 2 and 4 get the section whose b0 is 0, cascades 1 and 3 the plain table.
        const bool withDelayed = c % 2 == 0;
        ASSERT_TRUE(cascades[c].setTaps(withDelayed ? delayed.data() : taps.data(), withDelayed ? 2 : 5));
    }
    std::array<std::vector<double>, 5> out;
    for (auto& o : out) {
        o.assign(x.size(), 0.0);
    }
    cascades[0].process(x.data(), out[0].data(), 600);
    BiquadCascade::Lane lanes[4];
    for (int c = 1; c < 5; ++c) {
        // Lane c - 1 belongs to cascade c, because cascade 0 has already run alone.
        lanes[c - 1] = { &cascades[c], x.data(), out[c].data(), 1.0, 1.0 };
    }
    // Cascades 1 and 2 run side by side, then 3 and 4 as first and second tier, so both passes mix
    // the two kinds. The second tier reads the signal itself here, not the first tier's output.
    BiquadCascade::processSideBySide(lanes, 2, 600);
    BiquadCascade::processInTiers(lanes + 2, 1, lanes + 3, 1, 600);
    for (int c = 0; c < 5; ++c) {
        const auto& expected = c % 2 == 0 ? expectedDelayed : expectedPlain;
        for (size_t i = 0; i < x.size(); ++i) {
            ASSERT_NEAR(out[c][i], expected[i], 1e-12) << c << " " << i;
        }
    }
}
