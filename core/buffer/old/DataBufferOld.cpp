#include "core/buffer/old/DataBufferOld.h"

#include <bit>

#include "core/buffer/old/DataBufferOldArray.h"
#include "core/buffer/old/DataBufferOldFixed.h"
#include "core/measure/DataType.h"
#include "core/stream/Stream.h"

namespace k6200 {

bool DataBufferOld::readFrom(Stream& stream)
{
    uint32_t bytes = getByteSize();
    return bytes == 0 || stream.read(getData(), bytes);
}

double DataBufferOld::doubleAt(uint32_t offset) const
{
    const uint8_t* bytes = getData() + offset;
    uint64_t raw = 0;
    for (int i = 0; i < 8; ++i) {
        raw |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    }
    return std::bit_cast<double>(raw);
}

void DataBufferOld::setDoubleAt(uint32_t offset, double value)
{
    uint8_t* bytes = getData() + offset;
    const auto raw = std::bit_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<uint8_t>(raw >> (8 * i));
    }
}

std::unique_ptr<DataBufferOld> createOldDataBuffer(uint32_t dataType)
{
    switch (dataType) {
    case DataTypeWideband:
    case DataTypeSpeed:
    case DataTypeDemodWideband:
    case DataTypeDc:
    case DataTypeSmax:
    case DataTypeSoundLevel:
    case DataTypeEqSoundLevel:
        return std::make_unique<DataBufferOldStatic>();
    case DataTypeTime:
    case DataTypeDemodTime:
        return std::make_unique<DataBufferOldTime>();
    case DataTypeOrbit:
        return std::make_unique<DataBufferOldOrbit>();
    case DataTypeSpec:
    case DataTypeDemodSpec:
        return std::make_unique<DataBufferOldSpec>();
    case DataTypeZelt:
        return std::make_unique<DataBufferOldZelt>();
    case DataTypeOrda:
        return std::make_unique<DataBufferOldOrda>();
    case DataTypeAps:
        return std::make_unique<DataBufferOldAps>();
    case DataTypeFresp:
        return std::make_unique<DataBufferOldFresp>();
    case DataTypeCenterLine:
        return std::make_unique<DataBufferOldGaps>();
    case DataTypeBinaryInput:
        return std::make_unique<DataBufferOldBinary>();
    case DataTypeOctaveSpectrum:
        return std::make_unique<DataBufferOldOctave>();
    case DataTypeCepstrum:
        return std::make_unique<DataBufferOldCeps>();
    case DataTypeMorav:
        return std::make_unique<DataBufferOldMorav>();
    case DataTypePhaseShift:
        return std::make_unique<DataBufferOldPhaseShift>();
    case DataTypeUltrasound:
        return std::make_unique<DataBufferOldStatic2>();
    case DataTypeFilteredOrbit:
        return std::make_unique<DataBufferOldFOrbit>();
    default:
        return nullptr;
    }
}

} // namespace k6200
