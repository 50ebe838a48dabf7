/*
 * In-place array arithmetic for turning and averaging results, and the test whether two parameter
 * sets fit together.
 */
#include "module/wex/model/WexArrays.h"

#include <cmath>

#include "core/measure/MeasParams.h"

void negateValues(double* first, double* end)
{
    for (; first != end; ++first) {
        *first = -*first;
    }
}

void turnPhases180(double* first, double* end)
{
    // Keeps phases within (-180, 180]: 180 becomes 0 and 0 becomes 180.
    for (; first != end; ++first) {
        *first = *first > 0 ? *first - 180 : *first + 180;
    }
}

void averageRms(double* accumulated, const double* added, int count, int divisor)
{
    // Mean of squares, then the root: 1 and 7 with divisor 2 give sqrt((1 + 49) / 2) = 5.
    for (int i = 0; i < count; ++i) {
        accumulated[i] =
            std::sqrt(((divisor - 1) * accumulated[i] * accumulated[i] + added[i] * added[i]) / divisor);
    }
}

void averageLinear(double* accumulated, const double* added, int count, int divisor)
{
    for (int i = 0; i < count; ++i) {
        accumulated[i] = ((divisor - 1) * accumulated[i] + added[i]) / divisor;
    }
}

bool paramsDiffer(const k6200::MeasParams& a, const k6200::MeasParams& b)
{
    return a.dataType() != b.dataType() || a.getDataLength() != b.getDataLength();
}
