#pragma once

// Reads a record of the emulated unit's first channel back and checks it sample for sample
// against the unit's known sequence.

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/records/RecordPlayer.h"
#include "testing/EmulatedUnit.h"

namespace engine_testing {

inline int32_t signed24(const uint8_t* bytes)
{
    const auto raw = static_cast<uint32_t>(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16));
    return static_cast<int32_t>(raw << 8) >> 8;
}

// The samples of the record, which must hold the first channel alone at the unit's rate and
// begin at a block of the unit; -1 after the first mismatch.
inline int64_t countUnitSequenceSamples(std::wstring_view root, std::wstring_view name)
{
    k6200::RecordPlayer player;
    if (!player.open(root, name, false)) {
        ADD_FAILURE() << "the record does not open";
        return -1;
    }
    const k6200::RecordFormat& format = player.getFormat();
    EXPECT_EQ(format.getSampleRate(), 65536u);
    if (!player.startReading(0)) {
        ADD_FAILURE() << "the record's data do not open";
        return -1;
    }
    std::vector<uint8_t> block(format.getBlockSize());
    const size_t head = player.isHeadFirst() ? 16 : 0;
    const uint32_t frames = format.framesPerBlock;
    if (block.size() != frames * (3 * 8 + 1) + 16) {
        ADD_FAILURE() << "one channel of 3 bytes per sample and the tacho byte per frame";
        return -1;
    }
    int64_t first = -1;
    int64_t samples = 0;
    while (player.readBlock(block.data(), static_cast<uint32_t>(block.size()))) {
        for (uint32_t frame = 0; frame < frames; ++frame) {
            for (uint32_t sub = 0; sub < 8; ++sub) {
                const int32_t value = signed24(&block[head + frame * 25 + sub * 3]);
                if (first < 0) {
                    // Find the unit's block where the recording began.
                    for (int64_t k = 0; k < 64 * 8192 && first < 0; k += 8192) {
                        first = testing_support::EmulatedUnit::sampleValue(0, uint64_t(k)) == value ? k : -1;
                    }
                    if (first < 0) {
                        ADD_FAILURE() << "the first stored sample does not begin a block of the unit";
                        return -1;
                    }
                }
                if (value != testing_support::EmulatedUnit::sampleValue(0, uint64_t(first + samples))) {
                    ADD_FAILURE() << "sample " << samples << " differs";
                    return -1;
                }
                ++samples;
            }
        }
        player.advance();
    }
    return samples;
}

} // namespace engine_testing
