/*
 * Holds the arithmetic of the expert's rules as functions without state: a piecewise linear limit
 * over the speed, a split of harmonic energies by fixed ratios, and the scaling of a value to a
 * byte.
 */
#include "signal/morav/MoravRules.h"

#include <algorithm>
#include <cmath>

namespace {

struct Row {
    double slope;
    double offset;
    int32_t upperBound; // rpm
};

constexpr Row curves[2][4] = {
    { { 0.0, 0.15, 400 }, { 0.001227, -0.34, 2300 }, { 0.0, 2.5, 12000 }, { 0.0, 2.5, 32760 } },
    { { 0.0, 0.15, 400 }, { 0.000204, 0.068, 7000 }, { 0.0, 1.5, 12000 }, { 0.0, 1.5, 32760 } },
};

} // namespace

double moravLimit(MoravCurve curve, double rpm)
{
    const auto& rows = curves[static_cast<int>(curve)];
    const Row* row = &rows[3];
    // The rows ascend by upperBound and the first that reaches rpm wins, so a bound belongs to its
    // own row: 400 gives 0.15, 400.5 the sloped row.
    for (const Row& candidate : rows) {
        if (candidate.upperBound >= rpm) {
            row = &candidate;
            break;
        }
    }
    return row->slope * rpm + row->offset;
}

MoravFaults moravFaultEnergies(double a, double b, double c, double d)
{
    const double total = a + b + c;
    const double higher = b + c;
    MoravFaults faults;
    if (b > a) {
        faults.unbalance = 0.0;
    } else if (higher < a / 9.0) {
        faults.unbalance = total;
    } else {
        faults.unbalance = a;
    }
    faults.unbalance = std::max(faults.unbalance, 0.0);
    if (b > a) {
        faults.misalignment = total;
    } else if (b > 4.0 * a / 9.0) {
        faults.misalignment = higher;
    }
    // The faults may overlap: 9, 5, 1 gives unbalance 9, misalignment 6 and looseness 15.
    if (higher >= a / 9.0 && b <= a) {
        faults.looseness = total;
    }
    faults.other = std::max(d - total, 0.0);
    return faults;
}

uint8_t moravBar(double v, double m)
{
    // 0 / 0 is NaN, which fails both comparisons and ends as 0.
    const double scaled = v / m * 255.0;
    if (scaled > 255.0) {
        return 255;
    }
    // A zero full scale or a value below 0 gives no bar.
    return scaled > 0.0 ? static_cast<uint8_t>(scaled) : 0;
}
