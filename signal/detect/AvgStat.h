#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

// Averagers of the single-value measurements (overall value, speed, DC value, Smax). Each replaces
// the value it is given by the current average, so the caller stores it directly. Block
// averagers take `count` values and are restarted by their caller; moving ones keep a window of
// the latest `count` values. Nothing allocates after construction.
namespace SignalAnalysis {

class AvgStat {
public:
    explicit AvgStat(uint32_t count)
        : count(count)
        , index(count)
    {
    }
    virtual ~AvgStat() = default;
    AvgStat(const AvgStat&) = delete;
    AvgStat& operator=(const AvgStat&) = delete;

    virtual void reset() = 0;
    // value := the average including value. Block averagers expect the caller to have advanced
    // index first.
    virtual void add(double& value) = 0;

    uint32_t count; // values of one average
    uint32_t index; // values taken so far
};

class AvgStatMin : public AvgStat {
public:
    using AvgStat::AvgStat;
    void reset() override;
    void add(double& value) override;

private:
    double minimum_ = std::numeric_limits<double>::max();
};

class AvgStatMax : public AvgStat {
public:
    using AvgStat::AvgStat;
    void reset() override;
    void add(double& value) override;

private:
    double maximum_ = -std::numeric_limits<double>::max();
};

// Root mean square.
class AvgStatSqr : public AvgStat {
public:
    using AvgStat::AvgStat;
    void reset() override;
    void add(double& value) override;

private:
    double sumSquares_ = 0.0;
};

class AvgStatLin : public AvgStat {
public:
    using AvgStat::AvgStat;
    void reset() override;
    void add(double& value) override;

private:
    double sum_ = 0.0;
};

class AvgStatMed : public AvgStat {
public:
    explicit AvgStatMed(uint32_t count);
    void reset() override;
    // A block holds at most count values; a further one starts the block again.
    void add(double& value) override;

private:
    std::vector<double> values_;
    std::vector<double> sorted_;
};

// A window of the latest count values (at least one); reset keeps the window filled.
class AvgStatFloat : public AvgStat {
public:
    explicit AvgStatFloat(uint32_t count);
    void reset() override;
    void add(double& value) override;

protected:
    // The statistic over the index values of the window.
    virtual double statistic() = 0;
    const double* window() const { return window_.data(); }

private:
    std::vector<double> window_;
    uint32_t windowSize_;
    uint32_t oldest_ = 0;
};

class AvgStatFloatMin : public AvgStatFloat {
public:
    using AvgStatFloat::AvgStatFloat;

protected:
    double statistic() override;
};

class AvgStatFloatMax : public AvgStatFloat {
public:
    using AvgStatFloat::AvgStatFloat;

protected:
    double statistic() override;
};

class AvgStatFloatSqr : public AvgStatFloat {
public:
    using AvgStatFloat::AvgStatFloat;

protected:
    double statistic() override;
};

class AvgStatFloatLin : public AvgStatFloat {
public:
    using AvgStatFloat::AvgStatFloat;

protected:
    double statistic() override;
};

class AvgStatFloatMed : public AvgStatFloat {
public:
    explicit AvgStatFloatMed(uint32_t count);

protected:
    double statistic() override;

private:
    std::vector<double> sorted_;
};

// Averaging type 1 maximum, 2 minimum, 3 median; any other type the RMS for the detectors RMS (0),
// scaled peak (6) and scaled peak-to-peak (7) and the linear mean for the others.
std::unique_ptr<AvgStat> CreateAvgStat(uint32_t count, int32_t type, int32_t detector, bool moving);

} // namespace SignalAnalysis

// CreateAvgStat from a definition's fields; a missing count is 1, type 0, detector 1.
std::unique_ptr<SignalAnalysis::AvgStat> createAvgStatFrom(
    const uint8_t* count, const uint32_t* type, const uint32_t* detector, bool moving);
// Begins a new average (when the averager averages at all).
void restartAverage(SignalAnalysis::AvgStat& averager);
// One value of a block average that restarts by itself after count values; with count below 2
// the value passes unchanged.
void addCyclic(SignalAnalysis::AvgStat& averager, double& value);
