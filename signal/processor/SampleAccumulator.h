#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

// The sample store of the processors: a ring while it waits for a trigger (the pre-trigger
// history), a linear buffer while it gathers one result's block. One or two channels of doubles,
// with or without a mark byte per sample (the tacho marks an orbit or a waveform carries). The
// arrays are allocated by init only; pushing a sample costs a store and an index increment.
//
// A store of capacity 0 is never valid and always full: a processor without pre-trigger history
// never waits for its ring. A result's main store must therefore have a capacity.
template <int Channels, bool Marks> class SampleAccumulator {
    static_assert(Channels == 1 || Channels == 2);

public:
    static constexpr int channelCount = Channels;
    static constexpr bool keepsMarks = Marks;

    // New arrays of `capacity` samples; overlapPercent of them are kept by restartWithOverlap.
    void init(uint32_t capacity, uint32_t overlapPercent)
    {
        release();
        for (auto& channel : channels_) {
            channel.assign(capacity, 0.0);
        }
        if constexpr (Marks) {
            marks_.assign(capacity, 0);
        }
        capacity_ = capacity;
        full_ = capacity == 0;
        position_ = 0;
        // Every block takes at least one new sample, even at 100 % overlap.
        const uint64_t keep = uint64_t { capacity } * overlapPercent / 100;
        keepCount_ = capacity == 0 ? 0 : static_cast<uint32_t>(std::min<uint64_t>(keep, capacity - 1));
    }

    void release()
    {
        for (auto& channel : channels_) {
            channel = {};
        }
        marks_ = {};
        capacity_ = 0;
        position_ = 0;
        keepCount_ = 0;
        full_ = true;
    }

    void push(double a)
        requires(Channels == 1 && !Marks)
    {
        channels_[0][position_] = a;
        advance();
    }
    void push(double a, uint8_t mark)
        requires(Channels == 1 && Marks)
    {
        channels_[0][position_] = a;
        marks_[position_] = mark;
        advance();
    }
    void push(double a, double b)
        requires(Channels == 2 && !Marks)
    {
        channels_[0][position_] = a;
        channels_[1][position_] = b;
        advance();
    }
    void push(double a, double b, uint8_t mark)
        requires(Channels == 2 && Marks)
    {
        channels_[0][position_] = a;
        channels_[1][position_] = b;
        marks_[position_] = mark;
        advance();
    }

    // Takes the other store's content oldest first (from its position round to its position
    // again), as much as fits; the result continues from there.
    void copyRing(const SampleAccumulator& other)
    {
        const uint32_t count = std::min(other.capacity_, capacity_);
        const uint32_t start = other.capacity_ > 0 ? other.position_ % other.capacity_ : 0;
        for (int c = 0; c < Channels; ++c) {
            copyRotated(other.channels_[c].data(), channels_[c].data(), other.capacity_, start, count);
        }
        if constexpr (Marks) {
            copyRotated(other.marks_.data(), marks_.data(), other.capacity_, start, count);
        }
        position_ = count;
        full_ = position_ >= capacity_;
    }

    // The next block of an averaged result: the last keepCount samples move to the front.
    void restartWithOverlap()
    {
        const uint32_t k = keepCount_;
        if (k == 0) {
            position_ = 0;
            full_ = !valid();
            return;
        }
        const uint32_t from = capacity_ - k;
        for (auto& channel : channels_) {
            std::copy(channel.begin() + from, channel.end(), channel.begin());
        }
        if constexpr (Marks) {
            std::copy(marks_.begin() + from, marks_.end(), marks_.begin());
        }
        position_ = k;
        full_ = false;
    }

    // Empty again: position 0, not full (a store without capacity stays full).
    void restart()
    {
        position_ = 0;
        full_ = !valid();
    }

    bool valid() const { return capacity_ != 0; }
    bool full() const { return full_; }
    uint32_t capacity() const { return capacity_; }
    uint32_t position() const { return position_; }
    uint32_t keepCount() const { return keepCount_; }
    double* channel(int c) { return channels_[c].data(); }
    const double* channel(int c) const { return channels_[c].data(); }
    const uint8_t* marks() const
        requires Marks
    {
        return marks_.data();
    }

private:
    void advance()
    {
        if (++position_ >= capacity_) {
            position_ = 0;
            full_ = true;
        }
    }

    template <typename T>
    static void copyRotated(const T* from, T* to, uint32_t length, uint32_t start, uint32_t count)
    {
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t source = start + i;
            to[i] = from[source < length ? source : source - length];
        }
    }

    std::array<std::vector<double>, Channels> channels_;
    std::vector<uint8_t> marks_;
    uint32_t capacity_ = 0;
    uint32_t position_ = 0;
    uint32_t keepCount_ = 0;
    bool full_ = true;
};

using MonoAccumulator = SampleAccumulator<1, false>;
using MarkedMonoAccumulator = SampleAccumulator<1, true>;
using StereoAccumulator = SampleAccumulator<2, false>;
using MarkedStereoAccumulator = SampleAccumulator<2, true>;
