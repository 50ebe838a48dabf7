#pragma once

// Writes result files record by record for the file and index tests: spectra of a few lines whose
// values tell the records apart, and single-value results.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "core/result/ResultFile.h"
#include "core/stream/Stream.h"

namespace result_testing {

inline constexpr uint32_t kNodeId = 7;
inline constexpr uint32_t kLines = 4;

inline FILETIME stamp(int64_t seconds) { return fileTimeFromTicks(133'000'000'000'000'000 + seconds * 10'000'000); }

// The header a spectrum processor hands over: no follows bytes, the data size of its lines.
inline ResultHeader spectrumHeader(FILETIME time, uint32_t nodeId = kNodeId)
{
    ResultHeader header;
    header.nodeId = nodeId;
    header.timeStamp = time;
    header.acquisitionTime = time;
    header.speedUnit = 13;
    header.dataLength = kLines;
    header.dataSize = 16 * kLines;
    header.linearFlag = 1;
    return header;
}

// Amplitudes then phases, each value derived from the record's tag.
inline std::vector<double> spectrumValues(double tag)
{
    std::vector<double> values;
    for (uint32_t i = 0; i < 2 * kLines; ++i) {
        values.push_back(tag * 100.0 + i);
    }
    return values;
}

inline ResultDataWriter doublesWriter(std::vector<double> values)
{
    return [values](k6200::Stream& stream) -> uint32_t {
        for (double v : values) {
            if (!stream.writeDouble(v)) {
                return 0;
            }
        }
        return static_cast<uint32_t>(8 * values.size());
    };
}

inline std::vector<double> readDoubles(k6200::Stream& stream, uint64_t position, uint32_t count)
{
    std::vector<double> values(count);
    if (!stream.seek(static_cast<int64_t>(position))) {
        return {};
    }
    for (double& v : values) {
        if (!stream.readDouble(v)) {
            return {};
        }
    }
    return values;
}

} // namespace result_testing
