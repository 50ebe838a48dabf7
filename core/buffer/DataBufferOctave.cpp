/*
 * Keeps octave levels in one block and moves it between memory, the result file and the old
 * layout. The stream methods treat the overall values and the bands as one run of doubles, while
 * two pointers into the block give access by part. Those pointers are null until resize has grown
 * the block, so resize has to come before any reading.
 */
#include "core/buffer/DataBufferOctave.h"

#include "core/buffer/old/DataBufferOldArray.h"

#include "core/buffer/ArrayCapacity.h"
#include "core/buffer/ArrayIo.h"
#include "core/buffer/DecibelLevel.h"

namespace k6200 {

void DataBufferOctave::resize(uint32_t n)
{
    // The growth check counts the whole block but capacity counts bands only: 30 bands mean 33
    // values.
    uint32_t values = capacity + overallCount;
    if (growArrays(values, n + overallCount, block)) {
        capacity = n;
        // Growing can move the vector's storage, so both pointers are taken afresh.
        overall = block.data();
        bands = block.data() + overallCount;
        setArrays({ block.data() });
    }
}

uint32_t DataBufferOctave::writeData(Stream& stream)
{
    const uint32_t n = presentedLength();
    if (block.empty() || n > capacity || !writeDoubleArray(stream, block.data(), n + overallCount)) {
        return 0;
    }
    return getDataSize(n);
}

bool DataBufferOctave::readStoredData(uint32_t i)
{
    const ResultEntry& entry = index.at(i);
    Stream& stream = file.stream();
    const uint32_t count = entry.header.dataLength + overallCount;
    if (!stream.seek(static_cast<int64_t>(entry.dataPosition))) {
        return true;
    }
    readDoubleArray(stream, block.data(), count);
    if (levelsInDecibels(entry.header)) {
        // The overall values are converted as well, with the parameters stored with this entry
        // rather than the current ones.
        for (uint32_t v = 0; v < count; ++v) {
            block[v] = linearLevel(block[v], entry.params());
        }
    }
    return true;
}

void DataBufferOctave::copyViewSettings(const DataBuffer& other)
{
    if (other.dataType() != dataType()) {
        return;
    }
    DataBuffer::copyViewSettings(other);
    const auto& octave = static_cast<const DataBufferOctave&>(other);
    graphReal = octave.graphReal;
    graphWord = octave.graphWord;
}

bool DataBufferOctave::exportToOld(DataBufferOld& old)
{
    auto* layout = dynamic_cast<DataBufferOldOctave*>(&old);
    if (layout == nullptr || block.empty()) {
        return false;
    }
    const uint32_t n = std::min(presentedLength(), capacity);
    layout->resize(n);
    for (uint32_t k = 0; k < overallCount; ++k) {
        layout->setOverall(k, overall[k]);
    }
    for (uint32_t i = 0; i < n; ++i) {
        layout->setBand(i, bands[i]);
    }
    return true;
}

bool DataBufferOctave::importFromOld(const DataBufferOld& old)
{
    const auto* layout = dynamic_cast<const DataBufferOldOctave*>(&old);
    if (layout == nullptr) {
        return false;
    }
    const uint32_t n = takeOldCount(old);
    // Without a block there is nowhere to copy to, and the import still counts as done.
    if (block.empty()) {
        return true;
    }
    for (uint32_t k = 0; k < overallCount; ++k) {
        overall[k] = layout->overall(k);
    }
    for (uint32_t i = 0; i < n; ++i) {
        bands[i] = layout->band(i);
    }
    return true;
}

} // namespace k6200
