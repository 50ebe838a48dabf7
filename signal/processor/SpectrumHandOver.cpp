#include "signal/processor/SpectrumHandOver.h"

#include "core/buffer/DataBufferSpec.h"
#include "signal/fft/AmplitudeSpectrum.h"
#include "signal/fft/VectorKernels.h"

#include <algorithm>

void SpectrumHandOver::amplitudes(
    const AmplitudeSpectrum& spectrum, const double* block, k6200::DataBufferSpec& buffer) const
{
    buffer.maximum = VectorKernels::scaledWithMaximum(
        spectrum.magnitudes(), buffer.amplitude.data(), static_cast<int>(lines), amplitudeScale);
    const uint32_t timeLength = std::min(buffer.workLength, blockLength);
    buffer.scale = VectorKernels::scaledWithPeak(block, buffer.work.data(), static_cast<int>(timeLength), timeScale);
}

void SpectrumHandOver::vectors(const AmplitudeSpectrum& spectrum, k6200::DataBufferSpec& buffer) const
{
    buffer.setPhaseVectors(spectrum.lineVectors(), lines);
}

std::unique_lock<k6200::DataBufferSpec> transformBlock(
    AmplitudeSpectrum& spectrum, const double* block, const SpectrumHandOver& handOver, k6200::DataBufferSpec& buffer)
{
    spectrum.computeWithVectors(block);
    std::unique_lock lock(buffer);
    handOver.amplitudes(spectrum, block, buffer);
    handOver.vectors(spectrum, buffer);
    return lock;
}
