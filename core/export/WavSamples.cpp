#include "core/export/WavSamples.h"

#include <cmath>

int32_t wavSample24(double value, double fullScale)
{
    const double q = value / (fullScale / kWavSampleMax24);
    // A silent signal proposes a full scale of 0, and 0 / 0 has no sample value: write silence.
    if (std::isnan(q)) {
        return 0;
    }
    if (q >= kWavSampleMax24) {
        return kWavSampleMax24;
    }
    if (q <= -kWavSampleMax24) {
        return -kWavSampleMax24;
    }
    return static_cast<int32_t>(q);
}
