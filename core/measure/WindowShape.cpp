/*
 * Computes window weights into the caller's array, working in samples and without shared state.
 * The start may lie before or behind the array, and then only the part that overlaps it is
 * written.
 */
#include "core/measure/WindowShape.h"

#include <cmath>
#include <numbers>

namespace WindowShape {

void fillHann(double* weights, int n)
{
    // Here n - 1 is 0, so the step would be infinite and the cosine NaN.
    if (n == 1) {
        weights[0] = 1.0;
        return;
    }
    const double step = 2.0 * std::numbers::pi / (n - 1);
    for (int i = 0; i < n; ++i) {
        weights[i] = 1.0 - std::cos(step * i);
    }
}

void fillRectangle(double* weights, int n, int start, int length)
{
    for (int i = 0; i < n; ++i) {
        weights[i] = (i >= start && i <= start + length) ? 1.0 : 0.0;
    }
}

void fillExponential(double* weights, int n, int start, double decay)
{
    if (n <= 0) {
        return;
    }
    int i = 0;
    if (start < 0) {
        double first = 1.0;
        for (int k = 0; k < -start; ++k) {
            first *= decay;
        }
        weights[0] = first;
        i = 1;
    } else {
        for (; i < n && i < start; ++i) {
            weights[i] = 0.0;
        }
        if (i < n) {
            weights[i++] = 1.0;
        }
    }
    for (; i < n; ++i) {
        double next = weights[i - 1] * decay;
        // When the product underflows to 0, the last positive weight is held instead.
        weights[i] = next > 0.0 ? next : weights[i - 1];
    }
}

} // namespace WindowShape
