/*
 * Chooses the processor class for a measurement type and hands it out only once it is initialised
 * for its buffer. makeProcessorKind maps the definition to a class and builds it bare;
 * CreateDataProcessor calls it, runs Init and turns each failure into a null result with a status
 * and, where there is one, a text.
 */
#include "signal/processor/ProcessorFactory.h"
#include "signal/processor/InternalError.h"

#include <new>

#include "core/buffer/DataBuffer.h"
#include "core/measure/MeasParams.h"
#include "core/measure/MeasurementKinds.h"
#include "signal/processor/DataProcessorAps.h"
#include "signal/processor/DataProcessorCeps.h"
#include "signal/processor/DataProcessorDc.h"
#include "signal/processor/DataProcessorFOrbit.h"
#include "signal/processor/DataProcessorFresp.h"
#include "signal/processor/DataProcessorOctave.h"
#include "signal/processor/DataProcessorMorav.h"
#include "signal/processor/DataProcessorOrbit.h"
#include "signal/processor/DataProcessorOrda.h"
#include "signal/processor/DataProcessorPhaseShift.h"
#include "signal/processor/DataProcessorRecord.h"
#include "signal/processor/DataProcessorSpec.h"
#include "signal/processor/DataProcessorSpeed.h"
#include "signal/processor/DataProcessorTime.h"
#include "signal/processor/DataProcessorWideband.h"
#include "signal/processor/DataProcessorZelt.h"
#include "text/sections/MessagesTexts.h"

namespace {

// Returns the base pointer, so that both branches of a conditional expression have the same type
// even for unrelated kinds.
template <typename Kind> std::unique_ptr<DataProcessor> make()
{
    return std::make_unique<Kind>();
}

// The kind of a type that has a trigger-controlled variant.
template <typename Plain, typename Controlled>
std::unique_ptr<DataProcessor> makeByControl(const k6200::MeasParams& definition)
{
    return definition.isTriggerControlled() ? make<Controlled>() : make<Plain>();
}

} // namespace

std::unique_ptr<DataProcessor> makeProcessorKind(const k6200::MeasParams& definition)
{
    using k6200::ProcessorKind;
    // There is no default label: a kind without a case leaves the switch and ends in the null at
    // the bottom, just like None. A new kind therefore needs its own case here, or its type
    // silently gets no processor.
    switch (k6200::processorKindOf(definition.dataType())) {
    case ProcessorKind::None:
        return nullptr;
    case ProcessorKind::Wideband:
        return makeByControl<DataProcessorWideband, DataProcessorWidebandSpeedControled>(definition);
    case ProcessorKind::Time:
        return makeByControl<DataProcessorTime, DataProcessorTimeSpeedControled>(definition);
    case ProcessorKind::Orbit:
        return makeByControl<DataProcessorOrbit, DataProcessorOrbitSpeedControled>(definition);
    case ProcessorKind::Spec:
        // Zoom is a property of the definition, not a kind of its own, so it is asked for here in
        // the way trigger control is elsewhere.
        return definition.isZoomSpectrum() ? make<DataProcessorSpecZoom>() : make<DataProcessorSpec>();
    case ProcessorKind::Speed:
        return make<DataProcessorSpeed>();
    case ProcessorKind::Zelt:
        return make<DataProcessorZelt>();
    case ProcessorKind::Orda:
        return make<DataProcessorOrda>();
    case ProcessorKind::Aps:
        return make<DataProcessorAps>();
    case ProcessorKind::Fresp:
        return make<DataProcessorFresp>();
    case ProcessorKind::Dc:
        return make<DataProcessorDc>();
    case ProcessorKind::Gaps:
        return make<DataProcessorGaps>();
    case ProcessorKind::Smax:
        return makeByControl<DataProcessorSmax, DataProcessorSmaxSpeedControled>(definition);
    case ProcessorKind::Octave:
        return make<DataProcessorOctave>();
    case ProcessorKind::Level:
        return make<DataProcessorLevel>();
    case ProcessorKind::EqLevel:
        return make<DataProcessorEqLevel>();
    case ProcessorKind::Ceps:
        return make<DataProcessorCeps>();
    case ProcessorKind::Morav:
        return make<DataProcessorMorav>();
    case ProcessorKind::PhaseShift:
        return make<DataProcessorPhaseShift>();
    case ProcessorKind::Record:
        return make<DataProcessorRecord>();
    case ProcessorKind::Ultrasound:
        return make<DataProcessorUltrasound>();
    case ProcessorKind::FOrbit:
        return make<DataProcessorFOrbit>();
    }
    return nullptr;
}

std::unique_ptr<DataProcessor> CreateDataProcessor(k6200::DataBuffer* buffer, const RunInputs& inputs,
    int32_t& status, std::vector<std::wstring>& errors, std::vector<std::wstring>& warnings)
{
    // Set before anything can fail, so the returns for a null buffer and for a type without a kind
    // need not touch it.
    status = ProcessorNotProcessed;
    if (buffer == nullptr) {
        reportInternalError(errors, L"CreateDataProcessor", L"null buffer");
        return nullptr;
    }
    std::unique_ptr<DataProcessor> processor;
    // Covers only the making of the object, and only a lack of memory; other exceptions, and those
    // thrown by Init below, pass on to the caller.
    try {
        processor = makeProcessorKind(buffer->nodeParams());
    } catch (const std::bad_alloc&) {
        status = ProcessorUnknownType;
        errors.push_back(MessagesTexts.UnknownDataType);
        return nullptr;
    }
    // Not an error: the type simply has no processor, so the lists stay as they were.
    if (processor == nullptr) {
        return nullptr;
    }
    // A refused processor is destroyed on return, while the status and texts that Init wrote stay
    // with the caller.
    if (!processor->Init(buffer, inputs, status, errors, warnings)) {
        return nullptr;
    }
    return processor;
}
