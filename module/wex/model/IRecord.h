#pragma once

#include "core/measure/MeasParams.h"
#include "core/measure/SensorAC.h"
#include "core/result/ResultHeader.h"

namespace wex {

// One result of a measuring direction, live or stored: the project stores and reads both through
// this interface.
class IRecord {
public:
    virtual ~IRecord() = default;
    virtual int channelCount() const = 0;
    virtual int arrayCount() const = 0;
    virtual ResultHeader& header() = 0;
    virtual const ResultHeader& header() const = 0;
    virtual k6200::MeasParams& params() = 0;
    virtual const k6200::MeasParams& params() const = 0;
    // The sensor that was valid for the channel when the result was taken.
    virtual k6200::SensorAC& sensor(int channel) = 0;
    virtual const k6200::SensorAC& sensor(int channel) const = 0;
    virtual int valueCount() const = 0;
    // The first value of the array, null when the kind has no such array.
    virtual double* array(int index) = 0;
    virtual const double* array(int index) const = 0;
};

} // namespace wex
