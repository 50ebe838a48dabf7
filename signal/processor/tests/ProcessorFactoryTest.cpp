/*
 * Checks which processor class makeProcessorKind creates for a measurement definition by comparing
 * the exact runtime type of the object it returns. The first test uses a handwritten table of
 * types. The last walks the whole range of type values and takes its expectation from
 * processorKindOf through plainProcessorOf, so the factory has to agree with both sources. The
 * middle test sets a trigger control or zoom flag and expects a variant class in place of the
 * plain one. The processors are only created and identified, not initialised or started.
 */
#include "signal/processor/ProcessorFactory.h"

#include <gtest/gtest.h>

#include <typeinfo>

#include "core/measure/MeasParams.h"
#include "core/measure/MeasurementKinds.h"
#include "signal/processor/DataProcessorAps.h"
#include "signal/processor/DataProcessorCeps.h"
#include "signal/processor/DataProcessorDc.h"
#include "signal/processor/DataProcessorFOrbit.h"
#include "signal/processor/DataProcessorFresp.h"
#include "signal/processor/DataProcessorMorav.h"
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
        // A pointer, since std::type_info cannot be copied and a row must be able to hold null.
        // What typeid refers to lives until the program ends, so the stored addresses stay valid.
        const std::type_info* kind; // null: no processor
    };
    // Types and classes are not one to one: DataTypeDemodSpec expects the same class as
    // DataTypeSpec, and the demodulated wideband and time types share theirs in the same way. The
    // bare value 8 must give null just as DataTypeCrossSpec does, so a number without a processor
    // is refused and not mapped to a neighbour.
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
        { k6200::DataTypeMorav, &typeid(DataProcessorMorav) },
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
            // ASSERT leaves the test here on null, because typeid applied to a dereferenced null
            // pointer throws std::bad_typeid. One missing processor therefore hides the rows after
            // it, while a wrong class below is reported and the loop goes on.
            ASSERT_NE(processor, nullptr) << c.type;
            EXPECT_EQ(typeid(*processor), *c.kind) << c.type;
        }
    }
}

TEST(ProcessorFactory, TriggerControlledAndZoomVariants)
{
    // The flag setters take an address, so the value needs a name; the four trigger control flags
    // and the zoom flag all use this one.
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
        // A reference to one of the definitions above, which must outlive the table.
        const k6200::MeasParams& definition;
        // A reference suffices here, unlike in the table of the first test, because each row
        // expects a processor.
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

// The plain variant of each kind, which a definition with default parameters gets.
const std::type_info* plainProcessorOf(k6200::ProcessorKind kind)
{
    using k6200::ProcessorKind;
    // There is no default label, so a compiler that checks switches over enumerations can report a
    // kind added without a case. Without that warning the new kind reaches the final return, the
    // caller then expects no processor, and the test fails as soon as the factory creates one.
    switch (kind) {
    case ProcessorKind::None:
        return nullptr;
    case ProcessorKind::Wideband:
        return &typeid(DataProcessorWideband);
    case ProcessorKind::Time:
        return &typeid(DataProcessorTime);
    case ProcessorKind::Orbit:
        return &typeid(DataProcessorOrbit);
    case ProcessorKind::Spec:
        return &typeid(DataProcessorSpec);
    case ProcessorKind::Speed:
        return &typeid(DataProcessorSpeed);
    case ProcessorKind::Zelt:
        return &typeid(DataProcessorZelt);
    case ProcessorKind::Orda:
        return &typeid(DataProcessorOrda);
    case ProcessorKind::Aps:
        return &typeid(DataProcessorAps);
    case ProcessorKind::Fresp:
        return &typeid(DataProcessorFresp);
    case ProcessorKind::Dc:
        return &typeid(DataProcessorDc);
    case ProcessorKind::Gaps:
        return &typeid(DataProcessorGaps);
    case ProcessorKind::Smax:
        return &typeid(DataProcessorSmax);
    case ProcessorKind::Octave:
        return &typeid(DataProcessorOctave);
    case ProcessorKind::Level:
        return &typeid(DataProcessorLevel);
    case ProcessorKind::EqLevel:
        return &typeid(DataProcessorEqLevel);
    case ProcessorKind::Ceps:
        return &typeid(DataProcessorCeps);
    case ProcessorKind::Morav:
        return &typeid(DataProcessorMorav);
    case ProcessorKind::PhaseShift:
        return &typeid(DataProcessorPhaseShift);
    case ProcessorKind::Record:
        return &typeid(DataProcessorRecord);
    case ProcessorKind::Ultrasound:
        return &typeid(DataProcessorUltrasound);
    case ProcessorKind::FOrbit:
        return &typeid(DataProcessorFOrbit);
    }
    return nullptr;
}

TEST(ProcessorFactory, FollowsTheMeasurementKindsOfEveryType)
{
    // Both ends are included, and values are counted as plain numbers, so gaps between the named
    // types are visited too.
    for (uint32_t value = k6200::dataTypeFirst; value <= k6200::dataTypeLast; ++value) {
        // The expectation goes from type value to kind to class, while the factory below gets only
        // the definition. A type moved to another kind in just one of the two places shows up as a
        // mismatch.
        const std::type_info* expected = plainProcessorOf(k6200::processorKindOf(value));
        const auto processor = makeProcessorKind(k6200::MeasParams(static_cast<k6200::DataType>(value)));
        if (expected == nullptr) {
            EXPECT_EQ(processor, nullptr) << value;
        } else {
            ASSERT_NE(processor, nullptr) << value;
            EXPECT_EQ(typeid(*processor), *expected) << value;
        }
    }
}
