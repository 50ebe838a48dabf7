/*
 * Builds a measurement node from a spec in layers: a default node first, then the defaults of the
 * spec's type, then the spec's own values, with an empty optional passed on as null so that the
 * default stays.
 */
#include "module/common/model/MeasurementNodeSpec.h"

namespace {

// The setters leave a field alone when given null.
template <typename Value> const Value* valueOrNull(const std::optional<Value>& value)
{
    return value ? &*value : nullptr;
}

} // namespace

k6200::TreeNode measurementNode(const MeasurementNodeSpec& spec)
{
    k6200::TreeNode node;
    node.initDefaultMeasurement();
    node.id = spec.id;
    k6200::MeasParams& params = node.content.measurement()->params;
    // Replaces the whole parameter set, so it has to come before the setters, whose values it
    // would otherwise discard.
    params = k6200::MeasParams(spec.type);
    params.setChannel1(&spec.channel);
    params.setBandFmin(&spec.fmin);
    params.setBandFmax(&spec.fmax);
    params.setSampleCount(valueOrNull(spec.samples));
    params.setLineCount(valueOrNull(spec.lines));
    params.setAverageCount(&spec.averages);
    params.setOverlap(valueOrNull(spec.overlap));
    params.setTriggerControlFlag(valueOrNull(spec.triggerControl));
    params.setWindow(valueOrNull(spec.window));
    params.setUnit(&spec.unit);
    return node;
}
