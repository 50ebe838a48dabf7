/*
 * Fills the array from its highest band down: the table holds one octave of centres, which is
 * repeated with a further halving for each octave below.
 */
#include "core/measure/OctaveBandCentres.h"

#include "core/measure/OctaveBandTables.h"

#include <vector>

namespace {

std::vector<double> topOctaveCentres(int32_t bandsPerOctave)
{
    auto records = OctaveBandTables::forBands(bandsPerOctave);
    if (records.empty()) {
        records = OctaveBandTables::forBands(1);
    }
    std::vector<double> centres;
    for (const auto& record : records) {
        centres.push_back(record[0]);
    }
    return centres;
}

} // namespace

void octaveBandFrequencies(int32_t inputRate, int32_t bandsPerOctave, double* out, int32_t count)
{
    std::vector<double> centres = topOctaveCentres(bandsPerOctave);
    // A rate of 32768 halves once, so the 1/1 octave top centre becomes 8000 Hz; zero or negative
    // rates leave the scale at 1.
    double scale = 1.0;
    for (int64_t rate = inputRate; rate > 0 && rate < 65536; rate *= 2) {
        scale /= 2.0;
    }
    int32_t index = count - 1;
    while (index >= 0) {
        // Records run upwards, so they are read in reverse; the index test stops inside an octave
        // when the count is no multiple of its bands.
        for (auto centre = centres.rbegin(); centre != centres.rend() && index >= 0; ++centre) {
            out[index--] = *centre * scale;
        }
        scale /= 2.0;
    }
}
