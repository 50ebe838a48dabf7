#pragma once

// Measurement nodes with their result buffers, filled the way a data processor fills them, for
// the tests of the online link.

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
    *buffer.arrays[0] = value;
    buffer.storeResult(resultHeader(buffer, time, 1, status), true);
}

// The buffer's new result: a spectrum of equal lines with phases 0.
inline void storeSpectrum(k6200::DataBuffer& buffer, FILETIME time, uint32_t lines, double level, uint32_t status = 0)
{
    std::lock_guard guard(buffer);
    buffer.resize(lines);
    for (uint32_t i = 0; i < lines; ++i) {
        buffer.arrays[0][i] = level;
        buffer.arrays[1][i] = 0.0;
    }
    buffer.storeResult(resultHeader(buffer, time, lines, status), true);
}

} // namespace online_test
