/*
 * Sums each probe's orders as cosines at evenly spaced shaft angles, then converts each pair of
 * signals to a shaft position.
 */
#include "graph/model/FilteredOrbit.h"

#include <cfloat>
#include <cmath>
#include <numbers>

namespace {

struct Order {
    double amplitude;
    double phase;
    double multiple;
};

Order orderOf(const ProbeOrders& probe, int i)
{
    const double amplitude = probe.amplitudes[i];
    const double phase = probe.phases[i];
    // Index 0 is the half order, which repeats only after two turns; hence the curve spans two.
    const double multiple = i == 0 ? 0.5 : i;
    // DBL_MAX marks a missing value, and either one missing silences the order.
    if (amplitude >= DBL_MAX || phase >= DBL_MAX)
        return { 0.0, 0.0, multiple };
    // The factor turns RMS into peak amplitude, and cos needs radians.
    return { amplitude * std::numbers::sqrt2, phase * std::numbers::pi / 180.0, multiple };
}

double signalAt(const ProbeOrders& probe, int firstOrder, int lastOrder, double angle)
{
    // The order limits are not checked against the arrays, so the caller must keep them inside.
    double sum = 0.0;
    for (int i = firstOrder; i <= lastOrder; ++i) {
        const Order o = orderOf(probe, i);
        sum += o.amplitude * std::cos(o.multiple * angle + o.phase);
    }
    return sum;
}

} // namespace

void buildFilteredOrbit(const ProbeOrders& a, const ProbeOrders& b, int firstOrder, int lastOrder, double speed,
    const ProbePair& probes, std::vector<double>& x, std::vector<double>& y)
{
    x.clear();
    y.clear();
    if (!(speed > 0.0) || !a.amplitudes || !a.phases || !b.amplitudes || !b.phases)
        return;
    x.resize(filteredOrbitPoints);
    y.resize(filteredOrbitPoints);
    // 512 points a turn: 2 pi s m t with t = k / (512 s).
    const double dt = 1.0 / (512.0 * speed);
    for (int k = 0; k < filteredOrbitPoints; ++k) {
        // The speed cancels out: k = 512 is one turn at any speed, and k = 1024 closes the curve.
        const double angle = 2.0 * std::numbers::pi * speed * k * dt;
        probes.toXY(signalAt(a, firstOrder, lastOrder, angle), signalAt(b, firstOrder, lastOrder, angle),
            x[static_cast<size_t>(k)], y[static_cast<size_t>(k)]);
    }
}
