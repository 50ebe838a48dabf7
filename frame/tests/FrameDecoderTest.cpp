/*
 * Drives a FrameDecoder through set-up, decoding, reset and encoding, and compares the results
 * with blocks built or read byte by byte in the tests themselves. Set-up comes first, since it
 * fixes the block size, the scales and the place of the head; DecodeFrame then fills the decoder's
 * arrays and fillView gives a view of them. The view stays good over later blocks, so some tests
 * fill it once and decode several times. From block to block the decoder carries the tacho delay
 * and the speed meter until a reset, while the overload flags are made anew.
 */
#include "frame/FrameDecoder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "frame/BlockHead.h"
#include "testing/AllocationCounter.h"

namespace {

// Builds blocks byte by byte from the wire layout: per frame 8 sub-samples, each with 3 bytes
// (least significant first) per enabled slot in slot order, then the tacho byte; the 16-byte head
// with "Orv", counter, error bits at byte 6, big-endian DC words at 7..14 and their XOR at 15.
struct HandBlock {
    // The frame part of a block without its head, so the same frames can be given a head on either
    // side.
    std::vector<uint8_t> frames;

    // Only the low 24 bits are kept, so raw must lie within -8388608..8388607. A negative value
    // goes out in two's complement: -7 becomes 0xF9 0xFF 0xFF.
    void sample(int32_t raw)
    {
        const auto bits = static_cast<uint32_t>(raw);
        frames.push_back(static_cast<uint8_t>(bits));
        frames.push_back(static_cast<uint8_t>(bits >> 8));
        frames.push_back(static_cast<uint8_t>(bits >> 16));
    }
    void tacho(uint8_t bits) { frames.push_back(bits); }

    // Each DC word goes out high byte first: -2 gives 0xFF 0xFE. The XOR over the first 15 bytes
    // is worked out here and not by xorChecksum, so the test blocks do not depend on the code that
    // checks them.
    static std::vector<uint8_t> head(uint8_t counter, uint8_t errorBits, std::array<int16_t, 4> dc)
    {
        std::vector<uint8_t> h = {'O', 'r', 'v', counter, 0, 0, errorBits};
        for (int16_t word : dc) {
            h.push_back(static_cast<uint8_t>(static_cast<uint16_t>(word) >> 8));
            h.push_back(static_cast<uint8_t>(word));
        }
        uint8_t x = 0;
        for (uint8_t b : h) {
            x ^= b;
        }
        h.push_back(x);
        return h;
    }

    std::vector<uint8_t> headLast(const std::vector<uint8_t>& h) const
    {
        auto block = frames;
        block.insert(block.end(), h.begin(), h.end());
        return block;
    }
    std::vector<uint8_t> headFirst(const std::vector<uint8_t>& h) const
    {
        auto block = h;
        block.insert(block.end(), frames.begin(), frames.end());
        return block;
    }
};

// Two channels on (1 and 3), carried in the slot order 3, 1; two frames per block.
FrameFormat twoChannelFormat()
{
    FrameFormat f;
    f.framesPerBlock = 2;
    f.acOn = {false, true, false, true};
    // The last two slots name channels 0 and 2, which are off, so they take no bytes: a frame is 8
    // * 2 * 3 sample bytes and 1 tacho byte, 49 in all.
    f.inputMap = {3, 1, 0, 2};
    f.calibration = {1.0f, 2.0f, 1.0f, 0.5f};
    f.sensitivity = {1.0f, 100.0f, 1.0f, 10.0f};
    return f;
}

// The physical value of one raw count before calibration and sensitivity, so raw 0x400000 gives
// 6900. A channel's scale is this times its calibration, divided by its sensitivity.
constexpr double Count = 6900.0 / 4194304.0;

// Channel 3 samples 1000 * i - 7, channel 1 -(i + 1); tacho bits alternate per frame.
HandBlock twoChannelFrames()
{
    HandBlock b;
    int i = 0;
    for (int frame = 0; frame < 2; ++frame) {
        for (int sub = 0; sub < 8; ++sub, ++i) {
            b.sample(1000 * i - 7);
            b.sample(-(i + 1));
        }
        // Bit n of the byte belongs to sub-sample n, so the pulses lie at samples 0, 2 and 15 of
        // the block.
        b.tacho(frame == 0 ? 0b00000101 : 0b10000000);
    }
    return b;
}

} // namespace

TEST(FrameDecoder, LayoutOfTheFormat)
{
    FrameDecoder decoder;
    ASSERT_TRUE(decoder.setup(twoChannelFormat(), false, false));
    EXPECT_EQ(decoder.blockSize(), 2 * (24 * 2 + 1) + 16);
    EXPECT_EQ(decoder.samplesPerBlock(), 16);
    EXPECT_EQ(decoder.headOffset(), 2 * 49);
    EXPECT_DOUBLE_EQ(decoder.scale(1), 2.0 * Count / 100.0);
    EXPECT_DOUBLE_EQ(decoder.scale(3), 0.5 * Count / 10.0);

    EXPECT_EQ(FrameFormat{}.blockSize(), 1024 * 25 + 16);
}

TEST(FrameDecoder, DecodesSamplesInSlotOrderToPhysicalValues)
{
    const HandBlock frames = twoChannelFrames();
    for (bool headFirst : {false, true}) {
        const auto head = HandBlock::head(7, 0, {0, 0, 0, 0});
        const auto block = headFirst ? frames.headFirst(head) : frames.headLast(head);
        FrameDecoder decoder;
        ASSERT_TRUE(decoder.setup(twoChannelFormat(), headFirst, false));
        ASSERT_EQ(block.size(), static_cast<size_t>(decoder.blockSize()));
        // The call gets the start of the block in both cases; the decoder finds the head itself,
        // at byte 0 or 98.
        EXPECT_EQ(decoder.checkHeadAt(block.data()), HeadValid);
        ASSERT_TRUE(decoder.DecodeFrame(block.data(), block.size()));

        DecodedBlock view;
        decoder.fillView(view);
        ASSERT_EQ(view.N, 16);
        for (int i = 0; i < 16; ++i) {
            EXPECT_DOUBLE_EQ(view.samples[3][i], (1000 * i - 7) * 0.5 * Count / 10.0) << i;
            EXPECT_DOUBLE_EQ(view.samples[1][i], -(i + 1) * 2.0 * Count / 100.0) << i;
            EXPECT_EQ(view.samples[0][i], 0.0);
            EXPECT_EQ(view.samples[2][i], 0.0);
        }
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(view.overload[c], 0);
        }
    }
}

TEST(FrameDecoder, HeadGivesDcValuesAndSensorErrors)
{
    FrameDecoder decoder;
    ASSERT_TRUE(decoder.setup(twoChannelFormat(), false, false));
    // Words and error bits go by channel number, not by slot order: the first word is channel 0's
    // although the first slot carries channel 3. The high half of 0xA7 is 1010, read from bit 7
    // down, so channels 0 and 2 report an error.
    const auto block = twoChannelFrames().headLast(HandBlock::head(0, 0xA7, {0x7FFF, -2, 1000, -32768}));
    ASSERT_TRUE(decoder.DecodeFrame(block.data(), block.size()));
    DecodedBlock view;
    decoder.fillView(view);

    EXPECT_NEAR(view.dc[0], 24099.26, 0.005);
    EXPECT_DOUBLE_EQ(view.dc[1], -2 * 0.7354736328125);
    EXPECT_DOUBLE_EQ(view.dc[2], 735.4736328125);
    EXPECT_DOUBLE_EQ(view.dc[3], -32768 * 0.7354736328125);
    // Of these four words only 0x7FFF counts as overload; the other end of the range, -32768, does
    // not.
    const uint8_t dcOverload[] = {1, 0, 0, 0};
    const uint8_t sensorError[] = {1, 0, 1, 0}; // 0xA7: the low four bits are not read
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(view.dcOverload[c], dcOverload[c]) << c;
        EXPECT_EQ(view.sensorError[c], sensorError[c]) << c;
    }
}

TEST(FrameDecoder, OverloadFromTheTopSampleByte)
{
    struct Case {
        int32_t raw;
        bool overload;
    };
    // A top byte from 0x7E to 0x82 means overload, both ends included. Subtracting 0x1000000 turns
    // a code with bit 23 set into its negative number: 0x82FFFF is still an overload, 0x830000 is
    // just outside.
    const Case cases[] = {
        {0x7DFFFF, false}, {0x7E0000, true}, {0x7FFFFF, true}, {-0x800000, true}, // 0x80....
        {static_cast<int32_t>(0x81FFFF) - 0x1000000, true}, {static_cast<int32_t>(0x82FFFF) - 0x1000000, true},
        {static_cast<int32_t>(0x830000) - 0x1000000, false}, {0, false},
    };
    for (const Case& c : cases) {
        HandBlock b;
        for (int frame = 0; frame < 2; ++frame) {
            for (int sub = 0; sub < 8; ++sub) {
                // One sample of the 16, number 13, is enough to flag channel 3 for the whole
                // block, while channel 1 must stay clear.
                b.sample(frame == 1 && sub == 5 ? c.raw : 12); // channel 3 slot
                b.sample(0);
            }
            b.tacho(0);
        }
        FrameDecoder decoder;
        ASSERT_TRUE(decoder.setup(twoChannelFormat(), false, false));
        const auto block = b.headLast(HandBlock::head(0, 0, {0, 0, 0, 0}));
        ASSERT_TRUE(decoder.DecodeFrame(block.data(), block.size()));
        DecodedBlock view;
        decoder.fillView(view);
        EXPECT_EQ(view.overload[3], c.overload) << std::hex << c.raw;
        EXPECT_EQ(view.overload[1], 0);
    }
}

TEST(FrameDecoder, OverloadIsClearedByTheNextBlock)
{
    FrameDecoder decoder;
    ASSERT_TRUE(decoder.setup(twoChannelFormat(), false, false));
    HandBlock loud;
    for (int i = 0; i < 16; ++i) {
        loud.sample(0x7FFFFF);
        loud.sample(0);
        if (i % 8 == 7) {
            loud.tacho(0);
        }
    }
    const auto head = HandBlock::head(0, 0, {0, 0, 0, 0});
    const auto first = loud.headLast(head);
    const auto second = twoChannelFrames().headLast(head);
    ASSERT_TRUE(decoder.DecodeFrame(first.data(), first.size()));
    DecodedBlock view;
    decoder.fillView(view);
    EXPECT_EQ(view.overload[3], 1);
    // The view is not filled again: it shows the decoder's own flags, which the second block has
    // to write anew. Flags that were only ever set would keep the 1 of the first block.
    ASSERT_TRUE(decoder.DecodeFrame(second.data(), second.size()));
    EXPECT_EQ(view.overload[3], 0);
}

TEST(FrameDecoder, TachoBitsAreDelayedAcrossBlocksAndResetClearsTheDelay)
{
    FrameFormat format = twoChannelFormat();
    format.adcDelay = 3;
    FrameDecoder decoder;
    ASSERT_TRUE(decoder.setup(format, false, false));
    const auto block = twoChannelFrames().headLast(HandBlock::head(0, 0, {0, 0, 0, 0}));
    // Raw levels: frame 0 bits 0 and 2 (samples 0, 2), frame 1 bit 7 (sample 15).
    std::vector<uint8_t> raw(16, 0);
    raw[0] = raw[2] = raw[15] = 1;

    DecodedBlock view;
    decoder.fillView(view);
    ASSERT_TRUE(decoder.DecodeFrame(block.data(), block.size()));
    for (int i = 0; i < 16; ++i) {
        // Each level comes out three samples late, with zeros before the first: the pulses of
        // samples 0 and 2 appear at 3 and 5, and that of sample 15 waits for the next block.
        EXPECT_EQ(view.tacho[i], i >= 3 ? raw[i - 3] : 0) << i;
        EXPECT_EQ(view.pulses[i], view.tacho[i]) << i;
        EXPECT_EQ(view.speed[i], 0.0);
    }
    ASSERT_TRUE(decoder.DecodeFrame(block.data(), block.size()));
    EXPECT_EQ(view.tacho[2], 1) << "sample 15 of the previous block arrives three samples later";
    EXPECT_EQ(view.tacho[3], 1);
    EXPECT_EQ(view.tacho[5], 1);

    // The second block ended with a pulse at sample 15 too; without the reset it would appear at
    // sample 2 again.
    decoder.reset();
    ASSERT_TRUE(decoder.DecodeFrame(block.data(), block.size()));
    EXPECT_EQ(view.tacho[2], 0);
    EXPECT_EQ(view.tacho[3], 1);
}

TEST(FrameDecoder, WithoutDelayTachoBitsFollowTheSubSamples)
{
    FrameDecoder decoder;
    ASSERT_TRUE(decoder.setup(twoChannelFormat(), false, false));
    const auto block = twoChannelFrames().headLast(HandBlock::head(0, 0, {0, 0, 0, 0}));
    ASSERT_TRUE(decoder.DecodeFrame(block.data(), block.size()));
    DecodedBlock view;
    decoder.fillView(view);
    const uint8_t expected[16] = {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(view.tacho[i], expected[i]) << i;
    }
}

TEST(FrameDecoder, RejectsUnusableFormatsAndShortBlocks)
{
    FrameDecoder decoder;
    FrameFormat format = twoChannelFormat();
    format.framesPerBlock = 0;
    EXPECT_FALSE(decoder.setup(format, false, false));
    format.framesPerBlock = BlockLayout::MaxFramesPerBlock + 1;
    EXPECT_FALSE(decoder.setup(format, false, false));
    format = twoChannelFormat();
    format.trailerSize = 15;
    EXPECT_FALSE(decoder.setup(format, false, false));

    // A refused format does not spoil the decoder: the same object takes a good one afterwards.
    ASSERT_TRUE(decoder.setup(twoChannelFormat(), false, false));
    const auto block = twoChannelFrames().headLast(HandBlock::head(0, 0, {0, 0, 0, 0}));
    EXPECT_FALSE(decoder.DecodeFrame(block.data(), block.size() - 1));
    EXPECT_TRUE(decoder.DecodeFrame(block.data(), block.size()));
}

TEST(FrameDecoder, AMapNamingAChannelTwiceReadsNoMoreThanTheFrame)
{
    // A damaged stored format: slots name channel 1 twice and a channel that does not exist.
    FrameFormat format = twoChannelFormat();
    // The second 1 and the 9 are dropped, which leaves two slots and the same 49-byte frame. At
    // sample 1 the bytes hold 993 and then -2, so these are the raw values expected below.
    format.inputMap = {1, 1, 9, 3};
    FrameDecoder decoder;
    ASSERT_TRUE(decoder.setup(format, false, false));
    const auto block = twoChannelFrames().headLast(HandBlock::head(0, 0, {0, 0, 0, 0}));
    ASSERT_TRUE(decoder.DecodeFrame(block.data(), block.size()));
    DecodedBlock view;
    decoder.fillView(view);
    // Slot order is now 1, 3: the first three bytes of each sub-sample go to channel 1.
    EXPECT_DOUBLE_EQ(view.samples[1][1], 993 * decoder.scale(1));
    EXPECT_DOUBLE_EQ(view.samples[3][1], -2 * decoder.scale(3));
}

TEST(FrameDecoder, RawFromValueUsesTheChannelScale)
{
    FrameDecoder decoder;
    ASSERT_TRUE(decoder.setup(twoChannelFormat(), false, false));
    uint8_t out[3];
    // 300.5 counts are cut to 300 = 0x12C, written least significant byte first.
    decoder.rawFromValue(1, 300.5 * decoder.scale(1), out);
    EXPECT_EQ(out[0], 0x2C);
    EXPECT_EQ(out[1], 0x01);
    EXPECT_EQ(out[2], 0x00);
}

TEST(FrameDecoder, EncodedFramesHaveTheWireLayout)
{
    // The values and pulses of twoChannelFrames, written back: the bytes must be the hand-built ones.
    const HandBlock hand = twoChannelFrames();
    for (bool headFirst : {false, true}) {
        FrameDecoder codec;
        ASSERT_TRUE(codec.setup(twoChannelFormat(), headFirst, false));
        std::vector<double> one(16);
        std::vector<double> three(16);
        std::vector<uint8_t> pulses(16, 0);
        // Half a count away from zero, so truncation gives the count whatever the rounding.
        auto valueOf = [&](int raw, int channel) { return (raw + (raw < 0 ? -0.5 : 0.5)) * codec.scale(channel); };
        for (int i = 0; i < 16; ++i) {
            three[i] = valueOf(1000 * i - 7, 3);
            one[i] = valueOf(-(i + 1), 1);
        }
        pulses[0] = pulses[2] = pulses[15] = 1;
        std::vector<uint8_t> block(codec.blockSize(), 0xEE);
        // encodeFrames writes the frames but not the head: the 0xEE bytes put in beforehand must
        // still be there, so the expected head is 16 times 0xEE. The channels that are off have no
        // slot and get a null pointer.
        codec.encodeFrames({nullptr, one.data(), nullptr, three.data()}, pulses.data(), block.data());

        const auto head = std::vector<uint8_t>(16, 0xEE);
        EXPECT_EQ(block, headFirst ? hand.headFirst(head) : hand.headLast(head));
    }
}

namespace {

// One channel at 10000 samples per second, 50 frames (400 samples), silent, with a tacho pulse
// every 100 samples from sample 0.
FrameFormat tachoFormat(double pulsesPerRevolution)
{
    FrameFormat f;
    f.sampleRate = 10000;
    f.framesPerBlock = 50;
    f.pulsesPerRevolution = pulsesPerRevolution;
    // At this speed a pulse may stay away for 10000 samples, or 5000 with two pulses per
    // revolution, so gaps of 100 do not time out.
    f.minimumSpeed = 1.0;
    return f;
}

std::vector<uint8_t> pulseEvery100Samples()
{
    HandBlock b;
    for (int frame = 0; frame < 50; ++frame) {
        uint8_t bits = 0;
        for (int sub = 0; sub < 8; ++sub) {
            b.sample(0);
            // Sample 100 is sub-sample 4 of frame 12, so bit 4 is set there.
            if ((frame * 8 + sub) % 100 == 0) {
                bits |= 1 << sub;
            }
        }
        b.tacho(bits);
    }
    return b.headLast(HandBlock::head(0, 0, {0, 0, 0, 0}));
}

} // namespace

TEST(FrameDecoder, SpeedFromTheTachoPulses)
{
    const auto block = pulseEvery100Samples();
    for (double pulsesPerRevolution : {1.0, 2.0}) {
        FrameDecoder decoder;
        ASSERT_TRUE(decoder.setup(tachoFormat(pulsesPerRevolution), false, true));
        ASSERT_TRUE(decoder.DecodeFrame(block.data(), block.size()));
        DecodedBlock view;
        decoder.fillView(view);
        // The first pulse only starts the meter; each later one is a valid period of 100 samples.
        for (int i = 0; i < 400; ++i) {
            // 100 samples at 10000 per second make 100 pulses per second, so 100 or 50 revolutions
            // per second. Only pulses that gave a new speed are marked, so the one at sample 0
            // shows in tacho but not in pulses.
            EXPECT_EQ(view.pulses[i], i > 0 && i % 100 == 0) << i;
            EXPECT_DOUBLE_EQ(view.speed[i], i < 100 ? 0.0 : 100.0 / pulsesPerRevolution) << i;
            EXPECT_EQ(view.tacho[i], i % 100 == 0) << i;
        }
        EXPECT_EQ(view.speed2, view.speed);
        EXPECT_EQ(*view.pulseSeen, 1);

        // Without the reset, sample 0 would come 100 samples after the pulse at 300 of the block
        // before and count as a valid period, giving pulses[0] = 1.
        decoder.reset();
        ASSERT_TRUE(decoder.DecodeFrame(block.data(), block.size()));
        EXPECT_EQ(view.pulses[0], 0) << "after a reset the first pulse starts the meter again";
    }
}

TEST(FrameDecoder, WithoutSpeedThePulsesAreTheTachoLevels)
{
    const auto block = pulseEvery100Samples();
    FrameDecoder decoder;
    ASSERT_TRUE(decoder.setup(tachoFormat(1.0), false, false));
    ASSERT_TRUE(decoder.DecodeFrame(block.data(), block.size()));
    DecodedBlock view;
    decoder.fillView(view);
    for (int i = 0; i < 400; ++i) {
        EXPECT_EQ(view.pulses[i], view.tacho[i]) << i;
        EXPECT_EQ(view.speed[i], 0.0) << i;
    }
    EXPECT_EQ(*view.pulseSeen, 0);
}

// Any block decodes as reading it sample by sample from the wire layout gives: one to four slots
// in any order, the head in front or behind, random bytes with overload codes among them, and the
// tacho bits delayed and turned into speeds across blocks.
TEST(FrameDecoder, RandomBlocksAsReadSampleBySample)
{
    struct Case {
        std::array<bool, 4> on;
        std::array<int32_t, 4> map;
        bool headFirst;
        int32_t delay;
        int32_t frames;
    };
    // A block of one frame has just 8 samples, so a delay of 2 carries a quarter of them into the
    // next block.
    const Case cases[] = {
        {{true, false, false, false}, {0, 1, 2, 3}, false, 0, 37},
        {{false, true, false, true}, {3, 1, 0, 2}, true, 0, 37},
        {{true, true, true, false}, {2, 0, 1, 3}, false, 9, 37},
        {{true, true, true, true}, {1, 3, 0, 2}, true, 3, 37},
        {{true, true, false, false}, {1, 0, 2, 3}, false, 2, 1},
        {{false, false, true, false}, {0, 1, 2, 3}, true, 0, 1},
    };
    std::mt19937 random(17);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        FrameFormat format;
        format.framesPerBlock = c.frames;
        format.acOn = c.on;
        format.inputMap = c.map;
        format.calibration = {1.0f, 2.0f, 3.0f, 4.0f};
        format.sensitivity = {1.0f, 10.0f, 100.0f, 1000.0f};
        format.adcDelay = c.delay;
        format.minimumSpeed = 20.0;
        FrameDecoder decoder;
        ASSERT_TRUE(decoder.setup(format, c.headFirst, true));
        const std::vector<int> slots = format.slotChannels();
        // The delay line and the meter are made once per case and run on over the three blocks, as
        // the decoder's own state does. The glitch ratio 8 and limit 10 must match those the
        // decoder uses, or the speeds part at a glitch.
        ByteDelayLine delayLine;
        delayLine.init(c.delay);
        TachoSpeedMeter meter;
        meter.init(format.sampleRate, format.pulsesPerRevolution, format.minimumSpeed, 8, 10);

        for (int block = 0; block < 3; ++block) {
            std::vector<uint8_t> bytes(decoder.blockSize());
            for (uint8_t& b : bytes) {
                // One byte in four is drawn from 0x7C..0x83, which takes in the overload codes
                // 0x7E..0x82 and their neighbours on both sides.
                b = static_cast<uint8_t>(random() % 4 == 0 ? 0x7C + random() % 8 : random());
            }
            const uint8_t* frames = bytes.data() + (c.headFirst ? BlockHead::Size : 0);
            for (int32_t f = 0; f < format.framesPerBlock; ++f) {
                // The last byte of each frame holds the tacho bits. About one frame in eight gets
                // a single pulse; left random, about half of all samples would be pulses.
                bytes[(c.headFirst ? BlockHead::Size : 0) + (f + 1) * format.frameSize() - 1]
                    = random() % 8 == 0 ? static_cast<uint8_t>(1u << (random() % 8)) : 0;
            }
            // The head bytes are random too and the block still decodes: DecodeFrame does not
            // judge the head, which is left to checkHeadAt.
            ASSERT_TRUE(decoder.DecodeFrame(bytes.data(), bytes.size()));
            DecodedBlock view;
            decoder.fillView(view);

            std::array<uint8_t, 4> overload{};
            int i = 0;
            for (int32_t f = 0; f < format.framesPerBlock; ++f) {
                const uint8_t* at = frames + f * format.frameSize();
                const uint8_t tachoByte = at[format.frameSize() - 1];
                for (int sub = 0; sub < 8; ++sub, ++i) {
                    for (int channel : slots) {
                        // Shifting up by 8 puts bit 23 in the sign bit, and shifting back copies
                        // it down: 0xFF 0xFF 0xFF gives -1.
                        const int32_t raw = static_cast<int32_t>((at[0] | at[1] << 8 | at[2] << 16) << 8) >> 8;
                        ASSERT_EQ(view.samples[channel][i], raw * decoder.scale(channel)) << "sample " << i;
                        overload[channel] |= at[2] >= 0x7E && at[2] <= 0x82;
                        at += 3;
                    }
                    // The level is delayed first and measured afterwards, so pulses and speeds
                    // stay in step with the delayed tacho levels.
                    const uint8_t level = delayLine.push((tachoByte >> sub) & 1);
                    bool newValue = false;
                    meter.addSample(level != 0, newValue);
                    ASSERT_EQ(view.tacho[i], level) << "sample " << i;
                    ASSERT_EQ(view.pulses[i], newValue ? 1 : 0) << "sample " << i;
                    ASSERT_EQ(view.speed[i], meter.speedFrequency() / format.pulsesPerRevolution) << "sample " << i;
                }
            }
            // Once per block and after its last sample, since decay can lower the speed the next
            // block starts from. Left out or called earlier, this meter and the decoder would
            // disagree once a pulse stays away longer than the last period.
            meter.decay();
            for (int channel = 0; channel < 4; ++channel) {
                EXPECT_EQ(view.overload[channel], overload[channel]) << "channel " << channel;
            }
        }
    }
}

// Every array is sized at set-up: decoding block after block allocates nothing, with the tacho
// delayed and the speed measured.
TEST(FrameDecoder, DecodingAllocatesNothing)
{
    FrameFormat format;
    format.acOn = {true, true, true, true};
    format.adcDelay = 9;
    FrameDecoder decoder;
    ASSERT_TRUE(decoder.setup(format, false, true));
    std::vector<uint8_t> block(decoder.blockSize(), 0x11);
    DecodedBlock view;
    // Counting starts only here, after the set-up and the making of the block, which do allocate.
    testing_support::AllocationCounter allocations;
    for (int b = 0; b < 3; ++b) {
        // The fill of 0x11 sets sub-samples 0 and 4 in each tacho byte, a pulse every 4 samples;
        // 0x10 takes the first one away in frame b, so each block differs from the last.
        block[format.frameSize() * (b + 1) - 1] = 0x10;
        ASSERT_TRUE(decoder.DecodeFrame(block.data(), block.size()));
        decoder.fillView(view);
    }
    EXPECT_EQ(allocations.count(), 0);
}
