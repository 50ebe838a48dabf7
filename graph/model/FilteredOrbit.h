#pragma once

// The shaft orbit rebuilt from the orders two probes measured: each probe's signal is the sum of
// its orders (RMS amplitude and phase in degrees), and the probe pair turns the two signals into
// shaft coordinates.

#include <vector>

#include "core/util/ProbePair.h"

inline constexpr int filteredOrbitPoints = 1025; // two turns

struct ProbeOrders {
    const double* amplitudes = nullptr; // index 0 the order 1/2, index i the order i
    const double* phases = nullptr;
};

// Orders firstOrder..lastOrder; an order without a value counts as zero. Without a positive
// speed there is no turn to draw and the orbit stays empty.
void buildFilteredOrbit(const ProbeOrders& a, const ProbeOrders& b, int firstOrder, int lastOrder, double speed,
    const ProbePair& probes, std::vector<double>& x, std::vector<double>& y);
