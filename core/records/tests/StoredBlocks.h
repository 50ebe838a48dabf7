#pragma once

// Builds the bytes of a record's "data" blocks from their layout, for tests that must not trust
// the record writer: frames of 8 sub-samples, a 3-byte little-endian count per enabled channel in
// slot order, one pulse byte per frame, and the 16-byte head behind the frames (or in front).

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace testing_support {

struct StoredLayout {
    int32_t frames = 4;
    std::array<bool, 4> acOn { true, false, false, false };
    std::array<int32_t, 4> slots { 0, 1, 2, 3 };
    bool headFirst = false;
};

// Sample count of channel c at sample i of the block.
using SampleCounts = std::function<int32_t(int channel, int sample)>;

inline std::vector<uint8_t> storedHead(uint8_t counter, const std::array<int16_t, 4>& dcWords)
{
    std::vector<uint8_t> head { 'O', 'r', 'v', counter, 0, 0, 0 };
    for (int16_t word : dcWords) {
        head.push_back(static_cast<uint8_t>(static_cast<uint16_t>(word) >> 8));
        head.push_back(static_cast<uint8_t>(word));
    }
    uint8_t check = 0;
    for (uint8_t byte : head) {
        check ^= byte;
    }
    head.push_back(check);
    return head;
}

// pulseSamples: the samples of the block that carry a tacho pulse.
inline std::vector<uint8_t> storedBlock(const StoredLayout& layout, uint8_t counter, const SampleCounts& counts,
    const std::vector<int>& pulseSamples = {}, const std::array<int16_t, 4>& dcWords = {})
{
    std::vector<uint8_t> frames;
    for (int frame = 0; frame < layout.frames; ++frame) {
        uint8_t pulses = 0;
        for (int sub = 0; sub < 8; ++sub) {
            const int sample = frame * 8 + sub;
            for (int32_t channel : layout.slots) {
                if (!layout.acOn[channel]) {
                    continue;
                }
                const auto value = static_cast<uint32_t>(counts(channel, sample));
                frames.push_back(static_cast<uint8_t>(value));
                frames.push_back(static_cast<uint8_t>(value >> 8));
                frames.push_back(static_cast<uint8_t>(value >> 16));
            }
            for (int pulse : pulseSamples) {
                if (pulse == sample) {
                    pulses |= static_cast<uint8_t>(1 << sub);
                }
            }
        }
        frames.push_back(pulses);
    }
    std::vector<uint8_t> head = storedHead(counter, dcWords);
    std::vector<uint8_t> block = layout.headFirst ? head : frames;
    const std::vector<uint8_t>& rest = layout.headFirst ? frames : head;
    block.insert(block.end(), rest.begin(), rest.end());
    return block;
}

} // namespace testing_support
