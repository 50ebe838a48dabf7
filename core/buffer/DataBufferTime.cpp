#include "core/buffer/DataBufferTime.h"

#include "core/buffer/ArrayCapacity.h"
#include "core/buffer/ArrayIo.h"

namespace k6200 {

void DataBufferTime::resize(uint32_t n)
{
    if (growArrays(capacity, n, samples, flags)) {
        arrays = { samples.data() };
        byteArrays = { flags.data() };
    }
}

uint32_t DataBufferTime::writeData(Stream& stream)
{
    const uint32_t n = presentedLength();
    if (n > capacity || !writeDoubleArray(stream, samples.data(), n) || !writeByteArray(stream, flags.data(), n)) {
        return 0;
    }
    return getDataSize(n);
}

bool DataBufferTime::readStoredData(uint32_t i)
{
    const ResultEntry& entry = index.at(i);
    Stream& stream = file.stream();
    const uint32_t n = entry.header.dataLength;
    if (stream.seek(static_cast<int64_t>(entry.dataPosition)) && readDoubleArray(stream, samples.data(), n)) {
        readByteArray(stream, flags.data(), n);
    }
    return true;
}

void DataBufferTime::updateDerived()
{
    arrayExtremes(samples.data(), std::min(presentedLength(), capacity), minimum, maximum);
}

} // namespace k6200
