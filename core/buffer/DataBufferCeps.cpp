#include "core/buffer/DataBufferCeps.h"

#include "core/buffer/ArrayCapacity.h"
#include "core/buffer/ArrayIo.h"

namespace k6200 {

void DataBufferCeps::resize(uint32_t n)
{
    if (growArrays(capacity, n, values)) {
        arrays = { values.data() };
    }
}

uint32_t DataBufferCeps::writeData(Stream& stream)
{
    const uint32_t n = presentedLength();
    if (n > capacity || !writeDoubleArray(stream, values.data(), n)) {
        return 0;
    }
    return getDataSize(n);
}

bool DataBufferCeps::readStoredData(uint32_t i)
{
    const ResultEntry& entry = index.at(i);
    Stream& stream = file.stream();
    if (stream.seek(static_cast<int64_t>(entry.dataPosition))) {
        readDoubleArray(stream, values.data(), entry.header.dataLength);
    }
    return true;
}

void DataBufferCeps::updateDerived()
{
    arrayExtremes(values.data(), std::min(presentedLength(), capacity), minimum, maximum);
}

} // namespace k6200
