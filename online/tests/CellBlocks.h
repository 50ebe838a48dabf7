#pragma once

// What a reader process sees of an online cell: its four shared-memory blocks, read under the
// cell's group mutex, as the monitoring server reads them.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "online/cell/OnlineCell.h"
#include "platform/NamedMutex.h"
#include "platform/SharedMemoryBlock.h"

namespace online_test {

inline int32_t int32At(const uint8_t* bytes)
{
    int32_t value = 0;
    std::memcpy(&value, bytes, 4);
    return value;
}

// The used bytes of a block; empty when it cannot be opened or read.
inline std::vector<uint8_t> usedBytes(const std::string& id)
{
    platform::SharedMemoryBlock block(id);
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max(block.capacity(), 0)));
    int32_t length = static_cast<int32_t>(bytes.size());
    if (!block.open(platform::SharedMemoryBlock::Read) || !block.read(bytes.data(), length)) {
        return {};
    }
    bytes.resize(static_cast<size_t>(length));
    return bytes;
}

struct CellBlocks {
    std::vector<uint8_t> status;
    std::vector<uint8_t> params;
    std::vector<uint8_t> head;
    std::vector<uint8_t> data;
};

inline CellBlocks readCell(const std::string& name)
{
    platform::NamedMutex group(k6200::OnlineCell::groupMutexName(name));
    group.lock();
    CellBlocks cell { usedBytes(k6200::OnlineCell::blockId(name, "STATUS")),
        usedBytes(k6200::OnlineCell::blockId(name, "PARAM")), usedBytes(k6200::OnlineCell::blockId(name, "HEAD")),
        usedBytes(k6200::OnlineCell::blockId(name, "DATA")) };
    group.unlock();
    return cell;
}

} // namespace online_test
