#pragma once

// Measurement nodes with their result buffers, filled the way a data processor fills them, for
// the tests of the online link.

#include <algorithm>
#include <memory>
#include <mutex>

#include "core/buffer/DataBuffer.h"
#include "core/project/TreeNode.h"
#include "core/util/SystemTime.h"

namespace online_test {

struct Measurement {
    std::unique_ptr<k6200::TreeNode> node;
    std::unique_ptr<k6200::DataBuffer> buffer;
};

// An overall velocity (mm/s) for type 1; the type's defaults otherwise. key: the node's third link.
inline Measurement makeMeasurement(uint32_t id, k6200::DataType type, uint32_t key = 0, uint8_t channel = 0)
{
    Measurement m;
    m.node = std::make_unique<k6200::TreeNode>();
    m.node->initDefaultMeasurement();
    m.node->id = id;
    m.node->externalKey3 = key;
    auto& params = m.node->content.measurement()->params;
    params = k6200::MeasParams(type);
    params.setChannel1(&channel);
    if (type == k6200::DataTypeWideband) {
        const k6200::Unit velocity(k6200::UnitMetrePerSecond, k6200::PrefixMilli);
        params.setUnit(&velocity);
    }
    m.buffer = k6200::CreateDataBuffer(m.node.get());
    return m;
}

// A fixed day, plus seconds.
inline FILETIME at(double seconds)
{
    FILETIME day {};
    systemTimeToFileTime(makeSystemTime(2024, 3, 1), day);
    return fileTimeAddSeconds(seconds, day);
}

inline ResultHeader resultHeader(const k6200::DataBuffer& buffer, FILETIME time, uint32_t length, uint32_t status)
{
    ResultHeader header;
    header.nodeId = buffer.getNode()->id;
    header.timeStamp = time;
    header.acquisitionTime = time;
    header.dataLength = length;
    header.status = status;
    return header;
}

// The buffer's new result: one value (single-value kinds).
inline void storeValue(k6200::DataBuffer& buffer, FILETIME time, double value, uint32_t status = 0)
{
    std::lock_guard guard(buffer);
    *buffer.writableArray(0) = value;
    buffer.storeResult(resultHeader(buffer, time, 1, status), true);
}

// The buffer's new result of n values (array kinds): the first array at the level, the others
// (phases, second channels) and the flags at 0.
inline void storeArrays(k6200::DataBuffer& buffer, FILETIME time, uint32_t n, double level, uint32_t status = 0)
{
    std::lock_guard guard(buffer);
    buffer.resize(n);
    for (size_t a = 0; a < buffer.arrayCount(); ++a) {
        std::fill_n(buffer.writableArray(a), n, a == 0 ? level : 0.0);
    }
    for (uint8_t* flags : buffer.byteArrays()) {
        std::fill(flags, flags + n, 0);
    }
    buffer.storeResult(resultHeader(buffer, time, n, status), true);
}

} // namespace online_test
