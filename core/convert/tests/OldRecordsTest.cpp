/*
 * Checks how single old records are turned into current ones, without any files. Records are
 * filled at fixed byte offsets with the helpers of OldBytesBuilder.h, passed to the conversion
 * functions, and the resulting objects are compared field by field. The code tables come first,
 * then nodes by kind, measurements by type, and balancer records. Besides the plain copies, the
 * tests hold down what happens to unknown codes, texts that fill their field, and values the old
 * layout does not have.
 */
#include "core/convert/OldRecords.h"

#include <gtest/gtest.h>

#include "core/balancer/BalancerRun.h"
#include "core/balancer/BalancerSettings.h"
#include "core/convert/tests/OldBytesBuilder.h"
#include "core/measure/MeasParams.h"
#include "core/project/TreeNode.h"

using namespace k6200;
using namespace convert_testing;

// Old codes are translated by table, and a code outside the table falls back to a default instead
// of failing.
TEST(OldCodes, DetectorsWindowsAndModeWords)
{
    // Codes 1 to 3 move down by one, but 4 has no counterpart and gives 0, so 5 and 6 move down by
    // two, to 3 and 4.
    const std::pair<uint32_t, uint32_t> detectors[]
        = { { 0, 0 }, { 1, 0 }, { 2, 1 }, { 3, 2 }, { 4, 0 }, { 5, 3 }, { 6, 4 }, { 7, 0 } };
    for (const auto& [old, current] : detectors) {
        EXPECT_EQ(convertOldMeasurementDetector(old), current) << old;
    }
    // The balancer has a shorter table: 5 gives 0 here, while for a measurement it gives 3.
    const std::pair<uint32_t, uint32_t> balancerDetectors[] = { { 0, 0 }, { 1, 0 }, { 2, 1 }, { 3, 2 }, { 5, 0 } };
    for (const auto& [old, current] : balancerDetectors) {
        EXPECT_EQ(convertOldBalancerDetector(old), current) << old;
    }
    struct Window {
        uint32_t old;
        uint32_t type;
        float length;
    };
    // An unknown window such as 9 becomes the Hanning one with its length of 100. The transient
    // and exponential windows come out with length 0.
    const Window windows[] = { { 0, WindowHanning, 100.0f }, { 1, WindowRectangular, 100.0f },
        { 2, WindowTransient, 0.0f }, { 3, WindowExponential, 0.0f }, { 9, WindowHanning, 100.0f } };
    for (const Window& w : windows) {
        const WindowParam window = convertOldWindow(w.old);
        EXPECT_EQ(window.type, w.type) << w.old;
        EXPECT_EQ(window.length, w.length) << w.old;
        EXPECT_EQ(window.shift, 0.0f) << w.old;
    }
    // The values sit on both sides of the limits: 15 and 1000 are kept, while 16, 999 and 1001
    // become 0.
    const std::pair<uint32_t, uint32_t> modes[]
        = { { 0, 0 }, { 15, 15 }, { 16, 0 }, { 999, 0 }, { 1000, 1000 }, { 1001, 0 } };
    for (const auto& [old, current] : modes) {
        EXPECT_EQ(convertOldModeWord(old), current) << old;
    }
}

TEST(OldNode, IdentityAndKinds)
{
    OldNode record = oldNode(7, "Pump 1", 3, 1);
    // Three different keys, so that one read from its neighbour's offset would show.
    record.u32(62, 11).u32(66, 12).u32(70, 13);
    TreeNode node;
    ASSERT_TRUE(convertOldNode(record.bytes, node));
    EXPECT_EQ(node.id, 7u);
    EXPECT_EQ(node.nameText(), "Pump 1");
    EXPECT_EQ(node.parentId, 3u);
    EXPECT_EQ(node.kind(), NodeMachine);
    EXPECT_EQ(node.externalKey1, 11u);
    EXPECT_EQ(node.externalKey3, 13u);

    // A name that fills its 50 bytes without a terminator keeps 49 characters.
    OldNode longName = oldNode(1, std::string(50, 'n'), 0, 0);
    // The name field runs from byte 4 to the parent id at 54. With all 50 bytes used there is no
    // room for a terminator, so the last character is given up and the parent id is not read as
    // text.
    ASSERT_TRUE(convertOldNode(longName.bytes, node));
    EXPECT_EQ(node.nameText(), std::string(49, 'n'));
    EXPECT_EQ(node.kind(), NodeRoot);

    // Kind 7 is unknown. The conversion answers false but still fills in the id and leaves a root
    // node, which matters because ScriptConverter writes such a node to the new script all the
    // same.
    EXPECT_FALSE(convertOldNode(oldNode(2, "odd", 1, 7).bytes, node));
    EXPECT_EQ(node.kind(), NodeRoot);
    EXPECT_EQ(node.id, 2u);
}

// The sensors of a measuring place lie in arrays, so the test fills a channel other than the
// first; a wrong record size would then miss the values.
TEST(OldNode, MeasuringPlace)
{
    OldNode record = oldNode(3, "Bearing", 2, 2);
    const uint32_t k = kindRecord;
    // AC channel 1: ICP, 100 mV/g.
    record.u32(k + 21, 0xABCD).u8(k + 21 + 4, 1).f32(k + 21 + 5, 100.0f).u32(k + 21 + 9, UnitG).u32(k + 21 + 13, 4);
    // Angles are kept apart from the AC sensors, as four-byte floats from 142 on; channel 1 is at
    // 146.
    record.f32(k + 142 + 4, 45.0f);
    // Stored as a double but kept as a float; 2.5 is exact in both, so a plain comparison works.
    record.f64(k + 84, 2.5);
    record.u32(k + 92, 0).u32(k + 96, 4).u32(k + 100, 10).f32(k + 104, 0.5f).u8(k + 108, 2);
    record.u32(k + 109, 2).f32(k + 113, 1500.0f).f32(k + 117, 30.0f);
    // DC channel 2: a user unit "bar" whose text fills its field.
    const uint32_t dc = k + 158 + 48 * 2;
    // DC records take 48 bytes, which puts channel 2 at 158 + 96 = 254 within the kind record. Its
    // text starts at 20 and, being 20 long, ends right where the angle begins at 40.
    record.u32(dc, UnitUser).u32(dc + 4, 4).f32(dc + 12, 0.2f).f32(dc + 16, -1.0f).text(dc + 20, std::string(20, 'b'));
    record.f32(dc + 40, 90.0f);

    TreeNode node;
    ASSERT_TRUE(convertOldNode(record.bytes, node));
    const MeasurementSet& set = *node.content.measurementSet();
    EXPECT_EQ(set.acSensors[1].leadingWord, 0xABCDu);
    EXPECT_EQ(set.acSensors[1].icp, 1);
    EXPECT_EQ(set.acSensors[1].sensitivity, 100.0f);
    EXPECT_EQ(set.acSensors[1].unit, Unit(UnitG));
    EXPECT_EQ(set.acSensors[1].angle, 45.0f);
    EXPECT_EQ(set.tachoSensor.triggerThreshold, 2.5f);
    EXPECT_EQ(set.trigger.triggerMode, 0u);
    EXPECT_EQ(set.trigger.triggerSource, 4u);
    EXPECT_EQ(set.trigger.pretrigger, 10u);
    EXPECT_EQ(set.trigger.thresholdLevel, 0.5f);
    EXPECT_EQ(set.trigger.thresholdChannel, 2);
    EXPECT_EQ(set.trigger.runupMode, 2u);
    EXPECT_EQ(set.trigger.runupSpeed, 1500.0f);
    EXPECT_EQ(set.trigger.runupTime, 30.0f);
    // Nothing in the old record supplies this one, so it must keep the value of a new
    // TriggerSettings.
    EXPECT_EQ(set.trigger.externalThreshold, TriggerSettings().externalThreshold);
    EXPECT_EQ(set.dcSensors[2].sensitivity, 0.2f);
    EXPECT_EQ(set.dcSensors[2].offset, -1.0f);
    EXPECT_EQ(set.dcSensors[2].angle, 90.0f);
    // As with node names, a text that fills its field loses its last character: 20 become 19.
    EXPECT_EQ(set.dcSensors[2].unit.userChars(), std::string(19, 'b'));
}

TEST(OldNode, MeasurementsByType)
{
    // Has to stay a compile-time constant. The lambdas below use it without capturing it, and only
    // lambdas without captures convert to the plain function pointers of Case.
    const uint32_t k = kindRecord;
    struct Case {
        uint32_t type;
        void (*fill)(OldNode&);
        void (*check)(const MeasParams&);
    };
    // One entry for each type tried, with the bytes to set and the fields to expect. Offsets count
    // from the kind record and differ between types: the channel is at 35 for type 1, at 27 for
    // type 9 and at 43 for type 13.
    const Case cases[] = {
        { 1,
            [](OldNode& r) { r.u32(k + 15, 3).f32(k + 27, 2.0f).f32(k + 31, 5000.0f).u8(k + 35, 3).u32(k + 36, 2048); },
            [](const MeasParams& p) {
                const auto& r = *p.params<OverallParams>();
                EXPECT_EQ(r.detectType, DetectTruePP);
                EXPECT_EQ(r.bandFmin, 2.0f);
                EXPECT_EQ(r.bandFmax, 5000.0f);
                EXPECT_EQ(r.channel, 3);
                EXPECT_EQ(r.sampleCount, 2048u);
            } },
        { 3, [](OldNode& r) { r.f32(k + 31, 500.0f).u8(k + 35, 2).u8(k + 36, 3).u32(k + 37, 1024); },
            [](const MeasParams& p) {
                const auto& r = *p.params<OrbitParams>();
                EXPECT_EQ(r.bandFmax, 500.0f);
                // No old value is carried over for this field: the expected one is the default of
                // a new OrbitParams, not the zero in the record.
                EXPECT_EQ(r.bandFmin, OrbitParams().bandFmin);
                EXPECT_EQ(r.channelA, 2);
                EXPECT_EQ(r.channelB, 3);
                EXPECT_EQ(r.sampleCount, 1024u);
            } },
        { 4,
            [](OldNode& r) {
                // The window is given as old code 1 and must come out as the rectangular type, so
                // it passes through the same table as in the first test.
                r.f32(k + 27, 5.0f).f32(k + 31, 2000.0f).u8(k + 35, 1).u32(k + 36, 800).u8(k + 48, 50).u32(k + 49, 1);
            },
            [](const MeasParams& p) {
                const auto& r = *p.params<SpectrumParams>();
                EXPECT_EQ(r.bandFmax, 2000.0f);
                EXPECT_EQ(r.lineCount, 800u);
                EXPECT_EQ(r.overlap, 50);
                EXPECT_EQ(r.window.type, WindowRectangular);
            } },
        { 9, [](OldNode& r) { r.u8(k + 27, 1).u8(k + 28, 1).u8(k + 41, 20); },
            [](const MeasParams& p) {
                const auto& r = *p.params<OrderParams>();
                EXPECT_EQ(r.channel, 1);
                EXPECT_EQ(r.orders.halfOrder, 1);
                EXPECT_EQ(r.orders.orderCount, 20);
            } },
        { 11,
            [](OldNode& r) {
                // The two channels differ, as do the two window codes 2 and 3, so input and output
                // taken the wrong way round would fail.
                r.u8(k + 27, 2).u8(k + 28, 3).f32(k + 29, 400.0f).u32(k + 33, 400).u8(k + 37, 25).u32(k + 38, 2);
                r.u32(k + 42, 2).u32(k + 46, 3);
            },
            [](const MeasParams& p) {
                const auto& r = *p.params<FrespParams>();
                EXPECT_EQ(r.inputChannel, 2);
                EXPECT_EQ(r.outputChannel, 3);
                EXPECT_EQ(r.bandFmax, 400.0f);
                EXPECT_EQ(r.lineCount, 400u);
                EXPECT_EQ(r.overlap, 25);
                EXPECT_EQ(r.resultType, FrespH3);
                EXPECT_EQ(r.window.type, WindowTransient);
                EXPECT_EQ(r.outputWindow.type, WindowExponential);
            } },
        { 13,
            [](OldNode& r) {
                // Four floats in a row with different values, so that a read shifted by one field
                // is noticed.
                r.f32(k + 27, 1000.0f).f32(k + 31, 10000.0f).f32(k + 35, 10.0f).f32(k + 39, 400.0f).u8(k + 43, 1);
                r.u32(k + 44, 400).u32(k + 57, 1);
            },
            [](const MeasParams& p) {
                const auto& r = *p.params<DemodSpectrumParams>();
                EXPECT_EQ(r.demodFmin, 1000.0f);
                EXPECT_EQ(r.spectrumFmin, 10.0f);
                EXPECT_EQ(r.spectrumRange, 400.0f);
                EXPECT_EQ(r.channel, 1);
                EXPECT_EQ(r.lineCount, 400u);
                EXPECT_EQ(r.window.type, WindowRectangular);
            } },
        { 16, [](OldNode& r) { r.u8(k + 27, 2).u8(k + 28, 3); },
            [](const MeasParams& p) {
                const auto& r = *p.params<CenterlineParams>();
                EXPECT_EQ(r.channelA, 2);
                EXPECT_EQ(r.channelB, 3);
            } },
    };
    for (const Case& c : cases) {
        OldNode record = oldMeasurement(9, 3, c.type, 5);
        // Replaces the average count of 1 set by oldMeasurement, so the 8 expected below can come
        // only from this byte. The text sits directly behind the mode word, at 155 + 4.
        record.u8(k + 6, 8).text(k + 159, "mm/s");
        c.fill(record);
        TreeNode node;
        ASSERT_TRUE(convertOldNode(record.bytes, node)) << c.type;
        const MeasurementRecord& measurement = *node.content.measurement();
        EXPECT_EQ(measurement.inRoute, 1);
        EXPECT_EQ(measurement.measuredState, 1);
        const MeasParams& params = measurement.params;
        EXPECT_EQ(params.dataType(), c.type);
        EXPECT_EQ(params.modeWord(), 5u);
        EXPECT_EQ(*params.getAverageCount(), 8) << c.type;
        // Some parameter types may have no unit; for those that have one, it must be the mm/s that
        // oldMeasurement stored.
        if (params.getUnit() != nullptr) {
            EXPECT_EQ(*params.getUnit(), Unit(UnitMetrePerSecond, PrefixMilli)) << c.type;
        }
        c.check(params);
    }
    // These types have no current form. Unlike an unknown node kind, which ends as a root, the
    // node stays a measurement; the false answer is what keeps ScriptConverter from converting its
    // results.
    for (const uint32_t gone : { 5u, 8u, 17u, 0u }) {
        TreeNode node;
        EXPECT_FALSE(convertOldNode(oldMeasurement(9, 3, gone).bytes, node)) << gone;
        EXPECT_EQ(node.kind(), NodeMeasurement) << gone;
    }
}

TEST(OldBalancerRecords, SettingsAndRun)
{
    OldBytes<155> old;
    // Detector 3 at offset 70 is expected as 2, following the balancer table.
    old.u32(50, 2).u32(54, 3).u32(58, 1).u32(62, UnitMetre).u32(66, PrefixMicro).u32(70, 3);
    old.u32(74, UnitHertz).u32(78, 4).u32(86, UnitGram).u32(90, PrefixKilo).u32(98, 0).u8(110, 4);
    old.f32(119, 24.5f).u8(123, 6);
    BalancerSettings settings;
    ASSERT_TRUE(convertOldBalancerSettings(old.bytes, settings));
    EXPECT_EQ(settings.rotorArrangement, InsideRotorTwoPlanes);
    EXPECT_EQ(settings.rotation, 0); // 3 is no direction
    EXPECT_EQ(settings.viewSide, 1);
    EXPECT_EQ(settings.vibrationUnit, Unit(UnitMetre, PrefixMicro));
    EXPECT_EQ(settings.detector, 2u);
    EXPECT_EQ(settings.speedUnit, Unit(UnitHertz));
    EXPECT_EQ(settings.massUnit, Unit(UnitGram, PrefixKilo));
    EXPECT_EQ(settings.measMode, 0u);
    EXPECT_EQ(settings.averageCount, 4);
    EXPECT_EQ(settings.nominalSpeed, 24.5);
    EXPECT_EQ(settings.bladeCount, 6);
    // Neither this nor the rotor mass comes from the old record; both start at zero.
    EXPECT_EQ(settings.rateCode, 0);
    EXPECT_EQ(settings.rotorMass, 0.0);
    // The record is otherwise the one just accepted, so the refusal can come only from arrangement
    // 4.
    old.u32(50, 4);
    EXPECT_FALSE(convertOldBalancerSettings(old.bytes, settings));

    OldBytes<128> run;
    // The time is stored as two 32-bit halves, the low one first; different values show if they
    // are swapped.
    run.u8(0, 0x02).u8(1, 1).u32(2, 0x11111111).u32(6, 0x01D00000).u32(10, 1).u32(14, 2).u8(18, 1).u8(19, 3);
    run.u32(20, UnitMetrePerSecond).u32(24, PrefixMilli).u32(28, 2).u32(32, UnitRpm).u32(36, 4);
    run.u32(44, UnitGram).u32(48, 4).f64(56, 4.5).f64(64, 30.0).f64(72, 1500.0).f64(80, 12.0).f64(88, -45.0);
    run.f32(96, 7.5f).f32(100, 10.0f);
    const BalancerRun converted = convertOldBalancerRun(run.bytes);
    EXPECT_EQ(converted.status, 0x02);
    EXPECT_EQ(converted.manual, 1);
    EXPECT_EQ(converted.time.dwLowDateTime, 0x11111111u);
    EXPECT_EQ(converted.time.dwHighDateTime, 0x01D00000u);
    EXPECT_EQ(converted.trimFlag, 1u);
    EXPECT_EQ(converted.kindCode, 2u);
    EXPECT_EQ(converted.plane, 1);
    EXPECT_EQ(converted.channel, 3);
    EXPECT_EQ(converted.detector, 1u);
    EXPECT_EQ(converted.speedUnit, Unit(UnitRpm));
    EXPECT_EQ(converted.amplitude, 4.5);
    EXPECT_EQ(converted.angle, -45.0);
    // Kept as floats in the old run and as doubles now. 7.5 and 10 are exact in both, so they can
    // be compared directly.
    EXPECT_EQ(converted.massTrialKept, 7.5);
    EXPECT_EQ(converted.angleTrialKept, 10.0);
    EXPECT_EQ(converted.warnings, 0);
    // The old run carries no coefficient, and it must read as having no value rather than as the
    // zero left in the unused bytes.
    EXPECT_EQ(converted.coefficient.amplitude, kNoValue);
}
