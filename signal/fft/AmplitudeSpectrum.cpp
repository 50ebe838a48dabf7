#include "signal/fft/AmplitudeSpectrum.h"

#include "signal/fft/VectorKernels.h"

#include <algorithm>

void AmplitudeSpectrum::init(int blockLength, int lines, int averages, int averagingMode)
{
    release();
    blockLength_ = blockLength;
    lines_ = lines;
    windowed_.resize(blockLength + 2);
    transformed_.resize(blockLength + 2);
    magnitudes_.resize(lines);
    fft_.setLength(blockLength);
    averager_.init(lines, averages, averagingMode, false);
    phaseAverager_.init(averages, lines);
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

void AmplitudeSpectrum::compute(const double* block)
{
    window_.apply(block, windowed_.data(), blockLength_);
    fft_.forwardUnscaled(windowed_.data(), transformed_.data(), blockLength_);
    const int zeroLines = std::min(zeroLines_, lines_);
    if (weights_.empty()) {
        averager_.averageComplex(transformed_.data(), fft_.scale(), magnitudes_.data(), zeroLines);
        return;
    }
    // Weighted lines take the separate passes; only the zoomed envelope spectrum weights them.
    VectorKernels::magnitudes(transformed_.data(), magnitudes_.data(), lines_);
    VectorKernels::scale(magnitudes_.data(), lines_, fft_.scale());
    VectorKernels::multiply(magnitudes_.data(), weights_.data(), magnitudes_.data(), lines_);
    std::fill_n(magnitudes_.data(), zeroLines, 0.0);
    averager_.averageMagnitude(magnitudes_.data());
}

void AmplitudeSpectrum::computeWithVectors(const double* block)
{
    compute(block);
    // The angles of the transform before its division by the length are the same.
    lineVectors_ = phaseAverager_.addComplex(transformed_.data());
}
