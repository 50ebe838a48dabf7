/*
 * Runs the decimation, interpolation, envelope and heterodyne stages on synthetic blocks and
 * compares their output with closed formulas or with a second run. Raw owns the samples and a root
 * stage that points at them; a stage is initialised on that root, then each block is copied in and
 * processed in order. Filters, decay and oscillator carry state between blocks, so signals
 * continue across block boundaries.
 */
#include "signal/filter/DecimationStage.h"
#include "signal/filter/EnvelopePath.h"
#include "signal/filter/HeterodyneStage.h"
#include "signal/filter/InterpolationStage.h"

#include "signal/filter/tests/FilterTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using filter_test::amplitudeOf;
using filter_test::sine;

namespace {

// A channel's raw block that tests refill in place, as the measuring stream does.
struct Raw {
    Raw(int32_t rate, uint32_t length)
        : samples(length, 0.0)
    {
        FilterSpec spec;
        spec.rate = rate;
        spec.lowPass = static_cast<float>(rate);
        root.setHeader(nullptr, spec, 0, 0, samples.data(), length);
    }

    std::vector<double> samples;
    FilterStage root;
};

} // namespace

TEST(DecimationStage, DescribesItsOutput)
{
    Raw raw(65536, 1024);
    DecimationStage first;
    DecimationStage second;
    ASSERT_TRUE(first.init(raw.root));
    ASSERT_TRUE(second.init(first));
    EXPECT_EQ(first.spec().rate, 32768);
    // The low-pass follows the output rate as rate / 2.56: 32768 / 2.56 = 12800, and 16384 / 2.56
    // = 6400 after the second halving.
    EXPECT_EQ(first.spec().lowPass, 12800.0f);
    EXPECT_EQ(second.spec().rate, 16384);
    EXPECT_EQ(second.spec().lowPass, 6400.0f);
    EXPECT_EQ(second.decimationCount(), 2);
    EXPECT_EQ(second.outputLength(), 256u);
    EXPECT_EQ(second.upstream(), &first);
}

TEST(DecimationStage, ConsecutiveBlocksEqualOneLongBlock)
{
    const auto signal = sine(2048, 1000.0, 65536.0);
    Raw twoBlocks(65536, 1024);
    Raw oneBlock(65536, 2048);
    DecimationStage a;
    DecimationStage b;
    a.init(twoBlocks.root);
    b.init(oneBlock.root);
    std::copy(signal.begin(), signal.end(), oneBlock.samples.begin());
    b.process();
    for (int block = 0; block < 2; ++block) {
        // Refilled in place, since the root keeps the address. The second block matches the long
        // run only if the filter's history survives between calls to process().
        std::copy(signal.begin() + block * 1024, signal.begin() + (block + 1) * 1024, twoBlocks.samples.begin());
        a.process();
        for (uint32_t j = 0; j < 512; ++j) {
            ASSERT_DOUBLE_EQ(a.output()[j], b.output()[block * 512 + j]) << block << " " << j;
        }
    }
}

TEST(InterpolationStage, DoublesTheRateAndKeepsTheSignal)
{
    Raw raw(4096, 512);
    InterpolationStage up;
    ASSERT_TRUE(up.init(raw.root));
    EXPECT_EQ(up.spec().rate, 8192);
    // Doubling the rate adds no signal content, so the low-pass stays that of the input.
    EXPECT_EQ(up.spec().lowPass, 4096.0f);
    EXPECT_EQ(up.interpolationCount(), 1);
    ASSERT_EQ(up.outputLength(), 1024u);
    for (int block = 0; block < 4; ++block) {
        const auto x = sine(512, 256.0, 4096.0, 1.0, block * 512);
        std::copy(x.begin(), x.end(), raw.samples.begin());
        up.process();
    }
    // The same sine at twice the rate, 43 output samples late.
    for (uint32_t i = 0; i < 1024; ++i) {
        // The last of four blocks starts at output sample 3 * 1024, so i = 0 shows the input at
        // (3072 - 43) / 8192 s.
        const double t = (3 * 1024.0 + i - 43.0) / 8192.0;
        ASSERT_NEAR(up.output()[i], std::sin(2.0 * std::numbers::pi * 256.0 * t), 2e-3) << i;
    }
}

TEST(EnvelopePath, FollowsPeaksAndDecays)
{
    Raw raw(8192, 256);
    EnvelopePath path;
    ASSERT_TRUE(path.init(raw.root, {}));
    EXPECT_EQ(path.spec().envelope, 1);
    EXPECT_EQ(path.spec().envelopeRate, 8192);
    EXPECT_EQ(path.spec().envelopeLowPass, 8192.0f);
    std::fill(raw.samples.begin(), raw.samples.end(), 2.5);
    path.process();
    for (uint32_t i = 0; i < 256; ++i) {
        // A rise is followed at once, from the first sample on and without an attack time.
        ASSERT_EQ(path.output()[i], 2.5);
    }
    std::fill(raw.samples.begin(), raw.samples.end(), 0.0);
    path.process();
    // The factor per sample, about 0.974 at 8192 Hz. Index 99 has decayed 100 times because the
    // first zero sample already counts as a step.
    const double decay = std::exp(-212.766 / 8192.0);
    EXPECT_NEAR(path.output()[0], 2.5 * decay, 1e-6);
    EXPECT_NEAR(path.output()[99], 2.5 * std::pow(decay, 100), 1e-6);
    // Negative samples do not count: no rectification.
    std::fill(raw.samples.begin(), raw.samples.end(), -3.0);
    path.process();
    // After 256 zeros the envelope is 2.5 * decay^256, about 0.003, and keeps falling; with
    // rectification it would jump to 3.
    EXPECT_LT(path.output()[0], 2.5 * std::pow(decay, 256));
}

TEST(HeterodyneStage, ShiftsTheCentreToZeroAcrossBlocks)
{
    Raw raw(8192, 1024);
    HeterodyneStage stage;
    stage.init(raw.root, 1000.0);
    // A stage is made for a requested rate and handed out again when the same rate is asked for;
    // 2048 Hz takes two halvings from 8192 Hz.
    const FilterStage& i = stage.iStageFor(8192);
    const FilterStage& q = stage.qStageFor(2048);
    EXPECT_EQ(&i, &stage.iStageFor(8192));
    EXPECT_EQ(q.spec().rate, 2048);
    EXPECT_EQ(q.spec().heterodyne, 1);
    EXPECT_EQ(q.spec().zoomRate, 8192);
    EXPECT_EQ(q.spec().centreFrequency, 1000.0);
    EXPECT_EQ(q.decimationCount(), 2);
    // A cosine 8 Hz above the centre: I + jQ = (1/2) e^{j(2 pi 8 t - pi/2)}, since the tone
    // starts at phase pi/2. Later blocks continue the first.
    for (int block = 0; block < 4; ++block) {
        for (uint32_t n = 0; n < 1024; ++n) {
            raw.samples[n] = std::cos(2.0 * std::numbers::pi * 1008.0 * (block * 1024 + n) / 8192.0);
        }
        stage.process();
    }
    for (uint32_t n = 0; n < 1024; n += 97) {
        const double t = (3 * 1024 + n) / 8192.0;
        const double phase = 2.0 * std::numbers::pi * 8.0 * t - std::numbers::pi / 2.0;
        // Each output also carries the image at 2008 Hz, which the zoom chain's filters remove.
        const double image = 2.0 * std::numbers::pi * 2008.0 * t + std::numbers::pi / 2.0;
        EXPECT_NEAR(i.output()[n], 0.5 * std::cos(phase) + 0.5 * std::cos(image), 1e-9) << n;
    }
    // After the halvings only the slow component remains, at amplitude 1/2.
    EXPECT_NEAR(amplitudeOf(q.output(), q.outputLength()), 0.5, 0.002);
}
