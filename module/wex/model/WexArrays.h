#pragma once

namespace k6200 {
class MeasParams;
}

// Small array routines of the deflection-shape module.
void negateValues(double* first, double* end);
// Phases in degrees: p > 0 becomes p - 180, anything else p + 180.
void turnPhases180(double* first, double* end);
// Folds the n-th result b into the mean a of the first n - 1.
void averageRms(double* accumulated, const double* added, int count, int divisor);
void averageLinear(double* accumulated, const double* added, int count, int divisor);
// A stored result whose parameters differ so cannot join the project's results.
bool paramsDiffer(const k6200::MeasParams& a, const k6200::MeasParams& b);

