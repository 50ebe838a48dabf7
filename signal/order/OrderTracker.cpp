/*
 * Collects samples into one record per shaft revolution and turns a full chain of n + 2
 * consecutive records into an order spectrum. addSample decides where a revolution starts and
 * ends; the cut that completes the last record runs computeResult, which resamples the n inner
 * records to equal angles and transforms them. A revolution that is too short or too long breaks
 * the chain, and collecting starts again from the first record. init must succeed before samples
 * have any effect.
 */
#include "signal/order/OrderTracker.h"

#include "core/util/NoValue.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

namespace {

// A line count of 25 x 2^k (k up to 14) with its FFT length 64 x 2^k; 0 above the table.
int32_t lineStep(int64_t needed, int32_t& fftLength)
{
    // The FFT length stays 2.56 times the line count. A need of 30 lines skips 25 and gives 50
    // lines with length 128; the last step is 409600 lines.
    int32_t lines = 25;
    fftLength = 64;
    for (int k = 0; k <= 14; ++k, lines *= 2, fftLength *= 2) {
        if (lines >= needed) {
            return lines;
        }
    }
    fftLength = 0;
    return 0;
}

} // namespace

bool OrderTracker::init(
    double rate, double fmax, int32_t revolutions, double scale, double fixedFrequency, double minimumSpeed)
{
    records_.clear();
    resampled_.clear();
    spectrum_.clear();
    // A count of 0 matches no line step, so the first result after init always plans the transform
    // and sets the samples per revolution, even if the line count is the same as before.
    lines_ = 0;
    highestValidLine_ = -1;
    fftLength_ = 0;
    samplesPerRevolution_ = 0;
    meanFrequency_ = 0.0;
    rate_ = rate;
    fmax_ = fmax;
    revolutions_ = revolutions;
    if (!(rate > 0.0) || !(fmax > 0.0) || revolutions <= 0) {
        return false;
    }
    fixedCut_ = fixedFrequency > 0.0;
    if (fixedCut_) {
        fixedLength_ = static_cast<int32_t>(std::lround(std::min(rate / fixedFrequency, 1e9)));
        maximumSamples_ = fixedLength_ + 2;
    } else {
        // Without a positive minimum speed there is no longest revolution to size the buffers by.
        if (!(minimumSpeed > 0.0)) {
            return false;
        }
        fixedLength_ = 0;
        maximumSamples_ = static_cast<int32_t>(std::min(rate / minimumSpeed, double { maximumRevolutionSamples }));
    }
    maximumSamples_ = std::min(maximumSamples_, maximumRevolutionSamples);
    // A revolution must be longer than this, which keeps its frequency below fmax / 1.28. With
    // rate 65536 and fmax 12800 the quotient is 6.55, so the limit is 7 and 8 samples are the
    // fewest accepted.
    minimumSamples_ = static_cast<int32_t>(std::ceil(rate * 1.28 / fmax));
    halfSecond_ = static_cast<int32_t>(rate * 0.5);
    // One extra record on each side of the n transformed ones supplies the neighbouring speeds
    // that resample needs.
    const int64_t recordCount = int64_t { revolutions } + 2;
    if (maximumSamples_ <= minimumSamples_
        || recordCount * maximumSamples_ * static_cast<int64_t>(sizeof(double)) > maximumBufferBytes) {
        return false;
    }
    // The longest revolutions give the most lines a result can need.
    const double mostLines = std::floor(fmax * revolutions * maximumSamples_ / rate);
    int32_t largestFft = 0;
    if (lineStep(static_cast<int64_t>(std::min(mostLines, double { maximumLines })), largestFft) == 0) {
        return false;
    }
    try {
        records_.resize(static_cast<size_t>(recordCount));
        for (Record& record : records_) {
            record.samples.assign(static_cast<size_t>(maximumSamples_), 0.0);
        }
        resampled_.resize(static_cast<size_t>(largestFft) + 2);
        spectrum_.resize(static_cast<size_t>(largestFft) + 2);
    } catch (const std::bad_alloc&) {
        records_.clear();
        return false;
    }
    scale_ = std::abs(scale) * std::numbers::sqrt2;
    reset();
    return true;
}

void OrderTracker::reset()
{
    current_ = -1;
    waiting_ = 0;
    // Starting at the full half second, the first short revolution already exceeds the limit and
    // is reported at once. The count then restarts at 0, so the next report needs more than half a
    // second of short revolutions.
    shortBudget_ = halfSecond_;
}

void OrderTracker::stop(bool refillBudget)
{
    current_ = -1;
    waiting_ = 0;
    if (refillBudget) {
        shortBudget_ = halfSecond_;
    }
}

OrderTracker::Answer OrderTracker::addSample(double x, bool tachoMark, bool triggerMark)
{
    if (records_.empty()) {
        return Nothing;
    }
    const int32_t last = revolutions_ + 1;
    Answer answer = Nothing;
    bool cut = false;
    // With no revolution open, a fixed cut starts at the next sample, while tacho operation waits
    // for a trigger mark. Later cuts ignore the trigger.
    if (current_ < 0) {
        cut = fixedCut_ || triggerMark;
    } else {
        cut = fixedCut_ ? records_[current_].count >= fixedLength_ : tachoMark;
    }
    if (cut) {
        if (current_ >= 0) {
            Record& record = records_[current_];
            if (record.count <= minimumSamples_) {
                // Too short: a glitch, or a speed above the range once such revolutions add up.
                shortBudget_ += record.count;
                // This discards the whole chain, but the cut still stands: the code below moves
                // current_ from -1 to 0, so this sample opens a new first record without waiting
                // for a trigger.
                stop(false);
                if (shortBudget_ > halfSecond_) {
                    shortBudget_ = 0;
                    answer = SpeedTooHigh;
                }
            } else {
                record.frequency = rate_ / record.count;
            }
        }
        // All n + 2 records are complete here. After a good result current_ stays at the last
        // record, so each further revolution yields a spectrum that shares n - 1 revolutions with
        // the one before.
        if (current_ == last) {
            answer = computeResult();
            if (answer != NewSpectrum) {
                stop(true);
                return answer;
            }
            // The oldest record's buffer takes the next revolution.
            std::rotate(records_.begin(), records_.begin() + 1, records_.end());
        } else {
            ++current_;
        }
        records_[current_].count = 0;
    }
    if (current_ < 0) {
        if (++waiting_ >= maximumSamples_) {
            waiting_ = 0;
            return SpeedTooLow;
        }
        return answer;
    }
    Record& record = records_[current_];
    if (record.count < maximumSamples_) {
        record.samples[record.count++] = x;
        return answer;
    }
    stop(true);
    return SpeedTooLow;
}

OrderTracker::Answer OrderTracker::computeResult()
{
    double lowest = records_.front().frequency;
    for (const Record& record : records_) {
        lowest = std::min(lowest, record.frequency);
    }
    const double needed = std::floor(fmax_ * revolutions_ / lowest);
    if (!(needed <= maximumLines)) {
        return SpeedTooLow;
    }
    int32_t fftLength = 0;
    const int32_t lines = lineStep(static_cast<int64_t>(needed), fftLength);
    if (lines == 0 || static_cast<size_t>(fftLength) + 2 > resampled_.size()) {
        return SpeedTooLow;
    }
    if (lines != lines_) {
        lines_ = lines;
        fftLength_ = fftLength;
        // Integer division: length 128 over 3 revolutions gives 42 samples each, and the last 2 of
        // the 128 are zeroed.
        samplesPerRevolution_ = fftLength / revolutions_;
        fft_.setLength(fftLength);
    }
    highestValidLine_ = lines_ - 1;

    const int32_t l = samplesPerRevolution_;
    int64_t total = 0;
    for (int32_t j = 1; j <= revolutions_; ++j) {
        resample(j, resampled_.data() + static_cast<size_t>(j - 1) * l);
        total += records_[j].count;
    }
    // When the FFT length is not a multiple of the revolutions the tail stays silent.
    std::fill(resampled_.data() + static_cast<size_t>(revolutions_) * l, resampled_.data() + fftLength_, 0.0);

    meanFrequency_ = rate_ * revolutions_ / static_cast<double>(total);
    const double validLines = std::floor((fmax_ / 1.28) / (meanFrequency_ / revolutions_));
    highestValidLine_ = static_cast<int32_t>(std::min(validLines, static_cast<double>(lines_ - 1)));
    if (highestValidLine_ < revolutions_) {
        return SpeedTooHigh;
    }
    fft_.forward(resampled_.data(), spectrum_.data(), fftLength_);
    for (int32_t i = 0; i < fftLength_ + 2; ++i) {
        spectrum_[static_cast<size_t>(i)] *= scale_;
    }
    return NewSpectrum;
}

void OrderTracker::resample(int32_t j, double* out) const
{
    const Record& record = records_[j];
    const double* raw = record.samples.data();
    const int32_t c = record.count;
    const int32_t l = samplesPerRevolution_;
    const double a = record.frequency;
    // Angular speeds at the start and end of the revolution, each 2 pi times the mean of the two
    // frequencies that meet there.
    const double w0 = std::numbers::pi * (a + records_[j - 1].frequency);
    const double w1 = std::numbers::pi * (a + records_[j + 1].frequency);
    auto valueAt = [raw, c](double p) {
        if (p >= c - 1) {
            return raw[c - 1];
        }
        const auto i = static_cast<int32_t>(p);
        const double f = p - i;
        return raw[i] + f * (raw[i + 1] - raw[i]);
    };
    out[0] = raw[0];
    const double ratio = w0 / w1;
    // For a nearly constant speed alpha approaches 0 and the division by it below would break
    // down, so equal time steps are used.
    if (ratio > 0.999 && ratio < 1.001) {
        const double step = static_cast<double>(c) / l;
        for (int32_t k = 1; k < l; ++k) {
            out[k] = valueAt(k * step);
        }
        return;
    }
    // Constant angular acceleration over the revolution: the time at which the shaft has turned
    // k angle steps.
    const double alpha = rate_ * (w1 - w0) / c;
    // The revolution's angle divided by l. For frequencies 8, 10 and 12 Hz, w0 is 18 pi and w1 is
    // 22 pi; half the angle is reached after 0.525 of the time, sample position 52.5 of 100,
    // because the shaft starts slower.
    const double angleStep = (w0 + w1) / (2.0 * a * l);
    for (int32_t k = 1; k < l; ++k) {
        // Strong deceleration can take the radicand below 0 near the end of the revolution.
        const double radicand = std::max(0.0, w0 * w0 + 2.0 * alpha * k * angleStep);
        out[k] = valueAt(std::abs(rate_ * (std::sqrt(radicand) - w0) / alpha));
    }
}

double OrderTracker::lineRe(int32_t line) const
{
    // Real and imaginary parts alternate in spectrum_. Before the first result the highest valid
    // line is -1, so every line gives the marker.
    return line >= 0 && line <= highestValidLine_ ? spectrum_[static_cast<size_t>(2 * line)] : kNoValue;
}

double OrderTracker::lineIm(int32_t line) const
{
    return line >= 0 && line <= highestValidLine_ ? spectrum_[static_cast<size_t>(2 * line + 1)] : kNoValue;
}
