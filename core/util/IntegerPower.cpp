/*
 * Raises a double to an integer power with one loop pass per binary digit of the exponent.
 */
#include "core/util/IntegerPower.h"

namespace k6200 {

double powInt(double x, int n)
{
    // Negating as unsigned also covers the lowest int, whose magnitude no int can hold.
    unsigned long long remaining
        = n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    double result = 1.0;
    double square = x;
    while (remaining != 0) {
        // For n = 5, binary 101, x and x^4 are multiplied in.
        if (remaining & 1) {
            result *= square;
        }
        square *= square;
        remaining >>= 1;
    }
    return n < 0 ? 1.0 / result : result;
}

} // namespace k6200
