/*
 * Keeps a complex response per line with its coherence. Only the real part, imaginary part and
 * coherence are stored and exchanged with the old layout; amplitude, phase and the maximum are
 * computed by updateDerived, so that has to run after new parts arrive. The line count is chosen
 * in resize with the help of the band table, and the arrays must be sized there before data is
 * filled in.
 */
#include "core/buffer/DataBufferFresp.h"

#include "core/buffer/old/DataBufferOldArray.h"

#include <algorithm>

#include "core/buffer/ArrayCapacity.h"
#include "core/buffer/ArrayIo.h"
#include "core/util/BandTable.h"
#include "core/util/Polar.h"

namespace k6200 {

void DataBufferFresp::resize(uint32_t n)
{
    int32_t band = 0;
    int32_t rate = 0;
    // The table is asked for one line fewer than the arrays hold: n = 801 looks up 800 lines, and
    // a step of 800 then gives a lineCount of 801.
    findBandStep(static_cast<double>(n) - 1.0, &band, &rate);
    bandLines = static_cast<uint32_t>(band);
    bandRate = static_cast<uint32_t>(rate);
    // Above the band table the step's lines would not hold the result.
    lineCount = std::max(bandLines + 1, n);
    if (growArrays(
            capacity, lineCount, amplitude, phase, real, imaginary, coherence, processorLines[0], processorLines[1])) {
        // Starting from 0 makes growArrays size the sample arrays for the current bandRate,
        // separately from the capacity shared by the line arrays.
        uint32_t samples = 0;
        growArrays(samples, bandRate, processorSamples[0], processorSamples[1]);
        setArrays({ real.data(), imaginary.data(), coherence.data() });
    }
}

uint32_t DataBufferFresp::writeData(Stream& stream)
{
    const uint32_t n = presentedLength();
    // The three parts follow each other as whole blocks, not interleaved, and readStoredData
    // relies on this order. For n = 801 that is 24 * 801 = 19224 bytes.
    if (n > capacity || !writeDoubleArray(stream, real.data(), n) || !writeDoubleArray(stream, imaginary.data(), n)
        || !writeDoubleArray(stream, coherence.data(), n)) {
        return 0;
    }
    return getDataSize(n);
}

bool DataBufferFresp::readStoredData(uint32_t i)
{
    const ResultEntry& entry = index.at(i);
    Stream& stream = file.stream();
    const uint32_t n = entry.header.dataLength;
    if (stream.seek(static_cast<int64_t>(entry.dataPosition)) && readDoubleArray(stream, real.data(), n)
        && readDoubleArray(stream, imaginary.data(), n)) {
        readDoubleArray(stream, coherence.data(), n);
    }
    return true;
}

void DataBufferFresp::updateDerived()
{
    const uint32_t lines = std::min(lineCount, capacity);
    for (uint32_t i = 0; i < lines; ++i) {
        rectToPolar(real[i], imaginary[i], amplitude[i], phase[i]);
    }
    // On an empty range max_element returns the end iterator, which must not be dereferenced,
    // hence the 0.0.
    maximum = lines > 0 ? *std::max_element(amplitude.begin(), amplitude.begin() + lines) : 0.0;
    for (auto* work : { &processorLines[0], &processorLines[1], &processorSamples[0], &processorSamples[1] }) {
        std::fill(work->begin(), work->end(), 0.0);
    }
    scales.fill(1.0);
}

void DataBufferFresp::copyViewSettings(const DataBuffer& other)
{
    // Equal data types are what the static_cast below relies on; on a mismatch nothing is copied,
    // not even the base settings.
    if (other.dataType() != dataType()) {
        return;
    }
    DataBuffer::copyViewSettings(other);
    secondViewState = static_cast<const DataBufferFresp&>(other).secondViewState;
}

bool DataBufferFresp::exportToOld(DataBufferOld& old)
{
    auto* layout = dynamic_cast<DataBufferOldFresp*>(&old);
    if (layout == nullptr) {
        return false;
    }
    const uint32_t n = std::min(presentedLength(), capacity);
    layout->resize(n);
    for (uint32_t i = 0; i < n; ++i) {
        layout->setRecord(i, real[i], imaginary[i], coherence[i]);
    }
    return true;
}

bool DataBufferFresp::importFromOld(const DataBufferOld& old)
{
    const auto* layout = dynamic_cast<const DataBufferOldFresp*>(&old);
    if (layout == nullptr) {
        return false;
    }
    const uint32_t n = takeOldCount(old);
    for (uint32_t i = 0; i < n; ++i) {
        real[i] = layout->real(i);
        imaginary[i] = layout->imaginary(i);
        coherence[i] = layout->coherence(i);
    }
    return true;
}

} // namespace k6200
