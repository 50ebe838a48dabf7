/*
 * Computes frequency weightings in decibels, turns them into linear factors for the band centres,
 * and sums band values into overall levels. bandWeights feeds each centre through
 * weightingDecibels, and its output can serve as the weights of overallLevels. The functions keep
 * no state.
 */
#include "signal/octave/OctaveBands.h"

#include "core/measure/OctaveBandCentres.h"

#include <cmath>

double weightingDecibels(int32_t weighting, double f)
{
    const double f2 = f * f;
    switch (weighting) {
    case 1:
        // The added constant brings the curve to about 0 dB at 1 kHz. At frequency 0 the logarithm
        // is minus infinity, which bandWeights turns into a factor of 0.
        return 20.0
            * std::log10(
                1.4884e8 * f2 * f2 / ((f2 + 424.36) * std::sqrt((f2 + 11599.29) * (f2 + 544496.41)) * (f2 + 1.4884e8)))
            + 2.0;
    case 2:
        return 20.0 * std::log10(1.4884e8 * f2 * f / ((f2 + 424.36) * std::sqrt(f2 + 25122.25) * (f2 + 1.4884e8)))
            + 0.17;
    case 3:
        return 20.0 * std::log10(1.4884e8 * f2 / ((f2 + 424.36) * (f2 + 1.4884e8))) + 0.06;
    case 4: {
        const double h = ((1037918.48 - f2) * (1037918.48 - f2) + 1080768.16 * f2)
            / ((9837328.0 - f2) * (9837328.0 - f2) + 11723776.0 * f2);
        return 20.0 * std::log10((f / 6.8966888496476e-5) * std::sqrt(h / ((f2 + 79919.29) * (f2 + 1345600.0))));
    }
    default:
        return 0.0;
    }
}

void bandWeights(int32_t weighting, int32_t inputRate, int32_t bandsPerOctave, double* out, int32_t count)
{
    // out first holds the centres and is then overwritten in place: -20 dB becomes 0.1, and an
    // unknown weighting gives 1.
    octaveBandFrequencies(inputRate, bandsPerOctave, out, count);
    for (int32_t i = 0; i < count; ++i) {
        out[i] = std::pow(10.0, weightingDecibels(weighting, out[i]) / 20.0);
    }
}

void overallLevels(const double* values, const double* weights, int32_t count, double& total, double& weightedTotal)
{
    double sum = 0.0;
    double weightedSum = 0.0;
    for (int32_t i = 0; i < count; ++i) {
        // Levels add as powers: 3 and 4 give 5, and with weights 1 and 0 the weighted total is 3.
        sum += values[i] * values[i];
        if (weights != nullptr) {
            const double weighted = values[i] * weights[i];
            weightedSum += weighted * weighted;
        }
    }
    total = std::sqrt(sum);
    weightedTotal = weights != nullptr ? std::sqrt(weightedSum) : 0.0;
}
