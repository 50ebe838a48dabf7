/*
 * Feeds synthetic four-channel blocks to a FilterBank and checks the filter chains it builds on
 * request. Block owns the sample, mark, speed and DC buffers; start() passes the bank pointers to
 * them, so a test writes the next block into the same memory and calls processBlock() again. A
 * request hands back a ChainBinding with pointers to the outputs, which are then read anew after
 * each processed block. Chains are requested before the block that is to fill them. Several tests
 * follow upstream() from a chain's last stage to see which stages were built or shared, others
 * compare outputs with a second bank or with values worked out in the test.
 */
#include "signal/filter/FilterBank.h"

#include "signal/filter/tests/FilterTestSupport.h"
#include "testing/AllocationCounter.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <array>

using filter_test::amplitudeOf;
using filter_test::sine;

namespace {

// A decoded block of a four-channel measuring unit, refilled in place.
struct Block {
    // The constructor stores pointers to this object's own buffers in decoded. A copied Block
    // would still point into the original, and resizing a vector later would leave a dangling
    // pointer, so tests only overwrite elements. The length also becomes decoded.N, the sample
    // count per channel.
    explicit Block(uint32_t length, int32_t rate = 65536)
        : rate(rate)
        , trigger(length, 0)
        , pulses(length, 0)
        , speed(length, 0.0)
    {
        for (auto& channel : samples) {
            channel.assign(length, 0.0);
        }
        decoded.N = static_cast<int32_t>(length);
        for (size_t c = 0; c < 4; ++c) {
            decoded.samples[c] = samples[c].data();
        }
        decoded.trigger = trigger.data();
        decoded.pulses = pulses.data();
        decoded.speed = speed.data();
        decoded.dc = dc.data();
    }

    // The block has to outlive the use of the bank, which keeps reading these buffers in later
    // calls. The tests declare the block first, so the bank is destroyed before it.
    void start(FilterBank& bank, int32_t triggerMode, int32_t triggerParameter, const FilterEnvironment& environment)
    {
        bank.init(decoded, rate, {}, triggerMode, triggerParameter, environment);
    }

    int32_t rate;
    std::array<std::vector<double>, 4> samples;
    std::vector<uint8_t> trigger;
    std::vector<uint8_t> pulses;
    std::vector<double> speed;
    // The four values differ, so that a lookup with the wrong channel shows: channel 2 must give
    // 2.5.
    std::array<double, 4> dc { 0.5, 1.5, 2.5, 3.5 };
    DecodedBlock decoded;
};

// With the default arguments, and at the raw rate of 65536, the resulting chain has no filter at
// all and its output is the raw channel itself. The low-pass is set to zero here rather than left
// to the spec's own default; tests that want one set it afterwards.
FilterSpec specFor(uint8_t channel, int32_t rate, float highPass = 0.0f, int32_t integration = 0)
{
    FilterSpec spec;
    spec.channel = channel;
    spec.rate = rate;
    spec.highPass = highPass;
    spec.integration = integration;
    spec.lowPass = 0.0f;
    return spec;
}

// Walks from a stage towards the raw signal and counts the steps at which the decimation count
// rises. The null check on upstream() has to come first, because the first stage of a chain has
// nothing before it to compare with and is not counted. A null stage gives 0.
int decimationsBehind(const FilterStage* stage)
{
    int count = 0;
    for (; stage != nullptr; stage = stage->upstream()) {
        count += stage->upstream() != nullptr && stage->decimationCount() > stage->upstream()->decimationCount();
    }
    return count;
}

} // namespace

// Going from 65536 to 8192 is a factor of 8, so three halvings, and 16384 raw samples become 2048.
// Equal requests must return the very same binding, not just equal results.
TEST(FilterBank, SharesStagesBetweenRequests)
{
    Block block(16384);
    FilterBank bank;
    block.start(bank, 0, 0, filter_test::committedEnvironment());
    auto first = specFor(1, 8192, 10.0f);
    auto second = specFor(1, 8192, 10.0f);
    ChainBinding* a = nullptr;
    ChainBinding* b = nullptr;
    ASSERT_TRUE(bank.request(first, nullptr, a));
    ASSERT_TRUE(bank.request(second, nullptr, b));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->outputLength, 2048u);
    EXPECT_EQ(a->first->spec().highPass, 10.0f);
    // The high-pass is the last stage and works at the reduced rate, so its upstream is the third
    // halving stage. The pointer is kept to prove below that a slower request builds on it.
    const FilterStage* decimated = a->first->upstream();
    EXPECT_EQ(decimated->decimationCount(), 3);
    EXPECT_EQ(decimationsBehind(a->first), 3);

    auto slower = specFor(1, 4096);
    ChainBinding* c = nullptr;
    ASSERT_TRUE(bank.request(slower, nullptr, c));
    EXPECT_EQ(c->first->upstream(), decimated); // one stage more on the shared three
    EXPECT_EQ(c->first->decimationCount(), 4);

    // Channels run from 0 to 3, so 4 is the first index to be refused.
    auto otherChannel = specFor(4, 8192);
    EXPECT_FALSE(bank.request(otherChannel, nullptr, c));
}

// With no filter and no change of rate the binding points straight at the block's buffers, so
// nothing is copied.
TEST(FilterBank, TwoChannelRequestsCarryBothSignals)
{
    Block block(1024);
    FilterBank bank;
    block.start(bank, 0, 0, filter_test::committedEnvironment());
    auto x = specFor(0, 65536);
    auto y = specFor(2, 65536);
    ChainBinding* binding = nullptr;
    ASSERT_TRUE(bank.request(x, &y, binding));
    EXPECT_EQ(binding->firstOutput, block.samples[0].data());
    EXPECT_EQ(binding->secondOutput, block.samples[2].data());
    EXPECT_EQ(binding->triggerMarks, block.trigger.data());
    // A bad second channel fails the whole request, even though the first one is valid.
    auto bad = specFor(7, 65536);
    EXPECT_FALSE(bank.request(x, &bad, binding));
}

// request() takes the spec by reference and writes the limited value back, which is what these
// expectations read. The envelope's own high-pass gets the same limits.
TEST(FilterBank, AppliesTheHighPassLimitsToTheCallersSpec)
{
    Block block(1024);
    FilterBank bank;
    block.start(bank, 0, 0, filter_test::committedEnvironment());
    struct Case {
        float highPass;
        int32_t integration;
        float expected;
    };
    // With integration the corner is raised to at least 1, and 20000 with single integration comes
    // down to 12800. Without integration both extremes stay as asked.
    for (const Case& c : { Case { 0.5f, 1, 1.0f }, Case { 0.5f, 2, 1.0f }, Case { 0.5f, 0, 0.5f },
             Case { 20000.0f, 1, 12800.0f }, Case { 20000.0f, 0, 20000.0f } }) {
        // The spec is built afresh for each case, since the request may have changed the previous
        // one.
        auto spec = specFor(0, 65536, c.highPass, c.integration);
        spec.envelope = 1;
        spec.envelopeHighPass = c.highPass;
        spec.envelopeIntegration = c.integration;
        ChainBinding* binding = nullptr;
        ASSERT_TRUE(bank.request(spec, nullptr, binding));
        EXPECT_EQ(spec.highPass, c.expected) << c.highPass << " " << c.integration;
        EXPECT_EQ(spec.envelopeHighPass, c.expected) << c.highPass << " " << c.integration;
    }
}

// At a ratio of 8 the slow signal has a sample at raw positions 0, 8, 16 and so on up to 16376,
// which makes 16384 / 8 = 2048 per block.
TEST(FilterBank, CursorOffersTheSlowSamples)
{
    Block block(16384);
    FilterBank bank;
    block.start(bank, 0, 0, filter_test::committedEnvironment());
    auto spec = specFor(0, 8192);
    ChainBinding* binding = nullptr;
    ASSERT_TRUE(bank.request(spec, nullptr, binding));
    ASSERT_EQ(binding->cursor->ratio(), 8u);
    // The second round shows that processBlock() puts position and output index back to the start
    // of the block.
    for (int round = 0; round < 2; ++round) {
        bank.processBlock();
        uint32_t offered = 0;
        // The bank already stands on sample 0 after processBlock(), so the body must run once
        // before nextSample() moves on. A plain while loop would miss the first slow sample.
        do {
            if (binding->cursor->hasSample()) {
                ASSERT_EQ(bank.position(), 8 * offered);
                ASSERT_EQ(binding->cursor->outputIndex(), offered);
                ++offered;
            }
        } while (bank.nextSample());
        EXPECT_EQ(offered, 2048u);
    }
}

// Mode 0 runs free: it reports a trigger for any block and a pretrigger of 0 even though 7 was
// passed. Mode 1 takes the parameter and waits for a mark, and mode 5 also rearms.
TEST(FilterBank, TriggerSpeedAndDcOfTheBlock)
{
    Block block(1024);
    block.speed[0] = 12.5;
    block.speed[300] = 25.0;
    FilterBank freeRun;
    block.start(freeRun, 0, 7, filter_test::committedEnvironment());
    EXPECT_TRUE(freeRun.freeRun());
    EXPECT_EQ(freeRun.pretrigger(), 0);
    freeRun.processBlock();
    EXPECT_TRUE(freeRun.triggerSeen());
    EXPECT_EQ(freeRun.blockSpeed(), 12.5); // no tacho mark: the first sample's speed

    FilterBank triggered;
    block.start(triggered, 1, 7, filter_test::committedEnvironment());
    EXPECT_EQ(triggered.pretrigger(), 7);
    EXPECT_FALSE(triggered.rearmTrigger());
    // The channel is passed by pointer, and a null pointer is refused. The dc pointer from the
    // first call is read again after later blocks, so it must refer to a record that the bank
    // keeps up to date.
    const uint8_t channel = 2;
    const double* value = nullptr;
    DcValues* dc = nullptr;
    ASSERT_TRUE(triggered.dcValue(&channel, value, dc));
    EXPECT_EQ(*value, 2.5);
    EXPECT_FALSE(triggered.dcValue(nullptr, value, dc));
    block.trigger[100] = 2; // only a mark equal to 1 is a trigger
    triggered.processBlock();
    EXPECT_FALSE(triggered.triggerSeen());
    EXPECT_EQ(dc->triggerSeen, 0);
    // The trigger and the tacho mark sit at different samples on purpose. The speed has to come
    // from the tacho mark at 300, which is 25.0; at the trigger position 500 it would be 0.
    block.trigger[500] = 1;
    block.pulses[300] = 1;
    triggered.processBlock();
    EXPECT_TRUE(triggered.triggerSeen());
    EXPECT_EQ(dc->triggerSeen, 1);
    EXPECT_EQ(triggered.blockSpeed(), 25.0);

    // The setting counts only in free run; both triggered modes give 0 instead of the 3 passed in.
    const uint8_t setting = 3;
    EXPECT_EQ(freeRun.settingWhenUntriggered(&setting), 3);
    EXPECT_EQ(triggered.settingWhenUntriggered(&setting), 0);
    FilterBank rearming;
    block.start(rearming, 5, 0, filter_test::committedEnvironment());
    EXPECT_TRUE(rearming.rearmTrigger());
    EXPECT_EQ(rearming.settingWhenUntriggered(&setting), 0);
}

// The settling time belongs to the bank as a whole: a 0.5 Hz high-pass on channel 3 raises it
// although channel 0 settles sooner. It starts at 1.0, and a 10 Hz high-pass does not lift it
// above that.
TEST(FilterBank, SettlingTimeFollowsTheSlowestHighPass)
{
    Block block(1024);
    FilterBank bank;
    block.start(bank, 0, 0, filter_test::committedEnvironment());
    EXPECT_EQ(bank.settlingTime(), 1.0f);
    auto fast = specFor(0, 65536, 10.0f);
    ChainBinding* binding = nullptr;
    ASSERT_TRUE(bank.request(fast, nullptr, binding));
    EXPECT_EQ(bank.settlingTime(), 1.0f);
    auto slow = specFor(3, 65536, 0.5f);
    ASSERT_TRUE(bank.request(slow, nullptr, binding));
    EXPECT_FLOAT_EQ(bank.settlingTime(), 6.0f);
}

// A 1000 Hz band fits a rate of 4096, so the chain halves four times (65536 / 16) and then doubles
// four times. The output therefore has the raw rate and the raw length again.
TEST(FilterBank, ResamplingDecimatesToTheBandAndInterpolatesBack)
{
    Block block(4096);
    FilterBank bank;
    block.start(bank, 0, 0, filter_test::committedEnvironment());
    auto spec = specFor(0, 65536);
    spec.lowPass = 1000.0f;
    spec.resample = 1;
    ChainBinding* binding = nullptr;
    ASSERT_TRUE(bank.request(spec, nullptr, binding));
    EXPECT_EQ(binding->first->interpolationCount(), 4);
    EXPECT_EQ(binding->first->decimationCount(), 4);
    EXPECT_EQ(binding->first->spec().rate, 65536);
    EXPECT_EQ(binding->outputLength, 4096u);
    // In band the signal passes; the marks are delayed for both directions.
    for (int round = 0; round < 40; ++round) {
        // The last argument carries the phase on from block to block. A 256 Hz sine has a period
        // of 256 samples, so a block holds 16 whole periods, and forty blocks give the filters 2.5
        // seconds to settle before the amplitude is measured.
        const auto x = sine(4096, 256.0, 65536.0, 1.0, static_cast<size_t>(round) * 4096);
        std::copy(x.begin(), x.end(), block.samples[0].begin());
        bank.processBlock();
    }
    EXPECT_NEAR(amplitudeOf(binding->firstOutput, 4096), 1.0, 0.01);
    // The delayed marks need a buffer of their own, so the binding must no longer point at the raw
    // trigger marks.
    EXPECT_NE(binding->triggerMarks, block.trigger.data());
}

// The envelope rate of 4096 is a sixteenth of the raw rate, which means four halvings and 4096 /
// 16 = 256 output samples.
TEST(FilterBank, EnvelopeRequestsShareThePath)
{
    Block block(4096);
    FilterBank bank;
    block.start(bank, 0, 0, filter_test::committedEnvironment());
    auto spec = specFor(0, 65536, 500.0f);
    spec.lowPass = 10000.0f;
    spec.envelope = 1;
    spec.envelopeRate = 4096;
    spec.envelopeHighPass = 2.0f;
    spec.envelopeLowPass = 1000.0f;
    ChainBinding* a = nullptr;
    ASSERT_TRUE(bank.request(spec, nullptr, a));
    EXPECT_EQ(a->first->spec().envelopeLowPass, 1000.0f);
    EXPECT_EQ(a->first->spec().envelopeRate, 4096);
    EXPECT_EQ(a->first->decimationCount(), 4);
    EXPECT_EQ(a->outputLength, 256u);
    auto other = spec;
    // Zero leaves the envelope low-pass out, so the second chain ends one stage earlier, on a
    // stage the first one already has.
    other.envelopeLowPass = 0.0f;
    ChainBinding* b = nullptr;
    ASSERT_TRUE(bank.request(other, nullptr, b));
    EXPECT_EQ(b->first, a->first->upstream()); // same path, without the last low-pass
}

// The envelope path reads its band-filtered input after that input has taken the same block.
TEST(FilterBank, EnvelopeFollowsTheBandOfTheSameBlock)
{
    Block block(4096);
    FilterBank bank;
    block.start(bank, 0, 0, filter_test::committedEnvironment());
    auto spec = specFor(2, 65536, 500.0f);
    spec.lowPass = 10000.0f;
    spec.envelope = 1;
    spec.envelopeRate = 4096;
    ChainBinding* binding = nullptr;
    ASSERT_TRUE(bank.request(spec, nullptr, binding));
    const FilterStage* stage = binding->first;
    // Climbs to the earliest stage whose spec still has the envelope set. The stage before it is
    // the band-filtered signal that the envelope is taken from.
    while (stage->upstream() != nullptr && stage->upstream()->spec().envelope != 0) {
        stage = stage->upstream();
    }
    const auto* path = dynamic_cast<const EnvelopePath*>(stage);
    ASSERT_NE(path, nullptr);
    const FilterStage& band = *path->upstream();
    // The peak is declared outside the block loop because the envelope's state carries over from
    // one block to the next.
    double peak = 0.0;
    for (int b = 0; b < 3; ++b) {
        // Each block has another frequency (3000, 3500, 4000 Hz), so an envelope computed from the
        // previous block's band signal would not match.
        const auto x = sine(4096, 3000.0 + 500.0 * b, 65536.0);
        std::copy(x.begin(), x.end(), block.samples[2].begin());
        bank.processBlock();
        for (uint32_t i = 0; i < band.outputLength(); ++i) {
            const double in = band.output()[i];
            // The input is compared with the peak before decay. With a peak of 1.0 and a decay of
            // 0.99, an input of 0.995 gives 0.99, not 0.995. The signed value is used, so negative
            // swings do not raise the peak.
            peak = in >= peak ? in : peak * path->decay();
            ASSERT_DOUBLE_EQ(path->output()[i], peak) << b << " " << i;
        }
    }
    // Guards against a pass on silence, where every output would equal a peak of zero.
    EXPECT_GT(peak, 0.5);
}

// Two halvings lead from 65536 to 16384 and four more to the zoom rate of 1024. That makes six in
// all, and 4096 / 64 = 64 samples in each of the two outputs.
TEST(FilterBank, ZoomBindsIAndQ)
{
    Block block(4096);
    FilterBank bank;
    block.start(bank, 0, 0, filter_test::committedEnvironment());
    auto spec = specFor(1, 16384);
    spec.heterodyne = 1;
    spec.centreFrequency = 3000.0;
    spec.zoomRate = 1024;
    ChainBinding* binding = nullptr;
    ASSERT_TRUE(bank.requestZoom(spec, binding));
    EXPECT_EQ(binding->first->spec().rate, 1024);
    EXPECT_EQ(binding->second->spec().rate, 1024);
    EXPECT_NE(binding->firstOutput, binding->secondOutput);
    EXPECT_EQ(binding->outputLength, 64u);
    EXPECT_EQ(binding->first->decimationCount(), 6);
    // A zoom request needs heterodyne set; without it the bank refuses.
    spec.heterodyne = 0;
    EXPECT_FALSE(bank.requestZoom(spec, binding));
}

// A section without its coefficients must not hand on the unfiltered signal as if it were filtered.
TEST(FilterBank, MissingOrDamagedCoefficientFilesFailTheRequestsThatNeedThem)
{
    // Three kinds of bad folder are tried: no files, files cut off, and files with text that holds
    // no record.
    testing_support::TempDir empty;
    testing_support::TempDir cutShort;
    testing_support::TempDir garbage;
    for (const char* name : { "LP.txt", "HP.txt", "IHP.txt", "IIHP.txt" }) {
        auto bytes = testing_support::readBytes(filter_test::coefficientFolder() / name);
        bytes.resize(200); // inside the first record
        testing_support::writeBytes(cutShort / name, bytes);
        testing_support::writeBytes(garbage / name, { 'n', 'o', ' ', 'f', 'i', 'l', 't', 'e', 'r', '\n' });
    }
    // These are functions rather than specs because a request may alter what it is given, and each
    // folder should start from the same values.
    const auto highPass = [] { return specFor(0, 32768, 10.0f, 1); };
    const auto lowPass = [] {
        auto spec = specFor(0, 32768);
        spec.lowPass = 1000.0f;
        return spec;
    };
    const auto envelope = [] {
        auto spec = specFor(0, 65536);
        spec.envelope = 1;
        spec.envelopeRate = 4096;
        spec.envelopeHighPass = 2.0f;
        return spec;
    };
    for (const auto* folder : { &empty, &cutShort, &garbage }) {
        FilterEnvironment environment;
        environment.coefficientFolder = folder->path();
        Block block(1024);
        FilterBank bank;
        block.start(bank, 0, 0, environment);
        // All three requests go to one bank, so a refused request must also leave the bank fit to
        // serve and process the plain chain that follows.
        for (auto spec : { highPass(), lowPass(), envelope() }) {
            ChainBinding* binding = nullptr;
            EXPECT_FALSE(bank.request(spec, nullptr, binding)) << folder->path() << " high-pass " << spec.highPass;
        }
        // A signal that needs no section is still served.
        auto plain = specFor(0, 32768);
        ChainBinding* binding = nullptr;
        ASSERT_TRUE(bank.request(plain, nullptr, binding));
        bank.processBlock();
    }
}

// The same parameters on the same signal must return the same octave bank. Processing a block
// feeds it too, with no separate call to feed().
TEST(FilterBank, OctaveBanksAreSharedAndFed)
{
    Block block(1024);
    FilterBank bank;
    block.start(bank, 0, 0, filter_test::committedEnvironment());
    const OctaveBankParams params { 10, 3, 65536 };
    auto spec = specFor(0, 65536);
    ChainBinding* binding = nullptr;
    OctaveBank* octaves = nullptr;
    OctaveBank* again = nullptr;
    ASSERT_TRUE(bank.requestOctaves(spec, params, binding, octaves));
    ASSERT_TRUE(bank.requestOctaves(spec, params, binding, again));
    EXPECT_EQ(octaves, again);
    const OctaveBankParams unsupported { 10, 5, 65536 };
    EXPECT_FALSE(bank.requestOctaves(spec, unsupported, binding, again));
    // Until this call the pointer held the shared bank, so a refusal has to clear it.
    EXPECT_EQ(again, nullptr);
    const auto x = sine(1024, 1000.0, 65536.0);
    std::copy(x.begin(), x.end(), block.samples[0].begin());
    bank.processBlock();
    std::vector<double> levels(33);
    octaves->copyResults(levels.data(), 33);
    EXPECT_GT(*std::max_element(levels.begin(), levels.end()), 0.0);
}

// Sections of equal block length run side by side; each must still see only its own input.
// Sections of one channel and the same sections of other channels run side by side; each still
// gives what it gives alone.
TEST(FilterBank, SectionsFilteredTogetherEqualSectionsAlone)
{
    // Two blocks with the same contents are used, because the bank with all chains and the banks
    // with one chain each run on their own input.
    Block shared(2048);
    Block alone(2048);
    FilterBank together;
    shared.start(together, 0, 0, filter_test::committedEnvironment());
    // Three specs share channel 0, two repeat the same high-pass on other channels, and the last
    // runs at 4096, where a block has 128 samples instead of 2048.
    const FilterSpec specs[] = { specFor(0, 65536, 10.0f, 1), specFor(0, 65536, 100.0f), specFor(0, 65536, 2.0f, 2),
        specFor(1, 65536, 10.0f, 1), specFor(3, 65536, 100.0f), specFor(2, 4096, 10.0f) };
    // The frequency depends on both block and channel, for example 300 + 100 + 74 = 474 Hz for
    // block 1 on channel 2. A section that read a neighbour's input would give other values.
    const auto signal = [](int block, uint8_t channel) {
        return sine(2048, 300.0 + 100.0 * block + 37.0 * channel, 65536.0);
    };
    std::vector<ChainBinding*> grouped;
    for (FilterSpec spec : specs) {
        spec.lowPass = 1000.0f;
        ChainBinding* binding = nullptr;
        ASSERT_TRUE(together.request(spec, nullptr, binding));
        grouped.push_back(binding);
    }
    for (size_t s = 0; s < std::size(specs); ++s) {
        FilterBank single;
        alone.start(single, 0, 0, filter_test::committedEnvironment());
        FilterSpec spec = specs[s];
        spec.lowPass = 1000.0f;
        ChainBinding* binding = nullptr;
        ASSERT_TRUE(single.request(spec, nullptr, binding));
        for (int block = 0; block < 3; ++block) {
            for (uint8_t channel = 0; channel < 4; ++channel) {
                const auto x = signal(block, channel);
                std::copy(x.begin(), x.end(), shared.samples[channel].begin());
                std::copy(x.begin(), x.end(), alone.samples[channel].begin());
            }
            // The common bank takes its three blocks only during the first pass. Running it again
            // would carry its filter state past three blocks, and its outputs would no longer
            // compare with those of a fresh single bank.
            if (s == 0) {
                together.processBlock();
            }
            single.processBlock();
        }
        ASSERT_EQ(grouped[s]->outputLength, binding->outputLength);
        for (uint32_t i = 0; i < binding->outputLength; ++i) {
            ASSERT_NEAR(grouped[s]->firstOutput[i], binding->firstOutput[i], 1e-12) << s << " " << i;
        }
    }
}

// An impulse with a trigger and a tacho mark on the same raw sample: in every chain the filtered
// pulse peaks at the output sample that carries the marks.
TEST(FilterBank, MarksLineUpWithTheFilteredSignal)
{
    // Trigger mode 1 is used so that the marks in the block matter.
    Block block(4096);
    FilterBank bank;
    block.start(bank, 1, 0, filter_test::committedEnvironment());
    std::vector<ChainBinding*> bindings;
    // These rates need 0, 1, 3 and 5 halvings, so the marks are checked against no delay as well
    // as against longer ones.
    for (int32_t rate : { 65536, 32768, 8192, 2048 }) {
        auto spec = specFor(0, rate);
        ChainBinding* binding = nullptr;
        ASSERT_TRUE(bank.request(spec, nullptr, binding));
        bindings.push_back(binding);
    }
    auto resampled = specFor(0, 65536);
    resampled.lowPass = 1000.0f;
    resampled.resample = 1;
    ChainBinding* binding = nullptr;
    ASSERT_TRUE(bank.request(resampled, nullptr, binding));
    bindings.push_back(binding);

    // The pulse at 3901 lies 195 samples before the end of the block, so a filter's delay can push
    // its peak and mark into the next block.
    for (uint32_t pulseAt : { 1000u, 3901u }) {
        std::vector<std::vector<double>> outputs(bindings.size());
        std::vector<std::vector<uint8_t>> triggers(bindings.size());
        std::vector<std::vector<uint8_t>> tachos(bindings.size());
        // The second round is a silent block that collects whatever the filters still hold from
        // the pulse.
        for (int round = 0; round < 2; ++round) {
            for (auto& channel : block.samples) {
                std::fill(channel.begin(), channel.end(), 0.0);
            }
            std::fill(block.trigger.begin(), block.trigger.end(), 0);
            std::fill(block.pulses.begin(), block.pulses.end(), 0);
            if (round == 0) {
                block.samples[0][pulseAt] = 1.0;
                block.trigger[pulseAt] = 1;
                block.pulses[pulseAt] = 1;
            }
            bank.processBlock();
            for (size_t b = 0; b < bindings.size(); ++b) {
                const ChainBinding& chain = *bindings[b];
                // The outputs are appended to copies because the next processBlock() overwrites
                // the chain's buffers. The indices found below therefore count across both blocks.
                outputs[b].insert(outputs[b].end(), chain.firstOutput, chain.firstOutput + chain.outputLength);
                triggers[b].insert(triggers[b].end(), chain.triggerMarks, chain.triggerMarks + chain.outputLength);
                tachos[b].insert(tachos[b].end(), chain.tachoMarks, chain.tachoMarks + chain.outputLength);
            }
        }
        for (size_t b = 0; b < bindings.size(); ++b) {
            // The peak is sought by magnitude, so a filter that inverts the pulse would still be
            // located.
            const auto peak = std::max_element(outputs[b].begin(), outputs[b].end(), [](double x, double y) {
                return std::abs(x) < std::abs(y);
            }) - outputs[b].begin();
            // A lost mark yields the length of the vector as its index, which lies far from the
            // peak and fails the check.
            const auto mark = std::find(triggers[b].begin(), triggers[b].end(), 1) - triggers[b].begin();
            // One output sample of difference is allowed, since the pulse need not fall on the
            // slow grid: raw sample 1000 at 2048 Hz is position 31.25.
            EXPECT_NEAR(static_cast<double>(mark), static_cast<double>(peak), 1.0)
                << "chain " << b << " pulse " << pulseAt;
            EXPECT_EQ(std::find(tachos[b].begin(), tachos[b].end(), 1) - tachos[b].begin(), mark);
        }
    }
}

// The raw rate here is 32768, so a signal at 65536 would need 2048 samples for a raw block of
// 1024.
TEST(FilterBank, RefusesSignalsLongerThanTheRawBlock)
{
    Block block(1024, 32768);
    FilterBank bank;
    block.start(bank, 0, 0, filter_test::committedEnvironment());
    auto spec = specFor(0, 65536);
    spec.lowPass = 25600.0f;
    spec.resample = 1;
    ChainBinding* binding = nullptr;
    EXPECT_FALSE(bank.request(spec, nullptr, binding));
}

// Everything is built when the signals are requested: a block then costs no allocation, through
// decimation, band and integration filters, an envelope, a zoom band, resampling back up, an
// octave bank and the cursor walk.
TEST(FilterBank, BlocksAllocateNothing)
{
    Block block(4096);
    FilterBank bank;
    block.start(bank, 0, 0, filter_test::committedEnvironment());
    auto band = specFor(0, 4096, 10.0f, 1);
    band.lowPass = 1000.0f;
    auto envelope = specFor(1, 65536, 500.0f);
    envelope.lowPass = 10000.0f;
    envelope.envelope = 1;
    envelope.envelopeRate = 4096;
    envelope.envelopeHighPass = 2.0f;
    envelope.envelopeLowPass = 1000.0f;
    auto zoom = specFor(2, 16384);
    zoom.heterodyne = 1;
    zoom.centreFrequency = 3000.0;
    zoom.zoomRate = 1024;
    auto resampled = specFor(3, 65536);
    resampled.lowPass = 1000.0f;
    resampled.resample = 1;
    auto raw = specFor(0, 65536);
    ChainBinding* binding = nullptr;
    OctaveBank* octaves = nullptr;
    ASSERT_TRUE(bank.request(band, nullptr, binding));
    ASSERT_TRUE(bank.request(envelope, nullptr, binding));
    ASSERT_TRUE(bank.requestZoom(zoom, binding));
    ASSERT_TRUE(bank.request(resampled, nullptr, binding));
    ASSERT_TRUE(bank.requestOctaves(raw, { 10, 3, 65536 }, binding, octaves));

    // The counter starts only after all requests, so the memory taken while building the chains
    // stays out of the comparison.
    testing_support::AllocationCounter allocations;
    for (int b = 0; b < 4; ++b) {
        for (int c = 0; c < 4; ++c) {
            const auto x = sine(4096, 500.0 * (c + 1), 65536.0, 1.0, 4096 * b);
            std::copy(x.begin(), x.end(), block.samples[c].begin());
        }
        // The count is read after the input has been made, because sine() returns a new vector and
        // that allocation is the test's own.
        const int before = allocations.count();
        bank.processBlock();
        while (bank.nextSample()) { }
        EXPECT_EQ(allocations.count(), before) << "block " << b;
    }
}

// A bank on the raw signal or one of its halvings reads its lower octaves from the chain's halvings;
// its levels equal, bit for bit, those of a bank that halves the same input itself (its top octave
// then runs beside the lower ones).
TEST(FilterBank, OctaveBanksOnHalvingsEqualBanksHalvingThemselves)
{
    struct Case {
        int32_t rate;
        OctaveBankParams params;
    };
    // Halving a block of 2048 samples eleven times leaves one sample, so the cases with many
    // octaves cover bands that receive very little per block.
    const Case cases[] = { { 65536, { 10, 3, 65536 } }, { 32768, { 9, 1, 32768 } }, { 65536, { 11, 3, 65536 } },
        { 65536, { 12, 1, 65536 } }, { 16384, { 0, 3, 16384 } }, { 65536, { 6, 12, 65536 } } };
    for (const Case& c : cases) {
        Block block(2048);
        FilterBank bank;
        block.start(bank, 0, 0, filter_test::committedEnvironment());
        // This adds a low-passed chain on the same channel. An octave bank that read from it by
        // mistake would lose the 9000 Hz tone and differ from the one that stands alone.
        auto lowPassed = specFor(0, 65536);
        lowPassed.lowPass = 5000.0f;
        ChainBinding* other = nullptr;
        ASSERT_TRUE(bank.request(lowPassed, nullptr, other));
        auto spec = specFor(0, c.rate);
        ChainBinding* binding = nullptr;
        OctaveBank* shared = nullptr;
        ASSERT_TRUE(bank.requestOctaves(spec, c.params, binding, shared));
        OctaveBank alone;
        // The bank that stands alone reads the output buffer of the shared chain, so both start
        // from identical samples.
        ASSERT_TRUE(alone.init(binding->firstOutput, binding->outputLength, c.params));
        const int32_t bands = shared->bandCount();
        std::vector<double> levels(bands);
        std::vector<double> expected(bands);
        for (int b = 0; b < 5; ++b) {
            const auto x = sine(2048, 300.0 + 40.0 * b, 65536.0, 1.0, 2048 * b);
            const auto y = sine(2048, 9000.0, 65536.0, 0.3, 2048 * b);
            for (size_t i = 0; i < x.size(); ++i) {
                block.samples[0][i] = x[i] + y[i];
            }
            // The order matters: processBlock() fills the buffer that alone.feed() then reads. The
            // other way round, the second bank would lag one block behind.
            bank.processBlock();
            alone.feed();
            shared->copyResults(levels.data(), bands);
            alone.copyResults(expected.data(), bands);
            ASSERT_EQ(levels, expected) << c.rate << " Hz, " << c.params.octaveCount << " octaves, block " << b;
        }
        // Two banks that both gave only zeros would compare equal, so some level has to be above
        // zero.
        EXPECT_GT(*std::max_element(levels.begin(), levels.end()), 0.0) << c.rate;
    }
}
