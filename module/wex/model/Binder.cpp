/*
 * Holds a measurement definition and the result buffer made for it, and serves both through one
 * record interface. makeBinder chooses the class by the deflection rule of the node's measurement
 * type, and the base constructor copies the node, creates the buffer and sizes it. Clearing and
 * turning take the buffer's lock themselves, while the accessors take none. The frequency response
 * overrides both operations because its buffer holds more than the arrays of the interface.
 */
#include "module/wex/model/Binder.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "core/buffer/DataBuffer.h"
#include "core/buffer/DataBufferFresp.h"
#include "core/measure/MeasurementRules.h"
#include "core/project/NodeContent.h"
#include "core/project/TreeNode.h"
#include "core/util/Polar.h"
#include "module/wex/model/Record.h"

namespace wex {

// node_ is declared before buffer_, so the copy exists when the buffer is made from it and
// outlives the buffer. The node must hold a measurement, as params() uses its record without a
// check.
Binder::Binder(int channelCount, int arrayCount, const k6200::TreeNode& node)
    : channels_(channelCount)
    , arrays_(arrayCount)
    , node_(std::make_unique<k6200::TreeNode>(node))
    , buffer_(k6200::CreateDataBuffer(node_.get()))
{
    buffer_->resize(static_cast<uint32_t>(params().getDataLength()));
}

// Defined here because the header only forward-declares the node and buffer types, and unique_ptr
// needs them complete to delete them.
Binder::~Binder() = default;

ResultHeader& Binder::header() { return buffer_->header; }

const ResultHeader& Binder::header() const { return buffer_->header; }

k6200::MeasParams& Binder::params() { return node_->content.measurement()->params; }

const k6200::MeasParams& Binder::params() const { return node_->content.measurement()->params; }

k6200::SensorAC& Binder::sensor(int channel)
{
    return buffer_->sensors.ac[channel >= 0 && channel < channels_ ? static_cast<size_t>(channel) : 0];
}

const k6200::SensorAC& Binder::sensor(int channel) const
{
    return buffer_->sensors.ac[channel >= 0 && channel < channels_ ? static_cast<size_t>(channel) : 0];
}

int Binder::valueCount() const { return params().getDataLength(); }

double* Binder::array(int index)
{
    // Casting const away is allowed here, since this overload runs on a non-const binder that owns
    // the buffer.
    return const_cast<double*>(std::as_const(*this).array(index));
}

const double* Binder::array(int index) const
{
    if (index < 0 || index >= arrays_) {
        return nullptr;
    }
    return buffer_->array(static_cast<size_t>(index));
}

void Binder::clearData()
{
    std::lock_guard lock(*buffer_);
    for (int a = 0; a < arrays_; ++a) {
        std::fill_n(array(a), valueCount(), 0.0);
    }
}

k6200::Unit Binder::commonUnit() const
{
    if (const k6200::Unit* own = params().getUnit()) {
        return *own;
    }
    // Only the first two channels are compared; with one channel its sensor decides alone.
    if (channels_ > 1 && !(sensor(0).unit == sensor(1).unit)) {
        return k6200::Unit {};
    }
    return sensor(0).unit;
}

uint32_t Binder::detection() const
{
    const uint32_t* detect = params().getDetectType();
    return detect != nullptr ? *detect : 0;
}

BinderPhases::BinderPhases(const k6200::TreeNode& node)
    : Binder(1, 2, node)
{
}

void BinderPhases::shiftPhase180()
{
    std::lock_guard lock(*buffer_);
    turnResult180(*this);
    buffer_->updateDerived();
}

BinderFresp::BinderFresp(const k6200::TreeNode& node)
    : Binder(2, 3, node)
{
}

void BinderFresp::clearData()
{
    std::lock_guard lock(*buffer_);
    // The cast is unchecked and relies on the node's type having produced this kind of buffer;
    // makeBinder builds the class only under the frequency response rule.
    auto& fresp = static_cast<k6200::DataBufferFresp&>(*buffer_);
    for (std::vector<double>* values : { &fresp.amplitude, &fresp.phase, &fresp.real, &fresp.imaginary, &fresp.coherence,
             &fresp.processorLines[0], &fresp.processorLines[1], &fresp.processorSamples[0], &fresp.processorSamples[1] }) {
        // Each vector is filled over its own size, so lines and samples need not have valueCount()
        // entries.
        std::fill(values->begin(), values->end(), 0.0);
    }
}

void BinderFresp::shiftPhase180()
{
    std::lock_guard lock(*buffer_);
    auto& fresp = static_cast<k6200::DataBufferFresp&>(*buffer_);
    turnResult180(*this);
    // The buffer's own recomputation would also empty the spectra the store still needs.
    for (size_t i = 0; i < static_cast<size_t>(valueCount()); ++i) {
        // Real 3 and imaginary 4 turned to -3 and -4 keep the amplitude 5; only the phase moves.
        rectToPolar(fresp.real[i], fresp.imaginary[i], fresp.amplitude[i], fresp.phase[i]);
    }
}

const double* BinderFresp::referenceSpectrum() const
{
    return static_cast<const k6200::DataBufferFresp&>(*buffer_).processorLines[0].data();
}

// Callers must test for null: a node without a measurement gives it, and so does a type whose rule
// names no deflection.
std::unique_ptr<Binder> makeBinder(const k6200::TreeNode& node)
{
    const k6200::MeasurementRecord* record = node.content.measurement();
    if (record == nullptr) {
        return nullptr;
    }
    switch (k6200::measurementRules(record->params.dataType()).deflection) {
    case k6200::DeflectionSource::None:
        break;
    case k6200::DeflectionSource::Orders:
        return std::make_unique<BinderOrda>(node);
    case k6200::DeflectionSource::SingleOrder:
        return std::make_unique<BinderAps>(node);
    case k6200::DeflectionSource::FrequencyResponse:
        return std::make_unique<BinderFresp>(node);
    }
    return nullptr;
}

} // namespace wex
