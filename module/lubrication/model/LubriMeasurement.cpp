#include "module/lubrication/model/LubriMeasurement.h"

#include <mutex>

#include "core/buffer/DataBufferSpec.h"
#include "core/buffer/DataBufferStatic.h"
#include "core/measure/WindowParam.h"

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
    if (level < lowLevelG || reference <= 0.0) {
        return Greased;
    }
    const double percent = ratio(hasValue, level, reference);
    return percent > 66.666 ? GreaseFast : percent > 33.3333 ? Grease : Greased;
}

int blinkPeriodMs(State state)
{
    return state == GreaseFast ? 200 : state == Grease ? 600 : 0;
}

} // namespace lubri

namespace {

const k6200::Unit g { k6200::UnitG, k6200::PrefixNone };

void buildLevelNode(k6200::TreeNode& node, uint8_t channel)
{
    node = k6200::TreeNode();
    node.initDefaultMeasurement();
    node.id = 1;
    k6200::MeasParams& params = node.content.measurement()->params;
    params = k6200::MeasParams(k6200::DataTypeWideband);
    const float fmin = 500.0f;
    const float fmax = 25600.0f;
    const uint32_t samples = 65536;
    const uint8_t averages = 1;
    const uint8_t triggerControl = 0;
    params.setChannel1(&channel);
    params.setBandFmin(&fmin);
    params.setBandFmax(&fmax);
    params.setSampleCount(&samples);
    params.setAverageCount(&averages);
    params.setTriggerControlFlag(&triggerControl);
    params.setUnit(&g);
}

void buildSpectrumNode(k6200::TreeNode& node, uint8_t channel)
{
    node = k6200::TreeNode();
    node.initDefaultMeasurement();
    node.id = 2;
    k6200::MeasParams& params = node.content.measurement()->params;
    params = k6200::MeasParams(k6200::DataTypeSpec);
    const float fmin = 10.0f;
    const float fmax = 25600.0f;
    const uint32_t lines = 25600;
    const uint8_t averages = 1;
    const uint8_t overlap = 0;
    k6200::WindowParam window;
    window.type = k6200::WindowHanning;
    params.setChannel1(&channel);
    params.setBandFmin(&fmin);
    params.setBandFmax(&fmax);
    params.setLineCount(&lines);
    params.setAverageCount(&averages);
    params.setOverlap(&overlap);
    params.setWindow(&window);
    params.setUnit(&g);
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
    level_.reset();
    spectrum_.reset();
    channel_ = channel;
    buildLevelNode(levelNode_, channel);
    buildSpectrumNode(spectrumNode_, channel);
    level_ = bufferOf<k6200::DataBufferStatic>(levelNode_);
    spectrum_ = bufferOf<k6200::DataBufferSpec>(spectrumNode_);
    restart();
}

void LubriMeasurement::restart()
{
    lastResult_ = FILETIME {};
    reference_ = 0.0;
    levelValue_ = 0.0;
    newResult_ = true;
    hasValue_ = false;
    for (k6200::DataBuffer* buffer : buffers()) {
        std::lock_guard guard(*buffer);
        buffer->reset();
    }
}

void LubriMeasurement::poll()
{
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
