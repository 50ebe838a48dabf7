/*
 * Tests the audio output against a fake loudspeaker: the play rate and block length it derives,
 * when it starts and restarts playing, gain and clipping, and the errors of a refused set-up. The
 * fake's queue grows with each block written and shrinks only when the output stops it or the test
 * changes it, so the buffer levels are reached after exact numbers of blocks. One test plays
 * through ALSA's null device instead, and the range texts and the mute switch have short tests at
 * the end.
 */
#include "device/audio/AlsaSink.h"
#include "device/audio/AudioOutput.h"
#include "device/audio/SpeakerMute.h"
#include "device/audio/WavRangeText.h"

#include <gtest/gtest.h>

#include <cmath>

#include "device/audio/tests/FakeSink.h"
#include "platform/WideText.h"
#include "testing/LogCapture.h"

using audio_test::FakeSpeaker;
using audio_test::fakeSinks;

namespace {

// The gain is static and so shared by all outputs of the process. The destructor restores 0 even
// when a failed ASSERT leaves the test early.
struct GainReset {
    ~GainReset() { AudioOutput::setGain(0); }
};

} // namespace

TEST(AudioOutput, GeometryForLiveAndReplayedSources)
{
    struct Case {
        int32_t rate;
        double speed;
        bool simulated;
        int32_t blockLength;
        int32_t playRate;
        int32_t playedLength;
    };
    // The third row: 32768 * 0.01 = 327.68, doubled twice is 1310.72, cut to 1310, and the block
    // grows by the same factor from 8192 to 32768 samples. In the second, 393216 is halved to
    // 196608 and the block to 4096. The last row lowers the rate but keeps the block length.
    const Case cases[] = {
        { 65536, 1.0, false, 8192, 65536, 8192 },
        { 196608, 2.0, true, 8192, 196608, 4096 }, // one halving: envelope and one decimation stage
        { 32768, 0.01, true, 8192, 1310, 32768 }, // doubled twice: two interpolation stages
        { 196608, 2.0, false, 8192, 196608, 8192 }, // a live source keeps its samples
        { 400000, 1.0, false, 8192, 200000, 8192 },
    };
    for (const Case& c : cases) {
        FakeSpeaker speaker;
        AudioOutput output(fakeSinks(speaker));
        std::vector<double> data(static_cast<size_t>(c.blockLength));
        AudioError error;
        ASSERT_TRUE(output.open(c.rate, c.speed, c.blockLength, data.data(), 1.0, c.simulated, error)) << c.rate;
        EXPECT_EQ(output.playRate(), c.playRate) << c.rate << " " << c.speed;
        EXPECT_EQ(output.blockLength(), c.playedLength) << c.rate << " " << c.speed;
        EXPECT_EQ(speaker.rate, uint32_t(c.playRate));
        EXPECT_TRUE(output.playBlock(error));
        EXPECT_EQ(output.pcm().size(), size_t(c.playedLength));
    }

    FakeSpeaker speaker;
    AudioOutput output(fakeSinks(speaker));
    std::vector<double> data(8192);
    AudioError error;
    ASSERT_TRUE(output.open(65536, 1.0, 8192, data.data(), 1.0, false, error));
    // 8192 samples of 2 bytes are 16384 bytes. Counted in such blocks, the low water is 2, the
    // start level 10, the high water 18 and the buffer 180.
    EXPECT_EQ(output.blockBytes(), 16384);
    EXPECT_EQ(output.lowWater(), 32768);
    EXPECT_EQ(output.startLevel(), 163840);
    EXPECT_EQ(output.highWater(), 294912);
    EXPECT_EQ(output.bufferBytes(), 2949120);
    EXPECT_EQ(speaker.bufferBytes, 2949120u);
}

TEST(AudioOutput, LiveBufferingStartsAtTenBlocksAndRestartsAfterUnderAndOverrun)
{
    FakeSpeaker speaker;
    AudioOutput output(fakeSinks(speaker));
    std::vector<double> data(8192, 0.001);
    AudioError error;
    ASSERT_TRUE(output.open(65536, 1.0, 8192, data.data(), 1.0, false, error));
    EXPECT_EQ(output.playState(), 0);
    for (int block = 0; block < 10; ++block) {
        ASSERT_TRUE(output.playBlock(error));
        // Progress of what will be queued after this block.
        EXPECT_EQ(output.playState(), (block + 1) * 16384 * 100 / 163840) << block;
        // The queue is looked at before the new block is added: the tenth call still sees nine
        // blocks, and only the eleventh sees ten and starts.
        EXPECT_FALSE(speaker.playing);
    }
    ASSERT_TRUE(output.playBlock(error));
    EXPECT_EQ(output.playState(), -1) << "ten blocks queued: playing";
    EXPECT_TRUE(speaker.playing);

    // A loudspeaker that stalls: the queue passes the high-water level and playing starts again.
    int blocks = 0;
    // The limit of 20 ends the loop should the output never stop.
    while (output.playState() == -1 && blocks < 20) {
        ASSERT_TRUE(output.playBlock(error));
        ++blocks;
    }
    EXPECT_EQ(output.playState(), 0);
    EXPECT_EQ(speaker.stops, 2) << "one stop when opened, one for the overrun";
    // Eleven blocks are queued here and seven more reach the high water of 18. The eighth call
    // sees exactly 18, which is still allowed, and the ninth sees 19 and stops: 7 + 2 = 9.
    EXPECT_EQ(blocks, (294912 - 11 * 16384) / 16384 + 2);

    // Back to playing, then a loudspeaker that has played everything: an underrun.
    while (output.playState() != -1) {
        ASSERT_TRUE(output.playBlock(error));
    }
    // One block left is below the low water of two.
    speaker.queued = 16384;
    ASSERT_TRUE(output.playBlock(error));
    EXPECT_EQ(output.playState(), 0);
    EXPECT_EQ(speaker.stops, 3);
}

TEST(AudioOutput, SimulatedSourcesStartAboveLowWaterAndNeverStop)
{
    FakeSpeaker speaker;
    AudioOutput output(fakeSinks(speaker));
    std::vector<double> data(8192);
    AudioError error;
    ASSERT_TRUE(output.open(65536, 1.0, 8192, data.data(), 1.0, true, error));
    for (int block = 0; block < 3; ++block) {
        ASSERT_TRUE(output.playBlock(error));
    }
    EXPECT_EQ(output.playState(), 0) << "two blocks queued before the third: the low water itself";
    ASSERT_TRUE(output.playBlock(error));
    EXPECT_EQ(output.playState(), -1) << "three blocks: more than the low water";
    // The queue ends at 34 blocks, far beyond the high water of 18 at which a live source would
    // stop.
    for (int block = 0; block < 30; ++block) {
        ASSERT_TRUE(output.playBlock(error));
    }
    EXPECT_EQ(output.playState(), -1);
    // The one stop is that of opening.
    EXPECT_EQ(speaker.stops, 1);
}

TEST(AudioOutput, GainAndClipping)
{
    GainReset reset;
    FakeSpeaker speaker;
    AudioOutput output(fakeSinks(speaker));
    std::vector<double> data { 1.0, -1.0, 0.0, 13.0 };
    AudioError error;
    ASSERT_TRUE(output.open(65536, 1.0, 4, data.data(), 1.0, false, error));
    ASSERT_TRUE(output.playBlock(error));
    // Samples are scaled by about 2427.185 and cut, not rounded: 13.0 gives 31553.4 and so 31553.
    EXPECT_EQ(output.pcm(), (std::vector<int16_t> { 2427, -2427, 0, 31553 }));
    EXPECT_FALSE(AudioOutput::clipped());

    AudioOutput::setGain(100);
    ASSERT_TRUE(output.playBlock(error));
    // Clipping is symmetric: the lower limit is -32767, not -32768.
    EXPECT_EQ(output.pcm(), (std::vector<int16_t> { 32767, -32767, 0, 32767 }));
    EXPECT_TRUE(AudioOutput::clipped());

    AudioOutput::setGain(101); // ignored
    EXPECT_EQ(AudioOutput::gain(), 100);
    AudioOutput::setGain(-50);
    // Four values fit the storage the vector already has, so the pointer given to open() stays
    // valid and the next block reads the new samples.
    data = { 1e6, -1e6, 0.0, 0.0 };
    ASSERT_TRUE(output.playBlock(error));
    // A gain step is a factor of 1.4, so -50 divides by 1.4^50, about 2.02e7: 1e6 * 2427.185 comes
    // out near 119.9 and is cut to 119.
    const auto expected = static_cast<int16_t>(1e6 * 2427.185185185185 / std::pow(1.4, 50));
    EXPECT_EQ(output.pcm()[0], expected);
    EXPECT_EQ(output.pcm()[1], -expected);
    EXPECT_FALSE(AudioOutput::clipped()) << "a block that does not clip clears the mark";
}

TEST(AudioOutput, RefusedSetUps)
{
    testing_support::LogCapture log;
    std::vector<double> data(1024);
    struct Case {
        int32_t rate;
        double speed;
        const double* data;
        int connectResult;
        int bufferResult;
        int32_t stage;
    };
    // Each row breaks one thing, except the one with a speed that is not a number, which must
    // open; a stage of 0 means no error.
    const Case cases[] = {
        { 65536, 1.0, nullptr, 0, 0, AudioError::invalidData },
        { 0, 1.0, data.data(), 0, 0, AudioError::unsupportedSpeed },
        { -8000, 1.0, data.data(), 0, 0, AudioError::unsupportedSpeed },
        { 65536, std::nan(""), data.data(), 0, 0, 0 }, // not a speed: the live rate
        { 65536, 1.0, data.data(), -2, 0, AudioError::cannotConnect },
        { 65536, 1.0, data.data(), 0, -22, AudioError::cannotCreateBuffer },
    };
    for (const Case& c : cases) {
        FakeSpeaker speaker;
        speaker.connectResult = c.connectResult;
        speaker.bufferResult = c.bufferResult;
        AudioOutput output(fakeSinks(speaker));
        AudioError error;
        EXPECT_EQ(output.open(c.rate, c.speed, 1024, c.data, 1.0, true, error), c.stage == 0) << c.rate;
        EXPECT_EQ(error.stage, c.stage) << c.rate;
        if (c.stage != 0) {
            EXPECT_FALSE(output.playBlock(error)) << "closed";
        }
    }
    // The code is logged as 32 bits in hexadecimal, so the connect result -2 reads 0xfffffffe.
    EXPECT_TRUE(log.contains("AUDIO ERROR: Cannot connect audio device (0xfffffffe - No such file or directory)"));
    AudioError unknown;
    unknown.stage = 9;
    EXPECT_EQ(unknown.stageText(), L"Unknown");
}

TEST(AudioOutput, BufferingProgressOfLargeBlocksDoesNotOverflow)
{
    FakeSpeaker speaker;
    AudioOutput output(fakeSinks(speaker));
    // 4194304 samples make a block of 8388608 bytes; three blocks times 100 are 2516582400, above
    // the 32-bit limit of 2147483647.
    const int32_t length = 1 << 22;
    std::vector<double> data(static_cast<size_t>(length));
    AudioError error;
    ASSERT_TRUE(output.open(200000, 1.0, length, data.data(), 1.0, false, error));
    for (int block = 0; block < 3; ++block) {
        ASSERT_TRUE(output.playBlock(error));
    }
    // Two blocks queued before the third, plus the third, times 100 is beyond 32 bits; still
    // below the start level.
    ASSERT_GT((3 * int64_t(output.blockBytes())) * 100, int64_t(INT32_MAX));
    ASSERT_LT(2 * int64_t(output.blockBytes()), output.startLevel());
    // A full 100 also shows that the start level for blocks this long is no higher than three
    // blocks, not ten as for short ones.
    EXPECT_EQ(output.playState(), 100);
}

// ALSA's null device discards what it is given, so the real sink can be tested without sound
// hardware.
TEST(AudioOutput, PlaysThroughAlsasNullDevice)
{
    AudioOutput output([] { return std::make_unique<AlsaSink>("null"); });
    std::vector<double> data(4096);
    for (size_t i = 0; i < data.size(); ++i) {
        data[i] = std::sin(2.0 * 3.141592653589793 * 440.0 * static_cast<double>(i) / 32768.0);
    }
    AudioError error;
    ASSERT_TRUE(output.open(32768, 1.0, 4096, data.data(), 1.0, false, error))
        << platform::toUtf8(error.stageText()) << " " << error.code;
    for (int block = 0; block < 40; ++block) {
        ASSERT_TRUE(output.playBlock(error)) << block;
    }
    output.close();
}

TEST(WavRangeText, ValueMaxOrAuto)
{
    // The last row has a positive value but a mode other than 0 and 1, so the value is ignored.
    const std::pair<WavRange, std::wstring> cases[] = {
        { { 0, 2.5 }, L"2.5" },
        { { 0, 1.23456 }, L"1.23" }, // three significant digits
        { { 0, 0.0 }, L"auto" },
        { { 1, 0.0 }, L"max" },
        { { 7, 3.0 }, L"auto" },
    };
    for (const auto& [range, text] : cases) {
        EXPECT_EQ(wavRangeText(range), text);
    }
}

// The null device plays without a mixer: neither reading nor setting its mute switch can succeed.
TEST(SpeakerMute, ADeviceWithoutMixerReportsAnErrorAndLeavesTheOutput)
{
    // Starts as true, so that a failing call that wrote false would be noticed.
    bool muted = true;
    EXPECT_LT(getSpeakerMute("null", muted), 0);
    EXPECT_TRUE(muted);
    EXPECT_LT(setSpeakerMute("null", true), 0);
}
