/*
 * Keeps the state of one lubrication run and turns a level into advice on greasing. Setup builds a
 * level buffer and a spectrum buffer for a channel; poll then takes each new level result, and the
 * first positive level becomes the reference for the percentage. The decision functions are free
 * of any state, so they can be checked without a measurement.
 */
#include "module/lubrication/model/LubriMeasurement.h"

#include <mutex>

#include "core/buffer/DataBufferSpec.h"
#include "core/buffer/DataBufferStatic.h"
#include "module/common/model/MeasurementNodeSpec.h"

namespace lubri {

double ratio(bool hasValue, double level, double reference)
{
    return hasValue && reference > 0.0 ? level / reference * 100.0 : 0.0;
}

State decideState(bool refreshAll, bool hasValue, double level, double reference)
{
    if (refreshAll) {
        return Refreshed;
    }
    if (!hasValue) {
        return NoValue;
    }
    // Tested before the percentage, so 0.2 g against a reference of 0.25 g is Greased although it
    // is still 80 %.
    if (level < lowLevelG || reference <= 0.0) {
        return Greased;
    }
    const double percent = ratio(hasValue, level, reference);
    // The limits themselves belong to the milder state: 70 % gives GreaseFast, 50 % Grease and 30
    // % Greased.
    return percent > 66.666 ? GreaseFast : percent > 33.3333 ? Grease : Greased;
}

int blinkPeriodMs(State state)
{
    return state == GreaseFast ? 200 : state == Grease ? 600 : 0;
}

} // namespace lubri

namespace {

const k6200::Unit g { k6200::UnitG, k6200::PrefixNone };

const MeasurementNodeSpec levelSpec { .type = k6200::DataTypeWideband,
    .id = 1,
    .fmin = 500.0f,
    .fmax = 25600.0f,
    .samples = 65536,
    .triggerControl = 0,
    .unit = g };

const MeasurementNodeSpec spectrumSpec { .type = k6200::DataTypeSpec,
    .id = 2,
    .fmin = 10.0f,
    .fmax = 25600.0f,
    .lines = 25600,
    .overlap = 0,
    .window = k6200::WindowParam { .type = k6200::WindowHanning },
    .unit = g };

// The spec is taken by value, so setting the channel leaves the shared constant untouched.
k6200::TreeNode nodeOnChannel(MeasurementNodeSpec spec, uint8_t channel)
{
    spec.channel = channel;
    return measurementNode(spec);
}

template <typename Kind> std::unique_ptr<Kind> bufferOf(k6200::TreeNode& node)
{
    std::unique_ptr<k6200::DataBuffer> made = k6200::CreateDataBuffer(&node);
    return std::unique_ptr<Kind>(dynamic_cast<Kind*>(made.release()));
}

} // namespace

LubriMeasurement::LubriMeasurement() = default;

LubriMeasurement::~LubriMeasurement() = default;

void LubriMeasurement::setup(uint8_t channel)
{
    // The buffers were created from pointers to the nodes, so they go before the nodes are
    // replaced.
    level_.reset();
    spectrum_.reset();
    channel_ = channel;
    levelNode_ = nodeOnChannel(levelSpec, channel);
    spectrumNode_ = nodeOnChannel(spectrumSpec, channel);
    level_ = bufferOf<k6200::DataBufferStatic>(levelNode_);
    spectrum_ = bufferOf<k6200::DataBufferSpec>(spectrumNode_);
    restart();
}

void LubriMeasurement::restart()
{
    lastResult_ = FILETIME {};
    reference_ = 0.0;
    levelValue_ = 0.0;
    // Set although no level was taken, so that the window's next refresh shows the emptied run.
    newResult_ = true;
    hasValue_ = false;
    for (k6200::DataBuffer* buffer : buffers()) {
        std::lock_guard guard(*buffer);
        buffer->reset();
    }
}

void LubriMeasurement::poll()
{
    // lastResult_ moves on with each result taken, so the same result is not taken twice.
    if (level_ && level_->takeNewResultTime(lastResult_)) {
        newResult_ = true;
        update();
    }
}

void LubriMeasurement::update()
{
    {
        std::lock_guard guard(*level_);
        hasValue_ = level_->hasResult;
        if (hasValue_) {
            levelValue_ = level_->value;
        } else {
            levelValue_ = 0.0;
            reference_ = 0.0;
        }
    }
    // Only an unset reference is filled: after 1.0 a level of 0.7 leaves it at 1.0. A result
    // without a value clears it above, and the next positive level becomes the new one.
    if (reference_ <= 0.0) {
        reference_ = levelValue_;
    }
}

std::vector<k6200::DataBuffer*> LubriMeasurement::buffers() const
{
    std::vector<k6200::DataBuffer*> all;
    if (level_) {
        all.push_back(level_.get());
    }
    if (spectrum_) {
        all.push_back(spectrum_.get());
    }
    return all;
}
