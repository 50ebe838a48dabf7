#pragma once

// The FFT time window of a measurement: its shape and, for the transient and exponential
// shapes, where the window starts and how long it lasts in the record.

#include <cstdint>

namespace k6200 {

class Stream;

enum WindowType : uint32_t {
    WindowHanning = 0,
    WindowRectangular = 1,
    WindowTransient = 2,
    WindowExponential = 3,
};

struct WindowParam {
    static constexpr uint32_t blockBytes = 20;

    uint32_t type = WindowHanning;
    uint32_t reserved = 0; // stored, not compared
    float shift = 0.0f; // milliseconds from the start of the record
    float length = 100.0f; // milliseconds

    static const WindowParam& defaultRecord();

    uint32_t blockSize() const { return blockBytes; }
    bool write(Stream& stream) const;
    bool read(Stream& stream);

    bool operator==(const WindowParam& other) const;

    // Only the transient and exponential shapes have a shift and a length; null otherwise.
    float* shiftPtr();
    float* lengthPtr();
    double noiseBandwidth() const { return type == WindowHanning ? 1.5 : 1.0; }
    // Fills n weights for samples of samplePeriod seconds; offset moves the window by samples.
    // The Hanning weights run from 0 to 2 (no factor 0.5); unknown types are Hanning.
    void fill(double* weights, int n, double samplePeriod, int offset) const;
};

// The factor that brings 1.0 down to 0.05 in n steps (n below 1 counts as 1).
double decayFactor(int n);
double samplesToMs(int index, double samplePeriod, int offset);
// offset + milliseconds in samples, cut toward zero.
int msToSamples(double milliseconds, double samplePeriod, int offset);

} // namespace k6200
