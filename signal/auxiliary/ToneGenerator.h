#pragma once

// A sine of fixed frequency, one sample per advance; the phase carries on from block to block.
class ToneGenerator {
public:
    void init(double rate, double frequency);
    void advance();
    double value() const;

    double amplitude = 1.0;

private:
    double phase_ = 0.0; // radians
    double rate_ = 65536.0;
    double frequency_ = 20.0;
};
