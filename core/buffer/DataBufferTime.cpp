/*
 * Keeps a waveform as two parallel arrays, samples and flags, and moves it to and from result
 * files and the older layout. In a file all samples come first and all flags after them, while the
 * older layout interleaves them record by record. resize has to provide the room before a result
 * is read in, and updateDerived then works out the extremes.
 */
#include "core/buffer/DataBufferTime.h"

#include "core/buffer/old/DataBufferOldArray.h"

#include "core/buffer/ArrayCapacity.h"
#include "core/buffer/ArrayIo.h"

namespace k6200 {

void DataBufferTime::resize(uint32_t n)
{
    // Growing can move the vectors' storage, so the pointers registered with the base are renewed
    // whenever growArrays returns true.
    if (growArrays(capacity, n, samples, flags)) {
        setArrays({ samples.data() }, { flags.data() });
    }
}

uint32_t DataBufferTime::writeData(Stream& stream)
{
    const uint32_t n = presentedLength();
    // A length beyond the arrays is refused before a byte is written.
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
        // The flags follow the samples directly, so this read goes on where the last one ended,
        // without a seek.
        readByteArray(stream, flags.data(), n);
    }
    return true;
}

void DataBufferTime::updateDerived()
{
    arrayExtremes(samples.data(), std::min(presentedLength(), capacity), minimum, maximum);
}

bool DataBufferTime::exportToOld(DataBufferOld& old)
{
    auto* layout = dynamic_cast<DataBufferOldTime*>(&old);
    if (layout == nullptr) {
        return false;
    }
    const uint32_t n = std::min(presentedLength(), capacity);
    // The area must exist before setRecord writes into it.
    layout->resize(n);
    for (uint32_t i = 0; i < n; ++i) {
        layout->setRecord(i, flags[i], samples[i]);
    }
    return true;
}

bool DataBufferTime::importFromOld(const DataBufferOld& old)
{
    const auto* layout = dynamic_cast<const DataBufferOldTime*>(&old);
    if (layout == nullptr) {
        return false;
    }
    const uint32_t n = takeOldCount(old);
    for (uint32_t i = 0; i < n; ++i) {
        flags[i] = layout->flag(i);
        samples[i] = layout->sample(i);
    }
    return true;
}

} // namespace k6200
