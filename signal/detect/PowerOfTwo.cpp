/*
 * Computes powers of two and integer logarithms from shifts and bit widths, without floating-point
 * rounding.
 */
#include "signal/detect/PowerOfTwo.h"

#include <bit>

int64_t pow2(int n)
{
    return n >= 0 && n <= 62 ? int64_t { 1 } << n : 0;
}

int ceilLog2(uint32_t n)
{
    // Subtracting 1 keeps exact powers: 8 gives 3, while 9 gives 4.
    return n <= 1 ? 0 : std::bit_width(n - 1);
}

int floorLog2(uint32_t n)
{
    return n == 0 ? 0 : std::bit_width(n) - 1;
}
