#pragma once

#include <cstdint>

#include "device/source/GeneratedTrailer.h"
#include "device/source/SignalSource.h"

// What the demo and synthetic sources share: blocks built in the measuring unit's layout as fast as
// the consumer takes them, a format filled from the requested settings and the unit's sensors, and
// a ring that waits while it is full. The kinds supply the name, the connection, the start of
// their generators and the samples.
class SignalSourceGenerated : public SignalSource {
public:
    // Sampling rates the generated blocks come in; a lower request takes the next one up.
    static int32_t generatedRate(int32_t requested);

    bool attach(k6200::MeasuringUnit* unit) override;
    bool disconnect() override;
    bool setSignalSettings(const SignalSettings& settings) override;
    bool setup() override;
    bool startReading(int32_t preBlocks) override;
    bool stopTransfer() override;
    bool getBlock(const uint8_t*& block, uint32_t& length) override;

protected:
    // Every most-derived kind stops reading in its own destructor, while its generators still exist.
    SignalSourceGenerated() = default;

    // In the caller's thread before the reader starts.
    virtual void startGenerators() = 0;

    bool onReadingStart() override { return true; }
    bool onReadingStop() override { return true; }
    bool onInputBufferFull() override { return true; }

    // Whether the buffer is exactly one block of the format.
    bool fitsOneBlock(uint32_t length) const;
    // Writes the value of an enabled channel and advances; a disabled channel takes no bytes.
    // The code written, 0 for a disabled channel.
    int32_t putSample(uint8_t*& at, int channel, double value) const;

    double rate_ = 0.0;
    GeneratedTrailer trailer_;
};
