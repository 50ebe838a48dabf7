#include "signal/processor/ProcessorFactory.h"

#include <new>

#include "core/buffer/DataBuffer.h"
#include "core/measure/MeasParams.h"
#include "signal/processor/DataProcessorDc.h"
#include "signal/processor/DataProcessorSpec.h"
#include "signal/processor/DataProcessorSpeed.h"
#include "signal/processor/DataProcessorTime.h"
#include "signal/processor/DataProcessorWideband.h"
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
    case DataTypeSpec: return definition.isZoomSpectrum() ? make<DataProcessorSpecZoom>() : make<DataProcessorSpec>();
    case DataTypeSpeed: return make<DataProcessorSpeed>();
    case DataTypeDemodWideband: return make<DataProcessorWideband>();
    case DataTypeDemodSpec: return make<DataProcessorSpec>();
    case DataTypeDemodTime: return make<DataProcessorTime>();
    case DataTypeDc: return make<DataProcessorDc>();
    case DataTypeCenterLine: return make<DataProcessorGaps>();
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
