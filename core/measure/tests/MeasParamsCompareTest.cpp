/*
 * Checks what happens to measurement parameters when their type changes, and how two sets of them
 * compare. The first group fills a record, calls changeType() and looks at which fields arrive in
 * the record of the new type and which start from defaults. The second group changes one field at
 * a time and asks equals(), equalsExceptWindows() and isDataCompatible(), which differ in how much
 * they tolerate. The last test covers the unit chosen for a type from the unit system and up to
 * two sensor units.
 */
#include <gtest/gtest.h>

#include "core/measure/MeasParams.h"

using namespace k6200;

namespace {

constexpr int32_t metric = SystemMetric;
constexpr int32_t imperial = SystemImperial;

// Sets the line count explicitly, so that a test can tell a carried value from the default of
// 1600.
MeasParams spectrum(uint32_t lines)
{
    MeasParams params(DataTypeSpec);
    params.params<SpectrumParams>()->lineCount = lines;
    return params;
}

} // namespace

TEST(MeasParamsChangeType, LinesAndSamplesFollowTheBandSteps)
{
    // 3200 lines times 2.56 samples per line gives the 8192 expected here.
    MeasParams params = spectrum(3200);
    params.changeType(DataTypeTime, metric);
    EXPECT_EQ(*params.getSampleCount(), 8192u);

    MeasParams time(DataTypeTime);
    time.changeType(DataTypeSpec, metric);
    EXPECT_EQ(*time.getLineCount(), 1600u);

    // At this size the expected result is 16777216 / 5.12, half of what the ratio 2.56 would give.
    // The conversion therefore cannot be replaced by one plain division.
    MeasParams huge(DataTypeTime);
    huge.params<TimeParams>()->sampleCount = 16777216;
    huge.changeType(DataTypeSpec, metric);
    EXPECT_EQ(*huge.getLineCount(), 3276800u);
}

TEST(MeasParamsChangeType, CommonFieldsAreKept)
{
    MeasParams params(DataTypeSpec);
    // This pointer belongs to the spectrum record and is used only before the type changes. After
    // each change the test fetches a new pointer for the new type.
    auto* old = params.params<SpectrumParams>();
    old->channel = 3;
    old->bandFmin = 2;
    old->bandFmax = 6400;
    old->averageCount = 8;
    old->overlap = 50;
    old->window.type = WindowRectangular;
    old->unit = Unit(UnitG);
    params.setModeWord(5);

    params.changeType(DataTypeCepstrum, metric);
    ASSERT_EQ(params.dataType(), DataTypeCepstrum);
    // The mode word belongs to the parameters as a whole and not to the record of one type, so it
    // has to outlast the change.
    EXPECT_EQ(params.modeWord(), 5u);
    const auto* cepstrum = params.params<CepstrumParams>();
    ASSERT_NE(cepstrum, nullptr);
    EXPECT_EQ(cepstrum->channel, 3);
    EXPECT_EQ(cepstrum->bandFmin, 2.0f);
    EXPECT_EQ(cepstrum->bandFmax, 6400.0f);
    EXPECT_EQ(cepstrum->averageCount, 8);
    EXPECT_EQ(cepstrum->overlap, 50);
    EXPECT_EQ(cepstrum->window.type, WindowRectangular);
    EXPECT_EQ(cepstrum->unit, Unit(UnitG));

    // Fields the new type has but the old one lacks keep the new type's defaults.
    params.changeType(DataTypeFresp, metric);
    // The single channel of the cepstrum arrives as the input channel, and its window as the input
    // window. The output side has no counterpart in the old record and stays at its defaults.
    const auto* fresp = params.params<FrespParams>();
    EXPECT_EQ(fresp->inputChannel, 3);
    EXPECT_EQ(fresp->outputChannel, 1);
    EXPECT_EQ(fresp->averageCount, 8);
    EXPECT_EQ(fresp->outputWindow, WindowParam {});
    EXPECT_EQ(fresp->window.type, WindowRectangular);
}

TEST(MeasParamsChangeType, ManualEntryCarriesNoChannel)
{
    // The mode word makes this an overall value entered by hand. Channel 3 is set on purpose: it
    // must not reach the waveform, which reports channel 0, while band, sample count, unit and
    // trigger flag are carried over as usual.
    MeasParams params(DataTypeWideband);
    params.setModeWord(MeasParams::manualEntryMode);
    auto* overall = params.params<OverallParams>();
    overall->channel = 3;
    overall->bandFmin = 2;
    overall->bandFmax = 3200;
    overall->sampleCount = 16384;
    overall->unit = Unit(UnitG);
    overall->triggerControlled = 1;

    params.changeType(DataTypeTime, metric);
    const auto* time = params.params<TimeParams>();
    EXPECT_EQ(time->channel, 0);
    EXPECT_EQ(time->bandFmin, 2.0f);
    EXPECT_EQ(time->bandFmax, 3200.0f);
    EXPECT_EQ(time->sampleCount, 16384u);
    EXPECT_EQ(time->unit, Unit(UnitG));
    EXPECT_EQ(time->triggerControlled, 1);
}

TEST(MeasParamsChangeType, ProbeTypesResetTheUnit)
{
    // For both types the acceleration unit g must not be carried over. The unit becomes a
    // displacement instead, micrometres in the metric system and mils in the imperial one.
    for (uint32_t type : { DataTypeOrbit, DataTypeSmax }) {
        MeasParams params(DataTypeTime);
        params.params<TimeParams>()->unit = Unit(UnitG);
        params.changeType(type, metric);
        EXPECT_EQ(*params.getUnit(), Unit(UnitMetre, PrefixMicro));

        MeasParams inches(DataTypeTime);
        inches.changeType(type, imperial);
        EXPECT_EQ(*inches.getUnit(), Unit(UnitMil));
    }
}

TEST(MeasParamsChangeType, TypesWithoutRecordKeepTheOldRecordUnwritten)
{
    MeasParams params = spectrum(800);
    params.changeType(DataTypeUltrasound, metric);
    // Only three words of 4 bytes are left to store: block size, type and mode word. The line
    // count is no longer reachable either, although the spectrum had one.
    EXPECT_EQ(params.getBlockSize(), 12u);
    EXPECT_EQ(params.getLineCount(), nullptr);

    // Back to the spectrum: its defaults, nothing carried from a type without fields.
    params.changeType(DataTypeSpec, metric);
    // 1600 and not the earlier 800 shows that the detour through a type without fields loses the
    // old values.
    EXPECT_EQ(*params.getLineCount(), 1600u);
}

TEST(MeasParamsChangeType, FieldsOnlyBetweenKindsOfTheSameMeaning)
{
    // The weighting means the same in both records and is carried. The resolution is set to 3 here
    // so that a wrongly carried value would show up against the expected 0.
    MeasParams params(DataTypeEqSoundLevel);
    params.params<EqLevelParams>()->weighting = 2;
    params.params<EqLevelParams>()->eqTime = 30;
    params.params<EqLevelParams>()->resolution = 3;
    params.changeType(DataTypeOctaveSpectrum, metric);
    EXPECT_EQ(*params.getFrequencyWeighting(), 2u);
    EXPECT_EQ(*params.getOctaveResolution(), 0u); // resolution only from another octave spectrum

    // The rate code is a field of both types and keeps its 3, while the average count starts at 1
    // in the new record.
    MeasParams aps(DataTypeAps);
    aps.params<ApsParams>()->rateCode = 3;
    aps.changeType(DataTypePhaseShift, metric);
    EXPECT_EQ(*aps.getRateCode(), 3);
    EXPECT_EQ(*aps.getAverageCount(), 1);
}

TEST(MeasParamsCompare, WindowsAreCompatibleButNotEqual)
{
    MeasParams a(DataTypeSpec);
    MeasParams b(DataTypeSpec);
    b.params<SpectrumParams>()->window.type = WindowRectangular;
    EXPECT_FALSE(a.equals(b));
    // Only the window type differs, so the comparison that leaves out windows has to succeed where
    // equals() fails.
    EXPECT_TRUE(a.equalsExceptWindows(b));
    EXPECT_TRUE(a.isDataCompatible(b));
}

TEST(MeasParamsCompare, ZoomCentreDecidesCompatibilityOfZoomSpectra)
{
    MeasParams a(DataTypeSpec);
    a.params<SpectrumParams>()->zoom = 1;
    // b is copied after zoom is switched on, so the two differ in nothing but the centre set next.
    MeasParams b = a;
    b.params<SpectrumParams>()->zoomCenter = 3000;
    EXPECT_FALSE(a.isDataCompatible(b));

    // Unzoomed spectra ignore the centre.
    a.params<SpectrumParams>()->zoom = 0;
    b.params<SpectrumParams>()->zoom = 0;
    // Full equality still sees the different centres; only the compatibility check depends on
    // whether zoom is on.
    EXPECT_FALSE(a.equals(b));
    EXPECT_TRUE(a.isDataCompatible(b));
}

TEST(MeasParamsCompare, TableOfComparedFields)
{
    // One row changes a single field of one type and states both expected answers. Three
    // combinations occur: a field that neither check looks at, one that breaks equality only, and
    // one that breaks both. No row is equal yet incompatible, so compatibility is the looser check
    // throughout this table. The same field can behave differently by type, as frequencyRange does
    // for the sound level and the octave spectrum.
    struct Case {
        const char* name;
        uint32_t type;
        std::function<void(MeasParams&)> change;
        bool equal;
        bool compatible;
    };
    const std::vector<Case> cases = {
        { "sound level range", DataTypeSoundLevel, [](MeasParams& p) { p.params<OctaveParams>()->frequencyRange = 1; },
            true, true },
        { "octave range", DataTypeOctaveSpectrum, [](MeasParams& p) { p.params<OctaveParams>()->frequencyRange = 1; },
            false, false },
        { "overall averages", DataTypeWideband, [](MeasParams& p) { p.params<OverallParams>()->averageCount = 4; },
            false, true },
        { "overall detector", DataTypeWideband, [](MeasParams& p) { p.params<OverallParams>()->detectType = 2; }, false,
            false },
        { "order reserved word", DataTypeOrda, [](MeasParams& p) { p.params<OrderParams>()->reserved = 9; }, true,
            true },
        { "orders", DataTypeOrda, [](MeasParams& p) { p.params<OrderParams>()->orders.orderCount = 5; }, false, false },
        { "binary channel", DataTypeBinaryInput, [](MeasParams& p) { p.params<BinaryParams>()->channel = 3; }, false,
            true },
        { "morav word", DataTypeMorav, [](MeasParams& p) { p.params<MoravParams>()->moravWord = 3; }, false, true },
        { "record rate", DataTypeRecord,
            [](MeasParams& p) { p.params<RecordParams>()->recordSettings.samplingRate = 4096; }, false, false },
        { "record trigger word", DataTypeRecord,
            [](MeasParams& p) { p.params<RecordParams>()->triggerSettings.words[1] = 1; }, false, false },
        { "mode word", DataTypeIrTemperature, [](MeasParams& p) { p.setModeWord(3); }, false, false },
        { "zelt rate", DataTypeZelt, [](MeasParams& p) { p.params<ZeltParams>()->zeltSamplingRate = 2048; }, false,
            false },
        { "zelt low edge", DataTypeZelt, [](MeasParams& p) { p.params<ZeltParams>()->zeltFmin = 800; }, false, true },
        { "demod time low edge", DataTypeDemodTime,
            [](MeasParams& p) { p.params<DemodTimeParams>()->demodFmin = 5000; }, false, true },
        { "fresp output window", DataTypeFresp,
            [](MeasParams& p) { p.params<FrespParams>()->outputWindow.type = WindowRectangular; }, false, true },
        { "phase frequency", DataTypePhaseShift, [](MeasParams& p) { p.params<PhaseShiftParams>()->frequency = 5; },
            false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both sides start as defaults of the same type and only b is changed, so a differing
        // answer can come from that one field alone.
        MeasParams a(c.type);
        MeasParams b(c.type);
        c.change(b);
        EXPECT_EQ(a.equals(b), c.equal);
        EXPECT_EQ(a.isDataCompatible(b), c.compatible);
    }
}

TEST(MeasParamsCompare, DifferentTypesAreNeverCompatible)
{
    // Both types keep their settings in OctaveParams, so equal contents are not enough: the type
    // itself has to match.
    EXPECT_FALSE(MeasParams(DataTypeOctaveSpectrum).isDataCompatible(MeasParams(DataTypeSoundLevel)));
    EXPECT_FALSE(MeasParams(DataTypeSpec).equalsExceptWindows(MeasParams(DataTypeCepstrum)));
}

TEST(MeasParamsCompare, MoravComparesOnlyItsChannelWithoutWindows)
{
    MeasParams a(DataTypeMorav);
    MeasParams b(DataTypeMorav);
    b.params<MoravParams>()->moravWord = 3;
    // equals() reports this difference in the table above, but the comparison without windows
    // ignores the word and reacts to the channel only.
    EXPECT_TRUE(a.equalsExceptWindows(b));
    b.params<MoravParams>()->channel = 1;
    EXPECT_FALSE(a.equalsExceptWindows(b));
}

TEST(DefaultUnitFor, FollowsTypeSystemAndSensors)
{
    // The result is a pointer, so most expectations here dereference it and compare the unit's
    // value.
    EXPECT_EQ(*defaultUnitFor(DataTypeSpec, nullptr, nullptr, metric), Unit(UnitMetrePerSecond, PrefixMilli));
    EXPECT_EQ(*defaultUnitFor(DataTypeSpec, nullptr, nullptr, imperial), Unit(UnitInchPerSecond));
    EXPECT_EQ(*defaultUnitFor(DataTypeSpeed, nullptr, nullptr, imperial), Unit(UnitRpm));
    EXPECT_EQ(*defaultUnitFor(DataTypeDemodSpec, nullptr, nullptr, metric), Unit(UnitG));
    EXPECT_EQ(*defaultUnitFor(DataTypeEqSoundLevel, nullptr, nullptr, metric), Unit(UnitPascal));

    // An accelerometer can be integrated to velocity.
    const Unit accelerometer { UnitG };
    EXPECT_EQ(*defaultUnitFor(DataTypeSpec, &accelerometer, nullptr, metric), Unit(UnitMetrePerSecond, PrefixMilli));
    // A pressure sensor cannot: its own unit is taken.
    const Unit microphone { UnitPascal };
    // This compares addresses, not values: the function hands back the caller's own sensor unit,
    // which must therefore live as long as the result is used.
    EXPECT_EQ(defaultUnitFor(DataTypeSpec, &microphone, nullptr, metric), &microphone);
    // Two sensors of different quantities share only the voltage.
    EXPECT_EQ(*defaultUnitFor(DataTypeTime, &microphone, &accelerometer, metric), Unit(UnitVolt, PrefixMilli));
}
