#include "signal/processor/ProcessorFactory.h"

#include <gtest/gtest.h>

#include <typeinfo>

#include "core/measure/MeasParams.h"
#include "signal/processor/DataProcessorAps.h"
#include "signal/processor/DataProcessorCeps.h"
#include "signal/processor/DataProcessorDc.h"
#include "signal/processor/DataProcessorFOrbit.h"
#include "signal/processor/DataProcessorFresp.h"
#include "signal/processor/DataProcessorOctave.h"
#include "signal/processor/DataProcessorOrbit.h"
#include "signal/processor/DataProcessorOrda.h"
#include "signal/processor/DataProcessorPhaseShift.h"
#include "signal/processor/DataProcessorRecord.h"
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
        { k6200::DataTypeOrbit, &typeid(DataProcessorOrbit) },
        { k6200::DataTypeSpec, &typeid(DataProcessorSpec) },
        { k6200::DataTypeCrossSpec, nullptr },
        { k6200::DataTypeSpeed, &typeid(DataProcessorSpeed) },
        { k6200::DataTypeZelt, &typeid(DataProcessorZelt) },
        { static_cast<k6200::DataType>(8), nullptr },
        { k6200::DataTypeOrda, &typeid(DataProcessorOrda) },
        { k6200::DataTypeAps, &typeid(DataProcessorAps) },
        { k6200::DataTypeFresp, &typeid(DataProcessorFresp) },
        { k6200::DataTypeDemodWideband, &typeid(DataProcessorWideband) },
        { k6200::DataTypeDemodSpec, &typeid(DataProcessorSpec) },
        { k6200::DataTypeDemodTime, &typeid(DataProcessorTime) },
        { k6200::DataTypeDc, &typeid(DataProcessorDc) },
        { k6200::DataTypeCenterLine, &typeid(DataProcessorGaps) },
        { k6200::DataTypeSmax, &typeid(DataProcessorSmax) },
        { k6200::DataTypeBinaryInput, nullptr },
        { k6200::DataTypeOctaveSpectrum, &typeid(DataProcessorOctave) },
        { k6200::DataTypeSoundLevel, &typeid(DataProcessorLevel) },
        { k6200::DataTypeEqSoundLevel, &typeid(DataProcessorEqLevel) },
        { k6200::DataTypeCepstrum, &typeid(DataProcessorCeps) },
        { k6200::DataTypePhaseShift, &typeid(DataProcessorPhaseShift) },
        { k6200::DataTypeRecord, &typeid(DataProcessorRecord) },
        { k6200::DataTypeIrTemperature, nullptr },
        { k6200::DataTypeUltrasound, &typeid(DataProcessorUltrasound) },
        { k6200::DataTypeFilteredOrbit, &typeid(DataProcessorFOrbit) },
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
    k6200::MeasParams orbit(k6200::DataTypeOrbit);
    orbit.setTriggerControlFlag(&on);
    k6200::MeasParams smax(k6200::DataTypeSmax);
    smax.setTriggerControlFlag(&on);
    k6200::MeasParams zoom(k6200::DataTypeSpec);
    zoom.setZoomFlag(&on);
    struct Case {
        const k6200::MeasParams& definition;
        const std::type_info& kind;
    };
    const Case cases[] = {
        { overall, typeid(DataProcessorWidebandSpeedControled) },
        { waveform, typeid(DataProcessorTimeSpeedControled) },
        { orbit, typeid(DataProcessorOrbitSpeedControled) },
        { smax, typeid(DataProcessorSmaxSpeedControled) },
        { zoom, typeid(DataProcessorSpecZoom) },
    };
    for (const Case& c : cases) {
        const auto processor = makeProcessorKind(c.definition);
        ASSERT_NE(processor, nullptr) << c.kind.name();
        EXPECT_EQ(typeid(*processor), c.kind);
    }
}
