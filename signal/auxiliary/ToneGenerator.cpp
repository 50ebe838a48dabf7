/*
 * Advances a phase by one sample's angle and returns its scaled sine. init restarts the phase and
 * also sets the public amplitude back to 1.
 */
#include "signal/auxiliary/ToneGenerator.h"

#include <cmath>
#include <numbers>

void ToneGenerator::init(double rate, double frequency)
{
    phase_ = 0.0;
    rate_ = rate;
    frequency_ = frequency;
    amplitude = 1.0;
}

void ToneGenerator::advance()
{
    constexpr double fullTurn = 2.0 * std::numbers::pi;
    phase_ += fullTurn * frequency_ / rate_;
    if (phase_ > fullTurn) {
        phase_ -= fullTurn;
    }
}

double ToneGenerator::value() const
{
    return amplitude * std::sin(phase_);
}
