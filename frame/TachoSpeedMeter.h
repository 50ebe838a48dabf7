#pragma once

#include <array>
#include <cstdint>

// Speed from the tacho pulses of a measuring unit, fed once per sample. A pulse that comes too
// soon after the last one (its distance times the glitch ratio is below the last period) is a
// glitch and ignored; too many glitches in a row, or no pulse within the timeout, stop the meter.
class TachoSpeedMeter {
public:
    // The timeout is the pulse distance at minimumSpeed (revolutions per second).
    void init(double sampleRate, double pulsesPerRevolution, double minimumSpeed, int glitchRatio, int glitchLimit);
    // Returns true when the timeout has passed without a pulse (on every such sample);
    // newValue is set when a valid pulse gave a new frequency.
    bool addSample(bool pulse, bool& newValue);
    // addSample for n samples of tacho levels (non-zero: a pulse), keeping per sample whether it
    // gave a new frequency (1) and the speed after it. The stretches between pulses are counted
    // as a whole, so a block costs about one step per pulse.
    void addSamples(const uint8_t* levels, uint32_t n, uint8_t* newValues, double* speeds);
    // Lets the speed fall towards 0 while pulses stay away longer than the last period.
    void decay();
    // Revolutions per second.
    double speed() const { return speed_; }

    bool started() const { return started_; }
    // Set by every pulse after the start and by a timeout; the owner clears it once it has
    // taken the change.
    bool changed() const { return changed_; }
    void clearChanged() { changed_ = false; }
    double speedFrequency() const { return speedFrequency_; }
    double lastPulseFrequency() const { return lastFrequency_; }
    double newestPulseFrequency() const { return newestFrequency_; }
    int lastPeriod() const { return lastPeriod_; }
    int timeout() const { return timeout_; }

private:
    void stop();
    void timeOut();
    // The pulse of addSample after the start, count_ samples after the last valid one; returns
    // whether it gave a new frequency (false for a glitch).
    bool takePulse();
    // addSamples over pulses close enough that no pause can time out: eight pulses or samples at
    // a time while every pulse is valid. Returns where it stopped, after the last pulse it took
    // (i when none).
    uint32_t addDenseSamples(const uint8_t* levels, uint32_t i, uint32_t n, uint8_t* newValues, double* speeds);
    template <bool Wide>
    uint32_t takeDenseStretch(const uint8_t* levels, uint32_t i, uint32_t n, uint8_t* newValues, double* speeds);
    // Sets the speed frequency and with it the speed, so reading the speed divides nothing.
    void setSpeedFrequency(double frequency);

    bool started_ = false;
    double sampleRate_ = 0.0;
    double lastFrequency_ = 0.0;
    double newestFrequency_ = 0.0;
    double speedFrequency_ = 0.0;
    double speed_ = 0.0; // speedFrequency_ / pulsesPerRevolution_
    int count_ = 0;
    int lastPeriod_ = 0;
    int glitchRatio_ = 0;
    int glitchCount_ = 0;
    int consecutiveGlitches_ = 0;
    int glitchLimit_ = 0;
    int timeout_ = 0;
    double pulsesPerRevolution_ = 1.0;
    bool changed_ = false;
    // sampleRate_ / count for the counts below its size, so the dense stretches divide less.
    static constexpr int tabledCounts = 64;
    std::array<double, tabledCounts> frequencies_ {};
};
