/*
 * Integrates or differentiates a spectrum by dividing or multiplying each line by its angular
 * frequency, once or twice, and turns the phases by 90 degrees per order to match.
 */
#include "signal/fft/SpectrumIntegration.h"

#include <numbers>

namespace {

bool isIntegrationOrder(int order)
{
    return order == 1 || order == 2 || order == -1 || order == -2;
}

} // namespace

void integrateSpectrum(double* values, int count, double f0, double df, int order)
{
    if (count <= 0 || !isIntegrationOrder(order)) {
        return;
    }
    const double twoPi = 2.0 * std::numbers::pi;
    int first = 0;
    double start = twoPi * f0;
    if (f0 <= 0.0) {
        // Dividing by a frequency of 0 has no result, so this line is cleared and the next one is
        // taken to lie at df.
        values[0] = 0.0;
        first = 1;
        start = twoPi * df;
    }
    const double step = twoPi * df;
    for (int i = first; i < count; ++i) {
        // Computed from the index, so rounding errors do not build up along the lines.
        const double omega = start + (i - first) * step;
        const double factor = (order == 1 || order == -1) ? omega : omega * omega;
        if (order > 0) {
            values[i] /= factor;
        } else {
            values[i] *= factor;
        }
    }
}

void shiftPhaseForIntegration(double* phases, int count, double f0, int order)
{
    if (count <= 0 || !isIntegrationOrder(order)) {
        return;
    }
    int first = 0;
    if (f0 <= 0.0) {
        phases[0] = 0.0;
        first = 1;
    }
    for (int i = first; i < count; ++i) {
        double& p = phases[i];
        switch (order) {
        case 1:
            // Wraps at the lower end: 0 becomes -90, while -90 becomes 180 rather than -180.
            p = p <= -90.0 ? p + 270.0 : p - 90.0;
            break;
        case 2:
        case -2:
            // Half a turn is the same either way, so both orders share it: 0 becomes 180 and 10
            // becomes -170.
            p = p <= 0.0 ? p + 180.0 : p - 180.0;
            break;
        case -1:
            // Wraps at the upper end: 90 becomes 180 and 100 becomes -170.
            p = p <= 90.0 ? p + 90.0 : p - 270.0;
            break;
        }
    }
}
