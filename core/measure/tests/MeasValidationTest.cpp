/*
 * Checks how a measurement definition is judged against the instrument's limits and how it is
 * repaired. A test builds a definition, puts wrong or borderline values in a few fields and hands
 * it to check(), which returns the reported errors, or to corrected(), which returns the repaired
 * copy. Both read the fixture's limits and sensor unit, so a test that needs others sets them
 * before the call. Error lists are compared element by element, which pins the order of the checks
 * as well as their outcome. The last two tests leave the fixture aside and query the limit lookups
 * and clampBandFmin() directly.
 */
#include <gtest/gtest.h>

#include "core/measure/MeasLimits.h"
#include "core/measure/MeasParams.h"
#include "core/measure/MeasValidation.h"
#include "core/measure/RecordChecks.h"

using namespace k6200;

namespace {

// GoogleTest builds a new fixture for each test, so a changed limit or sensor unit does not reach
// the next one. Both helpers take the definition by value; a test can check it, correct it and go
// on editing its own unrepaired copy.
class MeasValidation : public testing::Test {
protected:
    // Check mode: the errors of one validation.
    std::vector<MeasError> check(MeasParams params)
    {
        std::vector<MeasError> errors;
        MeasCheckContext context;
        context.errors = &errors;
        context.sensorUnit1 = sensor1;
        // The answer and the list have to agree: true exactly when no error was reported.
        bool ok = params.validate(&context, &limits);
        EXPECT_EQ(ok, errors.empty());
        return errors;
    }

    // Correction mode: the repaired definition; it always passes and reports nothing.
    MeasParams corrected(MeasParams params)
    {
        std::vector<MeasError> errors;
        MeasCheckContext context;
        // The list is attached here too, so that an error reported in spite of the correction
        // would show up below.
        context.errors = &errors;
        context.autoCorrect = 1;
        context.sensorUnit1 = sensor1;
        EXPECT_TRUE(params.validate(&context, &limits));
        EXPECT_TRUE(errors.empty());
        return params;
    }

    // Passed by address on each call, so an edit such as a smaller binaryInputs takes effect at
    // the next check() or corrected().
    MeasLimits limits;
    // Null stands for no sensor unit given. The pointer does not own its target, so a unit set
    // here must outlive the calls that follow.
    const Unit* sensor1 = nullptr;
};

using Errors = std::vector<MeasError>;

// Record cannot be deduced from a lambda, so callers name it. It must be the record that belongs
// to the type, because the pointer from params() is dereferenced without a test.
template <typename Record> MeasParams with(uint32_t type, const std::function<void(Record&)>& change)
{
    MeasParams params(type);
    change(*params.params<Record>());
    return params;
}

} // namespace

TEST_F(MeasValidation, DefaultsOfEveryTypePass)
{
    for (uint32_t type = 1; type <= 28; ++type) {
        SCOPED_TRACE(type);
        // This type is refused even with its default values; TypesThatCannotBeMeasured covers it.
        if (type == DataTypeIrTemperature) {
            continue;
        }
        EXPECT_EQ(check(MeasParams(type)), Errors {});
    }
}

TEST_F(MeasValidation, BandHighEdge)
{
    struct Case {
        uint32_t type;
        float fmax;
        Errors errors;
    };
    // The error kind tells how the type is limited. A type with a range reports below or above it,
    // while a type held to a list reports that the value is not allowed: Spec refuses 30000 but
    // takes the larger 90000, which CrossSpec refuses.
    const std::vector<Case> cases = {
        { DataTypeWideband, 80000, {} }, // ultrasonic band end
        { DataTypeWideband, 30000, {} }, // inside the range though not in the list
        { DataTypeWideband, 20, { { MeasErrorBelowMin, MeasRowBandFmax, 0 } } },
        { DataTypeOrbit, 95000, { { MeasErrorAboveMax, MeasRowBandFmax, 0 } } },
        { DataTypeSpec, 30000, { { MeasErrorNotAllowed, MeasRowBandFmax, 0 } } },
        { DataTypeSpec, 90000, {} },
        { DataTypeCrossSpec, 90000, { { MeasErrorNotAllowed, MeasRowBandFmax, 0 } } },
        { DataTypeCepstrum, 25600, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.fmax);
        MeasParams params(c.type);
        params.setBandFmax(&c.fmax);
        EXPECT_EQ(check(params), c.errors);
    }
}

TEST_F(MeasValidation, BandLowEdgeInRangeOrList)
{
    // 0.5 is too low although the smaller 0 passes, so 0 is accepted as a value of its own and not
    // as part of the range.
    auto time = [](float fmin) { return with<TimeParams>(DataTypeTime, [&](TimeParams& r) { r.bandFmin = fmin; }); };
    EXPECT_EQ(check(time(0.5f)), (Errors { { MeasErrorBelowMin, MeasRowBandFmin, 0 } }));
    EXPECT_EQ(check(time(0.0f)), Errors {});
    EXPECT_EQ(check(time(500.0f)), Errors {});
    // The lower edge must lie strictly below the upper one. The default upper edge is 1000 here,
    // so an equal 1000 fails, and the error names both rows.
    EXPECT_EQ(check(time(1000.0f)), (Errors { { MeasErrorNotBelow, MeasRowBandFmin, MeasRowBandFmax } }));

    // The repair moves the lower edge to 10 and leaves the upper edge at 1000.
    MeasParams repaired = corrected(time(1000.0f));
    EXPECT_EQ(*repaired.getBandFmin(), 10.0f);
    EXPECT_EQ(*repaired.getBandFmax(), 1000.0f);
}

TEST_F(MeasValidation, LineCountAndOverlap)
{
    // Two unrelated faults in one record: both are reported, the line count first.
    MeasParams params = with<SpectrumParams>(DataTypeSpec, [](SpectrumParams& r) {
        r.lineCount = 3000;
        r.overlap = 101;
    });
    EXPECT_EQ(
        check(params), (Errors { { MeasErrorNotAllowed, MeasRowLines, 0 }, { MeasErrorAboveMax, MeasRowOverlap, 0 } }));
    MeasParams repaired = corrected(params);
    EXPECT_EQ(*repaired.getLineCount(), 1600u);
    EXPECT_EQ(*repaired.getOverlap(), 0);
}

TEST_F(MeasValidation, DemodulationBands)
{
    // An inverted band, 500 up to 400, where each edge gets no error of its own; just the relation
    // between them is reported.
    MeasParams overall = with<DemodOverallParams>(DataTypeDemodWideband, [](DemodOverallParams& r) {
        r.demodFmin = 500;
        r.demodFmax = 400;
    });
    EXPECT_EQ(check(overall), (Errors { { MeasErrorNotBelow, MeasRowDemodFmin, MeasRowDemodFmax } }));

    // The spectrum would reach to 3200 while the demodulated band ends at 1600. The repair sets
    // both fields, range 1600 and upper edge 25600, after which the range fits under the edge.
    MeasParams spectrum = with<DemodSpectrumParams>(DataTypeDemodSpec, [](DemodSpectrumParams& r) {
        r.spectrumRange = 3200;
        r.demodFmax = 1600;
    });
    EXPECT_EQ(check(spectrum), (Errors { { MeasErrorExceeds, MeasRowDemodFmax, MeasRowSpectrumRange } }));
    MeasParams repaired = corrected(spectrum);
    EXPECT_EQ(*repaired.getDemodRange(), 1600.0f);
    EXPECT_EQ(*repaired.getDemodFmax(), 25600.0f);
}

TEST_F(MeasValidation, ChannelsReportOneErrorAtMost)
{
    auto orbit = [](uint8_t a, uint8_t b) {
        return with<OrbitParams>(DataTypeOrbit, [&](OrbitParams& r) {
            r.channelA = a;
            r.channelB = b;
        });
    };
    // Equality wins over the range: the pair 4 and 4 is out of range as well, yet it yields the
    // same single error as 2 and 2. Channel 4 gets its own error when the two differ.
    EXPECT_EQ(check(orbit(2, 2)), (Errors { { MeasErrorSameChannels, MeasRowChannel1, MeasRowChannel2 } }));
    EXPECT_EQ(check(orbit(4, 1)), (Errors { { MeasErrorNotAllowed, MeasRowChannel1, 0 } }));
    EXPECT_EQ(check(orbit(4, 4)), (Errors { { MeasErrorSameChannels, MeasRowChannel1, MeasRowChannel2 } }));

    MeasParams repaired = corrected(orbit(4, 4));
    EXPECT_EQ(*repaired.getChannel1(), 0);
    EXPECT_EQ(*repaired.getChannel2(), 1);

    // The filtered orbit checks each channel alone.
    MeasParams filtered = with<FilteredOrbitParams>(DataTypeFilteredOrbit, [](FilteredOrbitParams& r) {
        r.channelA = 2;
        r.channelB = 2;
    });
    EXPECT_EQ(check(filtered), Errors {});

    // The channel counts follow the configured inputs.
    limits.binaryInputs = 2;
    // Channels count from 0, so two inputs leave 0 and 1, and 2 is refused.
    EXPECT_EQ(check(with<BinaryParams>(DataTypeBinaryInput, [](BinaryParams& r) { r.channel = 2; })),
        (Errors { { MeasErrorNotAllowed, MeasRowChannel1, 0 } }));
}

TEST_F(MeasValidation, TriggerCount)
{
    // The trigger flag decides how sampleCount is judged. With the flag set it must lie in a small
    // range, so 20 is too high and 0 too low; with the flag clear it must be one of the listed
    // counts, and 5000 is not.
    MeasParams params = with<OverallParams>(DataTypeWideband, [](OverallParams& r) {
        r.triggerControlled = 1;
        r.sampleCount = 20;
    });
    EXPECT_EQ(check(params), (Errors { { MeasErrorAboveMax, MeasRowSamples, 0 } }));
    EXPECT_EQ(*corrected(params).getSampleCount(), 4u);

    params.params<OverallParams>()->sampleCount = 0;
    EXPECT_EQ(check(params), (Errors { { MeasErrorBelowMin, MeasRowSamples, 0 } }));

    params.params<OverallParams>()->triggerControlled = 0;
    params.params<OverallParams>()->sampleCount = 5000;
    EXPECT_EQ(check(params), (Errors { { MeasErrorNotAllowed, MeasRowSamples, 0 } }));
}

TEST_F(MeasValidation, AllChecksOfTheTypeRun)
{
    // One run reports the three faults together, so a failed check does not end the validation.
    MeasParams params = with<OverallParams>(DataTypeWideband, [](OverallParams& r) {
        r.detectType = 9;
        r.channel = 7;
        r.unit = Unit(UnitPascal);
    });
    // With an accelerometer as the sensor, pascal is refused as the unit. The repair picks
    // millimetres per second, a unit that can be derived from acceleration.
    const Unit accelerometer { UnitG };
    sensor1 = &accelerometer;
    EXPECT_EQ(check(params),
        (Errors { { MeasErrorNotAllowed, MeasRowDetect, 0 }, { MeasErrorNotAllowed, MeasRowChannel1, 0 },
            { MeasErrorNotAllowed, MeasRowUnit, 0 } }));

    MeasParams repaired = corrected(params);
    EXPECT_EQ(*repaired.getDetectType(), 0u);
    EXPECT_EQ(*repaired.getChannel1(), 0);
    EXPECT_EQ(*repaired.getUnit(), Unit(UnitMetrePerSecond, PrefixMilli));
}

TEST_F(MeasValidation, UnitQuantityOfLevelsAndDemodulation)
{
    // No sensor unit is set in this test, so the refusal of g comes from the type itself.
    MeasParams level = with<OctaveParams>(DataTypeSoundLevel, [](OctaveParams& r) { r.unit = Unit(UnitG); });
    EXPECT_EQ(check(level), (Errors { { MeasErrorNotAllowed, MeasRowUnit, 0 } }));
    EXPECT_EQ(*corrected(level).getUnit(), Unit(UnitPascal));

    MeasParams demod = with<DemodTimeParams>(DataTypeDemodTime, [](DemodTimeParams& r) { r.unit = Unit(UnitVolt); });
    EXPECT_EQ(check(demod), Errors {});
}

TEST_F(MeasValidation, WindowTypeAndLength)
{
    MeasParams params = with<SpectrumParams>(DataTypeSpec, [](SpectrumParams& r) {
        r.window.type = WindowTransient;
        r.window.length = 0.0f;
    });
    EXPECT_EQ(check(params), (Errors { { MeasErrorWindowLength, MeasRowWindowLength, 0 } }));
    // Half of the 4096-sample block at 4096 samples/s, starting a quarter into it.
    MeasParams repaired = corrected(params);
    // 4096 samples at 4096 samples/s last 1000 ms; half of that is 500 and a quarter is 250.
    EXPECT_FLOAT_EQ(repaired.getWindow()->length, 500.0f);
    EXPECT_FLOAT_EQ(repaired.getWindow()->shift, 250.0f);

    MeasParams fresp = with<FrespParams>(DataTypeFresp, [](FrespParams& r) { r.outputWindow.type = 4; });
    EXPECT_EQ(check(fresp), (Errors { { MeasErrorNotAllowed, MeasRowOutputWindow, 0 } }));
    EXPECT_EQ(corrected(fresp).getOutputWindow()->type, static_cast<uint32_t>(WindowHanning));
}

TEST_F(MeasValidation, ZoomSpectrum)
{
    // The band edges 5000 and 1000 are inverted, but zooming drops that comparison. The centre is
    // judged first and the upper edge after it.
    MeasParams params = with<SpectrumParams>(DataTypeSpec, [](SpectrumParams& r) {
        r.zoom = 1;
        r.bandFmax = 1000;
        r.bandFmin = 5000; // not looked at when zoomed
        r.zoomCenter = 30000;
    });
    EXPECT_EQ(check(params),
        (Errors { { MeasErrorAboveMax, MeasRowZoomCenter, 0 }, { MeasErrorNotAllowed, MeasRowBandFmax, 0 } }));
}

TEST_F(MeasValidation, PhaseShiftFrequency)
{
    auto phase = [](double f) {
        return with<PhaseShiftParams>(DataTypePhaseShift, [&](PhaseShiftParams& r) { r.frequency = f; });
    };
    // Zero passes although it is smaller than the refused 0.05.
    EXPECT_EQ(check(phase(0.0)), Errors {});
    EXPECT_EQ(check(phase(0.05)), (Errors { { MeasErrorBelowMin, MeasRowFrequency, 0 } }));
    EXPECT_EQ(check(phase(2500.0)), (Errors { { MeasErrorAboveMax, MeasRowFrequency, 0 } }));
}

TEST_F(MeasValidation, RecordSettingsAndTrigger)
{
    // A pre-trigger of 10.5 is too large while the 10 used further down passes. The level is
    // reported last, after the pre-trigger.
    MeasParams params = with<RecordParams>(DataTypeRecord, [](RecordParams& r) {
        r.recordSettings.samplingRate = 100000;
        r.triggerSettings.mode = TriggerAmplitude;
        r.triggerSettings.level = 0.0f;
        r.triggerSettings.preTrigger = 10.5f;
    });
    EXPECT_EQ(check(params),
        (Errors { { MeasErrorNotAllowed, RowRecordSamplingRate, 0 }, { MeasErrorAboveMax, RowRecordPreTrigger, 0 },
            { 10, RowRecordTriggerLevel, 0 } }));
    MeasParams repaired = corrected(params);
    const auto* record = repaired.params<RecordParams>();
    EXPECT_EQ(record->recordSettings.samplingRate, 65536u);
    EXPECT_EQ(record->triggerSettings.level, 1.0f);
    EXPECT_EQ(record->triggerSettings.preTrigger, 0.0f);

    // Free run ignores the level; 196608 is a rate of its own.
    MeasParams freeRun = with<RecordParams>(DataTypeRecord, [](RecordParams& r) {
        r.recordSettings.samplingRate = 196608;
        r.triggerSettings.level = 0.0f;
        r.triggerSettings.preTrigger = 10.0f;
    });
    EXPECT_EQ(check(freeRun), Errors {});
}

TEST_F(MeasValidation, TypesThatCannotBeMeasured)
{
    EXPECT_EQ(check(MeasParams(DataTypeIrTemperature)), (Errors { { MeasErrorNotAllowed, MeasRowType, 0 } }));
    // 40 lies beyond the type numbers 1 to 28.
    EXPECT_EQ(check(MeasParams(40)), (Errors { { MeasErrorNotAllowed, MeasRowType, 0 } }));
    // A type that cannot be measured is not repaired field by field: the result equals a
    // default-constructed definition.
    MeasParams repaired = corrected(MeasParams(DataTypeIrTemperature));
    EXPECT_TRUE(repaired.equals(MeasParams {}));
    EXPECT_EQ(check(MeasParams(DataTypeUltrasound)), Errors {});
}

TEST_F(MeasValidation, ManualEntryPassesWithoutChecks)
{
    // A detect type of 99 would fail in a normal definition, so the pass below is due to the mode
    // word.
    MeasParams params = with<OverallParams>(DataTypeWideband, [](OverallParams& r) { r.detectType = 99; });
    params.setModeWord(MeasParams::manualEntryMode);
    EXPECT_EQ(check(params), Errors {});
}

TEST_F(MeasValidation, MissingLimitsOrContext)
{
    MeasParams params;
    std::vector<MeasError> errors;
    MeasCheckContext context;
    context.errors = &errors;
    // Without limits there is still a list to report to, and the single error has no row. Without
    // a context the false answer is all the caller gets.
    EXPECT_FALSE(params.validate(&context, nullptr));
    EXPECT_EQ(errors, (Errors { { MeasErrorNoLimits, 0, 0 } }));
    EXPECT_FALSE(params.validate(nullptr, &limits));

    // Without a list the errors are dropped, the answer stays.
    MeasParams wrong = with<OverallParams>(DataTypeWideband, [](OverallParams& r) { r.detectType = 99; });
    MeasCheckContext silent;
    EXPECT_FALSE(wrong.validate(&silent, &limits));
}

TEST(MeasLimitsLookups, ByType)
{
    // The lookups return pointers into the limits object, so they are compared with addresses of
    // members of this same instance.
    const MeasLimits& limits = measLimits();
    EXPECT_EQ(limits.channelCount(DataTypeDc), &limits.dcChannels);
    EXPECT_EQ(limits.channelCount(DataTypeSpeed), nullptr);
    EXPECT_EQ(limits.fmaxListFor(DataTypeSmax), &limits.fmaxListHigh);
    EXPECT_EQ(limits.fmaxListFor(DataTypeFresp)->count, 11u);
    EXPECT_FALSE(limits.fmaxListFor(DataTypeFresp)->contains(90000.0f));
    EXPECT_TRUE(limits.sampleCountList.contains(8388608));
    EXPECT_TRUE(limits.lineCountList.contains(3276800));
    EXPECT_FALSE(limits.bandFmaxRange(DataTypeSpec).has_value());
    EXPECT_EQ(limits.zeltFminRange(DataTypeZelt2)->max, 12800.0f);
}

TEST(ClampBandFmin, IntegrationRaisesTheLowEdge)
{
    // Going from acceleration to velocity takes one integration and applies the first limit, 2;
    // displacement takes two and applies the second, 5. An edge of 20000 is pulled down to 12800,
    // and with equal units nothing is integrated, so 1 stays.
    MeasLimits limits;
    limits.integration1Fmin = 2.0f;
    limits.integration2Fmin = 5.0f;
    const Unit accelerometer { UnitG };
    const Unit velocity { UnitMetrePerSecond, PrefixMilli };
    const Unit displacement { UnitMetre, PrefixMicro };

    float fmin = 1.0f;
    clampBandFmin(DataTypeSpec, fmin, &velocity, &accelerometer, nullptr, limits);
    EXPECT_EQ(fmin, 2.0f);
    fmin = 1.0f;
    clampBandFmin(DataTypeSpec, fmin, &displacement, &accelerometer, nullptr, limits);
    EXPECT_EQ(fmin, 5.0f);
    fmin = 20000.0f;
    clampBandFmin(DataTypeSpec, fmin, &velocity, &accelerometer, nullptr, limits);
    EXPECT_EQ(fmin, 12800.0f);
    fmin = 1.0f;
    clampBandFmin(DataTypeSpec, fmin, &accelerometer, &accelerometer, nullptr, limits);
    EXPECT_EQ(fmin, 1.0f);
}
