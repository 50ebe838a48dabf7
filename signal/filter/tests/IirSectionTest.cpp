/*
 * Designs IIR sections from coefficient files and checks their gains, response and log text. A
 * test designs a section on the root stage of a Source, refills the Source's samples in place,
 * calls process() and reads output(); the design comes first, because it ties the section to that
 * root. DetailLog supplies an environment whose log can be read back, so that the cutoff actually
 * used can be checked as text. The last test covers a folder without coefficient files, where the
 * section hands on its input.
 */
#include "signal/filter/IirSection.h"

#include "core/log/Log.h"
#include "platform/FsPath.h"
#include "signal/filter/tests/FilterTestSupport.h"
#include "testing/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numbers>

using filter_test::amplitudeOf;
using filter_test::committedEnvironment;
using filter_test::sine;
using ::testing::HasSubstr;

namespace {

constexpr uint32_t sectionBlockLength = 4096;

// A raw block of one channel at the given rate.
struct Source {
    explicit Source(int32_t rate)
        : samples(sectionBlockLength, 0.0)
    {
        FilterSpec spec;
        spec.rate = rate;
        spec.lowPass = static_cast<float>(rate);
        // The root keeps the address of the samples, so tests must overwrite them in place; a
        // vector that gets new storage needs setHeader() again.
        root.setHeader(nullptr, spec, 0, 0, samples.data(), sectionBlockLength);
    }

    // Amplitude and phase (degrees, against the input sine) of the section's output for a sine,
    // after the filter has settled; measured over whole half periods.
    std::pair<double, double> responseTo(FilterStage& section, double frequency, int blocks)
    {
        const double rate = root.spec().rate;
        double sinSum = 0.0;
        double cosSum = 0.0;
        for (int b = 0; b < blocks; ++b) {
            // The sine runs on from block to block. Restarting it at phase 0 could make a jump at
            // a boundary and set off a new transient in the filter.
            const size_t start = static_cast<size_t>(b) * sectionBlockLength;
            const auto x = sine(sectionBlockLength, frequency, rate, 1.0, start);
            std::copy(x.begin(), x.end(), samples.begin());
            section.process();
            // Cleared in every block, so the sums that remain belong to the last block; the
            // earlier blocks just let the filter settle.
            sinSum = 0.0;
            cosSum = 0.0;
            for (uint32_t i = 0; i < sectionBlockLength; ++i) {
                const double theta = 2.0 * std::numbers::pi * frequency * static_cast<double>(start + i) / rate;
                sinSum += section.output()[i] * std::sin(theta);
                cosSum += section.output()[i] * std::cos(theta);
            }
        }
        // For an output A sin(theta + phi) the sums are proportional to A cos(phi) and A sin(phi),
        // hence this argument order. An output of -cos(theta) gives sinSum 0 and a negative
        // cosSum, which is -90 degrees.
        return { amplitudeOf(section.output(), sectionBlockLength), std::atan2(cosSum, sinSum) * 180.0 / std::numbers::pi };
    }

    std::vector<double> samples;
    FilterStage root;
};

// A log of its own at the detail level, read back as text with plain line feeds.
class DetailLog {
public:
    DetailLog()
        : savedLevel_(Log::globalLevel())
    {
        // The level is global to the process. It was saved in the initializer list before this
        // change, and the destructor puts it back so that later tests are not affected.
        Log::setGlobalLevel(1);
        log_.open(platform::widePath(folder_.path()), L"filters");
    }
    ~DetailLog() { Log::setGlobalLevel(savedLevel_); }

    FilterEnvironment environment(const std::filesystem::path& coefficients)
    {
        FilterEnvironment environment;
        environment.coefficientFolder = coefficients;
        // The environment points at this object's log, so the DetailLog must outlive every design
        // made with it.
        environment.log = &log_;
        return environment;
    }

    std::string text() const
    {
        const auto bytes = testing_support::readBytes(platform::fsPath(log_.currentFile()));
        std::string text;
        for (unsigned char c : bytes) {
            if (c != '\r') {
                text += static_cast<char>(c);
            }
        }
        return text;
    }

private:
    // Declared before the log, so that the log is destroyed first, while the folder with its file
    // still exists.
    testing_support::TempDir folder_;
    Log log_;
    int savedLevel_;
};

} // namespace

TEST(IirSection, LowPassIsBuiltOnlyBelowTheRateOverTwoAndAHalf)
{
    // The bound is 65536 / 2.5 = 26214.4 Hz: 25600 lies below it, and 26215 is the first whole
    // number above it. A refused design logs fc_used=0.
    DetailLog log;
    const auto environment = log.environment(filter_test::coefficientFolder());
    Source source(65536);
    IirSection section;
    EXPECT_TRUE(section.designLowPass(source.root, 25600.0f, environment));
    EXPECT_EQ(section.spec().lowPass, 25600.0f);
    EXPECT_THAT(log.text(),
        HasSubstr("\n\nLOPASS FILTER: f2=25600;fsc=65536;fc=f2*(65536/fsc)=25600;fc_used=25600\ncoeficients:\n"));
    EXPECT_THAT(log.text(), HasSubstr("scale:\n1\n1\n"));
    EXPECT_FALSE(section.designLowPass(source.root, 26215.0f, environment));
    EXPECT_THAT(
        log.text(), HasSubstr("\n\nLOPASS FILTER: f2=26215;fsc=65536;fc=f2*(65536/fsc)=26215;fc_used=0\nnot used"));
}

TEST(IirSection, HighPassLooksUpTheCutoffScaledTo65536)
{
    DetailLog log;
    const auto environment = log.environment(filter_test::coefficientFolder());
    // The lookup cutoff is 10 * 65536 / 16384 = 40, while the section's spec keeps the real 10 Hz.
    Source source(16384);
    IirSection section;
    ASSERT_TRUE(section.designHighPass(source.root, 10.0f, 0, {}, environment));
    EXPECT_EQ(section.usedCutoff(), 40.0f);
    EXPECT_EQ(section.spec().highPass, 10.0f);
    EXPECT_THAT(log.text(),
        HasSubstr("\n\nHIPASS FILTER (I=0): f1=10;fsc=16384;fc=f1*(65536/fsc)=40;fc_used=40\ncoeficients:\n"));
    // Order 3 is refused; the tests here design with 0 (no integration), 1 and 2.
    EXPECT_FALSE(section.designHighPass(source.root, 10.0f, 3, {}, environment));
}

TEST(IirSection, IntegratingGainsFollowTheRateAndTheStreamFactors)
{
    const auto environment = committedEnvironment();
    Source full(65536);
    Source half(32768);
    for (int32_t order : { 1, 2 }) {
        IirSection atFullRate;
        IirSection atHalfRate;
        // 20 Hz at 32768 Hz is the 40 Hz record at 65536 Hz.
        ASSERT_TRUE(atFullRate.designHighPass(full.root, 40.0f, order, {}, environment));
        ASSERT_TRUE(atHalfRate.designHighPass(half.root, 20.0f, order, {}, environment));
        // An integration multiplies by the time step. Half the rate doubles that step, so one
        // integration needs twice the gain and two need four times.
        EXPECT_DOUBLE_EQ(atHalfRate.outputGain(), atFullRate.outputGain() * (order == 1 ? 2.0 : 4.0)) << order;
        IirSection scaled;
        ASSERT_TRUE(scaled.designHighPass(full.root, 40.0f, order, { 3.0f, 5.0f }, environment));
        // Order 1 takes the first stream factor and order 2 the second; the factors differ so that
        // a mix-up would show.
        EXPECT_DOUBLE_EQ(scaled.outputGain(), atFullRate.outputGain() * (order == 1 ? 3.0 : 5.0)) << order;
    }
}

// The committed designs (measured over whole half periods of the sine): low-pass and high-pass are -3 dB at their
// cutoff and flat beyond it; the integrating high-passes integrate a sine once or twice (amplitude / (2 pi f)^n) well
// above their cutoff, at 65536 Hz and after decimation alike.
TEST(IirSection, CommittedDesignsFilterAndIntegrate)
{
    const auto environment = committedEnvironment();
    struct Case {
        int32_t rate;
        bool lowPass;
        float cutoff;
        int32_t order;
        double frequency;
        double expected;
        // Relative, because the expected amplitudes reach from 1 down to about 2.5e-8 (two
        // integrations at 1000 Hz), where one absolute tolerance could not serve.
        double tolerance; // relative
    };
    const double w = 2.0 * std::numbers::pi;
    const Case cases[] = {
        { 65536, true, 1000.0f, 0, 1000.0, std::sqrt(0.5), 0.01 },
        { 65536, true, 1000.0f, 0, 200.0, 1.0, 0.001 },
        { 65536, true, 1000.0f, 0, 2000.0, 0.001, 0.1 }, // 10th order: -60 dB an octave up
        { 4096, true, 1000.0f, 0, 1000.0, std::sqrt(0.5), 0.01 },
        { 65536, false, 16.0f, 0, 16.0, std::sqrt(0.5), 0.01 },
        { 65536, false, 16.0f, 0, 1000.0, 1.0, 0.001 },
        { 65536, false, 128.0f, 0, 64.0, 1.0 / 64.0, 0.05 }, // 6th order: -36 dB an octave down
        { 65536, false, 10.0f, 1, 200.0, 1.0 / (w * 200.0), 0.01 },
        { 65536, false, 10.0f, 2, 200.0, 1.0 / ((w * 200.0) * (w * 200.0)), 0.01 },
        { 4096, false, 10.0f, 1, 1000.0, 1.0 / (w * 1000.0), 0.025 }, // near the band edge
        { 4096, false, 10.0f, 2, 1000.0, 1.0 / ((w * 1000.0) * (w * 1000.0)), 0.05 },
        { 2048, false, 2.0f, 1, 50.0, 1.0 / (w * 50.0), 0.01 },
    };
    for (const Case& c : cases) {
        // A new source and section for each case, so no filter state carries over from the case
        // before.
        Source source(c.rate);
        IirSection section;
        const bool designed = c.lowPass ? section.designLowPass(source.root, c.cutoff, environment)
                                        : section.designHighPass(source.root, c.cutoff, c.order, {}, environment);
        ASSERT_TRUE(designed);
        // 24 blocks last 1.5 s at 65536 Hz and longer at the lower rates, which is the time the
        // filter has to settle before the last block is measured.
        const double amplitude = source.responseTo(section, c.frequency, 24).first;
        EXPECT_NEAR(amplitude / c.expected, 1.0, c.tolerance)
            << "rate " << c.rate << (c.lowPass ? " low-pass " : " high-pass ") << c.cutoff << " order " << c.order
            << " at " << c.frequency << " Hz";
    }
}

// Well above the high-pass, an integration turns the phase back by a quarter period, a double one
// by half a period, up to a quarter of the sampling rate.
TEST(IirSection, IntegratorsTurnThePhaseByQuarterPeriods)
{
    const auto environment = committedEnvironment();
    struct Case {
        int32_t rate;
        int32_t order;
        double frequency;
        double tolerance; // degrees
    };
    for (const Case& c : { Case { 65536, 1, 1000.0, 1.0 }, Case { 65536, 2, 1000.0, 1.0 }, Case { 1024, 1, 100.0, 3.0 },
             Case { 4096, 1, 600.0, 1.5 }, Case { 4096, 1, 1000.0, 5.0 }, Case { 4096, 2, 1000.0, 10.0 } }) {
        Source source(c.rate);
        IirSection section;
        // With the cutoff at 1 Hz the tested frequencies lie at least 100 times higher, so the
        // high-pass itself adds little phase.
        ASSERT_TRUE(section.designHighPass(source.root, 1.0f, c.order, {}, environment));
        const double phase = source.responseTo(section, c.frequency, 24).second;
        const double expected = c.order == 1 ? -90.0 : 180.0;
        // Wraps the difference into -180 to 180 degrees. A measured -179 against 180 differs by
        // -359, which becomes an error of 1.
        const double error = std::remainder(phase - expected, 360.0);
        EXPECT_NEAR(error, 0.0, c.tolerance) << "rate " << c.rate << " order " << c.order << " at " << c.frequency;
    }
}

TEST(IirSection, MissingFileLeavesASectionThatHandsOnItsInput)
{
    testing_support::TempDir empty;
    DetailLog log;
    const auto environment = log.environment(empty.path());
    Source source(65536);
    source.samples = sine(sectionBlockLength, 50.0, 65536.0);
    // The assignment above may give the vector new storage, so the root is pointed at the samples
    // again before a section is designed on it.
    source.root.setHeader(nullptr, source.root.spec(), 0, 0, source.samples.data(), sectionBlockLength);
    IirSection section;
    EXPECT_FALSE(section.designHighPass(source.root, 10.0f, 1, {}, environment));
    EXPECT_FALSE(section.isReady());
    EXPECT_THAT(
        log.text(), HasSubstr("\n\nHIPASS FILTER (I=1): f1=10;fsc=65536;fc=f1*(65536/fsc)=10;fc_used=0\nnot used"));
    section.process();
    // The same address, not just equal values: a section that is not ready passes on its
    // upstream's block without a copy.
    ASSERT_EQ(section.output(), source.samples.data());
    EXPECT_EQ(section.outputLength(), sectionBlockLength);
    // A further failed design, this time of the other kind, must leave the pass-through in place.
    EXPECT_FALSE(section.designLowPass(source.root, 1000.0f, environment));
    EXPECT_EQ(section.output(), source.samples.data());
}
