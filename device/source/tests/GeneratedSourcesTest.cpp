/*
 * Runs the math and demo sources as a measurement would: attach a unit, set the wanted rate and
 * channels, connect, then take blocks. Blocks does the setup and start, and decodes what the
 * source hands out, so the tests can look at both the raw bytes and the samples and tacho pulses
 * they stand for. The expected numbers follow from the tone's frequency, the sample rate and the
 * 8192 samples in a block.
 */
#include "device/source/SignalSourceDemo.h"
#include "device/source/SignalSourceMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "frame/FrameDecoder.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

namespace {

void writeText(const std::filesystem::path& file, const std::string& text)
{
    testing_support::writeBytes(file, { text.begin(), text.end() });
}

// Channels count from 0 here, while the test messages call channel 0 channel 1.
SignalSettings settingsAt(int32_t rate, std::initializer_list<int> channels)
{
    SignalSettings settings;
    settings.setSampleRate(rate);
    for (int channel : channels) {
        settings.setAcChannel(channel, true);
    }
    return settings;
}

// Starts the source and decodes the blocks it gives, one after the other.
class Blocks {
public:
    explicit Blocks(SignalSource& source)
        : source_(source)
    {
        // The order matters: setup settles the format, which the decoder then needs to split the
        // frames. A step that fails skips the ones after it and leaves started_ false, so tests
        // assert started() before taking blocks.
        started_
            = source.setup() && source.startReading(0) && decoder_.setup(source.format().frameFormat(), false, false);
    }
    ~Blocks() { source_.disconnect(); }

    bool started() const { return started_; }
    // The raw bytes of the next block; empty when the source gives none.
    std::vector<uint8_t> next()
    {
        const uint8_t* block = nullptr;
        uint32_t length = 0;
        if (!source_.getBlock(block, length)) {
            return {};
        }
        // Works on a copy, so the bytes returned stay valid whatever the source does with its own
        // memory later. When no block comes, view_ keeps the last one decoded.
        std::vector<uint8_t> bytes(block, block + length);
        decoder_.DecodeFrame(bytes.data(), bytes.size());
        decoder_.fillView(view_);
        return bytes;
    }
    const DecodedBlock& decoded() const { return view_; }
    const FrameDecoder& decoder() const { return decoder_; }

private:
    SignalSource& source_;
    FrameDecoder decoder_;
    DecodedBlock view_;
    bool started_ = false;
};

// Sample positions of the tacho pulses of one decoded block, offset by the samples before it.
void collectPulses(const DecodedBlock& view, uint64_t offset, std::vector<uint64_t>& pulses)
{
    for (int32_t i = 0; i < view.N; ++i) {
        if (view.tacho[i] != 0) {
            pulses.push_back(offset + static_cast<uint64_t>(i));
        }
    }
}

// Pulses fall on whole samples, so a period of 655.36 samples shows up as spacings of 655 and 656.
// At least three pulses are asked for, because with fewer than two the loop would check nothing
// and pass.
void expectPulseSpacing(const std::vector<uint64_t>& pulses, uint64_t low, uint64_t high)
{
    ASSERT_GE(pulses.size(), 3u);
    for (size_t i = 1; i < pulses.size(); ++i) {
        const uint64_t spacing = pulses[i] - pulses[i - 1];
        EXPECT_TRUE(spacing == low || spacing == high) << "pulse " << i << " after " << spacing;
    }
}

class DemoSource : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directory(dir / "demo");
        writeText(dir / "demo" / "tone.txt", "1000 100 1\n");
        unit.unitNumber = 2;
        unit.kind = 2;
        unit.setup.acSensors[0].sensitivity = 1.0f;
    }

    // The first folder is where demo1.txt and demo2.txt are put, the second holds the demo file
    // chosen by name.
    DemoFiles files(const std::wstring& demoFile = L"tone.txt") const { return { dir.path(), dir / "demo", demoFile }; }

    testing_support::TempDir dir;
    k6200::MeasuringUnit unit;
};

} // namespace

TEST(GeneratedSource, SetupRaisesTheRateAndKeepsAChannel)
{
    struct Case {
        int32_t requested;
        int32_t rate;
    };
    // A rate between the steps goes up to the next of 32768, 65536 and 196608, so 100000 becomes
    // 196608 and not 131072. A rate above the last step is kept as it is.
    for (const Case& c : { Case { 4096, 32768 }, Case { 32768, 32768 }, Case { 40000, 65536 }, Case { 65536, 65536 },
             Case { 100000, 196608 }, Case { 300000, 300000 } }) {
        SignalSourceMath source;
        k6200::MeasuringUnit unit;
        ASSERT_TRUE(source.attach(&unit));
        source.setSignalSettings(settingsAt(c.requested, {}));
        ASSERT_TRUE(source.setup());
        EXPECT_EQ(source.format().getSampleRate(), uint32_t(c.rate)) << c.requested;
        EXPECT_TRUE(source.format().isAcEnabled(0)) << "with none asked for, channel 1 is sampled";
        EXPECT_FALSE(source.pendingSettings().acChannel(0)) << "the request itself stays as it was";
        EXPECT_EQ(source.format().tachoDelayRing, 0u);
        // One channel makes a frame of 25 bytes: eight samples of three bytes and the tacho byte.
        // 1024 frames and the 16-byte trailer follow one another in the block.
        EXPECT_EQ(source.format().getBlockSize(), 1024u * 25 + 16);
    }
}

TEST(GeneratedSource, SetupTakesTheUnitsSensors)
{
    SignalSourceMath source;
    k6200::MeasuringUnit unit;
    unit.unitNumber = 3;
    // The sensors sit at different indexes with different values, so a mixed-up index or kind
    // would show.
    unit.setup.acSensors[2].sensitivity = 10.0f;
    unit.setup.dcSensors[1].sensitivity = 5.0f;
    unit.setup.tachoSensor.pulsesPerRotation = 2.0;
    ASSERT_TRUE(source.attach(&unit));
    EXPECT_EQ(source.logName(), L"Orv_3");
    EXPECT_EQ(source.name(), L"MATH");
    source.setSignalSettings(settingsAt(65536, { 0, 2 }));
    ASSERT_TRUE(source.setup());
    EXPECT_EQ(source.format().acSensors[2].sensitivity, 10.0f);
    EXPECT_EQ(source.format().dcSensors[1].sensitivity, 5.0f);
    EXPECT_EQ(source.format().tachoSensor.pulsesPerRotation, 2.0);
    EXPECT_EQ(source.format().getAcCount(), 2);
}

TEST(MathSource, FiftyHertzToneOnChannelOneAndATachoPerPeriod)
{
    SignalSourceMath source;
    k6200::MeasuringUnit unit;
    unit.setup.acSensors[0].sensitivity = 1.0f;
    ASSERT_TRUE(source.attach(&unit));
    source.setSignalSettings(settingsAt(32768, { 0, 1 }));
    ASSERT_TRUE(source.connect());
    Blocks blocks(source);
    ASSERT_TRUE(blocks.started());

    std::vector<uint64_t> pulses;
    for (uint64_t b = 0; b < 4; ++b) {
        const std::vector<uint8_t> bytes = blocks.next();
        // Two channels make a frame of 2 x 8 x 3 + 1 = 49 bytes. The block's 1024 frames hold 8192
        // samples per channel.
        ASSERT_EQ(bytes.size(), 1024u * 49 + 16);
        EXPECT_EQ(bytes[bytes.size() - 16 + 3], b) << "block counter";
        const DecodedBlock& view = blocks.decoded();
        if (b == 0) {
            // 100 x sqrt 2 in sample units, as the unit's codes give it back.
            EXPECT_NEAR(view.samples[0][0], 141.42, 0.01);
            // The trailer's first level, 1359, times the factor comes to about 999.51.
            EXPECT_NEAR(view.dc[0], 1359 * 0.7354736328125, 1e-9);
        }
        // At 32768 samples a second a block spans 12.5 periods of 50 Hz, so both peaks lie in it.
        const auto [low, high] = std::minmax_element(view.samples[0], view.samples[0] + view.N);
        EXPECT_NEAR(*high, 141.42, 0.01);
        EXPECT_NEAR(*low, -141.42, 0.01);
        EXPECT_TRUE(std::all_of(view.samples[1], view.samples[1] + view.N, [](double x) { return x == 0.0; }));
        collectPulses(view, b * 8192, pulses);
    }
    // 32768 / 50 is 655.36. The pulses of the four blocks are checked together, so the spacing
    // must also hold across block borders.
    expectPulseSpacing(pulses, 655, 656);
}

TEST(MathSource, StopTransferEndsTheBlocksAtOnceAndARestartBeginsAgain)
{
    SignalSourceMath source;
    k6200::MeasuringUnit unit;
    unit.setup.acSensors[0].sensitivity = 1.0f;
    ASSERT_TRUE(source.attach(&unit));
    source.setSignalSettings(settingsAt(65536, { 0 }));
    ASSERT_TRUE(source.connect());
    Blocks blocks(source);
    ASSERT_TRUE(blocks.started());
    blocks.next();
    blocks.next();
    // Kept now, because decoding the first block after the restart overwrites the view.
    const double second = blocks.decoded().samples[0][0];
    EXPECT_TRUE(source.stopTransfer());
    EXPECT_TRUE(blocks.next().empty());

    // The source starts again without a new connect or setup, and the decoder goes on with the
    // format it was given.
    ASSERT_TRUE(source.startReading(0));
    const std::vector<uint8_t> again = blocks.next();
    EXPECT_EQ(again[again.size() - 16 + 3], 0) << "the counter restarts";
    EXPECT_NEAR(blocks.decoded().samples[0][0], 141.42, 0.01) << "and so does the tone";
    EXPECT_NEAR(second, 0.0, 0.01) << "6.25 periods into the tone";
}

TEST_F(DemoSource, FirstBlockStartsAtZeroWithATachoPulse)
{
    SignalSourceDemo source(files());
    ASSERT_TRUE(source.attach(&unit));
    EXPECT_EQ(source.name(), L"DEMO");
    source.setSignalSettings(settingsAt(65536, { 0 }));
    ASSERT_TRUE(source.connect());
    Blocks blocks(source);
    ASSERT_TRUE(blocks.started());
    const std::vector<uint8_t> bytes = blocks.next();
    ASSERT_EQ(bytes.size(), 1024u * 25 + 16);
    // Frame 1: eight samples of channel 1, the first of them sin 0, then the tacho byte.
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 0);
    // Byte 24 follows the 8 x 3 sample bytes of the one channel; its lowest bit is the pulse at
    // the start.
    EXPECT_EQ(bytes[24] & 0x01, 0x01);
    EXPECT_EQ(std::string(bytes.end() - 16, bytes.end() - 13), "Orv");
}

TEST_F(DemoSource, ToneReachesItsFrequencyAndLevelAfterTheGlide)
{
    SignalSourceDemo source(files());
    ASSERT_TRUE(source.attach(&unit));
    source.setSignalSettings(settingsAt(65536, { 0, 3 }));
    ASSERT_TRUE(source.connect());
    Blocks blocks(source);
    ASSERT_TRUE(blocks.started());
    // The glide of one second takes eight blocks of 8192 samples.
    for (int b = 0; b < 8; ++b) {
        blocks.next();
    }
    std::vector<uint64_t> pulses;
    for (uint64_t b = 0; b < 3; ++b) {
        blocks.next();
        const DecodedBlock& view = blocks.decoded();
        const auto [low, high] = std::minmax_element(view.samples[0], view.samples[0] + view.N);
        // An amplitude of 1 is an RMS of 1000, so the peak is 1000 x sqrt 2. The file's single
        // entry repeats onto its own values, so the tone stays level from here on.
        EXPECT_NEAR(*high, 1414.2, 0.5);
        EXPECT_NEAR(*low, -1414.2, 0.5);
        EXPECT_TRUE(std::all_of(view.samples[3], view.samples[3] + view.N, [](double x) { return x == 0.0; }));
        // The offset counts from the first block collected, not from the start of the tone; only
        // the distances between pulses matter.
        collectPulses(view, b * 8192, pulses);
    }
    expectPulseSpacing(pulses, 655, 656);
}

TEST_F(DemoSource, SecondAndThirdFilesAddTonesAndMayBeMissing)
{
    writeText(dir / "demo1.txt", "0 100 1\n");
    // This file exists but holds no number, and connect is still expected to succeed: an extra
    // file that cannot be used adds no tone.
    writeText(dir / "demo2.txt", "not a tone\n");
    // Replaces the fixture's one-second glide with a duration of 0, so the first block is already
    // at full level and 2 x 1414.2 can be expected in it.
    writeText(dir / "demo" / "tone.txt", "0 100 1\n");
    SignalSourceDemo source(files());
    ASSERT_TRUE(source.attach(&unit));
    source.setSignalSettings(settingsAt(65536, { 0 }));
    ASSERT_TRUE(source.connect());
    Blocks blocks(source);
    ASSERT_TRUE(blocks.started());
    blocks.next();
    const DecodedBlock& view = blocks.decoded();
    EXPECT_NEAR(*std::max_element(view.samples[0], view.samples[0] + view.N), 2828.4, 1.0)
        << "two equal tones in phase";
}

TEST_F(DemoSource, ConnectFailsWithoutAUsableDemoFile)
{
    struct Case {
        std::wstring demoFile;
        std::string logged;
    };
    writeText(dir / "demo" / "bad.txt", "1000 100 1\n\n");
    writeText(dir / "outside.txt", "1000 100 1\n");
    // The doubled "error error" is the source's own text followed by the parser's "error reading
    // line". The file outside the demo folder exists and would parse, so what fails it is the path
    // leading out of the folder.
    for (const Case& c :
        { Case { L"", "demo file not entered" }, Case { L"missing.txt", "demo file error error reading line 1" },
            Case { L"bad.txt", "demo file error error reading line 2" },
            Case { L"../outside.txt", "demo file error" } }) {
        // A fresh capture for each case, so a message from the case before cannot satisfy this
        // one.
        testing_support::LogCapture log;
        SignalSourceDemo source(files(c.demoFile));
        ASSERT_TRUE(source.attach(&unit));
        EXPECT_FALSE(source.connect());
        EXPECT_TRUE(log.contains(c.logged)) << log.text();
    }
}
