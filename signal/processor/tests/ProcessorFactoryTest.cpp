#include "signal/processor/ProcessorFactory.h"

#include <gtest/gtest.h>

#include <typeinfo>

#include "core/measure/MeasParams.h"
#include "signal/processor/DataProcessorDc.h"
#include "signal/processor/DataProcessorOctave.h"
#include "signal/processor/DataProcessorSpec.h"
#include "signal/processor/DataProcessorSpeed.h"
#include "signal/processor/DataProcessorTime.h"
#include "signal/processor/DataProcessorWideband.h"
#include "signal/processor/DataProcessorZelt.h"

TEST(ProcessorFactory, KindOfEveryMeasurementType)
{
    struct Case {
        k6200::DataType type;
        const std::type_info* kind; // null: no processor
    };
    const Case cases[] = {
        { k6200::DataTypeWideband, &typeid(DataProcessorWideband) },
        { k6200::DataTypeTime, &typeid(DataProcessorTime) },
        { k6200::DataTypeSpec, &typeid(DataProcessorSpec) },
        { k6200::DataTypeCrossSpec, nullptr },
        { k6200::DataTypeSpeed, &typeid(DataProcessorSpeed) },
        { k6200::DataTypeZelt, &typeid(DataProcessorZelt) },
        { k6200::DataTypeDemodWideband, &typeid(DataProcessorWideband) },
        { k6200::DataTypeDemodSpec, &typeid(DataProcessorSpec) },
        { k6200::DataTypeDemodTime, &typeid(DataProcessorTime) },
        { k6200::DataTypeDc, &typeid(DataProcessorDc) },
        { k6200::DataTypeCenterLine, &typeid(DataProcessorGaps) },
        { k6200::DataTypeBinaryInput, nullptr },
        { k6200::DataTypeOctaveSpectrum, &typeid(DataProcessorOctave) },
        { k6200::DataTypeSoundLevel, &typeid(DataProcessorLevel) },
        { k6200::DataTypeEqSoundLevel, &typeid(DataProcessorEqLevel) },
        { k6200::DataTypeIrTemperature, nullptr },
    };
    for (const Case& c : cases) {
        const k6200::MeasParams definition(c.type);
        const auto processor = makeProcessorKind(definition);
        if (c.kind == nullptr) {
            EXPECT_EQ(processor, nullptr) << c.type;
        } else {
            ASSERT_NE(processor, nullptr) << c.type;
            EXPECT_EQ(typeid(*processor), *c.kind) << c.type;
        }
    }
}

TEST(ProcessorFactory, TriggerControlledAndZoomVariants)
{
    const uint8_t on = 1;
    k6200::MeasParams overall(k6200::DataTypeWideband);
    overall.setTriggerControlFlag(&on);
    k6200::MeasParams waveform(k6200::DataTypeTime);
    waveform.setTriggerControlFlag(&on);
    k6200::MeasParams zoom(k6200::DataTypeSpec);
    zoom.setZoomFlag(&on);
    const auto a = makeProcessorKind(overall);
    const auto b = makeProcessorKind(waveform);
    const auto c = makeProcessorKind(zoom);
    EXPECT_EQ(typeid(*a), typeid(DataProcessorWidebandSpeedControled));
    EXPECT_EQ(typeid(*b), typeid(DataProcessorTimeSpeedControled));
    EXPECT_EQ(typeid(*c), typeid(DataProcessorSpecZoom));
}
