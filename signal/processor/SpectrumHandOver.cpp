/*
 * Passes a block of samples through the spectrum and delivers the averaged result to a buffer.
 * transformBlock transforms first, then locks the buffer and fills it. Both public hand-over
 * variants end in the same private step and differ in whether they pass a place for the line
 * vectors.
 */
#include "signal/processor/SpectrumHandOver.h"

#include "core/buffer/DataBufferSpec.h"
#include "signal/fft/AmplitudeSpectrum.h"

#include <algorithm>

void SpectrumHandOver::amplitudes(AmplitudeSpectrum& spectrum, const double* block, k6200::DataBufferSpec& buffer) const
{
    hand(spectrum, block, buffer, nullptr);
}

void SpectrumHandOver::amplitudesAndVectors(
    AmplitudeSpectrum& spectrum, const double* block, k6200::DataBufferSpec& buffer) const
{
    hand(spectrum, block, buffer, buffer.phaseVectorsFor(lines));
}

void SpectrumHandOver::hand(
    AmplitudeSpectrum& spectrum, const double* block, k6200::DataBufferSpec& buffer, double* vectors) const
{
    // The shorter length keeps the copy inside both the block and the buffer's work array.
    const uint32_t timeLength = std::min(buffer.workLength, blockLength);
    SpectrumKernels::SideCopy time { block, buffer.work.data(), static_cast<int>(timeLength), timeScale };
    buffer.maximum = spectrum.average(buffer.amplitude.data(), amplitudeScale, time, vectors);
    // The peak is known only after the averaging pass, which handles the time block too.
    buffer.scale = time.peak;
}

std::unique_lock<k6200::DataBufferSpec> transformBlock(
    AmplitudeSpectrum& spectrum, const double* block, const SpectrumHandOver& handOver, k6200::DataBufferSpec& buffer)
{
    spectrum.transform(block);
    // Locking after the transform keeps the buffer free for others during the calculation.
    std::unique_lock lock(buffer);
    handOver.amplitudesAndVectors(spectrum, block, buffer);
    return lock;
}
