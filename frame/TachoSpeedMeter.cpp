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

// a where the mask is all ones, b where it is zero, by bits: pulses at random would mispredict
// a branch every other sample.
template <typename T>
[[gnu::always_inline]] inline T select(uint64_t mask, T a, T b)
{
    static_assert(sizeof(T) <= sizeof(uint64_t));
    uint64_t bitsA = 0;
    uint64_t bitsB = 0;
    std::memcpy(&bitsA, &a, sizeof(T));
    std::memcpy(&bitsB, &b, sizeof(T));
    const uint64_t bits = (bitsA & mask) | (bitsB & ~mask);
    T chosen;
    std::memcpy(&chosen, &bits, sizeof(T));
    return chosen;
}

} // namespace

template <bool OnePulsePerRevolution>
uint32_t TachoSpeedMeter::addDenseSamples(
    const uint8_t* levels, uint32_t i, uint32_t n, uint8_t* newValues, double* speeds)
{
    // With the last period below the glitch ratio every pulse is valid (its distance times the
    // ratio is at least the ratio), and every sample is that of addSample. The stretch ends where
    // the count outgrows the table; the caller goes on from there. A division by one is left out,
    // as it changes no value.
    int count = count_;
    int lastPeriod = lastPeriod_;
    double lastFrequency = lastFrequency_;
    double newestFrequency = newestFrequency_;
    double speedFrequency = speedFrequency_;
    double speed = speed_;
    bool changed = changed_;
    const int lastCount = std::min(timeout_, tabledCounts - 1);
    for (; i < n && lastPeriod < glitchRatio_ && count < lastCount; ++i) {
        ++count;
        const bool pulse = levels[i] != 0;
        const uint64_t mask = 0 - uint64_t { pulse };
        const double frequency = frequencies_[count];
        const double averaged = (lastFrequency + frequency) / 2.0;
        const double averagedSpeed = OnePulsePerRevolution ? averaged : averaged / pulsesPerRevolution_;
        lastPeriod = select(mask, count, lastPeriod);
        newestFrequency = select(mask, frequency, newestFrequency);
        speedFrequency = select(mask, averaged, speedFrequency);
        speed = select(mask, averagedSpeed, speed);
        lastFrequency = select(mask, frequency, lastFrequency);
        count = select(mask, 0, count);
        changed = changed || pulse;
        newValues[i] = pulse ? 1 : 0;
        speeds[i] = speed;
    }
    count_ = count;
    lastPeriod_ = lastPeriod;
    lastFrequency_ = lastFrequency;
    newestFrequency_ = newestFrequency;
    speedFrequency_ = speedFrequency;
    speed_ = speed;
    changed_ = changed;
    return i;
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
