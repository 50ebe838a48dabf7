#include "core/result/ReferenceSpectrum.h"

#include <algorithm>

#include "core/stream/Stream.h"

namespace k6200 {

void ReferenceSpectrum::clear()
{
    data = std::vector<double>();
    minimum = clearedMinimum;
    maximum = clearedMaximum;
}

bool ReferenceSpectrum::readData(Stream& stream)
{
    const uint32_t n = header.dataLength;
    if (n == 0) {
        return true;
    }
    // A damaged header may promise more values than the file holds: check before allocating.
    const uint64_t byteCount = uint64_t { 8 } * n;
    const int64_t position = stream.tell();
    const int64_t length = stream.length();
    if (position < 0 || length < position || byteCount > static_cast<uint64_t>(length - position)
        || byteCount > UINT32_MAX) {
        return false;
    }
    std::vector<uint8_t> bytes(byteCount);
    if (!stream.read(bytes.data(), static_cast<uint32_t>(byteCount))) {
        return false;
    }
    // One read from the file, then the little-endian values from memory.
    StreamMem values;
    values.attach(bytes.data(), static_cast<uint32_t>(byteCount));
    data.resize(n);
    for (double& value : data) {
        values.readDouble(value);
    }
    const auto [low, high] = std::minmax_element(data.begin(), data.end());
    minimum = *low;
    maximum = *high;
    return true;
}

} // namespace k6200
