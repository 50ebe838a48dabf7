#pragma once

// A record folder on disc for player tests: "header" through the header writer, "data" and
// "preview" built byte by byte from their layouts.

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/records/ProjectRecorder.h"
#include "core/records/RecordFolder.h"
#include "core/records/RecordStreams.h"
#include "core/records/RecorderHeader.h"
#include "core/records/tests/StoredBlocks.h"
#include "testing/GoldenBytes.h"
#include "testing/TempDir.h"
#include "testing/WaitUntil.h"

namespace testing_support {

// Four frames (32 samples) per block at 256 samples per second: a block lasts 1,250,000 ticks.
inline k6200::RecorderHeader smallRecordHeader(const std::array<uint8_t, 4>& acEnable)
{
    k6200::RecorderHeader header;
    header.format.settings.samplingRate = 256;
    header.format.settings.acEnable = acEnable;
    header.format.framesPerBlock = 4;
    header.settings = header.format.settings;
    return header;
}

inline StoredLayout layoutOf(const k6200::RecorderHeader& header, bool headFirst = false)
{
    StoredLayout layout;
    layout.frames = static_cast<int32_t>(header.format.framesPerBlock);
    for (int c = 0; c < 4; ++c) {
        layout.acOn[c] = header.format.settings.acEnable[c] != 0;
        layout.slots[c] = static_cast<int32_t>(header.format.channelMap[c]);
    }
    layout.headFirst = headFirst;
    return layout;
}

inline void writeRecord(const std::filesystem::path& root, const std::wstring& name, const k6200::RecorderHeader& header,
    const std::vector<uint8_t>& data, const std::vector<uint8_t>& preview = {})
{
    std::filesystem::create_directories(root / name);
    ASSERT_EQ(k6200::writeHeaderFile(root.wstring(), name, header), 0);
    writeBytes(root / name / "data", data);
    writeBytes(root / name / "preview", preview);
}

// A record of the given number of blocks on the first two inputs whose samples rise with the
// block (again every tenth block) and the input, so that its preview shows a saw.
inline void writeSawRecord(const std::filesystem::path& root, const std::wstring& name, int blocks)
{
    const k6200::RecorderHeader header = smallRecordHeader({ 1, 1, 0, 0 });
    const StoredLayout layout = layoutOf(header);
    std::vector<uint8_t> data;
    for (int b = 0; b < blocks; ++b) {
        const std::vector<uint8_t> block = storedBlock(layout, static_cast<uint8_t>(b),
            [b](int channel, int sample) { return (b % 10) * 100 * (channel + 1) + sample; });
        data.insert(data.end(), block.begin(), block.end());
    }
    writeRecord(root, name, header, data);
}

// Waits (generously) for the preview reader and publishes what it made.
inline int32_t publishWhenDone(k6200::RecordStreams& streams)
{
    testing_support::waitUntil([&] { return !streams.isBusy(); });
    return streams.publish();
}

// Physical value of a count on an AC channel with the given sensitivity and scale factor 1.
inline double acValue(int32_t count, double sensitivity)
{
    return count * (6900.0 / 4194304.0) / sensitivity;
}

} // namespace testing_support
