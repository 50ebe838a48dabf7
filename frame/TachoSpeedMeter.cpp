#include "frame/TachoSpeedMeter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/TargetClones.h"
#include "platform/VectorPermute.h"

void TachoSpeedMeter::init(
    double sampleRate, double pulsesPerRevolution, double minimumSpeed, int glitchRatio, int glitchLimit)
{
    *this = TachoSpeedMeter();
    sampleRate_ = sampleRate;
    pulsesPerRevolution_ = pulsesPerRevolution;
    glitchRatio_ = glitchRatio;
    glitchLimit_ = glitchLimit;
    setSpeedFrequency(0.0);
    for (int count = 1; count < tabledCounts; ++count) {
        frequencies_[count] = sampleRate / count;
    }
    const double samples = std::round(sampleRate / (pulsesPerRevolution * minimumSpeed));
    // Without a usable minimum speed the meter never times out.
    timeout_ = samples >= 0.0 && samples < std::numeric_limits<int>::max() ? static_cast<int>(samples)
                                                                           : std::numeric_limits<int>::max();
}

void TachoSpeedMeter::stop()
{
    started_ = false;
    lastFrequency_ = 0.0;
    newestFrequency_ = 0.0;
    setSpeedFrequency(0.0);
    lastPeriod_ = 0;
    glitchCount_ = 0;
    consecutiveGlitches_ = 0;
}

bool TachoSpeedMeter::addSample(bool pulse, bool& newValue)
{
    // Saturates instead of overflowing during long pauses.
    if (count_ < std::numeric_limits<int>::max()) {
        ++count_;
    }
    newValue = false;
    if (pulse && !started_) {
        started_ = true;
        count_ = 0;
        return false;
    }
    if (pulse) {
        newValue = takePulse();
        return false;
    }
    if (count_ > timeout_) {
        timeOut();
        return true;
    }
    return false;
}

bool TachoSpeedMeter::takePulse()
{
    changed_ = true;
    const bool glitch = lastPeriod_ != 0 && static_cast<int64_t>(count_ - glitchCount_) * glitchRatio_ < lastPeriod_;
    if (glitch) {
        glitchCount_ = count_;
        if (++consecutiveGlitches_ >= glitchLimit_) {
            stop();
        }
        return false;
    }
    glitchCount_ = 0;
    consecutiveGlitches_ = 0;
    const double frequency = count_ < tabledCounts ? frequencies_[count_] : sampleRate_ / count_; // a division saved
    if (lastPeriod_ == 0) {
        lastFrequency_ = frequency;
        setSpeedFrequency(frequency);
    } else {
        newestFrequency_ = frequency;
        setSpeedFrequency((lastFrequency_ + frequency) / 2.0);
        lastFrequency_ = frequency;
    }
    lastPeriod_ = count_;
    count_ = 0;
    return true;
}

void TachoSpeedMeter::timeOut()
{
    started_ = false;
    setSpeedFrequency(0.0);
    changed_ = true;
}

void TachoSpeedMeter::setSpeedFrequency(double frequency)
{
    speedFrequency_ = frequency;
    speed_ = frequency / pulsesPerRevolution_;
}

namespace {

// The first sample from i on with a pulse, n when none; eight samples at a time through the
// stretches without.
uint32_t nextPulse(const uint8_t* levels, uint32_t i, uint32_t n)
{
    for (uint64_t eight = 0; i + 8 <= n; i += 8) {
        std::memcpy(&eight, levels + i, sizeof eight);
        if (eight != 0) {
            break;
        }
    }
    while (i < n && levels[i] == 0) {
        ++i;
    }
    return i;
}

typedef uint8_t Bytes8 __attribute__((vector_size(8)));
typedef int32_t Int8 __attribute__((vector_size(8 * sizeof(int32_t))));
typedef int64_t Long8 __attribute__((vector_size(8 * sizeof(int64_t))));
typedef uint64_t Words8 __attribute__((vector_size(8 * sizeof(uint64_t))));
typedef double Double8 __attribute__((vector_size(8 * sizeof(double))));

template <typename Vector, typename T> [[gnu::always_inline]] inline Vector load(const T* from)
{
    Vector vector;
    std::memcpy(&vector, from, sizeof vector);
    return vector;
}

template <typename Vector, typename T> [[gnu::always_inline]] inline void store(T* to, const Vector& vector)
{
    std::memcpy(to, &vector, sizeof vector);
}

// Non-negative lanes widened by a shuffle: the compiler splits a conversion into pieces.
[[gnu::always_inline]] inline Long8 widen(Int8 lanes)
{
    return (Long8)__builtin_shufflevector(lanes, Int8 {}, 0, 8, 1, 8, 2, 8, 3, 8, 4, 8, 5, 8, 6, 8, 7, 8);
}

// out[l] = values[indices[l]] for eight indices below 8. Without AVX-512 (Wide false) one by one:
// the compiler would spill the vectors to permute them.
template <bool Wide>
[[gnu::always_inline]] inline void lookUp(double* out, const double* values, const int32_t* indices)
{
    if constexpr (Wide) {
        store(out, permute(load<Double8>(values), widen(load<Int8>(indices))));
    } else {
        for (int l = 0; l < 8; ++l) {
            out[l] = values[indices[l]];
        }
    }
}

// flags[k] = 1 where levels[k] is non-zero, 0 elsewhere, for 64 levels; returns them as bits. A
// byte's top bit is set where it is non-zero, moved to the bottom, and eight flags are gathered
// into a byte by a multiplication.
[[gnu::always_inline]] inline uint64_t pulsesOfWord(const uint8_t* levels, uint8_t* flags)
{
    constexpr uint64_t low7 = 0x7F7F7F7F7F7F7F7FULL;
    const Words8 eights = load<Words8>(levels);
    const Words8 ones = ((((eights & low7) + low7) | eights) & ~low7) >> 7;
    store(flags, ones);
    const Bytes8 bytes = __builtin_convertvector((ones * 0x0102040810204080ULL) >> 56, Bytes8);
    return load<uint64_t>(&bytes);
}

// Bit t set where one of bits lies within reach (at least 1) before t.
uint64_t pulsesWithin(uint64_t bits, int32_t reach)
{
    uint64_t within = bits << 1;
    for (int32_t covered = 1; covered < reach;) {
        const int32_t step = std::min(covered, reach - covered);
        within |= within << step;
        covered += step;
    }
    return within;
}

// By the eight pulse bits of a byte: where its pulses are (the lanes after them 0), and which of the
// byte's pulse speeds each sample takes, counted from the speed before the byte's first sample, or
// from its own when the first sample is a pulse, so that the eight speeds lie in one vector.
struct ByteTables {
    std::array<std::array<int32_t, 8>, 256> pulses {};
    std::array<std::array<int32_t, 8>, 256> speeds {};
};

constexpr ByteTables byteTables = [] {
    ByteTables tables;
    for (int byte = 0; byte < 256; ++byte) {
        int pulses = 0;
        for (int bit = 0; bit < 8; ++bit) {
            if ((byte >> bit) & 1) {
                tables.pulses[byte][pulses++] = bit;
            }
            tables.speeds[byte][bit] = pulses - (byte & 1);
        }
    }
    return tables;
}();

} // namespace

// The dense stretch of addSamples from i on, in chunks of four words of 64 samples, each taken in
// three passes so that no pass reads what the one before has just written. First the positions of
// the chunk's pulses are listed by the bytes of its pulse bits, and the pulses whose counts are
// beyond the frequencies held in vectors are marked. Then, while every pulse is valid (the last
// period is below the glitch ratio, without a glitch since), the counts, frequencies and speeds
// are taken eight pulses at a time; a marked pulse, and every pulse while they may not be valid,
// goes through takePulse on its own. A glitch keeps the speed. Last each sample takes the speed
// of the last pulse up to it, eight samples at a time by the ranks of their pulses. The stretch
// ends before a pulse later than the table reaches (no pause within it can time out), or after one
// that stops the meter. Returns where it stopped, after the last pulse it took; the flags and
// speeds of the samples after it may have been written too, and are the caller's.
template <bool Wide>
[[gnu::always_inline]] inline uint32_t TachoSpeedMeter::takeDenseStretch(
    const uint8_t* levels, uint32_t i, uint32_t n, uint8_t* newValues, double* speeds)
{
    constexpr uint32_t word = 64;
    constexpr uint32_t words = 4;
    constexpr uint32_t chunk = words * word;
    constexpr uint32_t lead = 8; // the entries before a chunk's first pulse, the last of the pulse before
    const double* const frequencies = frequencies_.data();
    const int32_t lastCount = std::min(timeout_, tabledCounts - 1);
    const int32_t glitchRatio = glitchRatio_;
    // A division by one is left out, as it changes no value.
    const double pulsesPerRevolution = pulsesPerRevolution_;
    const bool divide = pulsesPerRevolution != 1.0;
    const Double8 lowFrequencies = load<Double8>(frequencies);
    const Double8 highFrequencies = load<Double8>(frequencies + 8);
    const int32_t vectorCount = std::min({ 15, glitchRatio - 1, lastCount });
    // Written as far as they are read: the positions of the pulses from the chunk's start and a
    // vector beyond, and the speeds after the pulses taken and a vector beyond.
    alignas(64) std::array<int32_t, lead + chunk + 8> positions;
    alignas(64) std::array<double, lead + chunk + 8> pulseSpeeds;
    std::array<uint64_t, words> bits;
    std::array<uint64_t, words> late; // the marked pulses
    std::array<uint32_t, words> pulsesBefore;
    // From the chunk's start, the last pulse and the last valid one, the same at first: a pulse more
    // than a word after is beyond the last count.
    int32_t previous = -1 - std::min<int32_t>(count_, word);
    int32_t lastValid = previous;
    bool valid = true; // every pulse
    uint32_t done = i;
    for (uint32_t c = i; c < n; c += chunk) {
        const uint32_t length = std::min(chunk, n - c);
        const uint32_t wordCount = (length + word - 1) / word;
        positions[lead - 1] = previous;
        uint32_t pulses = 0;
        int32_t lastPulse = previous;
        for (uint32_t w = 0; w < wordCount; ++w) {
            const uint32_t at = c + w * word;
            if (n - at >= word) {
                bits[w] = pulsesOfWord(levels + at, newValues + at);
            } else {
                std::array<uint8_t, word> partLevels {};
                std::array<uint8_t, word> partFlags;
                std::memcpy(partLevels.data(), levels + at, n - at);
                bits[w] = pulsesOfWord(partLevels.data(), partFlags.data());
                std::memcpy(newValues + at, partFlags.data(), n - at);
            }
            const int32_t start = static_cast<int32_t>(w * word);
            late[w] = bits[w] & ~pulsesWithin(bits[w], vectorCount);
            const int32_t reach = lastPulse + vectorCount - start; // of the pulse before the word
            if (reach >= 0) {
                late[w] &= ~((uint64_t { 2 } << reach) - 1);
            }
            pulsesBefore[w] = pulses;
#pragma GCC unroll 8
            for (uint32_t q = 0; q < word; q += 8) {
                const uint32_t byte = (bits[w] >> q) & 0xFF;
                const Int8 found = load<Int8>(byteTables.pulses[byte].data()) + (start + static_cast<int32_t>(q));
                store(positions.data() + lead + pulses, found);
                pulses += static_cast<uint32_t>(__builtin_popcount(byte));
            }
            if (bits[w] != 0) {
                lastPulse = start + 63 - __builtin_clzll(bits[w]);
            }
        }
        // The lanes after the last pulse count 0.
        store(positions.data() + lead + pulses, Int8 {} + lastPulse);
        const int32_t* position = positions.data() + lead;

        pulseSpeeds[lead - 1] = speed_;
        uint32_t taken = pulses;
        bool going = true;
        for (uint32_t j = 0;;) {
            // The next pulse to take on its own.
            uint32_t single = j;
            if (valid) {
                uint32_t w = 0;
                while (w < wordCount && late[w] == 0) {
                    ++w;
                }
                single = w < wordCount ? pulsesBefore[w]
                        + static_cast<uint32_t>(__builtin_popcountll(bits[w] & ((late[w] & -late[w]) - 1)))
                                       : pulses;
            }
            if (j < single) {
                if constexpr (Wide) {
                    Double8 before = Double8 {} + lastFrequency_; // lane 7: the frequency of the pulse before
                    for (uint32_t k = j; k < single; k += 8) {
                        const Int8 counts = load<Int8>(position + k) - load<Int8>(position + k - 1);
                        const Double8 pulseFrequencies
                            = permute(lowFrequencies, highFrequencies, widen(counts));
                        const Double8 averaged
                            = (__builtin_shufflevector(before, pulseFrequencies, 7, 8, 9, 10, 11, 12, 13, 14)
                                  + pulseFrequencies)
                            / 2.0;
                        store(pulseSpeeds.data() + lead + k, divide ? averaged / pulsesPerRevolution : averaged);
                        before = pulseFrequencies;
                    }
                } else {
                    double prior = lastFrequency_;
                    for (uint32_t k = j; k < single; ++k) {
                        const double next = frequencies[position[k] - position[static_cast<int32_t>(k) - 1]];
                        const double averaged = (prior + next) / 2.0;
                        pulseSpeeds[lead + k] = divide ? averaged / pulsesPerRevolution : averaged;
                        prior = next;
                    }
                }
                // The state after the last of them.
                const int32_t period = position[single - 1] - position[static_cast<int32_t>(single) - 2];
                const double before = single - 1 > j
                    ? frequencies[position[single - 2] - position[static_cast<int32_t>(single) - 3]]
                    : lastFrequency_;
                lastPeriod_ = period;
                lastFrequency_ = frequencies[period];
                newestFrequency_ = lastFrequency_;
                speedFrequency_ = (before + lastFrequency_) / 2.0;
                speed_ = pulseSpeeds[lead + single - 1];
                changed_ = true;
                lastValid = position[single - 1];
            }
            if (single == pulses) {
                break;
            }
            const int32_t count = position[single] - lastValid;
            if (count > lastCount) {
                taken = single;
                going = false;
                break;
            }
            count_ = count;
            if (takePulse()) {
                lastValid = position[single];
            } else {
                newValues[c + static_cast<uint32_t>(position[single])] = 0;
            }
            pulseSpeeds[lead + single] = speed_;
            if (!started_) {
                taken = single + 1;
                going = false;
                break;
            }
            valid = lastPeriod_ < glitchRatio && glitchCount_ == 0;
            // The marks up to it are taken.
            const uint32_t marked = static_cast<uint32_t>(position[single]);
            for (uint32_t w = 0; w < words; ++w) {
                late[w] &= w < marked / word ? 0
                    : w > marked / word      ? ~uint64_t { 0 }
                                             : ~((uint64_t { 2 } << (marked % word)) - 1);
            }
            j = single + 1;
        }
        if (taken == 0) {
            break;
        }
        store(pulseSpeeds.data() + lead + taken, Double8 {});

        const int32_t last = position[taken - 1];
        const uint32_t spread = going ? length : static_cast<uint32_t>(last) + 1;
        const double* rank = pulseSpeeds.data() + lead - 1; // the speed of the last pulse before
        for (uint32_t w = 0; w * word < spread; ++w) {
            const uint32_t whole = std::min(word, spread - w * word) & ~7u;
            double* out = speeds + c + w * word;
#pragma GCC unroll 8
            for (uint32_t q = 0; q < whole; q += 8) {
                const uint32_t byte = (bits[w] >> q) & 0xFF;
                lookUp<Wide>(out + q, rank + (byte & 1), byteTables.speeds[byte].data());
                rank += __builtin_popcount(byte);
            }
            for (uint32_t k = whole; k < std::min(word, spread - w * word); ++k) {
                rank += (bits[w] >> k) & 1;
                out[k] = *rank;
            }
        }

        count_ = last - lastValid;
        done = c + static_cast<uint32_t>(last) + 1;
        if (!going) {
            break;
        }
        previous = last - static_cast<int32_t>(chunk);
        lastValid -= static_cast<int32_t>(chunk);
    }
    return done;
}

// The loader picks the clone by the processor, but a build without clones (a sanitizer's) runs the
// default everywhere: the lanes are permuted at once only where the processor can.
ORV_TARGET_CLONES("arch=x86-64-v4", "arch=x86-64-v3", "default")
uint32_t TachoSpeedMeter::addDenseSamples(
    const uint8_t* levels, uint32_t i, uint32_t n, uint8_t* newValues, double* speeds)
{
    static const bool wide = __builtin_cpu_supports("avx512f");
    return wide ? takeDenseStretch<true>(levels, i, n, newValues, speeds)
                : takeDenseStretch<false>(levels, i, n, newValues, speeds);
}

void TachoSpeedMeter::addSamples(const uint8_t* levels, uint32_t n, uint8_t* newValues, double* speeds)
{
    uint32_t i = 0;
    while (i < n) {
        if (started_ && lastPeriod_ != 0 && lastPeriod_ < glitchRatio_ && glitchCount_ == 0) {
            i = addDenseSamples(levels, i, n, newValues, speeds);
            if (i == n) {
                break;
            }
        }
        const uint32_t pulse = nextPulse(levels, i, n);
        // The samples before the pulse: those up to the timeout keep the speed, the one that passes
        // it stops the meter, and so does every later one.
        const int64_t run = pulse - i;
        const int64_t kept = std::clamp<int64_t>(int64_t { timeout_ } - count_, 0, run);
        std::fill(newValues + i, newValues + pulse, 0);
        std::fill(speeds + i, speeds + i + kept, speed_);
        count_ = static_cast<int>(std::min<int64_t>(int64_t { count_ } + run, std::numeric_limits<int>::max()));
        if (kept < run) {
            timeOut();
            std::fill(speeds + i + kept, speeds + pulse, speed_);
        }
        i = pulse;
        if (i < n) {
            bool newValue = false;
            addSample(true, newValue);
            newValues[i] = newValue ? 1 : 0;
            speeds[i] = speed_;
            ++i;
        }
    }
}

void TachoSpeedMeter::decay()
{
    if (count_ > lastPeriod_) {
        const double rate = sampleRate_ / count_;
        if (rate < speedFrequency_) {
            lastFrequency_ = rate;
            newestFrequency_ = rate;
            setSpeedFrequency(rate);
        }
    }
}
