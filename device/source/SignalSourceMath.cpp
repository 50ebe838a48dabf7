/*
 * Computes every channel as a sum of cosine components, each with its own phase, envelope and
 * optional noise. startGenerators() sets up the components and the tacho, and readBlock() asks
 * nextValue() for one value per channel and sub-sample. The tacho has a phase of its own and does
 * not look at the signal.
 */
#include "device/source/SignalSourceMath.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double FullTurn = 2.0 * std::numbers::pi;

} // namespace

SignalSourceMath::~SignalSourceMath()
{
    stopReading();
}

bool SignalSourceMath::connect()
{
    disconnect();
    return true;
}

void SignalSourceMath::startGenerators()
{
    for (auto& channel : components_) {
        channel.fill(MathComponent {});
    }
    MathComponent& tone = components_[0][0];
    tone.amplitude = 100.0;
    tone.frequency = 50.0;
    tachoFrequency_ = 50.0;
    tachoPhase_ = 0.0;
}

double SignalSourceMath::nextValue(int channel)
{
    double sum = 0.0;
    for (MathComponent& c : components_[channel]) {
        // The factor sqrt(2) turns the RMS amplitude into a peak: 100 gives about 141.4.
        sum += std::cos(c.phaseDeg * std::numbers::pi / 180.0 + c.phase) * c.amplitude * c.envelope
            * std::numbers::sqrt2;
        if (c.noise > 0) {
            // Centres the noise around zero: a noise of 10 adds whole numbers from -5 to 4.
            sum += static_cast<int32_t>(noise_() % static_cast<uint32_t>(c.noise)) - c.noise / 2;
        }
        c.envelope *= c.decay;
        c.phase += FullTurn * c.frequency / rate_;
        if (c.phase >= FullTurn) {
            c.phase -= FullTurn;
            c.cycleCount += 1.0;
            // With burstCycles at 5, every fifth completed cycle restores the full envelope, and
            // the decay starts over.
            if (c.cycleCount == c.burstCycles) {
                c.cycleCount = 0.0;
                c.envelope = 1.0;
            }
        }
    }
    return sum;
}

bool SignalSourceMath::readBlock(uint8_t* buffer, uint32_t length)
{
    if (!fitsOneBlock(length)) {
        return false;
    }
    uint8_t* at = buffer;
    for (uint32_t frame = 0; frame < format_.framesPerBlock; ++frame) {
        uint8_t tacho = 0;
        for (int sub = 0; sub < 8; ++sub) {
            // The phase advances before the test, so the first pulse comes after a full period: at
            // 65536 samples per second, 50 Hz takes 1310.72 samples and the pulse falls on the
            // 1311th.
            tachoPhase_ += tachoFrequency_ * FullTurn / rate_;
            if (tachoPhase_ >= FullTurn) {
                tachoPhase_ -= FullTurn;
                tacho |= static_cast<uint8_t>(1 << sub);
            }
            for (int channel = 0; channel < 4; ++channel) {
                putSample(at, channel, nextValue(channel));
            }
        }
        *at++ = tacho;
    }
    trailer_.append(at);
    return true;
}
