#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace k6200 {

// The twelve counters of an online regulator: checked, corrupt checked, saved, corrupt saved, then
// one per save reason in the order S, T, H, P, C, L, I, A.
struct CounterSet {
    enum Counter : size_t {
        Checked,
        CorruptChecked,
        Saved,
        CorruptSaved,
        ReasonS,
        ReasonT,
        ReasonH,
        ReasonP,
        ReasonC,
        ReasonL,
        ReasonI,
        ReasonA,
        Count
    };

    std::array<int32_t, Count> counts {};

    int32_t& operator[](size_t i) { return counts[i]; }
    int32_t operator[](size_t i) const { return counts[i]; }

    // this - other, counter by counter, with 32-bit wrap-around.
    void difference(const CounterSet& other, CounterSet& result) const
    {
        for (size_t i = 0; i < Count; ++i) {
            result.counts[i] = static_cast<int32_t>(static_cast<uint32_t>(counts[i]) - static_cast<uint32_t>(other.counts[i]));
        }
    }
};

} // namespace k6200
