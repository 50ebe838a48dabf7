/*
 * Checks the parts that set a measurement up or hold its data: presets turned into MeasParams,
 * correction of recording parameters, display defaults copied into a graph's view, and a buffer
 * that loads a stored result. The preset tests call presetMeasurement with a code, a speed unit
 * and an imperial flag, then read the filled fields back or run validate on them. The tests share
 * no state; each builds its own objects.
 */
#include <gtest/gtest.h>

#include "core/instrument/MeasurementChecks.h"
#include "core/instrument/MeasurementPresets.h"
#include "core/instrument/ResultReadBuffer.h"
#include "core/measure/MeasLimits.h"
#include "core/measure/MeasParams.h"
#include "core/measure/RecordChecks.h"
#include "core/project/GraphViewSettings.h"
#include "core/result/ResultEntry.h"
#include "core/settings/ModuleSettings.h"
#include "core/stream/Stream.h"

using namespace k6200;

namespace {

struct Expected {
    uint32_t code;
    DataType type;
    uint32_t detector;
    float fmin, fmax;
    uint32_t samples;
    uint8_t averages;
    Unit unit;
};

const Unit mmPerS(UnitMetrePerSecond, PrefixMilli);
const Unit g(UnitG);

} // namespace

TEST(MeasurementPresets, TableOfPresets)
{
    // Codes 1, 14 and 15 give speed or spectrum measurements with other fields and are checked in
    // the next test.
    const Expected table[] = {
        { 0, DataTypeWideband, 0, 10, 1000, 4096, 1, mmPerS },
        { 2, DataTypeWideband, 0, 10, 1000, 4096, 1, mmPerS },
        { 3, DataTypeWideband, 0, 5000, 25600, 65536, 1, g },
        { 4, DataTypeWideband, 0, 500, 25600, 65536, 1, g },
        { 5, DataTypeWideband, 0, 0, 25600, 65536, 1, g },
        { 6, DataTypeWideband, 1, 10, 1000, 4096, 1, mmPerS },
        { 7, DataTypeWideband, 1, 5000, 25600, 65536, 1, g },
        { 9, DataTypeWideband, 1, 0, 25600, 65536, 1, g },
        { 10, DataTypeTime, 0, 10, 1000, 4096, 1, mmPerS },
        { 11, DataTypeTime, 0, 5000, 25600, 32768, 1, g },
        { 12, DataTypeTime, 0, 500, 25600, 32768, 1, g },
        { 13, DataTypeTime, 0, 0, 25600, 65536, 1, g },
    };
    for (const Expected& e : table) {
        SCOPED_TRACE(e.code);
        MeasParams made;
        ASSERT_TRUE(presetMeasurement(e.code, made, Unit(UnitRpm), false));
        EXPECT_EQ(made.dataType(), e.type);
        // The mode word carries the preset code, so a measurement still tells which preset it came
        // from.
        EXPECT_EQ(made.modeWord(), e.code);
        EXPECT_EQ(*made.getChannel1(), 0);
        EXPECT_EQ(*made.getBandFmin(), e.fmin);
        EXPECT_EQ(*made.getBandFmax(), e.fmax);
        EXPECT_EQ(*made.getSampleCount(), e.samples);
        EXPECT_EQ(*made.getAverageCount(), e.averages);
        EXPECT_EQ(*made.getUnit(), e.unit);
        if (e.type == DataTypeWideband) {
            EXPECT_EQ(*made.getDetectType(), e.detector);
        }
    }
}

TEST(MeasurementPresets, SpectraSpeedAndImperial)
{
    // The same object is refilled three times, so each call must replace the type and fields the
    // previous preset left, for example going from spectrum to speed with code 1.
    MeasParams made;
    ASSERT_TRUE(presetMeasurement(14, made, Unit(UnitRpm), true));
    EXPECT_EQ(made.dataType(), DataTypeSpec);
    EXPECT_EQ(*made.getBandFmin(), 10.0f);
    EXPECT_EQ(*made.getBandFmax(), 1600.0f);
    EXPECT_EQ(*made.getLineCount(), 1600u);
    EXPECT_EQ(*made.getAverageCount(), 4);
    EXPECT_EQ(*made.getOverlap(), 0);
    EXPECT_EQ(*made.getWindowType(), WindowHanning);
    EXPECT_EQ(*made.getUnit(), Unit(UnitInchPerSecond)) << "imperial velocity";

    ASSERT_TRUE(presetMeasurement(15, made, Unit(UnitRpm), true));
    EXPECT_EQ(*made.getBandFmin(), 0.0f);
    EXPECT_EQ(*made.getBandFmax(), 25600.0f);
    EXPECT_EQ(*made.getAverageCount(), 16);
    // The imperial flag is still true, but acceleration stays in g.
    EXPECT_EQ(*made.getUnit(), g);

    ASSERT_TRUE(presetMeasurement(1, made, Unit(UnitRpm), false));
    EXPECT_EQ(made.dataType(), DataTypeSpeed);
    EXPECT_EQ(*made.getUnit(), Unit(UnitRpm));
    EXPECT_EQ(*made.getAverageCount(), 1);
    EXPECT_EQ(made.modeWord(), 1u);
}

TEST(MeasurementPresets, EveryPresetPassesTheChecksAndUnknownCodesFail)
{
    const Unit accelerometer(UnitG);
    const Unit tacho(UnitHertz);
    MeasCheckContext context;
    for (uint32_t code = 0; code < measurementPresetCount; ++code) {
        SCOPED_TRACE(code);
        MeasParams made;
        ASSERT_TRUE(presetMeasurement(code, made, Unit(UnitRpm), false));
        // The speed preset is checked against a tacho's unit, the others against an
        // accelerometer's. The context holds only a pointer, so both units must outlive
        // validate().
        context.sensorUnit1 = made.isSpeed() ? &tacho : &accelerometer;
        // Made anew for each code and hooked into the context again, because the previous round's
        // vector is already destroyed.
        std::vector<MeasError> errors;
        context.errors = &errors;
        EXPECT_TRUE(made.validate(&context, &measLimits()));
        EXPECT_TRUE(errors.empty());
    }

    // A refused code must leave the caller's parameters as they were; losing the orbit type would
    // show an overwrite.
    MeasParams untouched(DataTypeOrbit);
    EXPECT_FALSE(presetMeasurement(16, untouched, Unit(UnitRpm), false));
    EXPECT_EQ(untouched.dataType(), DataTypeOrbit);
}

TEST(MeasurementChecks, CorrectionGivesBrokenFieldsTheirDefaults)
{
    RecordTrigger trigger;
    // Neither 7 nor the sampling rate 12345 is accepted, so both fields get their defaults and the
    // call returns true.
    trigger.mode = 7;
    RecordSettings settings;
    settings.samplingRate = 12345;
    EXPECT_TRUE(correctRecordParams(trigger, settings));
    EXPECT_EQ(trigger.mode, TriggerFreeRun);
    EXPECT_EQ(settings.samplingRate, 65536u);
}

TEST(SpecSettings, DefaultsGoIntoTheGraphsViewChoices)
{
    SpecSettings spec { 2, 1, 2, true, 1 };
    GraphViewSettings view;
    // applyTo does not copy this choice, so the 3 has to survive the call.
    view.spectrumView = 3;
    spec.applyTo(view);
    EXPECT_EQ(view.detector, 2u);
    EXPECT_EQ(view.axisX, 1u);
    EXPECT_EQ(view.axisY, 2u);
    EXPECT_EQ(view.peaksList, 1);
    EXPECT_EQ(view.graphLines, 1u);
    EXPECT_EQ(view.spectrumView, 3u);

    spec.clear();
    EXPECT_EQ(spec.detect, 0);
    EXPECT_FALSE(spec.usePeakList);
    EXPECT_EQ(spec.graphLines, 0);
}

TEST(ResultReadBuffer, ReadsTheEntrysDataAndOnlyGrows)
{
    uint8_t file[64];
    for (size_t i = 0; i < sizeof file; ++i) {
        // Each byte equals its offset, so a loaded value shows where it was read.
        file[i] = static_cast<uint8_t>(i);
    }
    StreamMem stream;
    stream.attach(file, sizeof file);

    ResultReadBuffer buffer;
    EXPECT_FALSE(buffer.load(nullptr, stream));
    EXPECT_EQ(stream.tell(), 0) << "no entry reads nothing";

    ResultEntry big;
    big.dataPosition = 10;
    big.header.dataSize = 20;
    ASSERT_TRUE(buffer.load(&big, stream));
    EXPECT_EQ(buffer.entry(), &big);
    EXPECT_EQ(buffer.size(), 20);
    EXPECT_EQ(buffer.data()[0], 10);
    EXPECT_EQ(buffer.data()[19], 29);

    ResultEntry small;
    small.dataPosition = 40;
    small.header.dataSize = 4;
    ASSERT_TRUE(buffer.load(&small, stream));
    // The smaller entry reuses the 20 bytes already held and only size() drops to 4. Its bytes are
    // 40 to 43.
    EXPECT_EQ(buffer.capacity(), 20);
    EXPECT_EQ(buffer.size(), 4);
    EXPECT_EQ(buffer.data()[3], 43);

    ResultEntry beyond;
    // 60 + 8 = 68 runs past the 64 bytes, so the load fails and the stream keeps an error.
    beyond.dataPosition = 60;
    beyond.header.dataSize = 8;
    EXPECT_FALSE(buffer.load(&beyond, stream));
    EXPECT_NE(stream.error(), 0);
}
