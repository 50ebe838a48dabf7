#include "signal/filter/MarkerStreams.h"

#include "signal/filter/AntiAliasFir.h"

#include <algorithm>
#include <cstring>

MarkerDelayLine::MarkerDelayLine(const uint8_t* source, uint32_t blockLength, uint32_t delay)
    : source_(source)
    , blockLength_(blockLength)
    , delay_(delay)
    , buffer_(delay + blockLength, 0)
{
}

void MarkerDelayLine::shift()
{
    std::memmove(buffer_.data(), buffer_.data() + blockLength_, delay_);
    if (source_ != nullptr) {
        std::memcpy(buffer_.data() + delay_, source_, blockLength_);
    }
}

namespace {

// Whether one of 64 bytes is not zero, as eight words the compiler ORs in vectors.
bool anyMark(const uint8_t* bytes)
{
    uint64_t any = 0;
    for (int w = 0; w < 8; ++w) {
        uint64_t word = 0;
        std::memcpy(&word, bytes + 8 * w, sizeof(word));
        any |= word;
    }
    return any != 0;
}

} // namespace

MarkerDecimator::MarkerDecimator(const uint8_t* source, uint32_t inputLength, uint32_t outputLength, bool carryCollisions)
    : source_(source)
    , inputLength_(inputLength)
    , factor_(outputLength > 0 ? inputLength / outputLength : 0)
    , output_(outputLength, 0)
    , carryCollisions_(carryCollisions)
{
}

void MarkerDecimator::place(uint32_t index, uint8_t mark)
{
    // A pending mark is older than any mark that reaches its output sample, so it goes first.
    if (pending_ != 0 && pendingFrom_ <= index) {
        const uint8_t carried = pending_;
        pending_ = 0;
        output_[pendingFrom_] = carried;
    }
    if (output_[index] == 0) {
        output_[index] = mark;
        return;
    }
    collisionInBlock_ = true;
    collision_ = true;
    if (carryCollisions_ && pending_ == 0) {
        pending_ = mark;
        pendingFrom_ = index + 1;
    }
}

// Marks are rare: the input is scanned 64 bytes at a time for non-zero bytes, and each mark in a
// run that holds one is placed into its output sample unless an earlier mark holds it already.
void MarkerDecimator::decimate()
{
    collisionInBlock_ = false;
    std::fill(output_.begin(), output_.end(), 0);
    if (source_ == nullptr || factor_ == 0) {
        return;
    }
    const uint32_t used = std::min<uint32_t>(inputLength_, factor_ * static_cast<uint32_t>(output_.size()));
    constexpr uint32_t run = 64;
    for (uint32_t k = 0; k < used; k += run) {
        const uint32_t end = std::min(used, k + run);
        if (end - k == run && !anyMark(source_ + k)) {
            continue;
        }
        for (uint32_t i = k; i < end; ++i) {
            if (source_[i] != 0) {
                place(i / factor_, source_[i]);
            }
        }
    }
    if (pending_ != 0 && pendingFrom_ < output_.size()) {
        output_[pendingFrom_] = pending_;
        pending_ = 0;
    }
    // What is still pending waits for the first output sample of the next block.
    pendingFrom_ = 0;
}

void MarkerStreams::init(const uint8_t* triggerMarks, const uint8_t* tachoMarks, uint32_t blockLength)
{
    for (int s = 0; s < 2; ++s) {
        delayed_[s].clear();
        decimated_[s].clear();
    }
    sources_[0] = triggerMarks;
    sources_[1] = tachoMarks;
    blockLength_ = blockLength;
}

void MarkerStreams::streamsFor(const FilterStage& stage, const uint8_t*& trigger, const uint8_t*& tacho)
{
    // Each halving or doubling stage delays by half the anti-alias filter at its own input rate,
    // which is 2^k input samples of the raw block for the k-th stage.
    constexpr uint32_t halfFilter = AntiAliasFir::tapCount / 2;
    const uint32_t delay
        = halfFilter * ((1u << stage.decimationCount()) - 1) + halfFilter * ((1u << stage.interpolationCount()) - 1);
    const uint8_t* candidates[2] = { sources_[0], sources_[1] };
    if (delay > 0) {
        auto line = std::find_if(
            delayed_[0].begin(), delayed_[0].end(), [&](const auto& existing) { return existing->delay() == delay; });
        size_t index = static_cast<size_t>(line - delayed_[0].begin());
        if (line == delayed_[0].end()) {
            for (int s = 0; s < 2; ++s) {
                delayed_[s].push_back(std::make_unique<MarkerDelayLine>(sources_[s], blockLength_, delay));
            }
            index = delayed_[0].size() - 1;
        }
        for (int s = 0; s < 2; ++s) {
            candidates[s] = delayed_[s][index]->output();
        }
    }
    const uint32_t outputLength = stage.outputLength();
    if (outputLength == blockLength_) {
        trigger = candidates[0];
        tacho = candidates[1];
        return;
    }
    auto decimator = std::find_if(decimated_[0].begin(), decimated_[0].end(), [&](const auto& existing) {
        return existing->outputLength() == outputLength && existing->source() == candidates[0];
    });
    size_t index = static_cast<size_t>(decimator - decimated_[0].begin());
    if (decimator == decimated_[0].end()) {
        for (int s = 0; s < 2; ++s) {
            decimated_[s].push_back(std::make_unique<MarkerDecimator>(candidates[s], blockLength_, outputLength));
        }
        index = decimated_[0].size() - 1;
    }
    trigger = decimated_[0][index]->output();
    tacho = decimated_[1][index]->output();
}

void MarkerStreams::advance()
{
    for (int s = 0; s < 2; ++s) {
        for (auto& line : delayed_[s]) {
            line->shift();
        }
    }
    for (int s = 0; s < 2; ++s) {
        for (auto& decimator : decimated_[s]) {
            decimator->decimate();
        }
    }
}

bool MarkerStreams::anyCollision() const
{
    return std::any_of(
        decimated_[1].begin(), decimated_[1].end(), [](const auto& decimator) { return decimator->collision(); });
}

bool MarkerStreams::anyCollisionInBlock() const
{
    return std::any_of(decimated_[1].begin(), decimated_[1].end(),
        [](const auto& decimator) { return decimator->collisionInBlock(); });
}
