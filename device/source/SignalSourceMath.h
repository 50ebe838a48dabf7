#pragma once

#include <array>
#include <random>

#include "device/source/MathComponent.h"
#include "device/source/SignalSourceGenerated.h"

// A fixed test signal that needs no files: a 50 Hz cosine of amplitude 100 (RMS) on channel 1,
// silence on the others, and one tacho pulse per 50 Hz period.
class SignalSourceMath : public SignalSourceGenerated {
public:
    static constexpr int ComponentsPerChannel = 10;

    SignalSourceMath() = default;
    ~SignalSourceMath() override;

    std::wstring name() const override { return L"MATH"; }
    bool connect() override;

protected:
    void startGenerators() override;
    bool readBlock(uint8_t* buffer, uint32_t length) override;

private:
    // The next value of a channel; every component advances, whether the channel is on or not.
    double nextValue(int channel);

    std::array<std::array<MathComponent, ComponentsPerChannel>, 4> components_ {};
    double tachoPhase_ = 0.0;
    double tachoFrequency_ = 0.0;
    std::minstd_rand noise_;
};
