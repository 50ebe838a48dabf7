/*
 * Reads optional fields of a measurement definition, which come as null pointers when absent, and
 * puts a usable default in their place.
 */
#include "signal/processor/DefinitionValues.h"

#include "core/measure/MeasParams.h"
#include "signal/detect/AvgStat.h"
#include "signal/fft/SpectrumAverager.h"

int32_t averageCountOf(const k6200::MeasParams& params)
{
    const uint8_t* count = params.getAverageCount();
    return count != nullptr ? *count : 1;
}

int32_t spectrumAveragingOf(const k6200::MeasParams& params)
{
    const uint32_t* type = params.getSpectrumAveragingType();
    return type != nullptr ? static_cast<int32_t>(*type) : SpectrumAverager::Linear;
}

k6200::WindowParam windowOf(const k6200::MeasParams& params)
{
    const k6200::WindowParam* window = params.getWindow();
    return window != nullptr ? *window : k6200::WindowParam::defaultRecord();
}

std::unique_ptr<SignalAnalysis::AvgStat> valueAveragerOf(
    const k6200::MeasParams& params, bool floatingAverage, const uint32_t* detector)
{
    // The count and averaging type are handed on as pointers, null included, so the defaults of
    // the functions above do not apply here.
    return createAvgStatFrom(params.getAverageCount(), params.getValueAveragingType(), detector, floatingAverage);
}
