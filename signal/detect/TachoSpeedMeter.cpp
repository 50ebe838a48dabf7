/*
 * Measures a rotation rate from a pulse signal, fed one sample at a time, by counting samples
 * between accepted pulses. addSample turns each finished period into a frequency and averages it
 * with the previous one, drops pulses that follow too closely, and reports a timeout when pulses
 * stay away. Between pulses, decay lowers the speed as the gap grows. init comes first, as it sets
 * the rate and limits that the others use.
 */
#include "signal/detect/TachoSpeedMeter.h"

#include <cmath>
#include <limits>

void TachoSpeedMeter::init(
    double sampleRate, double pulsesPerRevolution, double minimumSpeed, int glitchRatio, int glitchLimit)
{
    *this = TachoSpeedMeter();
    sampleRate_ = sampleRate;
    pulsesPerRevolution_ = pulsesPerRevolution;
    glitchRatio_ = glitchRatio;
    glitchLimit_ = glitchLimit;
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
    speedFrequency_ = 0.0;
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
        // The gap is taken from the previous pulse, glitch or not. With glitchRatio_ 4 and
        // lastPeriod_ 100, a gap of 20 is a glitch (80 < 100) and one of 25 is not. count_ runs on
        // through glitches, so the next accepted period still spans the whole distance.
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
            speedFrequency_ = frequency;
        } else {
            newestFrequency_ = frequency;
            speedFrequency_ = (lastFrequency_ + frequency) / 2.0;
            lastFrequency_ = frequency;
        }
        lastPeriod_ = count_;
        count_ = 0;
        newValue = true;
        return false;
    }
    // After a timeout this returns true for each further sample until a pulse sets count_ to 0.
    if (count_ > timeout_) {
        started_ = false;
        speedFrequency_ = 0.0;
        changed_ = true;
        return true;
    }
    return false;
}

void TachoSpeedMeter::decay()
{
    // A gap of count_ samples means the rate is at most sampleRate_ / count_: at 1000 samples/s
    // and 200 samples without a pulse, at most 5 Hz.
    if (count_ > lastPeriod_) {
        const double rate = sampleRate_ / count_;
        if (rate < speedFrequency_) {
            lastFrequency_ = rate;
            newestFrequency_ = rate;
            speedFrequency_ = rate;
        }
    }
}
