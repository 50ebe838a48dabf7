#include "frame/TachoSpeedMeter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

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
        changed_ = true;
        const bool glitch
            = lastPeriod_ != 0 && static_cast<int64_t>(count_ - glitchCount_) * glitchRatio_ < lastPeriod_;
        if (glitch) {
            glitchCount_ = count_;
            if (++consecutiveGlitches_ >= glitchLimit_) {
                stop();
            }
            return false;
        }
        glitchCount_ = 0;
        consecutiveGlitches_ = 0;
        const double frequency = sampleRate_ / count_;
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
        newValue = true;
        return false;
    }
    if (count_ > timeout_) {
        timeOut();
        return true;
    }
    return false;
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

// The top bit of each of eight bytes set where the byte is non-zero.
uint64_t nonZeroBytes(uint64_t eight)
{
    constexpr uint64_t low7 = 0x7F7F7F7F7F7F7F7FULL;
    return (((eight & low7) + low7) | eight) & ~low7;
}

// Bit l set where levels[l] is non-zero, for count levels (at most 64): eight bytes at a time, the
// top bit of each non-zero byte gathered into one byte by a multiplication.
uint64_t pulseBits(const uint8_t* levels, uint32_t count)
{
    uint64_t bits = 0;
    uint32_t l = 0;
    for (; l + 8 <= count; l += 8) {
        uint64_t eight = 0;
        std::memcpy(&eight, levels + l, sizeof eight);
        bits |= (((nonZeroBytes(eight) >> 7) * 0x0102040810204080ULL) >> 56) << l;
    }
    for (; l < count; ++l) {
        bits |= uint64_t { levels[l] != 0 } << l;
    }
    return bits;
}

// flags[k] = 1 where levels[k] is non-zero, 0 elsewhere, for count levels: eight at a time, as a
// byte loop over two pointers that may alias is not vectorised.
void pulseFlags(const uint8_t* levels, uint32_t count, uint8_t* flags)
{
    uint32_t k = 0;
    for (; k + 8 <= count; k += 8) {
        uint64_t eight = 0;
        std::memcpy(&eight, levels + k, sizeof eight);
        const uint64_t ones = nonZeroBytes(eight) >> 7;
        std::memcpy(flags + k, &ones, sizeof ones);
    }
    for (; k < count; ++k) {
        flags[k] = levels[k] != 0 ? 1 : 0;
    }
}

// The speed of the samples from a pulse on, until the next pulse overwrites them.
template <uint32_t Reach>
[[gnu::always_inline]] inline void writeFromPulse(double* speeds, double speed)
{
    for (uint32_t k = 0; k < Reach; ++k) {
        speeds[k] = speed;
    }
}

} // namespace

template <bool OnePulsePerRevolution>
uint32_t TachoSpeedMeter::addDenseSamples(
    const uint8_t* levels, uint32_t i, uint32_t n, uint8_t* newValues, double* speeds)
{
    // With the last period below the glitch ratio every pulse is valid (its distance times the
    // ratio is at least the ratio), and no sample before a pulse whose count the table holds can
    // time out. So the samples are those of addSample, taken pulse by pulse: the pulses are found
    // in the bits of 64 levels at a time, and each writes its speed into the eight samples from it
    // on, which the next pulse overwrites from its own sample on (a longer pause is filled); every
    // pulse is a new value. The stretch ends at a pulse that comes later than the table reaches,
    // after one whose period reaches the glitch ratio, or eight samples before the block's end;
    // the caller goes on from there. A division by one is left out, as it changes no value.
    constexpr uint32_t reach = 8;
    if (i + reach > n) {
        return i;
    }
    const int64_t lastCount = std::min(timeout_, tabledCounts - 1);
    const int64_t glitchRatio = glitchRatio_;
    // Pulses up to this count need none of the checks below.
    const int64_t plainCount = std::min<int64_t>({ reach, glitchRatio - 1, lastCount });
    const uint32_t end = n - reach + 1;
    int64_t last = int64_t { i } - 1 - count_; // the sample of the last pulse, before i
    double lastFrequency = lastFrequency_;
    double newestFrequency = newestFrequency_;
    double speedFrequency = speedFrequency_;
    double speed = speed_;
    int64_t lastPeriod = lastPeriod_;
    writeFromPulse<reach>(speeds + i, speed);
    uint32_t written = i + reach; // every sample before it has its values
    uint32_t done = i; // the samples before it are final, and the state is that after them
    bool going = true;
    for (uint32_t base = i & ~63u; going && base < end; base += 64) {
        uint64_t bits = pulseBits(levels + base, std::min(64u, end - base));
        if (base < i) {
            bits &= ~uint64_t { 0 } << (i - base);
        }
        for (; bits != 0; bits &= bits - 1) {
            const uint32_t pulse = base + static_cast<uint32_t>(__builtin_ctzll(bits));
            const int64_t count = pulse - last;
            if (count > plainCount) {
                if (count > lastCount) {
                    going = false;
                    break;
                }
                going = count < glitchRatio;
                if (pulse > written) {
                    std::fill(speeds + written, speeds + pulse, speed);
                }
            }
            const double frequency = frequencies_[count];
            const double averaged = (lastFrequency + frequency) / 2.0;
            speed = OnePulsePerRevolution ? averaged : averaged / pulsesPerRevolution_;
            writeFromPulse<reach>(speeds + pulse, speed);
            written = pulse + reach;
            done = pulse + 1;
            last = pulse;
            lastPeriod = count;
            newestFrequency = frequency;
            speedFrequency = averaged;
            lastFrequency = frequency;
            if (!going) {
                break;
            }
        }
    }
    pulseFlags(levels + i, done - i, newValues + i);
    if (done > i) {
        changed_ = true;
        count_ = 0;
        lastPeriod_ = static_cast<int>(lastPeriod);
        lastFrequency_ = lastFrequency;
        newestFrequency_ = newestFrequency;
        speedFrequency_ = speedFrequency;
        speed_ = speed;
    }
    return done;
}

void TachoSpeedMeter::addSamples(const uint8_t* levels, uint32_t n, uint8_t* newValues, double* speeds)
{
    uint32_t i = 0;
    while (i < n) {
        if (started_ && lastPeriod_ != 0 && lastPeriod_ < glitchRatio_ && glitchCount_ == 0) {
            i = pulsesPerRevolution_ == 1.0 ? addDenseSamples<true>(levels, i, n, newValues, speeds)
                                            : addDenseSamples<false>(levels, i, n, newValues, speeds);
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
