/*
 * Helpers that build measurement nodes and fill their buffers with results for tests, without a
 * real acquisition.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "core/buffer/DataBuffer.h"
#include "core/project/ProjectAnalyser.h"
#include "core/project/tests/ProjectTrees.h"
#include "core/result/ResultHeader.h"

namespace analyser_test {

// Gives a buffer a current result of time t (seconds on from a fixed day), as a processor does.
inline void giveResult(k6200::DataBuffer& buffer, int64_t t, bool save = true)
{
    ResultHeader header;
    header.nodeId = buffer.getNode()->id;
    // Results given with t 5 and t 8 lie three seconds apart, so tests choose the order of results
    // through t.
    header.timeStamp = fileTimeFromTicks(133'000'000'000'000'000 + t * kFileTimeTicksPerSecond);
    header.acquisitionTime = header.timeStamp;
    header.dataLength = static_cast<uint32_t>(buffer.nodeParams().getDataLength());
    buffer.resize(header.dataLength);
    // storeResult is called with the buffer locked; the guard holds until the function returns.
    std::lock_guard guard(buffer);
    buffer.storeResult(header, save);
}

inline std::unique_ptr<k6200::TreeNode> measurementOf(
    uint32_t id, uint32_t parent, std::string_view name, k6200::DataType type, uint8_t inRoute = 1)
{
    auto node = k6200::project_test::makeMeasurement(id, parent, name, 0, inRoute);
    // Replaces the parameters as a whole, so nothing of those makeMeasurement set remains.
    node->content.measurement()->params = k6200::MeasParams(type);
    return node;
}

} // namespace analyser_test
