/*
 * Builds filter requests from a measurement's parameters: one for the plain band at a rate the
 * caller chooses, one for an envelope at the measurement's own sampling rate.
 */
#include "signal/processor/SignalRequests.h"

#include "core/measure/MeasParams.h"

FilterSpec bandSignalSpec(const k6200::MeasParams& params, uint8_t channel, int32_t rate, int32_t integration)
{
    FilterSpec spec;
    spec.channel = channel;
    spec.rate = rate;
    spec.highPass = static_cast<float>(params.getFmin());
    spec.lowPass = static_cast<float>(params.getFmax());
    spec.integration = integration;
    return spec;
}

FilterSpec envelopeSignalSpec(const k6200::MeasParams& params, uint8_t channel, int32_t integration)
{
    FilterSpec spec;
    spec.channel = channel;
    spec.rate = params.getSamplingRate();
    // Both demodulation edges are dereferenced here, so the measurement must have them.
    spec.highPass = *params.getDemodFmin();
    spec.lowPass = *params.getDemodFmax();
    spec.integration = integration;
    spec.envelope = 1;
    spec.envelopeRate = spec.rate;
    spec.envelopeHighPass = 0.0f;
    // The upper edge equals the rate, twice the highest frequency that samples at this rate can
    // hold.
    spec.envelopeLowPass = static_cast<float>(spec.rate);
    return spec;
}
