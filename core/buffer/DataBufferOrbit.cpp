/*
 * Holds the samples of two probes and derives the shaft's X and Y from them. Only A, B and the
 * flags travel to the result file and the old layout. After a read or an import, X, Y and the
 * extremes are therefore stale until updateDerived has run.
 */
#include "core/buffer/DataBufferOrbit.h"

#include "core/buffer/old/DataBufferOldArray.h"

#include "core/buffer/ArrayCapacity.h"
#include "core/buffer/ArrayIo.h"
#include "core/util/ProbePair.h"

namespace k6200 {

void DataBufferOrbit::resize(uint32_t n)
{
    if (growArrays(capacity, n, a, b, x, y, flags)) {
        setArrays({ a.data(), b.data() }, { flags.data() });
    }
}

uint32_t DataBufferOrbit::writeData(Stream& stream)
{
    const uint32_t n = presentedLength();
    // readStoredData relies on this order of A, B, flags. The chain stops at the first failure. A
    // sample takes 8 + 8 + 1 bytes, so 1000 samples give 17000.
    if (n > capacity || !writeDoubleArray(stream, a.data(), n) || !writeDoubleArray(stream, b.data(), n)
        || !writeByteArray(stream, flags.data(), n)) {
        return 0;
    }
    return getDataSize(n);
}

bool DataBufferOrbit::readStoredData(uint32_t i)
{
    const ResultEntry& entry = index.at(i);
    Stream& stream = file.stream();
    const uint32_t n = entry.header.dataLength;
    // A failed seek or read skips the remaining arrays, which keep their earlier contents, and the
    // method still returns true.
    if (stream.seek(static_cast<int64_t>(entry.dataPosition)) && readDoubleArray(stream, a.data(), n)
        && readDoubleArray(stream, b.data(), n)) {
        readByteArray(stream, flags.data(), n);
    }
    return true;
}

void DataBufferOrbit::updateDerived()
{
    const uint32_t n = std::min(presentedLength(), capacity);
    ProbePair probes;
    probes.setAngles(currentSensors->ac[0].angle, currentSensors->ac[1].angle);
    for (uint32_t i = 0; i < n; ++i) {
        probes.toXY(a[i], b[i], x[i], y[i]);
    }
    minimum = 0.0;
    maximum = 0.0;
    bool first = true;
    for (const std::vector<double>* curve : { &a, &b, &x, &y }) {
        double low = 0.0;
        double high = 0.0;
        arrayExtremes(curve->data(), n, low, high);
        // The first curve sets both limits outright. Merging it with the initial 0 would give
        // curves running from 2 to 5 a minimum of 0 instead of 2.
        minimum = first ? low : std::min(minimum, low);
        maximum = first ? high : std::max(maximum, high);
        first = false;
    }
}

bool DataBufferOrbit::exportToOld(DataBufferOld& old)
{
    auto* layout = dynamic_cast<DataBufferOldOrbit*>(&old);
    if (layout == nullptr) {
        return false;
    }
    const uint32_t n = std::min(presentedLength(), capacity);
    layout->resize(n);
    for (uint32_t i = 0; i < n; ++i) {
        layout->setRecord(i, flags[i], a[i], b[i]);
    }
    return true;
}

bool DataBufferOrbit::importFromOld(const DataBufferOld& old)
{
    const auto* layout = dynamic_cast<const DataBufferOldOrbit*>(&old);
    if (layout == nullptr) {
        return false;
    }
    const uint32_t n = takeOldCount(old);
    for (uint32_t i = 0; i < n; ++i) {
        flags[i] = layout->flag(i);
        a[i] = layout->a(i);
        b[i] = layout->b(i);
    }
    return true;
}

} // namespace k6200
