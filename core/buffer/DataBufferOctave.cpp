#include "core/buffer/DataBufferOctave.h"

#include "core/buffer/ArrayCapacity.h"
#include "core/buffer/ArrayIo.h"
#include "core/buffer/DecibelLevel.h"

namespace k6200 {

void DataBufferOctave::resize(uint32_t n)
{
    uint32_t values = capacity + overallCount;
    if (growArrays(values, n + overallCount, block)) {
        capacity = n;
        overall = block.data();
        bands = block.data() + overallCount;
        arrays = { block.data() };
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
        for (uint32_t v = 0; v < count; ++v) {
            block[v] = linearLevel(block[v], entry.params);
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

} // namespace k6200
