/*
 * Accumulates power and cross spectra of paired input and output blocks and derives response
 * estimates from the sums. After init, add windows and transforms a pair of blocks and adds their
 * spectra line by line; the estimates and RMS spectra can then be read at any point of the
 * average. The sums stay undivided: the count cancels in the ratios, and the RMS spectra divide by
 * it themselves. A length_ of 0 marks an object that is not set up, on which adding and reading do
 * nothing.
 */
#include "signal/fft/FrequencyResponse.h"

#include "core/util/BandTable.h"

#include <cmath>
#include <numbers>

bool FrequencyResponse::init(const uint8_t* averages, const uint32_t* lineCount,
    const k6200::WindowParam& inputWindow, const k6200::WindowParam* outputWindow, double samplePeriod,
    int32_t windowOffset)
{
    // Releasing first means that an init refused below leaves the object empty instead of with its
    // former setup.
    release();
    int32_t lines = 0;
    int32_t length = 0;
    if (averages == nullptr || lineCount == nullptr || !findBandStep(*lineCount, &lines, &length) || length < 4
        || lines >= length / 2 + 1) {
        return false;
    }
    fft_.setLength(length);
    // RealFft falls back to a lower power of two for other lengths, which would put the lines at
    // other frequencies than the band table's.
    if (fft_.transformLength() != length) {
        release();
        return false;
    }
    lines_ = lines;
    length_ = length;
    samplePeriod_ = samplePeriod;
    windowOffset_ = windowOffset;
    inputCopy_ = inputWindow;
    hasOutputWindow_ = outputWindow != nullptr;
    outputCopy_ = hasOutputWindow_ ? *outputWindow : k6200::WindowParam {};
    // Room for N / 2 + 1 pairs of re and im: 1026 doubles for N = 1024.
    x_.resize(static_cast<size_t>(length) + 2);
    y_.resize(static_cast<size_t>(length) + 2);
    work_.resize(static_cast<size_t>(length));
    // fillWindow uses length_, samplePeriod_ and windowOffset_, so these must be set before it is
    // called.
    fillWindow(inputCopy_, inputWindow_);
    if (hasOutputWindow_) {
        fillWindow(outputCopy_, outputWindow_);
    }
    const size_t values = static_cast<size_t>(lines) + 1;
    gxx_.assign(values, 0.0);
    gyy_.assign(values, 0.0);
    gxy_.assign(values, {});
    gxyMagnitude_.assign(values, 0.0);
    averages_ = *averages == 0 ? 1 : *averages;
    // A full count makes the next add begin at 1 and overwrite the sums.
    count_ = averages_;
    return true;
}

void FrequencyResponse::release()
{
    lines_ = 0;
    length_ = 0;
    count_ = 0;
    for (auto* array : { &inputWindow_, &outputWindow_, &gxx_, &gyy_, &gxyMagnitude_ }) {
        *array = {};
    }
    gxy_ = {};
    x_.clear();
    y_.clear();
    work_.clear();
}

// An empty vector stands for the rectangular window, and add then transforms the caller's block
// without multiplying it.
void FrequencyResponse::fillWindow(const k6200::WindowParam& record, std::vector<double>& window) const
{
    window.clear();
    if (record.type != k6200::WindowRectangular) {
        window.assign(static_cast<size_t>(length_), 0.0);
        record.fill(window.data(), length_, samplePeriod_, windowOffset_);
    }
}

// Records are compared by value, so passing the same ones for each block costs no refill and keeps
// the average going. An output record counts only if init was given one.
void FrequencyResponse::updateWindows(const k6200::WindowParam& inputWindow, const k6200::WindowParam* outputWindow)
{
    if (length_ == 0) {
        return;
    }
    bool changed = false;
    if (!(inputWindow == inputCopy_)) {
        inputCopy_ = inputWindow;
        fillWindow(inputCopy_, inputWindow_);
        changed = true;
    }
    if (hasOutputWindow_ && outputWindow != nullptr && !(*outputWindow == outputCopy_)) {
        outputCopy_ = *outputWindow;
        fillWindow(outputCopy_, outputWindow_);
        changed = true;
    }
    if (changed) {
        count_ = averages_;
    }
}

void FrequencyResponse::add(const double* input, const double* output)
{
    if (length_ == 0) {
        return;
    }
    // With 3 averages the count runs 1, 2, 3, 1, and at 1 the new block replaces the sums.
    count_ = count_ >= averages_ ? 1 : count_ + 1;
    // Both signals share work_, so one transform must finish before the next fills it.
    auto transform = [this](const double* in, const std::vector<double>& window, AlignedArray& spectrum) {
        const double* source = in;
        if (!window.empty()) {
            for (int32_t i = 0; i < length_; ++i) {
                work_[i] = in[i] * window[i];
            }
            source = work_.data();
        }
        fft_.forward(source, spectrum.data(), length_);
        spectrum[0] = 0.0;
        spectrum[1] = 0.0;
    };
    transform(input, inputWindow_, x_);
    transform(output, outputWindow_, y_);
    const bool first = count_ == 1;
    for (int32_t i = 0; i <= lines_; ++i) {
        const std::complex<double> x(x_[2 * i], x_[2 * i + 1]);
        const std::complex<double> y(y_[2 * i], y_[2 * i + 1]);
        const double xx = std::norm(x);
        const double yy = std::norm(y);
        // Conjugating the input makes the angle the output's phase minus the input's.
        const std::complex<double> xy = std::conj(x) * y;
        gxx_[i] = first ? xx : gxx_[i] + xx;
        gyy_[i] = first ? yy : gyy_[i] + yy;
        gxy_[i] = first ? xy : gxy_[i] + xy;
        // This is the magnitude of the sum, not a sum of magnitudes: blocks whose phase
        // differences vary partly cancel, which lowers the coherence.
        gxyMagnitude_[i] = std::abs(gxy_[i]);
    }
}

// The three kinds differ in magnitude and share phase and coherence. With xx = 4, yy = 9 and g =
// 3, H1 is 0.75, H2 is 3, Hv is 1.5 and the coherence is 9 / 36 = 0.25.
int32_t FrequencyResponse::estimate(Kind kind, const Estimate& out) const
{
    if (length_ == 0) {
        return 0;
    }
    for (int32_t i = 0; i <= lines_; ++i) {
        const double g = gxyMagnitude_[i];
        const double xx = gxx_[i];
        const double yy = gyy_[i];
        // Each of the three is a divisor below, so a line with a zero in any of them is reported
        // as 0 throughout.
        if (g == 0.0 || xx == 0.0 || yy == 0.0) {
            out.real[i] = out.imaginary[i] = out.coherence[i] = out.magnitude[i] = out.phase[i] = 0.0;
            continue;
        }
        double magnitude = 0.0;
        switch (kind) {
        case Kind::H1:
            magnitude = g / xx;
            break;
        case Kind::H2:
            magnitude = yy / g;
            break;
        case Kind::Hv:
            magnitude = std::sqrt((g / xx) * (yy / g));
            break;
        }
        const double phase = std::atan2(gxy_[i].imag(), gxy_[i].real());
        out.coherence[i] = g * g / (xx * yy);
        out.magnitude[i] = magnitude;
        out.real[i] = magnitude * std::cos(phase);
        out.imaginary[i] = magnitude * std::sin(phase);
        out.phase[i] = phase * (180.0 / std::numbers::pi);
    }
    return count_;
}

int32_t FrequencyResponse::h1(const Estimate& out) const
{
    return estimate(Kind::H1, out);
}

int32_t FrequencyResponse::h2(const Estimate& out) const
{
    return estimate(Kind::H2, out);
}

int32_t FrequencyResponse::hv(const Estimate& out) const
{
    return estimate(Kind::Hv, out);
}

void FrequencyResponse::inputSpectrum(double* out) const
{
    if (length_ == 0) {
        return;
    }
    for (int32_t i = 0; i <= lines_; ++i) {
        // A sine of amplitude 1 on a line, without a window, has |X| = 0.5: the root of the mean
        // square is 0.5, and times sqrt 2 it gives the RMS value 0.707.
        out[i] = std::sqrt(gxx_[i] / count_) * std::numbers::sqrt2;
    }
}

void FrequencyResponse::outputSpectrum(double* out) const
{
    if (length_ == 0) {
        return;
    }
    for (int32_t i = 0; i <= lines_; ++i) {
        out[i] = std::sqrt(gyy_[i] / count_) * std::numbers::sqrt2;
    }
}
