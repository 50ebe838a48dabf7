/*
 * Stores a variable-length array of doubles, sized by resize, and copies it to and from streams
 * and the old layout. Stored results carry only the values, so updateDerived has to recompute the
 * extremes after a load.
 */
#include "core/buffer/DataBufferCeps.h"

#include "core/buffer/old/DataBufferOldArray.h"

#include "core/buffer/ArrayCapacity.h"
#include "core/buffer/ArrayIo.h"

namespace k6200 {

void DataBufferCeps::resize(uint32_t n)
{
    // When growArrays reports growth, the vector may have moved its storage, so the base class is
    // given the new pointer.
    if (growArrays(capacity, n, values)) {
        setArrays({ values.data() });
    }
}

uint32_t DataBufferCeps::writeData(Stream& stream)
{
    const uint32_t n = presentedLength();
    // A length beyond the capacity would read past the array, so nothing is written and 0 is
    // returned.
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

bool DataBufferCeps::exportToOld(DataBufferOld& old)
{
    auto* layout = dynamic_cast<DataBufferOldCeps*>(&old);
    if (layout == nullptr) {
        return false;
    }
    const uint32_t n = std::min(presentedLength(), capacity);
    layout->resize(n);
    for (uint32_t i = 0; i < n; ++i) {
        layout->setValue(i, values[i]);
    }
    return true;
}

bool DataBufferCeps::importFromOld(const DataBufferOld& old)
{
    const auto* layout = dynamic_cast<const DataBufferOldCeps*>(&old);
    if (layout == nullptr) {
        return false;
    }
    const uint32_t n = takeOldCount(old);
    for (uint32_t i = 0; i < n; ++i) {
        values[i] = layout->value(i);
    }
    return true;
}

} // namespace k6200
