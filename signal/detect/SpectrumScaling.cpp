/*
 * Turns a frequency into a scaling factor for integration or differentiation in the spectrum, and
 * into the line count that reaches it.
 */
#include "signal/detect/SpectrumScaling.h"

#include <algorithm>
#include <numbers>

double omegaPower(int n, double f)
{
    const double omega = 2.0 * std::numbers::pi * f;
    double product = 1.0;
    for (int i = 0; i < (n < 0 ? -n : n); ++i) {
        product *= omega;
    }
    return n < 0 ? product : 1.0 / product;
}

int minLines(double df, int minimum, double f)
{
    return std::max(minimum, static_cast<int>(f / df + 0.5) + 1);
}
