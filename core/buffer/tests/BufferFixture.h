#pragma once

// A measurement node of a chosen type with its result buffer, and the project's data folder in a
// temporary folder.

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/buffer/DataBuffer.h"
#include "core/project/TreeNode.h"
#include "core/stream/Stream.h"
#include "platform/FsPath.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

namespace buffer_testing {

inline constexpr uint32_t kNodeId = 12;

inline FILETIME stamp(int64_t seconds)
{
    return fileTimeFromTicks(133'000'000'000'000'000 + seconds * 10'000'000);
}

inline void makeMeasurementNode(k6200::TreeNode& node, k6200::DataType type, uint32_t id = kNodeId)
{
    node.initDefaultMeasurement();
    node.id = id;
    node.content.measurement()->params = k6200::MeasParams(type);
}

// The header a data processor hands over with a result.
inline ResultHeader processorHeader(const k6200::DataBuffer& buffer, int64_t seconds, uint32_t status = 0)
{
    ResultHeader header;
    header.nodeId = buffer.getNode()->id;
    header.timeStamp = stamp(seconds);
    header.acquisitionTime = header.timeStamp;
    header.speed = 25.0 + static_cast<double>(seconds);
    header.speedUnit = 13;
    header.dataLength = static_cast<uint32_t>(buffer.nodeParams().getDataLength());
    header.status = status;
    header.linearFlag = 1;
    header.averages = 1;
    return header;
}

struct FolderFixture {
    testing_support::TempDir temp;
    std::wstring folder = platform::widePath(temp.path());

    std::filesystem::path dataFile(uint32_t id = kNodeId) const
    {
        return temp.path() / fmt::format("Data_{:05d}.bin", id);
    }
};

} // namespace buffer_testing

namespace buffer_testing {

// The data section the buffer writes for its presented result.
inline std::vector<uint8_t> dataSection(k6200::DataBuffer& buffer)
{
    std::vector<uint8_t> bytes(buffer.getDataSize(buffer.currentHeader->dataLength) + 64);
    k6200::StreamMem stream;
    stream.attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
    const uint32_t written = buffer.writeData(stream);
    bytes.resize(static_cast<size_t>(stream.tell()));
    EXPECT_EQ(written, bytes.size());
    return bytes;
}

} // namespace buffer_testing
