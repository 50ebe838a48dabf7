#include "signal/processor/ProcessorFactory.h"

#include <new>

#include "core/buffer/DataBuffer.h"
#include "core/measure/MeasParams.h"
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
    using namespace k6200;
    switch (definition.dataType()) {
    case DataTypeWideband: return makeByControl<DataProcessorWideband, DataProcessorWidebandSpeedControled>(definition);
    case DataTypeTime: return makeByControl<DataProcessorTime, DataProcessorTimeSpeedControled>(definition);
    case DataTypeOrbit: return makeByControl<DataProcessorOrbit, DataProcessorOrbitSpeedControled>(definition);
    case DataTypeSpec: return definition.isZoomSpectrum() ? make<DataProcessorSpecZoom>() : make<DataProcessorSpec>();
    case DataTypeSpeed: return make<DataProcessorSpeed>();
    case DataTypeZelt: return make<DataProcessorZelt>();
    case DataTypeOrda: return make<DataProcessorOrda>();
    case DataTypeAps: return make<DataProcessorAps>();
    case DataTypeFresp: return make<DataProcessorFresp>();
    case DataTypeDemodWideband: return make<DataProcessorWideband>();
    case DataTypeDemodSpec: return make<DataProcessorSpec>();
    case DataTypeDemodTime: return make<DataProcessorTime>();
    case DataTypeDc: return make<DataProcessorDc>();
    case DataTypeCenterLine: return make<DataProcessorGaps>();
    case DataTypeSmax: return makeByControl<DataProcessorSmax, DataProcessorSmaxSpeedControled>(definition);
    case DataTypeOctaveSpectrum: return make<DataProcessorOctave>();
    case DataTypeSoundLevel: return make<DataProcessorLevel>();
    case DataTypeEqSoundLevel: return make<DataProcessorEqLevel>();
    case DataTypeCepstrum: return make<DataProcessorCeps>();
    case DataTypeMorav: return make<DataProcessorMorav>();
    case DataTypePhaseShift: return make<DataProcessorPhaseShift>();
    case DataTypeRecord: return make<DataProcessorRecord>();
    case DataTypeUltrasound: return make<DataProcessorUltrasound>();
    case DataTypeFilteredOrbit: return make<DataProcessorFOrbit>();
    default: return nullptr;
    }
}

std::unique_ptr<DataProcessor> CreateDataProcessor(k6200::DataBuffer* buffer, int32_t& status,
    std::vector<std::wstring>& errors, std::vector<std::wstring>& warnings)
{
    status = ProcessorNotProcessed;
    if (buffer == nullptr) {
        DataProcessor::addSourceError(errors, L"null buffer", L"MeasEngine", 492);
        return nullptr;
    }
    std::unique_ptr<DataProcessor> processor;
    try {
        processor = makeProcessorKind(buffer->nodeParams());
    } catch (const std::bad_alloc&) {
        status = ProcessorUnknownType;
        errors.push_back(MessagesTexts.UnknownDataType);
        return nullptr;
    }
    if (processor == nullptr) {
        return nullptr;
    }
    if (!processor->Init(buffer, status, errors, warnings)) {
        return nullptr;
    }
    return processor;
}
