/*
 * Checks which fields each measurement type offers and what is calculated from them. The accessors
 * return a pointer into the record of the current type, or null when that type, its mode word or
 * its settings leave the field without meaning. The derived values, such as rates, durations,
 * resolutions and data lengths, are computed from the fields at the time of the call, so many
 * tests change a field through params<T>() and ask the same object again. One test alters the
 * global default unit for speed and has to put it back for the others.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "core/measure/MeasParams.h"
#include "testing/GoldenBytes.h"
#include "testing/RecordBytes.h"

using namespace k6200;

namespace {

// Names an accessor, a test for whether it returns a pointer, and the type codes for which it must
// do so.
struct AccessorCase {
    const char* name;
    std::function<bool(const MeasParams&)> present;
    std::set<uint32_t> types;
};

// The mode word alone does not make a manual entry; the type has to support it as well, as the
// ManualEntries test shows with DataTypeAps.
MeasParams manualEntry(uint32_t type)
{
    MeasParams params(type);
    params.setModeWord(MeasParams::manualEntryMode);
    return params;
}

} // namespace

TEST(MeasParamsAccessors, FieldsExistExactlyForTheirTypes)
{
    const std::vector<AccessorCase> cases = {
        { "detectType", [](const MeasParams& p) { return p.getDetectType() != nullptr; }, { 1, 12 } },
        { "channel1", [](const MeasParams& p) { return p.getChannel1() != nullptr; },
            { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 28 } },
        { "channel2", [](const MeasParams& p) { return p.getChannel2() != nullptr; }, { 3, 5, 8, 11, 16, 17, 24, 28 } },
        { "unit", [](const MeasParams& p) { return p.getUnit() != nullptr; },
            { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 19, 20, 21, 22, 28 } },
        { "bandFmin", [](const MeasParams& p) { return p.getBandFmin() != nullptr; }, { 1, 2, 3, 4, 5, 17, 22 } },
        { "bandFmax", [](const MeasParams& p) { return p.getBandFmax() != nullptr; }, { 1, 2, 3, 4, 5, 11, 17, 22 } },
        { "sampleCount", [](const MeasParams& p) { return p.getSampleCount() != nullptr; },
            { 1, 2, 3, 7, 8, 12, 14, 17 } },
        { "lineCount", [](const MeasParams& p) { return p.getLineCount() != nullptr; }, { 4, 5, 11, 13, 22 } },
        { "averageCount", [](const MeasParams& p) { return p.getAverageCount() != nullptr; },
            { 1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 15, 16, 17, 19, 20, 21, 22, 24, 28 } },
        { "valueAveraging", [](const MeasParams& p) { return p.getValueAveragingType() != nullptr; },
            { 1, 6, 12, 15, 17 } },
        { "spectrumAveraging", [](const MeasParams& p) { return p.getSpectrumAveragingType() != nullptr; },
            { 4, 9, 10, 13, 19, 20, 21, 28 } },
        { "window", [](const MeasParams& p) { return p.getWindow() != nullptr; }, { 4, 5, 11, 13, 22 } },
        { "triggerControl", [](const MeasParams& p) { return p.getTriggerControlFlag() != nullptr; }, { 1, 2, 3, 17 } },
        { "orders", [](const MeasParams& p) { return p.getOrders() != nullptr; }, { 9, 28 } },
        { "rateCode", [](const MeasParams& p) { return p.getRateCode() != nullptr; }, { 10, 24 } },
        { "octaveResolution", [](const MeasParams& p) { return p.getOctaveResolution() != nullptr; }, { 19 } },
        { "octaveRange", [](const MeasParams& p) { return p.getOctaveFrequencyRange() != nullptr; }, { 19 } },
        { "weighting", [](const MeasParams& p) { return p.getFrequencyWeighting() != nullptr; }, { 19, 20, 21 } },
        { "demodFmax", [](const MeasParams& p) { return p.getDemodFmax() != nullptr; }, { 12, 13, 14 } },
        { "zeltRate", [](const MeasParams& p) { return p.getZeltSamplingRate() != nullptr; }, { 7, 8 } },
    };
    for (const AccessorCase& c : cases) {
        // Absence is checked as strictly as presence: 20 accessors times 30 codes give 600 checks.
        // Codes 0, 25, 26, 27 and 29 occur in no list, so they must yield null everywhere. A type
        // that gains a field needs its code added to the matching list.
        for (uint32_t type = 0; type <= 29; ++type) {
            SCOPED_TRACE(testing::Message() << c.name << " type " << type);
            EXPECT_EQ(c.present(MeasParams(type)), c.types.count(type) == 1);
        }
    }
}

TEST(MeasParamsAccessors, SettersWriteIntoTheTypesRecord)
{
    MeasParams params(DataTypeFresp);
    // The setter takes a pointer and reports whether it stored something. It returns false for
    // null, and also for a valid value when the type has no such field, as with the unit further
    // down.
    const uint8_t output = 3;
    EXPECT_TRUE(params.setChannel2(&output));
    EXPECT_EQ(params.params<FrespParams>()->outputChannel, 3);
    EXPECT_FALSE(params.setChannel2(nullptr));
    const Unit g { UnitG };
    EXPECT_FALSE(params.setUnit(&g));

    // Shift and length exist only for the transient and exponential windows.
    EXPECT_EQ(params.getWindowLength(), nullptr);
    params.getOutputWindow()->type = WindowTransient;
    ASSERT_NE(params.getOutputWindowLength(), nullptr);
    EXPECT_EQ(*params.getOutputWindowLength(), 100.0f);
    // The input window is still Hanning. Changing the output window must not make a length appear
    // on the input side.
    EXPECT_EQ(params.getWindowLength(), nullptr);
}

TEST(MeasParamsAccessors, ZoomedSpectrumHasNoBandLowEdge)
{
    MeasParams params(DataTypeSpec);
    params.params<SpectrumParams>()->zoom = 1;
    // With zoom on, the low edge of the band is no longer a setting, so the accessor gives null
    // and getFmin() answers 0.
    EXPECT_EQ(params.getBandFmin(), nullptr);
    EXPECT_TRUE(params.isZoomSpectrum());
    EXPECT_EQ(params.getFmin(), 0.0);
}

TEST(MeasParamsAccessors, ManualEntries)
{
    MeasParams overall = manualEntry(DataTypeWideband);
    EXPECT_TRUE(overall.isManualEntry());
    // A manual overall value was not measured, so channel and detector vanish although the type
    // normally has both, and channel count and duration drop to 0.
    EXPECT_EQ(overall.getChannel1(), nullptr);
    EXPECT_EQ(overall.getDetectType(), nullptr);
    EXPECT_EQ(overall.getChannelCount(), 0);
    EXPECT_EQ(overall.getDuration(), 0.0);
    EXPECT_FALSE(overall.isAveragingApplicable());

    EXPECT_TRUE(manualEntry(DataTypeSpeed).isManualEntry());
    EXPECT_FALSE(manualEntry(DataTypeAps).isManualEntry());
    EXPECT_NE(manualEntry(DataTypeAps).getChannel1(), nullptr);
}

TEST(MeasParamsAccessors, ChannelPairAndUsedChannels)
{
    MeasParams orbit(DataTypeOrbit);
    orbit.params<OrbitParams>()->channelA = 2;
    orbit.params<OrbitParams>()->channelB = 3;
    // Filled with 9 so that an entry left unwritten would be noticed.
    uint8_t pair[2] = { 9, 9 };
    orbit.getChannelPair(pair);
    EXPECT_EQ(pair[0], 2);
    EXPECT_EQ(pair[1], 3);
    // The 7 must be gone afterwards: the list is replaced, not extended.
    std::vector<uint8_t> used { 7 };
    orbit.getUsedChannels(used);
    EXPECT_EQ(used, (std::vector<uint8_t> { 2, 3 }));

    MeasParams record(DataTypeRecord);
    auto* settings = record.params<RecordParams>();
    // The enabled inputs are those with index 1 and 3. The amplitude trigger adds its own channel
    // 2, and the result comes out in ascending order.
    settings->recordSettings.acEnable = { 0, 1, 0, 1 };
    settings->triggerSettings.mode = TriggerAmplitude;
    settings->triggerSettings.channel = 2;
    record.getUsedChannels(used);
    EXPECT_EQ(used, (std::vector<uint8_t> { 1, 2, 3 }));

    MeasParams speed(DataTypeSpeed);
    // The vector still holds the three channels of the recording, so an empty result proves that
    // it is cleared even when there is nothing to add.
    speed.getUsedChannels(used);
    EXPECT_TRUE(used.empty());
}

TEST(MeasParamsDerived, DefaultOverallValue)
{
    MeasParams params;
    EXPECT_EQ(params.getSamplingRate(), 4096);
    EXPECT_DOUBLE_EQ(params.getDuration(), 1.0);
    EXPECT_EQ(params.getDataLength(), 1);
    EXPECT_EQ(params.getValueCount(), 1);
    EXPECT_DOUBLE_EQ(params.getFmin(), 10.0);
    EXPECT_DOUBLE_EQ(params.getFmax(), 1000.0);
}

TEST(MeasParamsDerived, DefaultSpectrum)
{
    MeasParams params(DataTypeSpec);
    EXPECT_EQ(params.getSamplingRate(), 4096);
    EXPECT_DOUBLE_EQ(params.getResolution(), 1.0);
    EXPECT_DOUBLE_EQ(params.getDuration(), 1.0);
    // 1600 lines plus the one at zero frequency.
    EXPECT_EQ(params.getDataLength(), 1601);
    EXPECT_DOUBLE_EQ(params.getWindowBandwidthFactor(), 1.5);

    params.params<SpectrumParams>()->averageCount = 4;
    params.params<SpectrumParams>()->overlap = 50;
    // With a record of 1 s and half of it overlapping, the first average takes 1 s and the other
    // three add 0.5 s each, 2.5 s in total. Passing false ignores the overlap and gives 4 times 1
    // s.
    EXPECT_DOUBLE_EQ(params.getTotalTime(true), 2.5);
    EXPECT_DOUBLE_EQ(params.getTotalTime(false), 4.0);
    EXPECT_TRUE(params.isAveraged());
}

TEST(MeasParamsDerived, UltrasonicSpectrum)
{
    MeasParams params(DataTypeSpec);
    params.params<SpectrumParams>()->bandFmax = 90000;
    params.params<SpectrumParams>()->lineCount = 3200;
    EXPECT_TRUE(params.isHighFrequencyRange());
    EXPECT_EQ(params.getSamplingRate(), 196608);
    EXPECT_DOUBLE_EQ(params.getResolution(), 24.0);
    EXPECT_EQ(params.getDataLength(), 3751);
    EXPECT_DOUBLE_EQ(params.getDuration(), 8192.0 / 196608.0);
}

TEST(MeasParamsDerived, ZoomCentreIsPulledBackIntoTheBand)
{
    MeasParams params(DataTypeSpec);
    auto* spectrum = params.params<SpectrumParams>();
    spectrum->zoom = 1;
    spectrum->bandFmax = 400;
    spectrum->lineCount = 400;
    // The span is 400 Hz wide, so the centre has to stay 200 Hz away from either end. 25500 would
    // reach 25700 and is moved to 25400, where the span ends at 25600. Below, a centre of 50 is
    // raised to 200 so that the span begins at 0.
    spectrum->zoomCenter = 25500;
    EXPECT_DOUBLE_EQ(params.getResolution(), 1.0);
    EXPECT_DOUBLE_EQ(params.getZoomCenter(), 25400.0);
    EXPECT_DOUBLE_EQ(params.getZoomStart(), 25200.0);
    EXPECT_DOUBLE_EQ(params.getZoomEnd(), 25600.0);

    spectrum->zoomCenter = 50;
    EXPECT_DOUBLE_EQ(params.getZoomCenter(), 200.0);
}

TEST(MeasParamsDerived, OctaveSpectrum)
{
    MeasParams params(DataTypeOctaveSpectrum);
    auto* octave = params.params<OctaveParams>();
    octave->resolution = 1;
    EXPECT_EQ(octave->getBandsPerOctave(), 3);
    // Three bands per octave and 33 values correspond to 11 octaves.
    EXPECT_EQ(params.getDataLength(), 33);
    EXPECT_EQ(params.getSamplingRate(), 65536);
    EXPECT_DOUBLE_EQ(params.getDuration(), 0.125);
    EXPECT_TRUE(params.isFullRateLevel());

    // The lower rate is compensated by a longer record: 65536 times 0.125 s and 4096 times 2 s are
    // both 8192 samples.
    octave->frequencyRange = 1;
    EXPECT_EQ(params.getSamplingRate(), 4096);
    EXPECT_DOUBLE_EQ(params.getDuration(), 2.0);
    EXPECT_FALSE(params.isFullRateLevel());
}

TEST(MeasParamsDerived, TriggerControlledWaveformLength)
{
    MeasParams params(DataTypeTime);
    // With trigger control on, sampleCount is taken as a number of triggers and no longer as
    // samples.
    params.params<TimeParams>()->triggerControlled = 1;
    params.params<TimeParams>()->sampleCount = 4;
    // 4 triggers of two seconds at 4096 samples/s.
    EXPECT_EQ(params.getDataLength(), 4 * 8192);
    EXPECT_EQ(params.getDuration(), 0.0);
    EXPECT_TRUE(params.isContinuousKind());
    params.params<TimeParams>()->sampleCount = 1000;
    // 819200 is 100 times 8192, so a count of 1000 triggers is limited to 100.
    EXPECT_EQ(params.getDataLength(), 819200);
}

TEST(MeasParamsDerived, DataLengthsOfCountsBeyondAnIntSaturate)
{
    MeasParams spectrum(DataTypeSpec);
    // A spectrum has one value more than lines. Adding 1 to the first count leaves the range of a
    // signed int, and adding 1 to the second would wrap a 32-bit unsigned value to 0, so both have
    // to end at the maximum instead.
    for (const uint32_t lines : { uint32_t { INT32_MAX }, UINT32_MAX }) {
        spectrum.params<SpectrumParams>()->lineCount = lines;
        EXPECT_EQ(spectrum.getDataLength(), INT32_MAX) << lines;
    }
    MeasParams waveform(DataTypeTime);
    waveform.params<TimeParams>()->sampleCount = UINT32_MAX;
    EXPECT_EQ(waveform.getDataLength(), INT32_MAX);
}

TEST(MeasParamsDerived, UnsetFieldsGiveFiniteQuantities)
{
    MeasParams params(DataTypeSpec);
    // Resolution and duration are quotients of such fields. With both at zero a plain division
    // would give NaN or infinity, and 0 is expected in its place.
    params.params<SpectrumParams>()->lineCount = 0;
    params.params<SpectrumParams>()->bandFmax = 0;
    EXPECT_EQ(params.getResolution(), 0.0);
    EXPECT_EQ(params.getDuration(), 0.0);
}

TEST(MeasParamsDerived, PhaseShiftFollowsSpeedOnlyWithoutFrequency)
{
    MeasParams params(DataTypePhaseShift);
    EXPECT_TRUE(params.needsSpeed());
    EXPECT_TRUE(params.isSpeedSynchronous());
    // A fixed frequency replaces the shaft speed as the reference, so the same object stops asking
    // for a speed measurement.
    params.params<PhaseShiftParams>()->frequency = 50.0;
    EXPECT_FALSE(params.needsSpeed());
    EXPECT_TRUE(params.isPhaseShiftAtFrequency());
    EXPECT_EQ(params.getValueCount(), 3);
    EXPECT_EQ(params.getAcquisitionRate(), 1024);
}

TEST(MeasParamsDefaults, SpeedUnitFollowsTheUsersSetting)
{
    // The reference leads to a setting shared by the whole process, so the old value is saved and
    // restored. The checks in between use EXPECT, which continues after a failure; an ASSERT would
    // leave the function early and keep hertz for the tests that follow.
    Unit& setting = speedMeasurementDefaultUnit();
    const Unit saved = setting;
    setting = Unit(UnitHertz);
    EXPECT_EQ(*MeasParams(DataTypeSpeed).getUnit(), Unit(UnitHertz));
    // A stored speed measurement without its record starts from the same default.
    MeasParams read;
    // The block holds only its size, the speed type 6 and a mode word of 0, so the unit cannot
    // come from the stream.
    EXPECT_TRUE(testing_support::readFromBytes(read, testing_support::GoldenBytes().u32(12).u32(6).u32(0)));
    EXPECT_EQ(*read.getUnit(), Unit(UnitHertz));
    setting = saved;
    EXPECT_EQ(*MeasParams(DataTypeSpeed).getUnit(), Unit(UnitRpm));
}

TEST(MeasParamsDerived, LowSpeedBearingAndEnvelopeSpectrum)
{
    MeasParams zelt(DataTypeZelt);
    EXPECT_EQ(zelt.getSignalRate(), 1024);
    EXPECT_EQ(zelt.getAcquisitionRate(), 4096); // the rate that keeps 2 x zeltFmin
    // One sample period at the signal rate of 1024, not the reciprocal of the 4 s duration.
    EXPECT_DOUBLE_EQ(zelt.getResolution(), 1.0 / 1024.0);
    EXPECT_DOUBLE_EQ(zelt.getDuration(), 4.0);
    EXPECT_DOUBLE_EQ(zelt.getFmin(), 500.0);
    // 1024 / 2.56 gives 400, which lies below the low edge of 500. Callers must not assume that
    // getFmin() is smaller than getFmax() for this type.
    EXPECT_DOUBLE_EQ(zelt.getFmax(), 400.0);

    MeasParams envelope(DataTypeDemodSpec);
    EXPECT_EQ(envelope.getSamplingRate(), 65536);
    EXPECT_EQ(envelope.getSignalRate(), 4096);
    EXPECT_DOUBLE_EQ(envelope.getResolution(), 1.0);
    EXPECT_DOUBLE_EQ(envelope.getDuration(), 1.0);
    EXPECT_EQ(envelope.getDataLength(), 1601);
    // This limit follows the sampling rate, 65536 / 2.56, while the 1600 lines at 1 Hz follow the
    // much lower signal rate of 4096.
    EXPECT_DOUBLE_EQ(envelope.getFmax(), 25600.0);
}

TEST(MeasParamsDerived, RecordChannelsAtTheUltrasonicRate)
{
    MeasParams params(DataTypeRecord);
    auto* record = params.params<RecordParams>();
    EXPECT_FALSE(params.isHighRangeChannel(0, false));

    record->recordSettings.samplingRate = 196608;
    EXPECT_EQ(params.getSamplingRate(), 196608);
    EXPECT_TRUE(params.isHighFrequencyRange());
    EXPECT_TRUE(params.isHighRangeChannel(3, true));
    EXPECT_TRUE(params.isHighRangeChannel(0, false));
    EXPECT_FALSE(params.isHighRangeChannel(1, false));

    // Channel 0 counted as a high-range channel until now with the same arguments; a trigger on
    // channel 1 takes that away.
    record->triggerSettings.mode = TriggerAmplitude;
    record->triggerSettings.channel = 1;
    EXPECT_FALSE(params.isHighRangeChannel(0, false));

    // At this rate the two queries part: getSignalRate() returns the stored 100000, while
    // getSamplingRate() answers 65536.
    record->recordSettings.samplingRate = 100000;
    EXPECT_EQ(params.getSamplingRate(), 65536);
    EXPECT_EQ(params.getSignalRate(), 100000);
}
