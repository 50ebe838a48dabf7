/*
 * Keeps an envelope as three parallel arrays: lower curve, upper curve and flags. A result file
 * holds them as three blocks in that order, while the older layout packs one minimum, maximum and
 * flag per record. The arrays share one capacity, set by resize, and the overall extremes are
 * drawn from both curves.
 */
#include "core/buffer/DataBufferZelt.h"

#include "core/buffer/old/DataBufferOldArray.h"

#include "core/buffer/ArrayCapacity.h"
#include "core/buffer/ArrayIo.h"

namespace k6200 {

void DataBufferZelt::resize(uint32_t n)
{
    if (growArrays(capacity, n, minimumCurve, maximumCurve, flags)) {
        // Registered again after growth, because the vectors' storage may have moved; the minimum
        // curve is array 0, the maximum curve array 1.
        setArrays({ minimumCurve.data(), maximumCurve.data() }, { flags.data() });
    }
}

uint32_t DataBufferZelt::writeData(Stream& stream)
{
    const uint32_t n = presentedLength();
    // The length is tested before the first write. 100 steps then give 800 + 800 + 100 = 1700
    // bytes, as getDataSize says.
    if (n > capacity || !writeDoubleArray(stream, minimumCurve.data(), n)
        || !writeDoubleArray(stream, maximumCurve.data(), n) || !writeByteArray(stream, flags.data(), n)) {
        return 0;
    }
    return getDataSize(n);
}

bool DataBufferZelt::readStoredData(uint32_t i)
{
    const ResultEntry& entry = index.at(i);
    Stream& stream = file.stream();
    const uint32_t n = entry.header.dataLength;
    // The blocks are read back to back after a single seek, so their order must match writeData; a
    // failed read skips those after it.
    if (stream.seek(static_cast<int64_t>(entry.dataPosition)) && readDoubleArray(stream, minimumCurve.data(), n)
        && readDoubleArray(stream, maximumCurve.data(), n)) {
        readByteArray(stream, flags.data(), n);
    }
    return true;
}

void DataBufferZelt::updateDerived()
{
    const uint32_t n = std::min(presentedLength(), capacity);
    // Takes the half of each scan that is not wanted. Curves {-3, -1} and {2, 5} give minimum -3
    // and maximum 5, while -1 and then 2 land here.
    double unused = 0.0;
    arrayExtremes(minimumCurve.data(), n, minimum, unused);
    arrayExtremes(maximumCurve.data(), n, unused, maximum);
}

bool DataBufferZelt::exportToOld(DataBufferOld& old)
{
    auto* layout = dynamic_cast<DataBufferOldZelt*>(&old);
    if (layout == nullptr) {
        return false;
    }
    const uint32_t n = std::min(presentedLength(), capacity);
    layout->resize(n);
    for (uint32_t i = 0; i < n; ++i) {
        // The flag comes last in this layout, unlike the time layout, where it leads the record.
        layout->setRecord(i, minimumCurve[i], maximumCurve[i], flags[i]);
    }
    return true;
}

bool DataBufferZelt::importFromOld(const DataBufferOld& old)
{
    const auto* layout = dynamic_cast<const DataBufferOldZelt*>(&old);
    if (layout == nullptr) {
        return false;
    }
    const uint32_t n = takeOldCount(old);
    for (uint32_t i = 0; i < n; ++i) {
        minimumCurve[i] = layout->minimum(i);
        maximumCurve[i] = layout->maximum(i);
        flags[i] = layout->flag(i);
    }
    return true;
}

} // namespace k6200
