#pragma once

#include <cstdint>
#include <memory>

#include "core/units/Unit.h"
#include "module/wex/model/IRecord.h"

namespace k6200 {
class DataBuffer;
class TreeNode;
} // namespace k6200

namespace wex {

// The live result of a direction: a copy of the project's measurement node and the result buffer
// made for it, which the measuring engine fills and the graph shows. The project reads a stored
// result straight into the buffer's arrays. Callers hold the buffer's lock while a run exists.
class Binder : public IRecord {
public:
    Binder(int channelCount, int arrayCount, const k6200::TreeNode& node);
    ~Binder() override;
    Binder(const Binder&) = delete;
    Binder& operator=(const Binder&) = delete;

    int channelCount() const override { return channels_; }
    int arrayCount() const override { return arrays_; }
    ResultHeader& header() override;
    const ResultHeader& header() const override;
    k6200::MeasParams& params() override;
    const k6200::MeasParams& params() const override;
    // Channels past the binder's give channel 0's sensor.
    k6200::SensorAC& sensor(int channel) override;
    const k6200::SensorAC& sensor(int channel) const override;
    int valueCount() const override;
    double* array(int index) override;
    const double* array(int index) const override;

    // Every result array of the buffer to zero.
    virtual void clearData();
    // The definition's unit, else the sensors' when they agree, else no unit.
    k6200::Unit commonUnit() const;
    // RMS (0), zero-to-peak (1) or peak-to-peak (2) of the definition.
    uint32_t detection() const;
    // Turns the result by 180 degrees in place.
    virtual void shiftPhase180() = 0;
    // The reference channel's spectrum a frequency response stores with its result; null else.
    virtual const double* referenceSpectrum() const { return nullptr; }

    k6200::TreeNode& node() { return *node_; }
    k6200::DataBuffer& buffer() { return *buffer_; }

protected:
    int channels_;
    int arrays_;
    std::unique_ptr<k6200::TreeNode> node_;
    std::unique_ptr<k6200::DataBuffer> buffer_;
};

// One channel of amplitudes and phases in degrees.
class BinderPhases : public Binder {
public:
    explicit BinderPhases(const k6200::TreeNode& node);
    void shiftPhase180() override;
};

// Orders (type 9): the 11 orders' amplitudes and phases.
class BinderOrda final : public BinderPhases {
public:
    using BinderPhases::BinderPhases;
};

// 1x amplitude and phase (type 10).
class BinderAps final : public BinderPhases {
public:
    using BinderPhases::BinderPhases;
};

// Frequency response (type 11): real part, imaginary part and coherence of two channels.
class BinderFresp : public Binder {
public:
    explicit BinderFresp(const k6200::TreeNode& node);
    void clearData() override;
    // Negates real and imaginary parts and recomputes the phases; the spectra the store still
    // needs stay.
    void shiftPhase180() override;
    const double* referenceSpectrum() const override;
};

// The binder of the node's measurement type; null for a type the module does not measure.
std::unique_ptr<Binder> makeBinder(const k6200::TreeNode& node);

} // namespace wex
