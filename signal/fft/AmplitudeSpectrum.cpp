/*
 * Turns blocks of one signal into averaged line magnitudes and, on request, summed complex
 * vectors. Each block goes through transform() and then average(), which reads what transform()
 * left in transformed_. Without weights one combined kernel pass does all the work; with weights,
 * separate passes over magnitudes_ do it.
 */
#include "signal/fft/AmplitudeSpectrum.h"

#include "signal/fft/SpectrumKernels.h"
#include "signal/fft/VectorKernels.h"

#include <algorithm>

void AmplitudeSpectrum::init(int blockLength, int lines, int averages, int averagingMode)
{
    // This also drops the weights and the zero-line count, so setWeights() and setZeroLines() have
    // to follow init(). The window is kept.
    release();
    blockLength_ = blockLength;
    lines_ = lines;
    // A real transform of N points yields N / 2 + 1 complex values, thus N + 2 doubles: 1026 for a
    // block of 1024.
    windowed_.resize(blockLength + 2);
    transformed_.resize(blockLength + 2);
    magnitudes_.resize(lines);
    fft_.setLength(blockLength);
    averager_.init(lines, averages, averagingMode, false);
    phaseAverager_.init(averages, lines);
    // The kernels are timed here, when they are first chosen, rather than on the first block.
    SpectrumKernels::chosen();
}

void AmplitudeSpectrum::release()
{
    windowed_.clear();
    transformed_.clear();
    magnitudes_.clear();
    lineVectors_ = nullptr;
    weights_ = {};
    averager_.init(0, 1, SpectrumAverager::Linear, false);
    phaseAverager_.init(1, 0);
    blockLength_ = 0;
    lines_ = 0;
    zeroLines_ = 0;
}

void AmplitudeSpectrum::transform(const double* block)
{
    window_.apply(block, windowed_.data(), blockLength_);
    fft_.forwardUnscaled(windowed_.data(), transformed_.data(), blockLength_);
}

double AmplitudeSpectrum::average(double* out, double factor, SpectrumKernels::SideCopy& side, double* vectorsOut)
{
    // Limited to the lines present, since the fill below would otherwise run past the end of
    // magnitudes_.
    const int zeroLines = std::min(zeroLines_, lines_);
    // The angles of the transform before its division by the length are the same.
    if (weights_.empty()) {
        SpectrumKernels::VectorPass vectors;
        if (vectorsOut != nullptr) {
            vectors = phaseAverager_.passTo(vectorsOut);
            // Without sums the vectors are those of the last transform itself, so the pointer then
            // shows new values after the next transform().
            lineVectors_ = vectors.sums != nullptr ? vectors.sums : transformed_.data();
        }
        return averager_.averageComplex(transformed_.data(), fft_.scale(), out, zeroLines, factor, side, vectors);
    }
    // Weighted lines take the separate passes; only the zoomed envelope spectrum weights them.
    VectorKernels::magnitudes(transformed_.data(), magnitudes_.data(), lines_);
    VectorKernels::scale(magnitudes_.data(), lines_, fft_.scale());
    VectorKernels::multiply(magnitudes_.data(), weights_.data(), magnitudes_.data(), lines_);
    std::fill_n(magnitudes_.data(), zeroLines, 0.0);
    // The average replaces the block's magnitudes in place, and the final scaling reads it from
    // there.
    averager_.averageMagnitude(magnitudes_.data());
    side.peak = VectorKernels::scaledWithPeak(side.in, side.out, side.count, side.factor);
    if (vectorsOut != nullptr) {
        lineVectors_ = phaseAverager_.addComplex(transformed_.data());
        std::copy_n(lineVectors_, 2 * static_cast<size_t>(lines_), vectorsOut);
    }
    return VectorKernels::scaledWithMaximum(magnitudes_.data(), out, lines_, factor);
}
