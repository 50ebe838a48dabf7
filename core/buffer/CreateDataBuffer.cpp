#include "core/buffer/DataBufferAps.h"
#include "core/buffer/DataBufferBinary.h"
#include "core/buffer/DataBufferCeps.h"
#include "core/buffer/DataBufferFresp.h"
#include "core/buffer/DataBufferGaps.h"
#include "core/buffer/DataBufferMorav.h"
#include "core/buffer/DataBufferOctave.h"
#include "core/buffer/DataBufferOrbit.h"
#include "core/buffer/DataBufferOrders.h"
#include "core/buffer/DataBufferPhaseShift.h"
#include "core/buffer/DataBufferRecord.h"
#include "core/buffer/DataBufferSpec.h"
#include "core/buffer/DataBufferStatic.h"
#include "core/buffer/DataBufferTime.h"
#include "core/buffer/DataBufferUltrasound.h"
#include "core/buffer/DataBufferZelt.h"
#include "core/measure/MeasLimits.h"
#include "core/measure/MeasValidation.h"
#include "core/project/TreeNode.h"

namespace k6200 {

namespace {

std::unique_ptr<DataBuffer> makeKind(DataType type)
{
    switch (type) {
    case DataTypeWideband:
    case DataTypeSpeed:
    case DataTypeDemodWideband:
    case DataTypeDc:
    case DataTypeSmax:
    case DataTypeSoundLevel:
    case DataTypeEqSoundLevel:
    case DataTypeIrTemperature:
        return std::make_unique<DataBufferStatic>();
    case DataTypeTime:
    case DataTypeDemodTime:
        return std::make_unique<DataBufferTime>();
    case DataTypeOrbit:
        return std::make_unique<DataBufferOrbit>();
    case DataTypeSpec:
    case DataTypeDemodSpec:
        return std::make_unique<DataBufferSpec>();
    case DataTypeZelt:
        return std::make_unique<DataBufferZelt>();
    case DataTypeOrda:
        return std::make_unique<DataBufferOrda>();
    case DataTypeAps:
        return std::make_unique<DataBufferAps>();
    case DataTypeFresp:
        return std::make_unique<DataBufferFresp>();
    case DataTypeCenterLine:
        return std::make_unique<DataBufferGaps>();
    case DataTypeBinaryInput:
        return std::make_unique<DataBufferBinary>();
    case DataTypeOctaveSpectrum:
        return std::make_unique<DataBufferOctave>();
    case DataTypeCepstrum:
        return std::make_unique<DataBufferCeps>();
    case DataTypeMorav:
        return std::make_unique<DataBufferMorav>();
    case DataTypePhaseShift:
        return std::make_unique<DataBufferPhaseShift>();
    case DataTypeRecord:
        return std::make_unique<DataBufferRecord>();
    case DataTypeUltrasound:
        return std::make_unique<DataBufferUltrasound>();
    case DataTypeFilteredOrbit:
        return std::make_unique<DataBufferFOrbit>();
    default:
        return nullptr;
    }
}

} // namespace

std::unique_ptr<DataBuffer> CreateDataBuffer(TreeNode* node)
{
    if (node == nullptr || node->kind() != NodeMeasurement) {
        return nullptr;
    }
    // A buffer sizes its result from the definition at once; a definition whose result size is
    // out of the limits (damaged in its file) gets no buffer, as a type without results.
    const MeasParams& params = node->content.measurement()->params;
    if (!resultSizeWithinLimits(params, measLimits())) {
        return nullptr;
    }
    std::unique_ptr<DataBuffer> buffer = makeKind(params.dataType());
    if (buffer) {
        buffer->bind(node);
    }
    return buffer;
}

} // namespace k6200
