/*
 * Keeps running statistics that overwrite each incoming value with the current result.
 * CreateAvgStat picks the statistic and whether it covers blocks or a moving window, and the free
 * functions at the end drive the chosen object. For block averagers the caller owns index:
 * addCyclic raises it before add, because the mean and the RMS divide by it, and resets once it
 * has reached count. Moving averagers share one add, which sets index to the fill of the window
 * and then calls the virtual statistic.
 */
#include "signal/detect/AvgStat.h"

#include "signal/detect/VectorStatistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace SignalAnalysis {

namespace {

constexpr double largest = std::numeric_limits<double>::max();

// A mean over no values yet counts the value itself.
double divisorOf(uint32_t index)
{
    return index > 0 ? static_cast<double>(index) : 1.0;
}

} // namespace

void AvgStatMin::reset()
{
    // Finite values are never above this start, so the first one added becomes the minimum.
    minimum_ = largest;
}

void AvgStatMin::add(double& value)
{
    minimum_ = std::min(minimum_, value);
    value = minimum_;
}

void AvgStatMax::reset()
{
    maximum_ = -largest;
}

void AvgStatMax::add(double& value)
{
    maximum_ = std::max(maximum_, value);
    value = maximum_;
}

void AvgStatSqr::reset()
{
    sumSquares_ = 0.0;
}

void AvgStatSqr::add(double& value)
{
    sumSquares_ += value * value;
    // Adding 3 and then 4 gives a sum of 25 at index 2, so the second result is sqrt(12.5), about
    // 3.54.
    value = std::sqrt(sumSquares_ / divisorOf(index));
}

void AvgStatLin::reset()
{
    sum_ = 0.0;
}

void AvgStatLin::add(double& value)
{
    sum_ += value;
    value = sum_ / divisorOf(index);
}

AvgStatMed::AvgStatMed(uint32_t count)
    : AvgStat(count)
{
    values_.reserve(std::max<uint32_t>(count, 1));
    sorted_.resize(std::max<uint32_t>(count, 1));
}

void AvgStatMed::reset()
{
    values_.clear();
}

void AvgStatMed::add(double& value)
{
    // sorted_ never changes size and so marks the capacity; clearing here keeps the copy below
    // inside it and push_back inside the reserved storage.
    if (values_.size() >= sorted_.size()) {
        values_.clear();
    }
    values_.push_back(value);
    std::copy(values_.begin(), values_.end(), sorted_.begin());
    value = medianInPlace(sorted_.data(), static_cast<int>(values_.size()));
}

AvgStatFloat::AvgStatFloat(uint32_t count)
    : AvgStat(count)
    , windowSize_(std::max<uint32_t>(count, 1))
{
    window_.reserve(windowSize_);
}

void AvgStatFloat::reset()
{
    // Callers set index to 0 just before reset; this puts back the real fill, since the window
    // keeps its values.
    index = static_cast<uint32_t>(window_.size());
}

void AvgStatFloat::add(double& value)
{
    if (window_.size() < windowSize_) {
        window_.push_back(value);
    } else {
        // oldest_ stays 0 while the window fills, so slot 0 is the first to be replaced: with size
        // 3, the values 1, 2, 3 and then 4 leave 4, 2, 3 and oldest_ at 1.
        window_[oldest_] = value;
        oldest_ = (oldest_ + 1) % windowSize_;
    }
    // Must precede statistic(), which reads exactly index values; it is at least 1 here, so the
    // extremes always have an element to point at.
    index = static_cast<uint32_t>(window_.size());
    value = statistic();
}

double AvgStatFloatMin::statistic()
{
    return *std::min_element(window(), window() + index);
}

double AvgStatFloatMax::statistic()
{
    return *std::max_element(window(), window() + index);
}

double AvgStatFloatSqr::statistic()
{
    return std::sqrt(energy(window(), static_cast<int>(index)) / divisorOf(index));
}

double AvgStatFloatLin::statistic()
{
    // Summed afresh for each value, so no rounding error builds up as old values leave the window.
    double sum = 0.0;
    for (uint32_t i = 0; i < index; ++i) {
        sum += window()[i];
    }
    return sum / divisorOf(index);
}

AvgStatFloatMed::AvgStatFloatMed(uint32_t count)
    : AvgStatFloat(count)
    , sorted_(std::max<uint32_t>(count, 1))
{
}

double AvgStatFloatMed::statistic()
{
    std::copy(window(), window() + index, sorted_.begin());
    return medianInPlace(sorted_.data(), static_cast<int>(index));
}

namespace {

enum AveragingType : int32_t { Maximum = 1, Minimum = 2, Median = 3 };

template <typename Block, typename Moving> std::unique_ptr<AvgStat> make(uint32_t count, bool moving)
{
    if (moving) {
        return std::make_unique<Moving>(count);
    }
    return std::make_unique<Block>(count);
}

} // namespace

std::unique_ptr<AvgStat> CreateAvgStat(uint32_t count, int32_t type, int32_t detector, bool moving)
{
    std::unique_ptr<AvgStat> made;
    switch (type) {
    case Maximum:
        made = make<AvgStatMax, AvgStatFloatMax>(count, moving);
        break;
    case Minimum:
        made = make<AvgStatMin, AvgStatFloatMin>(count, moving);
        break;
    case Median:
        made = make<AvgStatMed, AvgStatFloatMed>(count, moving);
        break;
    default:
        if (detector == 0 || detector == 6 || detector == 7) {
            made = make<AvgStatSqr, AvgStatFloatSqr>(count, moving);
        } else {
            made = make<AvgStatLin, AvgStatFloatLin>(count, moving);
        }
        break;
    }
    // The constructor leaves index at count, which reads as a finished average. Counts of 0 and 1
    // stay that way, as restartAverage and addCyclic also leave them alone.
    if (count > 1) {
        made->index = 0;
        made->reset();
    }
    return made;
}

} // namespace SignalAnalysis

std::unique_ptr<SignalAnalysis::AvgStat> createAvgStatFrom(
    const uint8_t* count, const uint32_t* type, const uint32_t* detector, bool moving)
{
    return SignalAnalysis::CreateAvgStat(count != nullptr ? *count : 1, type != nullptr ? static_cast<int32_t>(*type) : 0,
        detector != nullptr ? static_cast<int32_t>(*detector) : 1, moving);
}

void restartAverage(SignalAnalysis::AvgStat& averager)
{
    if (averager.count > 1) {
        averager.index = 0;
        averager.reset();
    }
}

void addCyclic(SignalAnalysis::AvgStat& averager, double& value)
{
    if (averager.count < 2) {
        return;
    }
    // Restarting on the next value rather than after the last leaves index at count while a
    // finished average stands. With count 3 the index runs 1, 2, 3 and the fourth value starts
    // again at 1.
    if (averager.index >= averager.count) {
        averager.index = 0;
        averager.reset();
    }
    ++averager.index;
    averager.add(value);
}
