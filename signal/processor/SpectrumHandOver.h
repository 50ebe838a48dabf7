#pragma once

#include <cstdint>
#include <mutex>

class AmplitudeSpectrum;
namespace k6200 {
class DataBufferSpec;
}

// What the spectrum processor hands its buffer of every block, under the buffer's lock, all in the
// averaging's own pass over the lines: the averaged amplitudes scaled to RMS with their maximum,
// the time block scaled with its peak, and the lines' vectors the phases are worked out from when
// read.
struct SpectrumHandOver {
    uint32_t lines = 0; // N
    uint32_t blockLength = 0; // M
    double amplitudeScale = 1.0;
    double timeScale = 1.0;

    // The spectrum's last transform into its average, and the amplitudes and the time block.
    void amplitudes(AmplitudeSpectrum& spectrum, const double* block, k6200::DataBufferSpec& buffer) const;
    // The same with the lines' vectors.
    void amplitudesAndVectors(AmplitudeSpectrum& spectrum, const double* block, k6200::DataBufferSpec& buffer) const;

private:
    void hand(AmplitudeSpectrum& spectrum, const double* block, k6200::DataBufferSpec& buffer, double* vectors) const;
};

// The spectrum processor's work on one block of M samples: the block through the spectrum with the
// lines' vectors, and all of it handed to the buffer. The buffer stays locked for the caller, who
// stores the result under the same lock.
[[nodiscard]] std::unique_lock<k6200::DataBufferSpec> transformBlock(
    AmplitudeSpectrum& spectrum, const double* block, const SpectrumHandOver& handOver, k6200::DataBufferSpec& buffer);
