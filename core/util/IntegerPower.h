#pragma once

namespace k6200 {

// x to the integer power n by repeated squaring; negative n gives the reciprocal.
double powInt(double x, int n);

} // namespace k6200
