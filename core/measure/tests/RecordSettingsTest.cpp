/*
 * Pins the byte layout, comparison and validation of the recording settings and the trigger. The
 * layout tests compare a written record with hand-built bytes, read those bytes back, and then try
 * blocks of other lengths: a block starts with its own size, and the reader stops at that end
 * whatever it knows of the content. The check tests run RecordParams first in reporting mode,
 * which must leave the record unchanged, and then with correction, switched on by the second
 * member of MeasCheckContext.
 */
#include <gtest/gtest.h>

#include "core/measure/MeasError.h"
#include "core/measure/RecordChecks.h"
#include "core/measure/RecordSettings.h"
#include "core/measure/RecordTrigger.h"
#include "core/measure/TypeParams.h"
#include "testing/GoldenBytes.h"
#include "testing/RecordBytes.h"

using namespace k6200;
using testing_support::GoldenBytes;
using testing_support::readFromBytes;
using testing_support::writtenBytes;

TEST(RecordSettings, BlockLayout)
{
    RecordSettings settings;
    settings.samplingRate = 8192;
    settings.flag = 0;
    settings.acChannelCount = 2; // the counts are written as the fixed 4, 4, 1
    settings.acEnable = { 1, 0, 1, 0 };
    settings.dcEnable = { 0, 1, 0, 0 };
    settings.tachoEnable = 1;
    settings.group = 0xA1B2C3D4;
    // The size word counts itself: 4 + 4 + 1 + 3 * 4 for the counts + 9 enable bytes + 4 for the
    // group = 34.
    std::vector<uint8_t> expected = GoldenBytes()
                                        .u32(34)
                                        .u32(8192)
                                        .u8(0)
                                        .u32(4)
                                        .u32(4)
                                        .u32(1)
                                        .u8(1)
                                        .u8(0)
                                        .u8(1)
                                        .u8(0)
                                        .u8(0)
                                        .u8(1)
                                        .u8(0)
                                        .u8(0)
                                        .u8(1)
                                        .u32(0xA1B2C3D4);
    EXPECT_EQ(writtenBytes(settings), expected);

    RecordSettings read;
    ASSERT_TRUE(readFromBytes(read, expected));
    // The fixed 4 comes back in the field, while getAcChannelCount counts the enable flags 1, 0,
    // 1, 0 and so still gives 2.
    settings.acChannelCount = 4;
    EXPECT_TRUE(read.equals(settings));
    EXPECT_EQ(read.getAcChannelCount(), 2);

    // A short block keeps the defaults of the fields it lacks.
    int64_t position = 0;
    // read still holds the previous block, so this also shows that reading resets the fields
    // first. Size 8 covers itself and the sampling rate; the 0xFFFFFFFF lies behind the block and
    // must not be consumed.
    ASSERT_TRUE(readFromBytes(read, GoldenBytes().u32(8).u32(1024).u32(0xFFFFFFFF), &position));
    EXPECT_EQ(position, 8);
    RecordSettings expectedShort;
    expectedShort.samplingRate = 1024;
    EXPECT_TRUE(read.equals(expectedShort));

    // A longer block is read to its known end and skipped.
    std::vector<uint8_t> longer = expected;
    // The size is little-endian, so its low byte alone turns 34 into 40 for the six bytes appended
    // below.
    longer[0] = 40;
    longer.insert(longer.end(), { 9, 9, 9, 9, 9, 9 });
    ASSERT_TRUE(readFromBytes(read, longer, &position));
    EXPECT_EQ(position, 40);
    EXPECT_TRUE(read.equals(settings));
}

TEST(RecordSettings, CountsAndComparison)
{
    RecordSettings settings;
    EXPECT_EQ(settings.getAcChannelCount(), 1);
    EXPECT_TRUE(settings.anyChannelEnabled());
    settings.acEnable = { 0, 0, 0, 0 };
    EXPECT_FALSE(settings.anyChannelEnabled());
    settings.tachoEnable = 1;
    EXPECT_TRUE(settings.anyChannelEnabled());
    settings.tachoEnable = 0;
    // A nonzero flag other than 1 also counts as enabled.
    settings.dcEnable[3] = 7;
    EXPECT_TRUE(settings.anyChannelEnabled());
    EXPECT_EQ(settings.getAcChannelCount(), 0);

    const RecordSettings& defaults = RecordSettings::defaultRecord();
    // The unary plus turns each lambda into a function pointer, giving the braced list one element
    // type. Each change touches a single field and must differ from its default, or equals would
    // rightly report no difference.
    for (auto change : { +[](RecordSettings& s) { s.flag = 0; }, +[](RecordSettings& s) { s.group = 1; },
             +[](RecordSettings& s) { s.dcChannelCount = 3; }, +[](RecordSettings& s) { s.acEnable[3] = 1; },
             +[](RecordSettings& s) { s.samplingRate = 32; } }) {
        RecordSettings other = defaults;
        change(other);
        EXPECT_FALSE(other.equals(defaults));
    }
}

TEST(RecordTrigger, BlockLayoutAndTicks)
{
    RecordTrigger trigger;
    trigger.lengthLimit = 1.5f;
    trigger.mode = TriggerAmplitude;
    trigger.level = -0.25f;
    trigger.channel = 3;
    trigger.preTrigger = 0.5f;
    trigger.words[0] = 7;
    trigger.words[1] = 8;
    std::vector<uint8_t> expected = GoldenBytes().u32(29).f32(1.5f).u32(2).f32(-0.25f).u8(3).f32(0.5f).u32(7).u32(8);
    EXPECT_EQ(writtenBytes(trigger), expected);

    RecordTrigger read;
    ASSERT_TRUE(readFromBytes(read, expected));
    EXPECT_TRUE(read.equals(trigger));
    read.words[1] = 0;
    EXPECT_FALSE(read.equals(trigger));

    int64_t position = 0;
    // Size 12 ends after the mode, so the level returns to its default of 1.0 instead of keeping
    // the -0.25 read before.
    ASSERT_TRUE(readFromBytes(read, GoldenBytes().u32(12).f32(2.0f).u32(1), &position));
    EXPECT_EQ(read.lengthLimit, 2.0f);
    EXPECT_EQ(read.mode, TriggerExternal);
    EXPECT_EQ(read.level, 1.0f);
    EXPECT_EQ(position, 12);

    // One unit of lengthLimit is 600000000 ticks, so 1.5 gives 900000000.
    EXPECT_EQ(trigger.getLengthTicks(), 900000000);
    trigger.lengthLimit = 0;
    EXPECT_EQ(trigger.getLengthTicks(), 0);
    // The product, about 1.8e47, is far beyond int64_t, and converting such a value directly is
    // undefined in C++. The result has to stay positive, because zero is what an unset limit of 0
    // gives.
    trigger.lengthLimit = 3e38f;
    EXPECT_GT(trigger.getLengthTicks(), 0);
}

TEST(RecordChecks, SamplingRate)
{
    std::vector<MeasError> errors;
    MeasCheckContext check { &errors };
    MeasCheckContext correct { &errors, 1 };
    RecordSettings settings;

    for (uint32_t rate : { 32u, 1024u, 65536u, 196608u }) {
        settings.samplingRate = rate;
        EXPECT_TRUE(RecordParams::checkSamplingRate(settings, check)) << rate;
    }
    EXPECT_TRUE(errors.empty());

    // 0x80000020 is the accepted rate 32 with the top bit set, so a check that lost that bit would
    // let it through.
    for (uint32_t rate : { 100000u, 0u, 0x80000020u }) {
        settings.samplingRate = rate;
        EXPECT_FALSE(RecordParams::checkSamplingRate(settings, check)) << rate;
        EXPECT_EQ(settings.samplingRate, rate);
    }
    EXPECT_EQ(errors, std::vector<MeasError>(3, MeasError { 1, 73, 0 }));

    errors.clear();
    settings.samplingRate = 100000;
    EXPECT_TRUE(RecordParams::checkSamplingRate(settings, correct));
    EXPECT_EQ(settings.samplingRate, 65536u);
    EXPECT_TRUE(errors.empty());

    // An empty context has neither an error list nor correction, so the failure shows in the
    // return value alone.
    settings.samplingRate = 5;
    EXPECT_FALSE(RecordParams::checkSamplingRate(settings, MeasCheckContext {}));
}

TEST(RecordChecks, Trigger)
{
    struct Case {
        const char* name;
        RecordTrigger trigger;
        float largest;
        std::vector<MeasError> errors;
    };
    auto make = [](float lengthLimit, uint32_t mode, float level, uint8_t channel, float preTrigger) {
        RecordTrigger trigger;
        trigger.lengthLimit = lengthLimit;
        trigger.mode = mode;
        trigger.level = level;
        trigger.channel = channel;
        trigger.preTrigger = preTrigger;
        return trigger;
    };
    // Level and channel matter in amplitude mode (2) only, which is why free run passes with level
    // 0 and channel 9. The errors are compared in order: length, pre-trigger, level, channel. A
    // pre-trigger equal to the limit is accepted.
    const Case cases[] = {
        { "defaults pass", RecordTrigger(), 10, {} },
        { "free run ignores a zero level", make(0, 0, 0, 9, 0), 10, {} },
        { "amplitude needs a level", make(0, 2, 0, 0, 0), 10, { { 10, 81, 0 } } },
        { "amplitude needs a channel below 4", make(0, 2, 1, 4, 0), 10, { { 1, 82, 0 } } },
        { "pre-trigger at the limit", make(0, 0, 1, 0, 10.0f), 10, {} },
        { "pre-trigger above the limit", make(0, 0, 1, 0, 10.5f), 10, { { 4, 83, 0 } } },
        { "negative lengths", make(-1, 0, 1, 0, -0.5f), 10, { { 9, 79, 0 }, { 9, 83, 0 } } },
        { "unknown mode", make(0, 3, 0, 9, 0), 10, { { 1, 80, 0 } } },
        { "every check runs", make(-1, 2, 0, 5, 11), 10, { { 9, 79, 0 }, { 4, 83, 0 }, { 10, 81, 0 }, { 1, 82, 0 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<MeasError> errors;
        RecordTrigger trigger = c.trigger;
        EXPECT_EQ(RecordParams::checkTriggerParams(trigger, MeasCheckContext { &errors }, c.largest), c.errors.empty());
        EXPECT_EQ(errors, c.errors);
        EXPECT_TRUE(trigger.equals(c.trigger));

        // With correction every case passes and the violating fields take their defaults.
        errors.clear();
        // The first pass left the trigger as it was, so this one meets the same violations. The
        // plain check that follows shows that the substituted values are valid themselves.
        EXPECT_TRUE(RecordParams::checkTriggerParams(trigger, MeasCheckContext { &errors, 1 }, c.largest));
        EXPECT_TRUE(errors.empty());
        std::vector<MeasError> again;
        EXPECT_TRUE(RecordParams::checkTriggerParams(trigger, MeasCheckContext { &again }, c.largest));
    }

    // Four fields violate their rules and take their defaults; mode 2 is valid and stays. The
    // missing error list must not prevent the correction.
    RecordTrigger corrected = make(-1, 2, 0, 5, 11);
    RecordParams::checkTriggerParams(corrected, MeasCheckContext { nullptr, 1 }, maxPreTriggerMinutes);
    EXPECT_TRUE(corrected.equals(make(0, 2, 1, 0, 0)));

    // A limit below the default leaves nothing to correct to: the error stands.
    std::vector<MeasError> errors;
    // Pre-trigger 1 exceeds the limit of -1, and so does the default of 0.
    RecordTrigger trigger = make(0, 0, 1, 0, 1);
    EXPECT_FALSE(RecordParams::checkTriggerParams(trigger, MeasCheckContext { &errors, 1 }, -1));
    EXPECT_EQ(errors, std::vector<MeasError>({ { 4, 83, 0 } }));
}
