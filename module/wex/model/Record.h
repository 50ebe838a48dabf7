#pragma once

#include <vector>

#include "module/wex/model/IRecord.h"

namespace wex {

// A stored result in memory. The owner fills in the parameters before reading or writing it.
// Indexes outside the shape it was built with throw std::out_of_range.
class Record : public IRecord {
public:
    Record(int channelCount, int arrayCount, int valueCount);
    // A copy of another result of any kind.
    explicit Record(const IRecord& other);

    int channelCount() const override { return static_cast<int>(sensors_.size()); }
    int arrayCount() const override { return static_cast<int>(arrays_.size()); }
    ResultHeader& header() override { return header_; }
    const ResultHeader& header() const override { return header_; }
    k6200::MeasParams& params() override { return params_; }
    const k6200::MeasParams& params() const override { return params_; }
    k6200::SensorAC& sensor(int channel) override { return sensors_.at(static_cast<size_t>(channel)); }
    const k6200::SensorAC& sensor(int channel) const override { return sensors_.at(static_cast<size_t>(channel)); }
    int valueCount() const override { return static_cast<int>(arrays_.at(0).size()); }
    double* array(int index) override { return arrays_.at(static_cast<size_t>(index)).data(); }
    const double* array(int index) const override { return arrays_.at(static_cast<size_t>(index)).data(); }

private:
    ResultHeader header_;
    k6200::MeasParams params_;
    std::vector<k6200::SensorAC> sensors_;
    std::vector<std::vector<double>> arrays_;
};

// Orders (amplitude and phase per order) and 1x amplitude and phase: one channel, two arrays.
class RecordOrda : public Record {
public:
    explicit RecordOrda(int valueCount) : Record(1, 2, valueCount) {}
};

// Frequency response: real part, imaginary part and coherence of two channels.
class RecordFresp : public Record {
public:
    explicit RecordFresp(int valueCount) : Record(2, 3, valueCount) {}
};

// Turns a result by 180 degrees: phases in degrees (two arrays) are turned, a frequency response's
// real and imaginary parts (three arrays) negated.
void turnResult180(IRecord& result);

} // namespace wex
